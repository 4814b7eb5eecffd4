// The frames that bring a terminal in step with the screen model.
#pragma once

#include <string>

#include "console/screen_model.h"

// Appends to `frame` the bytes that turn the terminal, showing `shown` with
// its cursor at `cursor`, into a copy of `model`; `shown` and `cursor` then
// describe the terminal again. Nothing is appended when nothing differs.
// The cursor is hidden while cells are written.
void append_screen_frame(const ScreenModel& model, ScreenGrid& shown, TerminalCursor& cursor,
                         std::string& frame);

// The same for a terminal whose screen is unknown (the first frame, after a
// stop, after a resize): it is cleared and every cell is drawn.
void append_screen_repaint(const ScreenModel& model, ScreenGrid& shown, TerminalCursor& cursor,
                           std::string& frame);

// The text of one row, counted from 0, as UTF-8 with each wide character
// once; blanks are spaces.
std::string screen_row_text(const ScreenGrid& grid, int row);
