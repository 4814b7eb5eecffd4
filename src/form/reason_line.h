// The reason line: one line on row 24, below the command prompt, that says
// why the last entry, step or command was refused. It stays until the next
// key; nothing else on the screen moves for it.
#pragma once

#include <cstddef>

// Row 24 from column 6, the prompts' margin, to column 75.
constexpr int REASON_ROW = 24;
constexpr int REASON_COLUMN = 6;
constexpr std::size_t REASON_MAX_CHARS = 70;

// What the line says; an empty text shows nothing. Filled by whoever refused,
// drawn by the command loop after the main screen.
struct ReasonLine {
    char text[REASON_MAX_CHARS * 4 + 1] = {};  // room for UTF-8 in a name or reply
    bool shown = false;                        // the text stands on row 24 now
};

// Sets the text with printf's rules, cut to what the row holds.
void set_reason(ReasonLine& reason, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool has_reason(const ReasonLine& reason);

// Writes the text on row 24 from column 6, then puts the cursor back at
// (return_row, return_column). Nothing is written for an empty text.
void show_reason_line(ReasonLine& reason, int return_row, int return_column);

// The same where the text does not stand on row 24 already.
void show_reason_unless_shown(ReasonLine& reason, int return_row, int return_column);

// The screen was drawn again over row 24: the text no longer stands there.
void reason_drawn_over(ReasonLine& reason);

// The text stands on the screen, drawn elsewhere by its caller: the next
// clear_reason_line blanks row 24.
void reason_stands(ReasonLine& reason);

// Blanks row 24 where the text stood and forgets the text. The cursor goes
// back to (return_row, return_column).
void clear_reason_line(ReasonLine& reason, int return_row, int return_column);
