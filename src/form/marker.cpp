#include "form/marker.h"

namespace {

bool is_in(const FieldCells& cells, std::int16_t field) {
    return field >= cells.first && field < cells.first + cells.count;
}

// The field of the row at `row` nearest to the right of `column` (or to its
// left, with `step` -1), or -1.
std::int16_t beside(const FieldCells& cells, std::int16_t row, std::int16_t column, int step) {
    std::int16_t found = -1;
    std::int16_t found_column = 0;
    for (std::int16_t field = cells.first; field < cells.first + cells.count; ++field) {
        const ScreenCell cell = cells.cell(field);
        if (cell.row != row || (cell.column - column) * step <= 0) continue;
        if (found < 0 || (cell.column - found_column) * step < 0) {
            found = field;
            found_column = cell.column;
        }
    }
    return found;
}

// The screen row of the next row of fields below `row` (above it, with `step`
// -1), round from the last to the first.
std::int16_t next_row(const FieldCells& cells, std::int16_t row, int step) {
    std::int16_t nearest = -1;
    std::int16_t furthest = -1;  // the row to wrap round to
    for (std::int16_t field = cells.first; field < cells.first + cells.count; ++field) {
        const std::int16_t at = cells.cell(field).row;
        if ((at - row) * step > 0 && (nearest < 0 || (at - nearest) * step < 0)) nearest = at;
        if (furthest < 0 || (at - furthest) * step < 0) furthest = at;
    }
    return nearest >= 0 ? nearest : furthest;
}

// The fields of the row at `row`, from the left: the one at `place`, or the
// last where the row holds fewer.
std::int16_t field_at_place(const FieldCells& cells, std::int16_t row, int place) {
    std::int16_t field = beside(cells, row, 0, 1);
    for (int i = 0; i < place; ++i) {
        const std::int16_t right = beside(cells, row, cells.cell(field).column, 1);
        if (right < 0) break;
        field = right;
    }
    return field;
}

int place_in_row(const FieldCells& cells, std::int16_t field) {
    const ScreenCell cell = cells.cell(field);
    int place = 0;
    for (std::int16_t left = beside(cells, cell.row, cell.column, -1); left >= 0;
         left = beside(cells, cell.row, cells.cell(left).column, -1)) {
        ++place;
    }
    return place;
}

}  // namespace

std::int16_t next_field(const FieldCells& cells, std::int16_t current, Movement movement) {
    if (!is_in(cells, current)) return current;
    const ScreenCell cell = cells.cell(current);
    const int at = current - cells.first;
    switch (movement) {
        case MOVE_NEXT:
            return static_cast<std::int16_t>(cells.first + (at + 1) % cells.count);
        case MOVE_PREVIOUS:
            return static_cast<std::int16_t>(cells.first + (at + cells.count - 1) % cells.count);
        case MOVE_ACROSS:
        case MOVE_ACROSS_BACK: {
            const std::int16_t right = beside(cells, cell.row, cell.column, 1);
            if (right >= 0) return right;
            return field_at_place(cells,
                                  next_row(cells, cell.row, movement == MOVE_ACROSS ? 1 : -1), 0);
        }
        case MOVE_LEFT:
        case MOVE_RIGHT: {
            const std::int16_t found =
                beside(cells, cell.row, cell.column, movement == MOVE_RIGHT ? 1 : -1);
            return found >= 0 ? found : current;
        }
        case MOVE_ROW_UP:
        case MOVE_ROW_DOWN:
            return field_at_place(cells,
                                  next_row(cells, cell.row, movement == MOVE_ROW_DOWN ? 1 : -1),
                                  place_in_row(cells, current));
    }
    return current;
}
