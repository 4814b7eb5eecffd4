// The cells of a grid, shared by the escape parser, which writes the
// program's screen, and the frame encoder, which compares it with the
// terminal's.
#pragma once

#include <cstddef>
#include <cstring>

#include "console/screen_model.h"

constexpr GridCell BLANK_CELL = {{}, 0, 1};
constexpr GridCell RIGHT_HALF = {{}, 0, 0};

inline bool same_cell(const GridCell& a, const GridCell& b) {
    return a.length == b.length && a.width == b.width && std::memcmp(a.text, b.text, a.length) == 0;
}

inline bool is_blank(const GridCell& cell) { return cell.width == 1 && cell.length == 0; }

inline GridCell& cell_at(ScreenGrid& grid, int row, int column) {
    return grid.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) +
                      static_cast<std::size_t>(column)];
}

inline const GridCell& cell_at(const ScreenGrid& grid, int row, int column) {
    return grid.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) +
                      static_cast<std::size_t>(column)];
}

inline void blank_grid(ScreenGrid& grid, int rows, int columns) {
    grid.rows = rows;
    grid.columns = columns;
    grid.cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns),
                      BLANK_CELL);
}
