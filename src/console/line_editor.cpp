#include "console/line_editor.h"

#include <charconv>
#include <string_view>

#include "model/utf8_text.h"

namespace {

constexpr unsigned char ESCAPE = 0x1b;
constexpr unsigned char DELETE = 0x7f;

bool is_control(unsigned char byte) { return byte < 0x20 || byte == DELETE; }

bool is_key(unsigned char byte, unsigned char fixed, unsigned char own) {
    return byte == fixed || (own != 0 && byte == own);
}

// One shown unit of the line: a character, a control character (two
// columns, as ^ and a letter) or a byte that is no UTF-8 (one column, shown
// as a replacement character).
struct Unit {
    std::size_t length;
    int columns;
};

Unit unit_at(std::string_view text, std::size_t at) {
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (is_control(byte)) return {1, 2};
    Utf8Char ch = decode_utf8(text.substr(at));
    if (ch.length == 0) return {1, 1};
    int columns = char_columns(ch.code);
    return {ch.length, columns < 0 ? 1 : columns};
}

struct LastUnit {
    std::size_t start;
    int columns;
    bool blank;  // a space or a tab, where a word erase stops
};

LastUnit last_unit(const LineEditor& editor) {
    LastUnit last{0, 0, false};
    std::string_view text(editor.text, editor.length);
    for (std::size_t at = 0; at < text.size();) {
        Unit unit = unit_at(text, at);
        last.start = at;
        last.columns = unit.columns;
        last.blank = text[at] == ' ' || text[at] == '\t';
        at += unit.length;
    }
    return last;
}

// A control character in the line shows as ^ and a letter.
void append_control(std::string& echo, unsigned char byte) {
    echo += '^';
    echo += static_cast<char>(byte + 0x40);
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

// The bytes at the end that begin a character still being typed: a
// terminal shows nothing of them yet.
std::size_t incomplete_tail(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        unsigned char byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xc0U) == 0x80) continue;
        std::size_t needed = utf8_length(byte);
        return back < needed ? back : 0;
    }
    return 0;
}

int text_columns(std::string_view text) {
    int columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        Unit unit = unit_at(text, at);
        columns += unit.columns;
        at += unit.length;
    }
    return columns;
}

void append_number(std::string& echo, int value) {
    char digits[12];
    echo.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Shows the room anew: '<' when the start is out of sight, then as much of
// the end as fits in whole characters, a combining mark with its character.
void redraw_room(const LineEditor& editor, std::string_view text, int columns, int room_columns,
                 bool fits, std::string& echo) {
    echo += '\r';
    if (editor.room.start_column > 0) {
        echo += "\x1b[";
        append_number(echo, editor.room.start_column);
        echo += 'C';
    }
    int budget = room_columns;
    if (!fits) {
        echo += '<';
        --budget;
    }
    std::size_t from = 0;
    while (from < text.size() && columns > budget) {
        Unit unit = unit_at(text, from);
        columns -= unit.columns;
        from += unit.length;
        // The marks of a character out of sight go with it.
        while (from < text.size() && unit_at(text, from).columns == 0)
            from += unit_at(text, from).length;
    }
    for (std::size_t at = from; at < text.size();) {
        Unit unit = unit_at(text, at);
        unsigned char byte = static_cast<unsigned char>(text[at]);
        if (is_control(byte)) {
            append_control(echo, byte);
        } else {
            echo.append(text.substr(at, unit.length));
        }
        at += unit.length;
    }
    echo += "\x1b[K";
}

// After a change of the line: while the line fits its room, the echo stays
// as typed; once it does not, or no longer, the room is redrawn.
void keep_in_room(LineEditor& editor, std::string& echo, std::size_t echo_start) {
    int room_columns = editor.room.width - editor.room.start_column - 1;
    // Too little room to scroll in (a prompt that fills its row): as typed.
    if (editor.room.width <= 0 || room_columns < 2) return;
    std::string_view text(editor.text, editor.length);
    text.remove_suffix(incomplete_tail(text));
    int columns = text_columns(text);
    bool fits = columns <= room_columns;
    if (fits && !editor.scrolled) return;
    echo.resize(echo_start);
    redraw_room(editor, text, columns, room_columns, fits, echo);
    editor.scrolled = !fits;
}

LineStep take_byte(LineEditor& editor, unsigned char byte, std::string& echo) {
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
        append_control(echo, byte);
    } else {
        echo += static_cast<char>(byte);
    }
    return LINE_GOES_ON;
}

}  // namespace

void begin_line(LineEditor& editor, const LineKeys& keys, LineRoom room) {
    editor.length = 0;
    editor.keys = keys;
    editor.sequence = KeyDecoder{};
    editor.room = room;
    editor.scrolled = false;
}

LineStep edit_line(LineEditor& editor, unsigned char byte, std::string& echo) {
    std::size_t echo_start = echo.size();
    std::size_t length_before = editor.length;
    LineStep step = take_byte(editor, byte, echo);
    if (step == LINE_GOES_ON && editor.length != length_before)
        keep_in_room(editor, echo, echo_start);
    return step;
}

bool line_sequence_pending(const LineEditor& editor) {
    return key_sequence_pending(editor.sequence);
}

void end_line_sequence(LineEditor& editor) { decode_key_timeout(editor.sequence); }
