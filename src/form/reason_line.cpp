#include "form/reason_line.h"

#include <cstdarg>
#include <cstdio>

#include "console/console_output.h"
#include "console/screen.h"
#include "model/number_format.h"
#include "model/utf8_text.h"

namespace {

// Cuts `text` after REASON_MAX_CHARS columns, never within a character, and
// shows a control character as '?': a reply may carry anything.
void fit_to_row(char* text) {
    std::string_view rest(text);
    std::size_t out = 0;
    int columns = 0;
    while (!rest.empty()) {
        ShownChar ch = shown_char(rest);
        columns += ch.columns;
        if (columns > static_cast<int>(REASON_MAX_CHARS)) break;
        // In place: what is kept never runs ahead of what is read.
        if (ch.showable) {
            for (std::size_t i = 0; i < ch.length; ++i) text[out++] = rest[i];
        } else {
            text[out++] = '?';
        }
        rest.remove_prefix(ch.length);
    }
    text[out] = '\0';
}

}  // namespace

void set_reason(ReasonLine& reason, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    static_cast<void>(vformat_text(reason.text, sizeof reason.text, format, arguments));
    va_end(arguments);
    fit_to_row(reason.text);
}

bool has_reason(const ReasonLine& reason) { return reason.text[0] != '\0'; }

void show_reason_line(ReasonLine& reason, int return_row, int return_column) {
    if (!has_reason(reason)) return;
    hide_cursor();
    move_cursor(REASON_ROW, REASON_COLUMN);
    console_put(reason.text);
    move_cursor(return_row, return_column);
    show_cursor();
    reason.shown = true;
}

void show_reason_unless_shown(ReasonLine& reason, int return_row, int return_column) {
    if (!reason.shown) show_reason_line(reason, return_row, return_column);
}

void reason_drawn_over(ReasonLine& reason) { reason.shown = false; }

void reason_stands(ReasonLine& reason) { reason.shown = true; }

void clear_reason_line(ReasonLine& reason, int return_row, int return_column) {
    if (reason.shown) {
        // Blanks, not an erase sequence: the row holds nothing else.
        hide_cursor();
        move_cursor(REASON_ROW, REASON_COLUMN);
        console_write("%*s", static_cast<int>(REASON_MAX_CHARS), "");
        move_cursor(return_row, return_column);
        show_cursor();
    }
    reason.text[0] = '\0';
    reason.shown = false;
}
