// One code point as UTF-8, for the tests that read characters back from a
// terminal emulator's cells.
#pragma once

#include <cstdint>
#include <string>

namespace test_support {

inline void append_utf8(std::string& text, std::uint32_t ch) {
    if (ch < 0x80) {
        text += static_cast<char>(ch);
    } else if (ch < 0x800) {
        text += static_cast<char>(0xc0 | (ch >> 6));
        text += static_cast<char>(0x80 | (ch & 0x3f));
    } else if (ch < 0x10000) {
        text += static_cast<char>(0xe0 | (ch >> 12));
        text += static_cast<char>(0x80 | ((ch >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (ch & 0x3f));
    } else {
        text += static_cast<char>(0xf0 | (ch >> 18));
        text += static_cast<char>(0x80 | ((ch >> 12) & 0x3f));
        text += static_cast<char>(0x80 | ((ch >> 6) & 0x3f));
        text += static_cast<char>(0x80 | (ch & 0x3f));
    }
}

}  // namespace test_support
