// The escape parser: the program's bytes read into the grid as a terminal
// reads them.
#include "console/screen_parser.h"

#include <algorithm>
#include <cstring>

#include "console/screen_grid.h"
#include "model/utf8_text.h"

namespace {

// Turns a byte stream into changes to a ScreenModel, one byte at a time. feed_screen passes each
// byte to feed_byte, which uses the parse state to treat it as part of an escape sequence, part of
// a multi-byte character, a control character or plain text. Text ends up in print_char, controls
// in control_character, finished sequences in run_control_sequence, and these move the cursor and
// write cells. Progress within a sequence or character is kept in the model, so input may be cut
// between any two bytes. The model needs a size before the first byte, which feed_screen sees to.
enum ParseState : std::uint8_t {
    GROUND = 0,
    AFTER_ESCAPE,
    CONTROL_SEQUENCE,
};

constexpr char REPLACEMENT[] = "\xef\xbf\xbd";  // U+FFFD, for bytes that are no character

// Puts a cell as a terminal does: a wide character takes the cell to its
// right too, and half of a wide character overwritten blanks the other half.
void put_cell(ScreenGrid& grid, int row, int column, const GridCell& cell) {
    auto clear_halves = [&](int at) {
        GridCell& old = cell_at(grid, row, at);
        if (old.width == 0 && at > 0) cell_at(grid, row, at - 1) = BLANK_CELL;
        if (old.width == 2 && at + 1 < grid.columns) cell_at(grid, row, at + 1) = BLANK_CELL;
    };
    // Must come before the write, because it reads the widths of the old cells. A wide character
    // put at column 3 over one at columns 4 and 5 also blanks column 5.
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
    // A count past the bottom becomes the rows that are left: with 24 rows, 9999 from row 20 gives
    // 4, nothing is copied and rows 20 to 23 are blanked.
    count = std::min(count, grid.rows - row);
    auto begin = grid.cells.begin();
    std::copy(begin + static_cast<std::ptrdiff_t>(row + count) * grid.columns, grid.cells.end(),
              begin + static_cast<std::ptrdiff_t>(row) * grid.columns);
    blank_rows(grid, grid.rows - count, grid.rows);
}

// The column is left alone; callers that begin a new line set it to 0 themselves.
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
        // A mark with no character before it in the row is dropped.
        if (column < 0) return;
        // The right half of a wide character holds no text, so the mark goes to the left half.
        if (cell_at(grid, model.cursor_row, column).width == 0 && column > 0) --column;
        GridCell& base = cell_at(grid, model.cursor_row, column);
        // Blanks take no marks. A one-byte letter has room for six two-byte marks, 1 + 12 = 13; a
        // seventh would need 15 and is dropped.
        if (base.length == 0 || base.length + length > CELL_TEXT_BYTES) return;
        std::memcpy(base.text + base.length, bytes, length);
        base.length = static_cast<std::uint8_t>(base.length + length);
        return;
    }
    // A wide character can never fit in a one-column grid, and wrapping would not help.
    if (width > grid.columns) return;
    // A wide character is not split across rows: at column 79 of 80, 79 + 2 exceeds 80, so it
    // starts the next row.
    if (model.wrap_pending || model.cursor_column + width > grid.columns) {
        model.cursor_column = 0;
        line_feed(model);
    }
    GridCell cell = BLANK_CELL;
    cell.width = static_cast<std::uint8_t>(width);
    // A space is stored without text, in the same form as an erased cell.
    if (!(length == 1 && bytes[0] == ' ')) {
        std::memcpy(cell.text, bytes, length);
        cell.length = static_cast<std::uint8_t>(length);
    }
    put_cell(grid, model.cursor_row, model.cursor_column, cell);
    model.cursor_column += width;
    // Filling the last column does not scroll yet, so a line of exactly 80 characters on the
    // bottom row stays put until another character follows.
    if (model.cursor_column >= grid.columns) {
        model.cursor_column = grid.columns - 1;
        model.wrap_pending = true;
    }
}

