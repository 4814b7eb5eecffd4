// Console operations over standard output: the fixed geometry of the 80 x 25
// screen and the few control sequences every screen is built from.
#pragma once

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

void move_cursor(int row, int column);
void hide_cursor();
void show_cursor();
