#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "model/number_format.h"
#include "model/text_output.h"

namespace {

// What the formatter and snprintf give for the same format and arguments:
// the text, NUL bytes included, and the length each reports.
struct Both {
    std::string mine;
    std::string printf;
    int mine_length;
    int printf_length;
};

template <typename... Args>
Both format_both(std::size_t capacity, const char* format, Args... args) {
    char mine[512];
    char theirs[512];
    std::memset(mine, '#', sizeof mine);
    std::memset(theirs, '#', sizeof theirs);
    Both both{};
    both.mine_length = format_text(mine, capacity, format, args...);
    both.printf_length = std::snprintf(theirs, capacity, format, args...);
    // Everything up to the first untouched byte, so the NUL and a cut are compared too.
    std::size_t shown = capacity < sizeof mine ? capacity + 1 : sizeof mine;
    both.mine.assign(mine, shown);
    both.printf.assign(theirs, shown);
    return both;
}

template <typename... Args>
void expect_as_printf(const char* format, Args... args) {
    Both both = format_both(512, format, args...);
    EXPECT_EQ(both.mine_length, both.printf_length) << format;
    EXPECT_EQ(both.mine.substr(0, static_cast<std::size_t>(both.printf_length) + 1),
              both.printf.substr(0, static_cast<std::size_t>(both.printf_length) + 1))
        << format;
}

// Every fixed-point conversion of the program, and a few other precisions
// the formatter takes without falling back.
constexpr const char* FIXED_FORMATS[] = {"%10.2f", "%12.2f", "%.2f", "%-10.2f", "%f",  "%.0f",
                                         "%8.3f",  "%.17f",  "%.1f", "%.8f",    "%.9f"};

struct FixedCase {
    const char* name;
    double value;
};

void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class FixedPoint : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedPoint, AsPrintf) {
    for (const char* format : FIXED_FORMATS) expect_as_printf(format, GetParam().value);
}

// Floats widened to double, as the program prints them, unless the name says double.
const FixedCase FIXED_CASES[] = {
    {"Zero", 0.0f},
    {"NegativeZero", -0.0f},
    {"HalfCentRoundsToEven", 0.125f},           // 0.12
    {"HalfCentRoundsUpToEven", 0.375f},         // 0.38
    {"HalfCentNegative", -0.625f},              // -0.62
    {"HalfCentLarge", 1234567.125f},            // 1234567.12
    {"FiveThousandthsDouble", 0.005},           // just above the half cent
    {"FiveThousandthsFloat", 0.005f},           // just below it
    {"FifteenThousandths", 0.015f},             // 0.01
    {"TwentyFiveThousandths", 0.025f},          // 0.03
    {"OneAndHalfCent", 1.005f},                 // 1.00
    {"TwoSixSevenFive", 2.675f},                // 2.67
    {"NegativeRoundsToZero", -0.004f},          // -0.00
    {"Payment", 599.55f},                       //
    {"Balance", 119919.48f},                    //
    {"LargestFittingTen", 9999999.0f},          // "9999999.00"
    {"FirstOverflowingTen", 10000000.0f},       // 11 characters in a field of 10
    {"LargestFittingTwelve", 999999936.0f},     // "999999936.00"
    {"FirstOverflowingTwelve", 1000000000.0f},  // 13 characters
    {"HundredMillion", 1e8f},
    {"HalfUnitWhole", 2.5f},                  // "2" with no decimals
    {"CentsAboveTwoToThe52", 4.5035996e13f},  // whole numbers from here on
    {"CentsBelowTwoToThe52", 4.5035992e13f},
    {"CentsBelowTwoToThe63", 9.0e16f},
    {"CentsAboveTwoToThe63", 9.3e16f},
    {"PaymentAsDouble", 599.55},  // not a float: printed from its own digits
    {"LargestFloat", FLT_MAX},
    {"LargestFloatNegative", -FLT_MAX},
    {"SmallestNormalFloat", FLT_MIN},
    {"SmallestDenormalFloat", 1.4e-45f},
    {"SmallestDenormalFloatNegative", -1.4e-45f},
    {"LargestDenormalFloat", 1.1754942e-38f},
    {"SmallestDenormalDouble", 4.9406564584124654e-324},
    {"LargestDouble", DBL_MAX},
    {"Infinity", HUGE_VAL},
    {"InfinityNegative", -HUGE_VAL},
    {"NotANumber", std::nan("")},
    {"NotANumberNegative", -std::nan("")},
};

