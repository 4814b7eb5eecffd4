#include "console/screen_model.h"

#include <algorithm>
#include <cstring>

#include "model/utf8_text.h"

namespace {

enum ParseState : std::uint8_t {
    GROUND = 0,
    AFTER_ESCAPE,
    CONTROL_SEQUENCE,
};

constexpr GridCell BLANK_CELL = {{}, 0, 1};
constexpr GridCell RIGHT_HALF = {{}, 0, 0};
// A cell of the terminal's screen whose content is not known: terminals
// differ in what they leave of a wide character half overwritten.
constexpr GridCell UNKNOWN_CELL = {{}, 0, 3};
constexpr char REPLACEMENT[] = "\xef\xbf\xbd";  // U+FFFD, for bytes that are no character

bool same_cell(const GridCell& a, const GridCell& b) {
    return a.length == b.length && a.width == b.width && std::memcmp(a.text, b.text, a.length) == 0;
}

bool is_blank(const GridCell& cell) { return cell.width == 1 && cell.length == 0; }

GridCell& cell_at(ScreenGrid& grid, int row, int column) {
    return grid.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) +
                      static_cast<std::size_t>(column)];
}

const GridCell& cell_at(const ScreenGrid& grid, int row, int column) {
    return grid.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns) +
                      static_cast<std::size_t>(column)];
}

void blank_grid(ScreenGrid& grid, int rows, int columns) {
    grid.rows = rows;
    grid.columns = columns;
    grid.cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns),
                      BLANK_CELL);
}

// Puts a cell as a terminal does: a wide character takes the cell to its
// right too, and half of a wide character overwritten blanks the other half.
void put_cell(ScreenGrid& grid, int row, int column, const GridCell& cell) {
    auto clear_halves = [&](int at) {
        GridCell& old = cell_at(grid, row, at);
        if (old.width == 0 && at > 0) cell_at(grid, row, at - 1) = BLANK_CELL;
        if (old.width == 2 && at + 1 < grid.columns) cell_at(grid, row, at + 1) = BLANK_CELL;
    };
    clear_halves(column);
    if (cell.width == 2) {
        clear_halves(column + 1);
        cell_at(grid, row, column + 1) = RIGHT_HALF;
    }
    cell_at(grid, row, column) = cell;
}

void blank_rows(ScreenGrid& grid, int first, int end) {
    std::fill(grid.cells.begin() + static_cast<std::ptrdiff_t>(first) * grid.columns,
              grid.cells.begin() + static_cast<std::ptrdiff_t>(end) * grid.columns, BLANK_CELL);
}

// Rows from `row` down lose `count` rows; blank rows enter at the bottom.
void delete_rows(ScreenGrid& grid, int row, int count) {
    count = std::min(count, grid.rows - row);
    auto begin = grid.cells.begin();
    std::copy(begin + static_cast<std::ptrdiff_t>(row + count) * grid.columns, grid.cells.end(),
              begin + static_cast<std::ptrdiff_t>(row) * grid.columns);
    blank_rows(grid, grid.rows - count, grid.rows);
}

void line_feed(ScreenModel& model) {
    model.wrap_pending = false;
    if (model.cursor_row + 1 < model.grid.rows) {
        ++model.cursor_row;
    } else {
        delete_rows(model.grid, 0, 1);  // scrolls: the top row goes
    }
}

void print_char(ScreenModel& model, const char* bytes, std::size_t length, int width) {
    ScreenGrid& grid = model.grid;
    if (width == 0) {
        // A combining mark joins the character before it.
        int column = model.wrap_pending ? model.cursor_column : model.cursor_column - 1;
        if (column < 0) return;
        if (cell_at(grid, model.cursor_row, column).width == 0 && column > 0) --column;
        GridCell& base = cell_at(grid, model.cursor_row, column);
        if (base.length == 0 || base.length + length > CELL_TEXT_BYTES) return;
        std::memcpy(base.text + base.length, bytes, length);
        base.length = static_cast<std::uint8_t>(base.length + length);
        return;
    }
    if (width > grid.columns) return;
    if (model.wrap_pending || model.cursor_column + width > grid.columns) {
        model.cursor_column = 0;
        line_feed(model);
    }
    GridCell cell = BLANK_CELL;
    cell.width = static_cast<std::uint8_t>(width);
    if (!(length == 1 && bytes[0] == ' ')) {
        std::memcpy(cell.text, bytes, length);
        cell.length = static_cast<std::uint8_t>(length);
    }
    put_cell(grid, model.cursor_row, model.cursor_column, cell);
    model.cursor_column += width;
    if (model.cursor_column >= grid.columns) {
        model.cursor_column = grid.columns - 1;
        model.wrap_pending = true;
    }
}

void print_replacement(ScreenModel& model) { print_char(model, REPLACEMENT, 3, 1); }

void print_decoded(ScreenModel& model, const char* bytes, std::size_t length) {
    Utf8Char ch = decode_utf8(std::string_view(bytes, length));
    int width = ch.length == length ? char_columns(ch.code) : -1;
    if (width < 0) {
        print_replacement(model);
    } else {
        print_char(model, bytes, length, width);
    }
}

