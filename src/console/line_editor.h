// The line editor of the prompts: typed bytes in, the line and its echo out.
// It does what a terminal's own line editing does (echo, erase one character,
// erase the word before the cursor, erase the line, Enter, end of input on an
// empty line) but keeps the line in the program, so that a repainted screen
// shows what was typed so far. A line too long for the rest of its row
// scrolls within the row, as a shell's line editor does: its end stays in
// sight with the cursor after it, and nothing beyond the row changes. No
// terminal I/O here.
#pragma once

#include <cstddef>
#include <string>

#include "console/keys.h"

// As many bytes as a terminal's own line holds; what is typed beyond is dropped.
constexpr std::size_t LINE_EDIT_CAPACITY = 4095;

// The user's own editing characters from the terminal's modes, besides the
// fixed ones (DEL and ^H, ^W, ^U, ^D); 0 where the user has none.
struct LineKeys {
    unsigned char erase = 0;
    unsigned char word_erase = 0;
    unsigned char kill = 0;
    unsigned char end = 0;
};

// Where the line stands: from `start_column` (counted from 0, right after
// the prompt) up to `width` columns, the last of them kept for the cursor.
// A width of 0 sets no bound: the echo runs on as typed.
struct LineRoom {
    int start_column = 0;
    int width = 0;
};

struct LineEditor {
    char text[LINE_EDIT_CAPACITY];
    std::size_t length = 0;
    LineKeys keys;
    KeyDecoder sequence;  // an arrow or function key typed at the prompt, being skipped
    LineRoom room;
    bool scrolled = false;  // the start of the line is out of sight, shown by '<'
};

// Readies the editor for a new line.
void begin_line(LineEditor& editor, const LineKeys& keys, LineRoom room);

enum LineStep {
    LINE_GOES_ON,
    LINE_ENTERED,       // Enter: the line is complete
    LINE_END_OF_INPUT,  // ^D on an empty line
};

// Feeds one typed byte and appends what it shows to `echo`. Printable text
// echoes as typed, a control character as ^ and a letter; an erase walks
// back over whole characters with backspaces. Once the line needs more
// columns than its room has, every change redraws the room instead: a
// carriage return, a move forward to the start column, '<', the end of the
// line in whole characters, and an erase of the rest of the row.
LineStep edit_line(LineEditor& editor, unsigned char byte, std::string& echo);

// True while an escape sequence is incomplete: the caller waits
// ESCAPE_TIMEOUT_MS for its next byte and calls end_line_sequence when none came.
bool line_sequence_pending(const LineEditor& editor);
void end_line_sequence(LineEditor& editor);
