// The lines of an analysis file and the words on them, as every reader of a
// file sees them: the worksheet block, the saved values and the plan block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "calc/field_rules.h"

// Longest line the reader looks at, line end included. Every line the
// program writes is far shorter; a longer one is still read to its end, so
// the lines after it keep their places, and it matches nothing.
constexpr std::size_t FILE_LINE_CAPACITY = 4096;

// Most characters read for one line; what follows counts as the next line.
constexpr std::size_t FILE_LINE_SCAN_LIMIT = std::size_t{1} << 20;

// How much of the stream is read at a time: a file of the longest schedule
// (2.8 MB) arrives in a few dozen reads, and its lines are found in memory.
constexpr std::size_t LINE_BLOCK_SIZE = std::size_t{64} << 10;

// Why a line cannot be read whole.
enum LineDamage : std::int8_t {
    LINE_WHOLE,
    LINE_HOLDS_NUL,  // a NUL would hide what follows it
    LINE_TOO_LONG,   // longer than FILE_LINE_CAPACITY - 1 characters
};

// One line as the stream holds it, without its line end and without a CR
// before that. `text` is NUL-terminated and stays valid until the next line
// is read; for a line too long for a block, it holds the line's first
// FILE_LINE_CAPACITY - 1 characters.
struct FileLine {
    const char* text = "";
    std::size_t length = 0;
    bool too_long = false;  // longer than `text` shows
    bool ended = false;     // a line end followed it
};

// Lines of a stream, read in large blocks and found with memchr. Reads once
// and never seeks, so a pipe and a file with the same bytes give the same
// lines.
struct LineSource {
    std::FILE* stream = nullptr;
    std::size_t begin = 0;     // the next line's first character in `block`
    std::size_t end = 0;       // after the last character read
    bool at_end = false;       // the stream has no more
    std::size_t consumed = 0;  // characters given as lines, line ends included
    char block[LINE_BLOCK_SIZE + 1];
    char long_line[FILE_LINE_CAPACITY];
};

// A source at the start of `stream`. It is large: keep it off small stacks.
void start_lines(LineSource& source, std::FILE* stream);

// The next line; false at the end of the stream before any character.
bool next_line(LineSource& source, FileLine& line);

// Which lines pass_lines leaves to next_line.
enum PassedLines : std::int8_t {
    PASS_BUT_HEADINGS,  // a line with an 'S' or a 'P', as the saved values' and the plan's headings
    PASS_ALL,
};

// Passes over the whole lines held in memory, up to the first line that
// `kind` leaves to next_line, once `limit` characters are consumed at most a
// block beyond. Returns how many lines it passed, each ended by a line end;
// `last` is then the last of them, valid until the next line is read. For
// the parts of a file that are only counted: no other line passed over is
// looked at.
std::int32_t pass_lines(LineSource& source, PassedLines kind, std::size_t limit, FileLine& last);

// Whether `line` can be read whole: no NUL in it, and short enough.
LineDamage line_damage(const FileLine& line);

// The line's text where it can be read whole, and "" where it cannot.
const char* usable_text(const FileLine& line);

const char* skip_blanks(const char* at);

// The end of the word at `at`: the next white space or the end of the line.
const char* token_end(const char* at);

// Matches `literal` at `text` and moves past it: a blank matches any run of
// white space, also none; every other character matches itself.
bool match_literal(const char*& text, const char* literal);

// The same, where a blank or the end follows the label: "Remaining Payment"
// is not "Remaining Payments".
bool match_label(const char*& text, const char* label);

// True when the line holds `text` alone, blanks around it aside.
bool is_line(const char* line, const char* text);

// Matches the whole line against `pattern`, as match_literal does, where
// each '#' matches one word into the next of `words`; true when the line
// holds exactly `count` of them and nothing after the last.
bool match_pattern(const char* line, const char* pattern, std::string_view* words, int count);

// A word converted as a typed value of `form` is: grouping commas dropped,
// and the number must take the whole word.
bool convert_word(std::string_view word, ScanForm form, FieldValue& value);
