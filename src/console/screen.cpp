#include "console/screen.h"
#include "console/console_output.h"

#include <string_view>

void clear_screen() { console_put("\x1b[H\x1b[2J"); }

void move_cursor(int row, int column) { console_write("\x1b[%d;%dH", row, column); }

void hide_cursor() { console_put("\x1b[?25l"); }

void show_cursor() { console_put("\x1b[?25h"); }

void open_prompt_area() {
    move_cursor(22, 1);
    // Delete line twice: the hint line and the command prompt go, the empty
    // rows below move up, rows 1 to 21 stay as they are.
    console_put("\x1b[M\x1b[M");
}

void put_char_at(std::int16_t row, std::int16_t column, char ch) {
    hide_cursor();
    move_cursor(row, column);
    console_put(std::string_view(&ch, 1));
    move_cursor(CURSOR_REST.row, CURSOR_REST.column);
    show_cursor();
}
