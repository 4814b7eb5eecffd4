/*
 * Keeps a one-line message for a fixed screen row. Setting it stores the text already cut to the
 * row's width, showing it writes the text and sets the shown flag, and clearing it blanks the row
 * only if that flag is set.
 */
#include "console/reason_line.h"

#include <cstdarg>
#include <cstdio>

#include "console/screen.h"
#include "model/number_format.h"
#include "model/text_output.h"
#include "model/utf8_text.h"

namespace {

// Cuts `text` after REASON_MAX_CHARS columns, never within a character, and
// shows a control character as '?': a reply may carry anything.
void fit_to_row(char* text) {
    // Rewrites the buffer in place: `out` never passes `at`, since each step writes no more bytes
    // than it reads, so the unread part of `whole` stays intact.
    std::size_t at = 0;
    std::size_t out = 0;
    int columns = 0;
    std::string_view whole(text);
    while (at < whole.size()) {
        Utf8Char ch = decode_utf8(whole.substr(at));
        std::size_t length = ch.length == 0 ? 1 : ch.length;
        int width = ch.length == 0 ? -1 : char_columns(ch.code);
        if (width < 0) width = 1;
        // A two-column character with one column left ends the text; a zero-width mark still fits
        // a full row.
        if (columns + width > static_cast<int>(REASON_MAX_CHARS)) break;
        if (ch.length == 0 || char_columns(ch.code) < 0) {
            text[out++] = '?';
        } else {
            for (std::size_t i = 0; i < length; ++i) text[out++] = whole[at + i];
        }
        columns += width;
        at += length;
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

void clear_reason_line(ReasonLine& reason, int return_row, int return_column) {
    if (reason.shown) {
        // Blanks, not an erase sequence: the row holds nothing else.
        hide_cursor();
        move_cursor(REASON_ROW, REASON_COLUMN);
        // An empty string padded to the full width, which fit_to_row keeps the text within.
        console_write("%*s", static_cast<int>(REASON_MAX_CHARS), "");
        move_cursor(return_row, return_column);
        show_cursor();
    }
    // Emptied even if never shown, so a later show_reason_line writes nothing.
    reason.text[0] = '\0';
    reason.shown = false;
}