void print_replacement(ScreenModel& model) { print_char(model, REPLACEMENT, 3, 1); }

void print_decoded(ScreenModel& model, const char* bytes, std::size_t length) {
    Utf8Char ch = decode_utf8(std::string_view(bytes, length));
    // The decoder must use up all the bytes; a shorter match counts as no character.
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
            // Drops a pending wrap instead of carrying it out, so a full row followed by a line
            // end moves down one row, not two.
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
                // The cursor already stands on the last character, which is one cell back from
                // where the next would go.
                model.wrap_pending = false;
            } else if (model.cursor_column > 0) {
                --model.cursor_column;
            } else if (model.cursor_row > 0) {
                --model.cursor_row;
                model.cursor_column = model.grid.columns - 1;
            }
            break;
        case '\t':
            // Tab stops are every 8 columns: 5 goes to 8, 8 to 16, and 79 of 80 stays at 79.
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

// A parameter left out and one given as 0 both mean the fallback, so a cursor move without numbers
// goes to the top left corner.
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
            // Sequences count from 1, the model from 0: "5;10" gives row 4, column 9, and row 999
            // of 24 gives row 23.
            model.cursor_row = std::clamp(parameter(model, 0, 1), 1, grid.rows) - 1;
            model.cursor_column = std::clamp(parameter(model, 1, 1), 1, grid.columns) - 1;
            model.wrap_pending = false;
            break;
        case 'J':
            // The cursor stays where it is; going home takes a sequence of its own.
            if (parameter(model, 0, 0) == 2) blank_rows(grid, 0, grid.rows);
            break;
        case 'M':
            delete_rows(grid, model.cursor_row, parameter(model, 0, 1));
            model.wrap_pending = false;
            break;
        case 'C':
            // Forward within the row; the line editor places a reply by it.
            model.cursor_column =
                std::min(model.cursor_column + parameter(model, 0, 1), grid.columns - 1);
            model.wrap_pending = false;
            break;
        case 'K':
            // From the cursor to the end of the row, as the line editor
            // clears what is left of a reply redrawn shorter.
            if (parameter(model, 0, 0) == 0) {
                // Goes through put_cell so that a wide character whose right half is under the
                // cursor loses its left half too.
                for (int c = model.cursor_column; c < grid.columns; ++c)
                    put_cell(grid, model.cursor_row, c, BLANK_CELL);
                model.wrap_pending = false;
            }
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
                // Clearing the first slot is enough, as each later one is cleared when its
                // semicolon opens it.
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
                // The cap keeps a long run of digits from overflowing the int.
                value = std::min(value * 10 + (byte - '0'), 9999);
            } else if (byte == ';') {
                // A leading semicolon counts as an empty first parameter: ";5" gives 0 and 5.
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
        // The byte is then handled below as a fresh start: E2 82 41 shows one replacement and then
        // "A".
        model.partial_needed = 0;
        print_replacement(model);  // cut short: the byte begins something new
    }
    if (byte < 0x20 || byte == 0x7f) {
        control_character(model, byte);
    } else if (byte < 0x80) {
        char ch = static_cast<char>(byte);
        print_char(model, &ch, 1, 1);
    } else if (utf8_length(byte) > 1) {
        model.partial[0] = static_cast<char>(byte);
        model.partial_length = 1;
        model.partial_needed = static_cast<std::uint8_t>(utf8_length(byte));
    } else {
        print_replacement(model);
    }
}

}  // namespace

// The parse state is not touched, so a character or sequence half read before a resize can still
// be completed.
void resize_screen(ScreenModel& model, int rows, int columns) {
    rows = std::clamp(rows, 1, SCREEN_MAX_ROWS);
    columns = std::clamp(columns, 1, SCREEN_MAX_COLUMNS);
    ScreenGrid resized;
    blank_grid(resized, rows, columns);
    // Only the area common to both sizes is copied, without rewrapping; rows and columns beyond a
    // smaller size are lost.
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