void control_character(ScreenModel& model, unsigned char byte) {
    switch (byte) {
        case '\n':
            // The terminal's output processing makes a line end of it.
            model.cursor_column = 0;
            line_feed(model);
            break;
        case '\r':
            model.cursor_column = 0;
            model.wrap_pending = false;
            break;
        case '\b':
            // One cell back, to the end of the row above from the first
            // column: the line editor's erase walks back over a wrapped line.
            if (model.wrap_pending) {
                model.wrap_pending = false;
            } else if (model.cursor_column > 0) {
                --model.cursor_column;
            } else if (model.cursor_row > 0) {
                --model.cursor_row;
                model.cursor_column = model.grid.columns - 1;
            }
            break;
        case '\t':
            if (!model.wrap_pending)
                model.cursor_column =
                    std::min((model.cursor_column / 8 + 1) * 8, model.grid.columns - 1);
            break;
        case 0x1b:
            model.parse_state = AFTER_ESCAPE;
            break;
        default:
            break;  // a bell and the rest show nothing
    }
}

int parameter(const ScreenModel& model, int index, int fallback) {
    if (index >= model.parameter_count || model.parameters[index] == 0) return fallback;
    return model.parameters[index];
}

void run_control_sequence(ScreenModel& model, unsigned char final_byte) {
    ScreenGrid& grid = model.grid;
    if (model.private_sequence) {
        if (parameter(model, 0, 0) == 25 && (final_byte == 'h' || final_byte == 'l'))
            model.cursor_visible = final_byte == 'h';
        return;
    }
    switch (final_byte) {
        case 'H':
        case 'f':
            model.cursor_row = std::clamp(parameter(model, 0, 1), 1, grid.rows) - 1;
            model.cursor_column = std::clamp(parameter(model, 1, 1), 1, grid.columns) - 1;
            model.wrap_pending = false;
            break;
        case 'J':
            if (parameter(model, 0, 0) == 2) blank_rows(grid, 0, grid.rows);
            break;
        case 'M':
            delete_rows(grid, model.cursor_row, parameter(model, 0, 1));
            model.wrap_pending = false;
            break;
        default:
            break;  // the program sends no other sequence
    }
}

void feed_byte(ScreenModel& model, unsigned char byte) {
    switch (model.parse_state) {
        case AFTER_ESCAPE:
            if (byte == '[') {
                model.parse_state = CONTROL_SEQUENCE;
                model.parameter_count = 0;
                model.parameters[0] = 0;
                model.private_sequence = false;
            } else if (byte != 0x1b) {
                model.parse_state = GROUND;
            }
            return;
        case CONTROL_SEQUENCE:
            if (byte >= '0' && byte <= '9') {
                if (model.parameter_count == 0) model.parameter_count = 1;
                int& value = model.parameters[model.parameter_count - 1];
                value = std::min(value * 10 + (byte - '0'), 9999);
            } else if (byte == ';') {
                if (model.parameter_count == 0) model.parameter_count = 1;
                if (model.parameter_count < 4) model.parameters[model.parameter_count++] = 0;
            } else if (byte == '?') {
                model.private_sequence = true;
            } else if (byte >= 0x40 && byte <= 0x7e) {
                model.parse_state = GROUND;
                run_control_sequence(model, byte);
            } else if (byte < 0x20 || byte > 0x7e) {
                model.parse_state = GROUND;  // not a sequence after all
            }
            return;
        default:
            break;
    }

    if (model.partial_needed > 0) {
        if ((byte & 0xc0U) == 0x80) {
            model.partial[model.partial_length++] = static_cast<char>(byte);
            if (model.partial_length == model.partial_needed) {
                model.partial_needed = 0;
                print_decoded(model, model.partial, model.partial_length);
            }
            return;
        }
        model.partial_needed = 0;
        print_replacement(model);  // cut short: the byte begins something new
    }
    if (byte < 0x20 || byte == 0x7f) {
        control_character(model, byte);
    } else if (byte < 0x80) {
        char ch = static_cast<char>(byte);
        print_char(model, &ch, 1, 1);
    } else if (byte >= 0xc2 && byte <= 0xf4) {
        model.partial[0] = static_cast<char>(byte);
        model.partial_length = 1;
        model.partial_needed = byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
    } else {
        print_replacement(model);
    }
}

void append_number(std::string& frame, int value) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0) frame += digits[--count];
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

void resize_screen(ScreenModel& model, int rows, int columns) {
    rows = std::clamp(rows, 1, SCREEN_MAX_ROWS);
    columns = std::clamp(columns, 1, SCREEN_MAX_COLUMNS);
    ScreenGrid resized;
    blank_grid(resized, rows, columns);
    for (int r = 0; r < std::min(rows, model.grid.rows); ++r) {
        for (int c = 0; c < std::min(columns, model.grid.columns); ++c) {
            const GridCell& cell = cell_at(model.grid, r, c);
            // A wide character cut in half at the new right edge goes.
            if (cell.width == 2 && c + 1 >= columns) continue;
            cell_at(resized, r, c) = cell;
        }
    }
    model.grid = std::move(resized);
    if (model.cursor_row >= rows) model.cursor_row = rows - 1;
    if (model.cursor_column >= columns) {
        model.cursor_column = columns - 1;
        model.wrap_pending = false;
    }
}

void feed_screen(ScreenModel& model, std::string_view bytes) {
    if (model.grid.rows == 0) resize_screen(model, SCREEN_MIN_ROWS, SCREEN_MIN_COLUMNS);
    for (char byte : bytes) feed_byte(model, static_cast<unsigned char>(byte));
}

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
