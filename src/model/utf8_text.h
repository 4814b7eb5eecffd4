// Text as UTF-8: decoding one character, and how many characters and
// terminal columns a text takes. Titles and file names are stored as UTF-8
// and shown aligned by their width on the screen, not by their bytes.
#pragma once

#include <cstddef>
#include <string_view>

// One decoded character. `length` is 0 when the bytes at the start are no
// valid UTF-8 (a stray continuation byte, an overlong form, a surrogate, a
// code point beyond U+10FFFF, or a sequence cut off by the end).
struct Utf8Char {
    char32_t code;
    std::size_t length;
};

Utf8Char decode_utf8(std::string_view text);

// The bytes of the character that `lead` begins: 1 for ASCII, 2 to 4 for a
// UTF-8 lead byte, 0 for a byte that begins none (a continuation byte, 0xc0,
// 0xc1 and 0xf5 on).
constexpr std::size_t utf8_length(unsigned char lead) {
    return lead < 0x80   ? 1
           : lead < 0xc2 ? 0
           : lead < 0xe0 ? 2
           : lead < 0xf0 ? 3
           : lead < 0xf5 ? 4
                         : 0;
}

// The invisible format characters that reorder the text around them on a
// terminal that honours them: the embeddings and overrides U+202A to U+202E,
// the isolates U+2066 to U+2069, and the marks U+200E, U+200F and U+061C.
// A name holding one could show the rest of its message reversed.
constexpr bool is_direction_control(char32_t code) {
    return (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0x200e || code == 0x200f || code == 0x061c;
}

// Columns the character takes on a terminal: 1, 2 for East Asian wide
// characters, 0 for combining marks, -1 for control characters, direction
// controls and other characters that cannot be shown, so that none of them
// is ever written raw.
int char_columns(char32_t code);

// The character at the start of `text` as the screen shows it: `length`
// bytes (one for a byte that is no UTF-8) in `columns` columns. One that
// cannot be shown is not `showable` and counts as one column, the width of
// a stand-in for it.
struct ShownChar {
    std::size_t length;
    int columns;
    bool showable;
};

ShownChar shown_char(std::string_view text);

struct TextMeasure {
    std::size_t characters;  // an invalid byte counts as one
    // Characters as a reader sees them: a character that takes no column (a
    // combining mark) joins the one before it; one with nothing before it
    // counts on its own.
    std::size_t visible;
    int columns;     // an invalid byte or an unshowable character counts as one
    bool printable;  // valid UTF-8 with every character showable
};

TextMeasure measure_text(std::string_view text);

// Writes `text` into `out`, after as many blanks as it takes to fill
// `columns` terminal columns; a text as wide or wider gets none. `out` ends
// with a terminator and is cut to `capacity` bytes, never within a character.
void pad_to_columns(std::string_view text, int columns, char* out, std::size_t capacity);
