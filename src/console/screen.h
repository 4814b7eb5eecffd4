// Console operations over standard output: the fixed geometry of the 80 x 25
// screen and the few control sequences every screen is built from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/banner.h"
#include "model/worksheet.h"

// Right after the command prompt on row 23.
constexpr ScreenCell CURSOR_REST = {23, 73};

// Clears the whole screen; the cursor ends at column 1 of row 1.
void clear_screen();

// Removes rows 22 and 23 (the rows below move up) and leaves the cursor at
// column 1 of row 22, ready for a prompt that begins with a line end.
void open_prompt_area();

// Writes one character at (row, column), counted from 1, and parks the cursor
// at CURSOR_REST. The cursor is hidden while it travels.
void put_char_at(std::int16_t row, std::int16_t column, char ch);

// The message line below the main screen: one line on row 24 from column 6,
// the prompts' margin, that says why something was not taken. It stays until
// the next key.
constexpr int MESSAGE_ROW = 24;
constexpr int MESSAGE_COLUMN = 6;
constexpr std::size_t MESSAGE_COLUMNS = 75;  // to the last column
struct MessageLine {
    char text[MESSAGE_COLUMNS + 1] = {};
};

// Writes `line` on the message row; the cursor goes back to CURSOR_REST,
// where the main screen leaves it.
void show_message_line(const MessageLine& line);

// Blanks the message row; the cursor goes back to CURSOR_REST.
void clear_message_line();

void move_cursor(int row, int column);
void hide_cursor();
void show_cursor();
