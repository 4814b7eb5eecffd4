/*
 * Turns UTF-8 bytes into code points and terminal widths, and pads text by those widths. Decoding
 * feeds the width lookup; the widths summed over a text decide how many blanks go before it. A
 * byte that does not decode is stepped over alone, as one column, so the loops still advance on
 * malformed input.
 */
#include "model/utf8_text.h"

#include <locale.h>
#include <wchar.h>

Utf8Char decode_utf8(std::string_view text) {
    if (text.empty()) return {0, 0};
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    std::size_t length = utf8_length(lead);
    if (length == 0 || text.size() < length) return {0, 0};
    if (length == 1) return {lead, 1};
    // Below these the form is overlong.
    constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    // The mask keeps the lead byte's payload bits: for 0xc3 0xa9 it is 0x1f, leaving 3, and the
    // next byte makes 3 * 64 + 0x29 = 0xe9.
    char32_t code = lead & (0x7fU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0U) != 0x80) return {0, 0};
        code = (code << 6) | (byte(i) & 0x3fU);
    }
    // The lead byte alone cannot rule these out: 0xf4 0x90 0x80 0x80 passes the loop but gives
    // 0x110000.
    if (code < SMALLEST[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return {0, 0};
    return {code, length};
}

int char_columns(char32_t code) {
    if (code < 0x20 || code == 0x7f) return -1;
    if (code < 0x7f) return 1;
    if (is_direction_control(code)) return -1;
    // The widths of the C library's UTF-8 locale, taken without touching the
    // program's own locale: numbers stay in the C locale.
    static const locale_t utf8 =
        newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) return 1;
    // uselocale switches the calling thread only, and wcwidth reads that locale, so the previous
    // one must be back before returning.
    locale_t previous = uselocale(utf8);
    int columns = wcwidth(static_cast<wchar_t>(code));
    uselocale(previous);
    return columns;
}

ShownChar shown_char(std::string_view text) {
    Utf8Char ch = decode_utf8(text);
    if (ch.length == 0) return {1, 1, false};
    int columns = char_columns(ch.code);
    if (columns < 0) return {ch.length, 1, false};
    return {ch.length, columns, true};
}

TextMeasure measure_text(std::string_view text) {
    TextMeasure measure{0, 0, 0, true};
    while (!text.empty()) {
        ShownChar ch = shown_char(text);
        if (!ch.showable) measure.printable = false;
        // An "e" followed by U+0301 gives two characters, but one visible and one column.
        if (ch.columns > 0 || measure.characters == 0) ++measure.visible;
        ++measure.characters;
        measure.columns += ch.columns;
        text.remove_prefix(ch.length);
    }
    return measure;
}

void pad_to_columns(std::string_view text, int columns, char* out, std::size_t capacity) {
    if (capacity == 0) return;
    std::size_t used = 0;
    for (int blanks = columns - measure_text(text).columns; blanks > 0 && used + 1 < capacity;
         --blanks) {
        out[used++] = ' ';
    }
    while (!text.empty()) {
        Utf8Char ch = decode_utf8(text);
        std::size_t length = ch.length == 0 ? 1 : ch.length;
        // Stopping at equality keeps the last byte for the terminator.
        if (used + length >= capacity) break;
        for (std::size_t i = 0; i < length; ++i) out[used++] = text[i];
        text.remove_prefix(length);
    }
    out[used] = '\0';
}
