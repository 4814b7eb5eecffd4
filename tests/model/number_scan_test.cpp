// The one number scanner of the editor and the reader: what each form takes,
// where it stops, and what it refuses; and the digit grouping of typed lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "model/number_scan.h"

namespace {

// Selects the scanner that the test calls and which of the expected values in ScanCase it
// compares.
enum Form : std::int8_t { INT16, FLOAT, MONTH_YEAR };

// One input with its expected outcome. Fields that the form does not use are 0 and are not
// compared.
struct ScanCase {
    const char* name;
    Form form;
    const char* text;
    bool converts;
    float x;            // FLOAT: the value, exactly
    std::int16_t n;     // INT16: the value; MONTH_YEAR: the month
    std::int16_t year;  // MONTH_YEAR
    std::size_t used;   // characters taken; none when nothing converts
};

// `used` counts leading white space and the sign too: "\t-12x" takes the tab, the minus and two
// digits, so 4.
ScanCase integer(const char* name, const char* text, std::int16_t n, std::size_t used) {
    return {name, INT16, text, true, 0, n, 0, used};
}
// The test compares x with ==, so the expected value must be the very float the scan gives:
// "12345.67" becomes 12345.669921875.
ScanCase real(const char* name, const char* text, float x, std::size_t used) {
    return {name, FLOAT, text, true, x, 0, 0, used};
}
ScanCase date(const char* name, const char* text, std::int16_t month, std::int16_t year,
              std::size_t used) {
    return {name, MONTH_YEAR, text, true, 0, month, year, used};
}
// Leaves `used` at 0, so a refused text must also leave the pointer at its start, even after
// blanks or a sign.
ScanCase refused(const char* name, Form form, const char* text) {
    return {name, form, text, false, 0, 0, 0, 0};
}

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

// Several refusals sit where a cut to 16 bits would give a believable number: 65537 - 65536 is 1,
// and the month 65539 would become 3. Others are one step outside the range, next to the largest
// and smallest values that pass.
const ScanCase CASES[] = {
    integer("Zero", "0", 0, 1),
    integer("EveryKindOfWhiteSpaceFirst", " \t\n\v\f\r7", 7, 7),
    integer("SignAndWhatFollows", "\t-12x", -12, 4),
    integer("PlusSign", "+24", 24, 3),
    integer("StopsAtTheDecimalPoint", "12.7", 12, 2),
    integer("LeadingZeros", "0005", 5, 4),
    integer("Largest", "32767", 32767, 5),
    integer("Smallest", "-32768", -32768, 6),
    refused("AboveSixteenBits", INT16, "32768"),
    refused("BelowSixteenBits", INT16, "-32769"),
    refused("WouldWrapToOne", INT16, "65537"),
    refused("ManyDigits", INT16, "99999999999999999999"),
    refused("SignAlone", INT16, "-"),
    refused("SignThenBlank", INT16, "- 5"),
    refused("NoDigits", INT16, "x"),
    refused("NothingAtAll", INT16, ""),
    refused("BlanksOnly", INT16, "   "),

    real("WholeNumber", "500", 500, 3),
    real("LettersAfter", "500abc", 500, 3),
    real("StopsAtAComma", "1,500", 1, 1),
    real("TabFirst", "\t0.01", 0.01f, 5),
    real("RoundedToSinglePrecision", "12345.67", 12345.669921875f, 8),
    real("HexForm", "0x1p3", 8, 5),
    real("NearTheLargestFloat", "3.4e38", 3.4e38f, 6),
    real("NegativeNumber", "-0.5", -0.5f, 4),
    real("UnderflowIsZero", "1e-50", 0, 5),
    refused("BeyondSinglePrecision", FLOAT, "1e39"),
    refused("BeyondSinglePrecisionNegative", FLOAT, "-1e39"),
    refused("Infinity", FLOAT, "inf"),
    refused("NotANumber", FLOAT, "nan"),
    refused("LettersOnly", FLOAT, "abc"),
    refused("NoFloat", FLOAT, ""),

    date("MonthAndYear", "3-1995", 3, 1995, 6),
    date("BlanksBeforeTheYear", "3- 1995", 3, 1995, 7),
    date("WhiteSpaceBeforeTheMonth", "\t5-94", 5, 94, 5),
    date("WhatFollowsIsLeft", "3-1995 x", 3, 1995, 6),
    date("MonthAboveTwelve", "13-2729", 13, 2729, 7),
    date("SignedMonth", "-3-1995", -3, 1995, 7),
    refused("BlankBeforeTheHyphen", MONTH_YEAR, "3 -1995"),
    refused("SlashForHyphen", MONTH_YEAR, "3/1995"),
    refused("NoYear", MONTH_YEAR, "3-"),
    refused("MonthAlone", MONTH_YEAR, "3"),
    refused("MonthBeyondSixteenBits", MONTH_YEAR, "65539-1"),
    refused("YearBeyondSixteenBits", MONTH_YEAR, "1-40000"),
};

class NumberScan : public testing::TestWithParam<ScanCase> {};

TEST_P(NumberScan, TakesWhatItsFormReadsAndNoMore) {
    const ScanCase& c = GetParam();
    // The scanners move this pointer past what they took, so its distance from c.text is the count
    // to check.
    const char* at = c.text;
    bool converted = false;
    float x = -7;  // a value no case converts to, to show what was left alone
    std::int16_t n = -7;
    std::int16_t year = -7;
    switch (c.form) {
        case INT16:
            converted = scan_int16(at, n);
            break;
        case FLOAT:
            converted = scan_float(at, x);
            break;
        case MONTH_YEAR:
            converted = scan_month_year(at, n, year);
            break;
    }
    // Ends the test on a mismatch, as the checks below choose their expected values by c.converts.
    ASSERT_EQ(converted, c.converts);
    EXPECT_EQ(static_cast<std::size_t>(at - c.text), c.used);
    // A refusal must leave the outputs untouched, so each still holds its starting -7. Outputs
    // that the form never passes on hold it anyway.
    if (!c.converts) {
        EXPECT_EQ(x, -7);
        EXPECT_EQ(n, -7);
        EXPECT_EQ(year, -7);
        return;
    }
    if (c.form == FLOAT) {
        EXPECT_EQ(x, c.x);
    } else {
        // Covers both remaining forms, as the month of a date is also returned in n.
        EXPECT_EQ(n, c.n);
    }
    if (c.form == MONTH_YEAR) {
        EXPECT_EQ(year, c.year);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberScan, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<ScanCase>& info) {
                             // GoogleTest builds the test's name from this, so case names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// A typed line and the same line without its grouping commas.
struct GroupingCase {
    const char* name;
    const char* typed;
    const char* without;  // nullptr: refused
};

void PrintTo(const GroupingCase& c, std::ostream* os) { *os << c.name; }

// A comma passes only between a first group of one to three digits and full groups of three. One
// bad comma refuses the whole line, even in text after the number, as in "500 a,b". A line without
// commas comes back unchanged.
const GroupingCase GROUPING_CASES[] = {
    {"NoComma", "6.5 x", "6.5 x"},
    {"Thousands", "250,000", "250000"},
    {"MillionsWithCents", "1,234,567.89", "1234567.89"},
    {"SignedAndAfterBlanks", "	-12,345", "	-12345"},
    {"YearOfADate", "3-2,027", "3-2027"},
    {"LettersAfter", "1,000abc", "1000abc"},
    {"TwoNumbers", "1,000 2,000", "1000 2000"},
    {"DecimalComma", "6,5", nullptr},
    {"TwoDigitGroup", "25,00", nullptr},
    {"FourDigitGroup", "1,2345", nullptr},
    {"FirstGroupOfFour", "1234,567", nullptr},
    {"ShortLastGroup", "1,234,56", nullptr},
    {"LeadingZeroGroup", "0,500", nullptr},
    {"InTheFraction", "1.234,567", nullptr},
    {"InAnExponent", "1e1,000", nullptr},
    {"InAHexNumber", "0x1,000", nullptr},
    {"TrailingComma", "250,", nullptr},
    {"LeadingComma", ",250", nullptr},
    {"CommaAlone", ",", nullptr},
    {"CommaInWhatFollows", "500 a,b", nullptr},
    {"DoubleComma", "1,,000", nullptr},
};

class DigitGrouping : public testing::TestWithParam<GroupingCase> {};

TEST_P(DigitGrouping, DropsGroupingCommasAndRefusesAnyOther) {
    const GroupingCase& c = GetParam();
    char out[32];
    // The size passed includes room for the terminator, while the length returned leaves it out:
    // "250,000" gives 6.
    std::ptrdiff_t length = drop_digit_grouping(c.typed, out, sizeof out);
    if (c.without == nullptr) {
        // What `out` holds after a refusal is left unchecked.
        EXPECT_EQ(length, -1);
        return;
    }
    ASSERT_EQ(length, static_cast<std::ptrdiff_t>(std::strlen(c.without)));
    EXPECT_STREQ(out, c.without);
}

INSTANTIATE_TEST_SUITE_P(Cases, DigitGrouping, testing::ValuesIn(GROUPING_CASES),
                         [](const testing::TestParamInfo<GroupingCase>& info) {
                             return std::string(info.param.name);
                         });

// The limit applies to the result, not to the typed text: "250,000" has 7 characters but needs 6 +
// 1 = 7 bytes. "2,500,000" needs 7 + 1 = 8 and is refused, and so is "1234567", which has no comma
// to drop.
TEST(DigitGrouping, OutputThatDoesNotFitIsRefused) {
    char out[7];
    EXPECT_EQ(drop_digit_grouping("250,000", out, sizeof out), 6);  // six and the terminator
    EXPECT_EQ(drop_digit_grouping("2,500,000", out, sizeof out), -1);
    EXPECT_EQ(drop_digit_grouping("1234567", out, sizeof out), -1);
}

// Tries all 256 char values, negative ones included, so a byte above 127 taken for a space would
// show up. The characters are gathered in rising order, which is why the blank, 32, comes last
// after 9 to 13.
TEST(ScanSpace, TheSixCharactersOfTheCLocale) {
    std::string spaces;
    for (int ch = -128; ch < 128; ++ch) {
        if (is_scan_space(static_cast<char>(ch))) spaces += static_cast<char>(ch);
    }
    EXPECT_EQ(spaces, "\t\n\v\f\r ");
}

}  // namespace
