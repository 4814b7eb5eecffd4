// The screen as the program has drawn it. Every byte the program sends to
// its terminal is read into a grid of cells with a cursor, the way the
// terminal itself reads it: text with line wrap and scrolling, line ends,
// clearing the screen or the rest of a row, cursor moves, deleting lines,
// cursor visibility. What the terminal shows is kept as a second grid, and a
// frame is the bytes that bring it in step with the first: only the cells
// that differ, with the cursor moves between them merged. No terminal I/O
// here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The screens are laid out for 80 columns; the main screen and the report
// pages use rows 1 to 23 and the prompt area needs row 24 below them.
constexpr int SCREEN_MIN_ROWS = 24;
constexpr int SCREEN_MIN_COLUMNS = 80;
// A terminal larger than this shows its extra cells blank.
constexpr int SCREEN_MAX_ROWS = 500;
constexpr int SCREEN_MAX_COLUMNS = 1000;

// Room for one character and a few combining marks after it; further marks
// on the same cell are dropped.
constexpr std::size_t CELL_TEXT_BYTES = 14;

struct GridCell {
    char text[CELL_TEXT_BYTES];  // UTF-8; none for a blank
    std::uint8_t length;
    // 1; 2 for the left half of a wide character, 0 for its right half.
    std::uint8_t width;
};

struct ScreenGrid {
    int rows = 0;
    int columns = 0;
    std::vector<GridCell> cells;  // row after row
};

// What the program's bytes have made of the screen, and where the reading
// of them stands when a flush cut a character or a control sequence.
struct ScreenModel {
    ScreenGrid grid;
    int cursor_row = 0;  // counted from 0
    int cursor_column = 0;
    // A character went into the last column: the cursor stays on it and the
    // next character begins the following row.
    bool wrap_pending = false;
    bool cursor_visible = true;

    std::uint8_t parse_state = 0;
    char partial[4] = {};  // bytes of a character still incomplete
    std::uint8_t partial_length = 0;
    std::uint8_t partial_needed = 0;
    int parameters[4] = {};
    std::uint8_t parameter_count = 0;
    bool private_sequence = false;
};

// Where the terminal's cursor is, as far as the frames written so far tell.
struct TerminalCursor {
    int row = 0;
    int column = 0;
    bool known = false;  // false: the next cell needs a cursor move first
    bool visible = true;
};
