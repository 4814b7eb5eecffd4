#include "console/line_editor.h"

#include <string_view>

#include "model/utf8_text.h"

namespace {

constexpr unsigned char ESCAPE = 0x1b;
constexpr unsigned char DELETE = 0x7f;

bool is_control(unsigned char byte) { return byte < 0x20 || byte == DELETE; }

bool is_key(unsigned char byte, unsigned char fixed, unsigned char own) {
    return byte == fixed || (own != 0 && byte == own);
}

// One shown unit at the end of the line: a character, a control character
// (two columns, as ^ and a letter) or a byte that is no UTF-8 (one column,
// shown as a replacement character).
struct LastUnit {
    std::size_t start;
    int columns;
    bool blank;  // a space or a tab, where a word erase stops
};

LastUnit last_unit(const LineEditor& editor) {
    LastUnit last{0, 0, false};
    std::string_view text(editor.text, editor.length);
    std::size_t at = 0;
    while (at < text.size()) {
        Utf8Char ch = decode_utf8(text.substr(at));
        unsigned char byte = static_cast<unsigned char>(text[at]);
        last.start = at;
        last.blank = byte == ' ' || byte == '\t';
        if (is_control(byte)) {
            last.columns = 2;
            at += 1;
        } else if (ch.length == 0) {
            last.columns = 1;
            at += 1;
        } else {
            int columns = char_columns(ch.code);
            last.columns = columns < 0 ? 1 : columns;
            at += ch.length;
        }
    }
    return last;
}

void erase_columns(int columns, std::string& echo) {
    echo.append(static_cast<std::size_t>(columns), '\b');
    echo.append(static_cast<std::size_t>(columns), ' ');
    echo.append(static_cast<std::size_t>(columns), '\b');
}

// Removes the last character with any combining marks after it, so that
// what is shown goes with it. Returns the columns it took.
int erase_character(LineEditor& editor) {
    int columns = 0;
    while (editor.length > 0) {
        LastUnit last = last_unit(editor);
        editor.length = last.start;
        columns += last.columns;
        if (last.columns > 0) break;
    }
    return columns;
}

}  // namespace

LineStep edit_line(LineEditor& editor, unsigned char byte, std::string& echo) {
    const LineKeys& keys = editor.keys;
    if (byte == ESCAPE || key_sequence_pending(editor.sequence)) {
        decode_key_byte(editor.sequence, byte);
        return LINE_GOES_ON;
    }
    if (byte == '\r' || byte == '\n') {
        echo += '\n';
        return LINE_ENTERED;
    }
    if (byte == DELETE || is_key(byte, '\b', keys.erase)) {
        erase_columns(erase_character(editor), echo);
        return LINE_GOES_ON;
    }
    if (is_key(byte, 0x15, keys.kill)) {
        int columns = 0;
        while (editor.length > 0) columns += erase_character(editor);
        erase_columns(columns, echo);
        return LINE_GOES_ON;
    }
    if (is_key(byte, 0x17, keys.word_erase)) {
        int columns = 0;
        while (editor.length > 0 && last_unit(editor).blank) columns += erase_character(editor);
        while (editor.length > 0 && !last_unit(editor).blank) columns += erase_character(editor);
        erase_columns(columns, echo);
        return LINE_GOES_ON;
    }
    if (is_key(byte, 0x04, keys.end)) {
        // As on a terminal: end of input only on an empty line.
        return editor.length == 0 ? LINE_END_OF_INPUT : LINE_GOES_ON;
    }
    if (editor.length == LINE_EDIT_CAPACITY) return LINE_GOES_ON;
    editor.text[editor.length++] = static_cast<char>(byte);
    if (is_control(byte)) {
        echo += '^';
        echo += static_cast<char>(byte + 0x40);
    } else {
        echo += static_cast<char>(byte);
    }
    return LINE_GOES_ON;
}

bool line_sequence_pending(const LineEditor& editor) {
    return key_sequence_pending(editor.sequence);
}

void end_line_sequence(LineEditor& editor) { decode_key_timeout(editor.sequence); }
