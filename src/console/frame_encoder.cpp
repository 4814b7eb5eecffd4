// The frame encoder: the bytes that bring the terminal's grid in step with
// the program's, only the cells that differ.
#include "console/frame_encoder.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "console/screen_grid.h"

namespace {

// A cell of the terminal's screen whose content is not known: terminals
// differ in what they leave of a wide character half overwritten.
constexpr GridCell UNKNOWN_CELL = {{}, 0, 3};

void append_number(std::string& frame, int value) {
    char digits[12];
    frame.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

int digit_count(int value) {
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// ESC [ row ; column H, rows and columns counted from 1, in its short forms.
int cursor_position_cost(int row, int column) {
    if (column == 0) return row == 0 ? 3 : 3 + digit_count(row + 1);
    return 4 + digit_count(row + 1) + digit_count(column + 1);
}

void append_cursor_position(std::string& frame, int row, int column) {
    frame += "\x1b[";
    if (row > 0 || column > 0) append_number(frame, row + 1);
    if (column > 0) {
        frame += ';';
        append_number(frame, column + 1);
    }
    frame += 'H';
}

int cell_cost(const GridCell& cell) {
    if (cell.width == 0) return 0;
    return cell.length == 0 ? 1 : cell.length;
}

void append_cell(std::string& frame, const GridCell& cell) {
    if (cell.width == 0) return;
    if (cell.length == 0) {
        frame += ' ';
    } else {
        frame.append(cell.text, cell.length);
    }
}

// Brings the terminal's cursor to (row, column), by the fewest bytes: on the
// same row, rewriting the unchanged cells in between when that is shorter
// than a move.
void move_cursor_to(const ScreenGrid& grid, TerminalCursor& cursor, int row, int column,
                    std::string& frame) {
    if (cursor.known && cursor.row == row && cursor.column == column) return;
    int position_cost = cursor_position_cost(row, column);
    if (cursor.known && cursor.row == row && cursor.column < column) {
        int gap = column - cursor.column;
        int forward_cost = 3 + digit_count(gap);
        int rewrite_cost = 0;
        for (int c = cursor.column; c < column; ++c)
            rewrite_cost += cell_cost(cell_at(grid, row, c));
        // Only whole characters can be written again.
        bool whole = cell_at(grid, row, cursor.column).width != 0 &&
                     cell_at(grid, row, column - 1).width != 2;
        if (whole && rewrite_cost <= std::min(forward_cost, position_cost)) {
            for (int c = cursor.column; c < column; ++c) append_cell(frame, cell_at(grid, row, c));
            cursor.column = column;
            return;
        }
        if (forward_cost < position_cost) {
            frame += "\x1b[";
            append_number(frame, gap);
            frame += 'C';
            cursor.column = column;
            return;
        }
    }
    append_cursor_position(frame, row, column);
    cursor.row = row;
    cursor.column = column;
    cursor.known = true;
}

void set_visibility(TerminalCursor& cursor, bool visible, std::string& frame) {
    if (cursor.visible == visible) return;
    frame += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursor.visible = visible;
}

// True when the row is blank from `column` to its end and erasing it costs
// less than writing the cells that differ.
bool erase_to_end_pays(const ScreenGrid& grid, const ScreenGrid& shown, int row, int column) {
    int differing = 0;
    for (int c = column; c < grid.columns; ++c) {
        if (!is_blank(cell_at(grid, row, c))) return false;
        if (!same_cell(cell_at(grid, row, c), cell_at(shown, row, c))) ++differing;
    }
    return differing > 3;
}

// Notes a cell written to the terminal. Where it covers half of a wide
// character shown before, the other half is written again too.
void note_written(ScreenGrid& shown, int row, int column, const GridCell& cell) {
    GridCell& old = cell_at(shown, row, column);
    if (old.width == 2 && cell.width != 2) cell_at(shown, row, column + 1) = UNKNOWN_CELL;
    if (cell.width == 2) {
        GridCell& next = cell_at(shown, row, column + 1);
        if (next.width == 2 && column + 2 < shown.columns)
            cell_at(shown, row, column + 2) = UNKNOWN_CELL;
        next = RIGHT_HALF;
    }
    old = cell;
}

void append_changes(const ScreenModel& model, ScreenGrid& shown, TerminalCursor& cursor,
                    std::string& frame) {
    const ScreenGrid& grid = model.grid;
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            const GridCell& wanted = cell_at(grid, r, c);
            if (same_cell(wanted, cell_at(shown, r, c))) continue;
            int at = c;
            if (wanted.width == 0 && at > 0) --at;  // written with its left half
            // Text typed at the cursor shows without hiding it; a cursor
            // that travels is hidden until the frame ends.
            if (!(cursor.known && cursor.row == r && cursor.column == at))
                set_visibility(cursor, false, frame);
            move_cursor_to(grid, cursor, r, at, frame);
            if (erase_to_end_pays(grid, shown, r, at)) {
                frame += "\x1b[K";  // erase to the end of the row
                for (int k = at; k < grid.columns; ++k) cell_at(shown, r, k) = BLANK_CELL;
                break;
            }
            const GridCell& cell = cell_at(grid, r, at);
            append_cell(frame, cell);
            note_written(shown, r, at, cell);
            cursor.column += cell.width;
            // Past the last column the terminal's cursor waits to wrap: the
            // next cell is placed by a move, never by the wrap.
            if (cursor.column >= grid.columns) cursor.known = false;
            c = at + cell.width - 1;
        }
    }
    move_cursor_to(grid, cursor, model.cursor_row, model.cursor_column, frame);
    set_visibility(cursor, model.cursor_visible, frame);
}

}  // namespace

void append_screen_frame(const ScreenModel& model, ScreenGrid& shown, TerminalCursor& cursor,
                         std::string& frame) {
    if (shown.rows != model.grid.rows || shown.columns != model.grid.columns) {
        append_screen_repaint(model, shown, cursor, frame);
        return;
    }
    // A new screen over an old one can be cheaper to draw on a cleared one.
    std::size_t changed = 0;
    std::size_t filled = 0;
    for (std::size_t i = 0; i < model.grid.cells.size(); ++i) {
        if (!same_cell(model.grid.cells[i], shown.cells[i])) ++changed;
        if (!is_blank(model.grid.cells[i])) ++filled;
    }
    if (filled + 16 < changed) {
        append_screen_repaint(model, shown, cursor, frame);
        return;
    }
    append_changes(model, shown, cursor, frame);
}

void append_screen_repaint(const ScreenModel& model, ScreenGrid& shown, TerminalCursor& cursor,
                           std::string& frame) {
    frame += "\x1b[?25l\x1b[H\x1b[2J";
    cursor = {0, 0, true, false};
    blank_grid(shown, model.grid.rows, model.grid.columns);
    append_changes(model, shown, cursor, frame);
}

std::string screen_row_text(const ScreenGrid& grid, int row) {
    std::string text;
    for (int c = 0; c < grid.columns; ++c) append_cell(text, cell_at(grid, row, c));
    return text;
}
