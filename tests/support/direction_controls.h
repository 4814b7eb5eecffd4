// The invisible format characters that reorder text on a terminal that
// honours them, each with its UTF-8 bytes and those bytes as a shell-escape
// quoting writes them: the tests show that none reaches a terminal raw.
#pragma once

namespace test_support {

struct DirectionControl {
    char32_t code;
    const char* utf8;
    const char* escaped;  // as in $'...'
    const char* what;
};

inline constexpr DirectionControl DIRECTION_CONTROLS[] = {
    {U'\u202A', "\xe2\x80\xaa", "\\342\\200\\252", "left-to-right embedding"},
    {U'\u202B', "\xe2\x80\xab", "\\342\\200\\253", "right-to-left embedding"},
    {U'\u202C', "\xe2\x80\xac", "\\342\\200\\254", "pop directional formatting"},
    {U'\u202D', "\xe2\x80\xad", "\\342\\200\\255", "left-to-right override"},
    {U'\u202E', "\xe2\x80\xae", "\\342\\200\\256", "right-to-left override"},
    {U'\u2066', "\xe2\x81\xa6", "\\342\\201\\246", "left-to-right isolate"},
    {U'\u2067', "\xe2\x81\xa7", "\\342\\201\\247", "right-to-left isolate"},
    {U'\u2068', "\xe2\x81\xa8", "\\342\\201\\250", "first strong isolate"},
    {U'\u2069', "\xe2\x81\xa9", "\\342\\201\\251", "pop directional isolate"},
    {U'\u200E', "\xe2\x80\x8e", "\\342\\200\\216", "left-to-right mark"},
    {U'\u200F', "\xe2\x80\x8f", "\\342\\200\\217", "right-to-left mark"},
    {U'\u061C', "\xd8\x9c", "\\330\\234", "Arabic letter mark"},
};

}  // namespace test_support
