#include "model/utf8_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "model/worksheet.h"
#include "support/direction_controls.h"

namespace {

TEST(Utf8, DecodesValidCharactersAndRefusesEverythingElse) {
    struct Case {
        const char* bytes;
        char32_t code;
        std::size_t length;  // 0: no valid character
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xc3\xa9", U'é', 2},
        {"\xe2\x82\xac", U'€', 3},
        {"\xe6\x97\xa5", U'日', 3},
        {"\xf0\x9f\x98\x80", U'\U0001F600', 4},
        {"\xf4\x8f\xbf\xbf", U'\U0010FFFF', 4},
        {"\xc3\xa9xyz", U'é', 2},    // only the first character
        {"\x80", 0, 0},              // a continuation byte alone
        {"\xc0\xaf", 0, 0},          // overlong '/'
        {"\xe0\x80\xaf", 0, 0},      // overlong, three bytes
        {"\xf0\x80\x80\xaf", 0, 0},  // overlong, four bytes
        {"\xed\xa0\x80", 0, 0},      // a surrogate
        {"\xf4\x90\x80\x80", 0, 0},  // beyond U+10FFFF
        {"\xe2\x82", 0, 0},          // cut off
        {"\xe2\x28\xac", 0, 0},      // a continuation missing
        {"\xff", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        Utf8Char ch = decode_utf8(c.bytes);
        EXPECT_EQ(ch.length, c.length);
        if (c.length != 0) {
            EXPECT_EQ(ch.code, c.code);
        }
    }
}

TEST(Utf8, MeasuresCharactersAndColumns) {
    struct Case {
        const char* text;
        std::size_t characters;
        std::size_t visible;
        int columns;
        bool printable;
    };
    const Case cases[] = {
        {"", 0, 0, 0, true},
        {"Devoziro", 8, 8, 8, true},
        {"Crédit€€", 8, 8, 8, true},
        {"Déjà vu", 7, 7, 7, true},
        {"日本語", 3, 3, 6, true},
        // e and a combining acute: two code points, one character seen, one column
        {"e\xcc\x81", 2, 1, 1, true},
        {"e\xcc\x81\xcc\xa3x", 4, 2, 2, true},  // two marks on one base
        {"\xcc\x81", 1, 1, 0, true},            // a mark with no base counts on its own
        {"a\tb", 3, 3, 3, false},  // control characters count one column, and are refused
        {"a\x7f", 2, 2, 2, false},
        {"\xc2\x85", 1, 1, 1, false},  // a control character of the second range
        {"ab\xff", 3, 3, 3, false},    // an invalid byte counts as one character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        TextMeasure measure = measure_text(c.text);
        EXPECT_EQ(measure.characters, c.characters);
        EXPECT_EQ(measure.visible, c.visible);
        EXPECT_EQ(measure.columns, c.columns);
        EXPECT_EQ(measure.printable, c.printable);
    }
}

// The direction controls cannot be shown, as control characters cannot, so
// a title never holds one; the characters beside them in the code chart, a
// joiner that takes no column among them, show as before.
TEST(Utf8, DirectionControlsCannotBeShown) {
    for (const test_support::DirectionControl& c : test_support::DIRECTION_CONTROLS) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(char_columns(c.code), -1);
        const std::string name = std::string("ab") + c.utf8 + "c";
        const ShownChar shown = shown_char(name.substr(2));
        EXPECT_FALSE(shown.showable);
        EXPECT_EQ(shown.length, std::strlen(c.utf8));
        EXPECT_EQ(shown.columns, 1);
        EXPECT_FALSE(measure_text(name).printable);
        EXPECT_FALSE(title_fits(name));
    }
    const std::pair<char32_t, int> neighbours[] = {
        {U'\u061B', 1}, {U'\u061D', 1}, {U'\u200D', 0},
        {U'\u2010', 1}, {U'\u202F', 1}, {U'\u2070', 1},
    };
    for (const auto& [code, columns] : neighbours) {
        SCOPED_TRACE(static_cast<unsigned>(code));
        EXPECT_EQ(char_columns(code), columns);
    }
}

TEST(Utf8, PadsByColumnsNotBytes) {
    struct Case {
        const char* text;
        int columns;
        std::size_t capacity;
        const char* padded;
    };
    const Case cases[] = {
        {"Devoziro", 10, 64, "  Devoziro"},
        {"Déjà vu", 10, 64, "   Déjà vu"},
        {"日本語", 10, 64, "    日本語"},
        {"日本語日本", 10, 64, "日本語日本"},
        {"eleven cols", 10, 64, "eleven cols"},  // wider: no blanks, nothing cut
        {"日本語", 10, 9, "    日"},             // cut to the space, never within a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char out[64];
        pad_to_columns(c.text, c.columns, out, c.capacity);
        EXPECT_STREQ(out, c.padded);
    }
}

TEST(Title, FitsWithinTenCharactersAndTenColumns) {
    struct Case {
        const char* text;
        bool fits;
    };
    const Case cases[] = {
        {"0123456789", true},       {"0123456789A", false}, {"Crédit€€", true},
        {"Crédit€€€€", true},       {"Crédit€€€€€", false}, {"日本語日本", true},
        {"日本語日本語", false},    {"ab\xff", false},      {"a\x01z", false},
        {"\xf0\x9f\x98\x80", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(title_fits(c.text), c.fits);
    }
}

TEST(Title, TenCharactersOfFourBytesFitTheRecord) {
    // U+10348, a letter of four bytes and one column.
    std::string longest;
    for (int i = 0; i < TITLE_MAX_CHARS; ++i) longest += "\xf0\x90\x8d\x88";
    ASSERT_TRUE(title_fits(longest));
    LoanWorksheet ws{};
    ASSERT_LT(longest.size(), sizeof ws.title);
    std::memcpy(ws.title, longest.c_str(), longest.size() + 1);
    EXPECT_STREQ(right_aligned_title(ws).text, longest.c_str());
}

}  // namespace