INSTANTIATE_TEST_SUITE_P(Values, FixedPoint, testing::ValuesIn(FIXED_CASES),
                         [](const testing::TestParamInfo<FixedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(WholeNumbers, AsPrintf) {
    const int values[] = {INT_MIN, -32768, -1000,   -100,    -5,       -1,    0,
                          1,       9,      10,      99,      100,      999,   1000,
                          9999,    10000,  1234567, 9999999, 10000000, 32767, INT_MAX};
    const char* formats[] = {"%d", "%2d", "%02d", "%4d", "%7d", "%-4d", "%05d", "%-05d"};
    for (int value : values) {
        for (const char* format : formats) expect_as_printf(format, value);
    }
}

// A field written alone gives what snprintf gives for its conversion: every
// float of a sweep through all exponents and signs, as a double and as the
// float itself, and the whole numbers of the table, in the widths the
// schedule's rows use and beyond.
TEST(FieldsAlone, AsPrintf) {
    auto expect_field = [](const char* end, const char* field, const char* format, auto value) {
        char theirs[512];
        int length = std::snprintf(theirs, sizeof theirs, format, value);
        ASSERT_NE(end, nullptr) << format << " " << theirs;
        EXPECT_EQ(std::string(field, static_cast<std::size_t>(end - field)),
                  std::string(theirs, static_cast<std::size_t>(length)))
            << format;
    };
    for (std::uint64_t bits = 0; bits <= 0xffffffffU; bits += 0x7919) {
        float f = 0;
        auto pattern = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &pattern, sizeof f);
        const auto value = static_cast<double>(f);
        if (std::isnan(value)) continue;  // printf shows the sign of a NaN, which is no figure
        // Only a field longer than its room goes back to the format.
        auto expect_fixed = [&](const char* end, const char* field, const char* format) {
            if (end != nullptr) {
                expect_field(end, field, format, value);
                return;
            }
            char theirs[512];
            EXPECT_GT(std::snprintf(theirs, sizeof theirs, format, value),
                      static_cast<int>(FIELD_ROOM));
        };
        char field[FIELD_ROOM];
        for (auto [width, format] : {std::pair{10, "%10.2f"}, std::pair{12, "%12.2f"},
                                     std::pair{4, "%4.2f"}, std::pair{0, "%.2f"}}) {
            expect_fixed(put_fixed_field(field, value, width, 2), field, format);
            expect_fixed(put_money_field(field, f, width), field, format);
        }
    }
    // Where the quick money form ends and the one after it begins: eight
    // whole digits and nine, a field just full and one overflowing, ties
    // of cents, and the signed zero.
    const float amounts[] = {99999992.0f, 100000000.0f, 9999999.0f,  9999999.5f,  10000000.0f,
                             999999.94f,  1000000.0f,   0.125f,      0.375f,      0.005f,
                             -0.0f,       -0.004f,      -999999.94f, -1000000.0f, 4294967296.0f};
    for (float amount : amounts) {
        char field[FIELD_ROOM];
        const auto value = static_cast<double>(amount);
        for (auto [width, format] :
             {std::pair{10, "%10.2f"}, std::pair{11, "%11.2f"}, std::pair{4, "%4.2f"}}) {
            expect_field(put_money_field(field, amount, width), field, format, value);
            expect_field(put_fixed_field(field, value, width, 2), field, format, value);
        }
    }
    const int values[] = {INT_MIN, -32768,   -1000,    -100,      -5,        -1,
                          0,       1,        9,        10,        99,        100,
                          999,     1000,     9999,     10000,     12345,     1234567,
                          9999999, 10000000, 32767,    INT_MAX,   99999,     100000,
                          999999,  1000000,  99999999, 100000000, 999999999, 1000000000};
    for (int value : values) {
        char field[FIELD_ROOM];
        for (auto [width, format] :
             {std::pair{2, "%2d"}, std::pair{4, "%4d"}, std::pair{7, "%7d"}, std::pair{0, "%d"}}) {
            expect_field(put_integer_field(field, value, width), field, format, value);
        }
    }
}

TEST(TextAndCharacters, AsPrintf) {
    const char* texts[] = {"", "a", "Devoziro", "exactly10c", "longer than ten", "two\nlines"};
    for (const char* text : texts) {
        for (const char* format : {"%s", "%10s", "%-10s", "[%3s]"}) expect_as_printf(format, text);
    }
    const int characters[] = {'X', ' ', '\0', '\xff', 'X' + 256};
    for (int ch : characters) {
        for (const char* format : {"%c", "%3c", "%-3c", "-[%c]-"}) expect_as_printf(format, ch);
    }
    expect_as_printf("%%");
    expect_as_printf("100%% sure");
    expect_as_printf("no conversion at all\n");
    expect_as_printf("");
}

TEST(WholeLines, AsPrintf) {
    expect_as_printf("     %4d-[%c]  %2d-1-%2d  %10.2f   %10.2f   %10.2f   %10.2f \n", 32767, 'X',
                     12, 4754, static_cast<double>(500.01f), static_cast<double>(0.01f),
                     static_cast<double>(500.0f), static_cast<double>(99999.99f));
    expect_as_printf("Annual Rate (%%)    [ ] %10.2f    Monthly Payment    [ ] %10.2f\n",
                     static_cast<double>(7.1875f), static_cast<double>(1e8f));
    expect_as_printf("Analysis Title     [ ] %10s    Date of Analysis         %2d-%02d-%4d\n",
                     "Devoziro", 3, 7, 2026);
    expect_as_printf("     X = %-10.2f   0        10X\n", static_cast<double>(2553.0f));
}

// A buffer too small keeps what fits and a NUL, and still reports the whole length.
TEST(ShortBuffer, CutAsPrintf) {
    for (std::size_t capacity : {0, 1, 2, 5, 10, 11, 12, 40}) {
        Both both = format_both(capacity, "%10.2f|%-4d|%s", 1234.5, -7, "tail");
        EXPECT_EQ(both.mine_length, both.printf_length) << capacity;
        EXPECT_EQ(both.mine, both.printf) << capacity;
    }
    // With no buffer at all only the length is wanted.
    EXPECT_EQ(format_text(nullptr, 0, "%s%10.2f|%s", "", 1.5, "x"), 12);
}

// Formats outside the understood set go to vsnprintf whole, arguments and all.
TEST(OtherConversions, LeftToPrintf) {
    expect_as_printf("%x and %10.2f", 255u, 1.5);
    expect_as_printf("%10.2f and %+d", 1.5, 5);
    expect_as_printf("% d", 5);
    expect_as_printf("%#o", 8u);
    expect_as_printf("%e", 0.005);
    expect_as_printf("%g %s", 1e-5, "after");
    expect_as_printf("%5.3d", 7);
    expect_as_printf("%ld", 1L << 40);
    expect_as_printf("%*d|%d", 6, 42, 43);
    expect_as_printf("%.3s", "truncated");
    expect_as_printf("%010.2f", -1.5);
    expect_as_printf("%F", HUGE_VAL);
    expect_as_printf("%.100f", 1.0 / 3);  // more decimals than the direct path takes
    expect_as_printf("%5000d", 1);        // a field wider than it takes
}

// A file's line ends are CR LF, also those that come in with an argument.
// A rate as its shortest decimal, two decimals at least, cut to a width by
// rounding where it is wider.
TEST(Rates, ShortestDecimalWithinTheWidth) {
    struct Case {
        float rate;
        int width;
        const char* text;
    };
    const Case cases[] = {
        {6.5f, 0, "6.50"},
        {6.875f, 0, "6.875"},
        {7.1875f, 0, "7.1875"},
        {7.875f, 10, "7.875"},
        {0.0f, 0, "0.00"},
        {12.0f, 5, "12.00"},
        {13.3333f, 0, "13.3333"},
        {6.3f, 0, "6.30"},
        {7.1875f, 5, "7.188"},
        {13.3333f, 5, "13.33"},
        {9999999.0f, 10, "9999999.00"},
        {0.000001f, 10, "0.000001"},
        {0.1f, 0, "0.10"},
    };
    for (const Case& c : cases) {
        char text[64];
        EXPECT_EQ(format_rate(text, sizeof text, c.rate, c.width),
                  static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text) << c.rate << " in " << c.width;
    }
}

TEST(FileText, LineEndsBecomeCrLf) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const TextSink dest{file, LineEnds::CR_LF};
    write_text(dest, "\n\n     %s", "Tallyvista\n");
    write_text(dest, "%4d-[%c] %10.2f \n", 7, 'X', static_cast<double>(880.52f));
    write_text(dest, "no line end");
    std::rewind(file);
    char text[128] = {};
    std::size_t length = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    EXPECT_EQ(std::string(text, length),
              "\r\n\r\n     Tallyvista\r\n   7-[X]     880.52 \r\nno line end");
}

// A line of any length goes out whole with either line ends: CR LF for a
// file, as it is for the console and a CSV.
TEST(FileText, ALongLineIsWrittenWhole) {
    const std::string long_part(5000, 'w');
    const struct {
        const char* path;
        LineEnds ends;
        const char* line_end;
    } cases[] = {
        {"file", LineEnds::CR_LF, "\r\n"},
        {"as it is", LineEnds::AS_IS, "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        write_text({file, c.ends}, "%s|%6.2f\n", long_part.c_str(), 2.5);
        std::rewind(file);
        std::string text(6000, '\0');
        text.resize(std::fread(text.data(), 1, text.size(), file));
        std::fclose(file);
        EXPECT_EQ(text, long_part + "|  2.50" + c.line_end);
    }
}

}  // namespace
