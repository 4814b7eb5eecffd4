#include "console/screen.h"

#include <cstdio>

void clear_screen() { std::fputs("\x1b[H\x1b[2J", stdout); }

void move_cursor(int row, int column) { std::printf("\x1b[%d;%dH", row, column); }

void hide_cursor() { std::fputs("\x1b[?25l", stdout); }

void show_cursor() { std::fputs("\x1b[?25h", stdout); }

void open_prompt_area() {
    move_cursor(22, 1);
    // Delete line twice: the hint line and the command prompt go, the empty
    // rows below move up, rows 1 to 21 stay as they are.
    std::fputs("\x1b[M\x1b[M", stdout);
}

void put_char_at(std::int16_t row, std::int16_t column, char ch) {
    hide_cursor();
    move_cursor(row, column);
    std::putchar(ch);
    move_cursor(CURSOR_REST.row, CURSOR_REST.column);
    show_cursor();
}

void show_message_line(const MessageLine& line) {
    hide_cursor();
    move_cursor(MESSAGE_ROW, MESSAGE_COLUMN);
    std::printf("%.*s", static_cast<int>(MESSAGE_COLUMNS), line.text);
    move_cursor(CURSOR_REST.row, CURSOR_REST.column);
    show_cursor();
}

void clear_message_line() {
    hide_cursor();
    move_cursor(MESSAGE_ROW, MESSAGE_COLUMN);
    std::printf("%*s", static_cast<int>(MESSAGE_COLUMNS), "");
    move_cursor(CURSOR_REST.row, CURSOR_REST.column);
    show_cursor();
}
