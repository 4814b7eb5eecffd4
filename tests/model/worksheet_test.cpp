/*
 * Checks a loan worksheet's month arithmetic, starting values and size limits with tables of
 * inputs and expected results. A month index is year * 12 + month, with the month running from 1
 * to 12. Where defaults matter, a worksheet is zeroed, then reset, and only then given the clock's
 * month or a single wide value. Limits are tried from both sides, a value that still fits beside
 * one that no longer does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "model/worksheet.h"

namespace {

// Plain division by 12 would put December in the wrong year: 24300 / 12 is 2025 with remainder 0,
// but the index means 2024 * 12 + 12. Index 0 follows the same rule, as -1 * 12 + 12.
TEST(DecodeMonthIndex, DecemberBelongsToItsOwnYear) {
    struct Case {
        MonthIndex index;
        int year;
        int month;
    };
    const Case cases[] = {
        {24300, 2024, 12}, {24301, 2025, 1}, {24292, 2024, 4}, {12, 0, 12}, {0, -1, 12},
        {13, 1, 1},        {32767, 2730, 7}, {-1, -1, 12},  // the rule folds every month below 1 to
                                                            // 12
    };
    for (const Case& c : cases) {
        YearMonth decoded = decode_month_index(c.index);
        EXPECT_EQ(decoded.year, c.year) << c.index;
        EXPECT_EQ(decoded.month, c.month) << c.index;
    }
}

// The term after a reset is one month, so the first payment is also the last. The interest year is
// the year of that payment, not of the clock: December 2026 gives 2027.
TEST(ClockDefaults, FirstPaymentIsTheNextMonth) {
    struct Case {
        int year;
        int month;
        MonthIndex first;
        int interest_year;
    };
    const Case cases[] = {
        {2026, 11, 2026 * 12 + 12, 2026},  // November: December of the same year
        {2026, 12, 2027 * 12 + 1, 2027},   // December: January of the next
        {2024, 3, 2024 * 12 + 4, 2024},
    };
    for (const Case& c : cases) {
        LoanWorksheet ws{};
        reset_worksheet(ws);
        apply_clock_defaults(ws, c.year, c.month);
        EXPECT_EQ(ws.first_payment, c.first);
        EXPECT_EQ(ws.last_payment, c.first);
        EXPECT_EQ(ws.interest_year, c.interest_year);
        EXPECT_EQ(ws.term_years, 1.0f / 12.0f);  // 0.0833333358, shown 0.08
    }
}

TEST(ResetWorksheet, LeavesTheTitleAndATermOfOneMonth) {
    LoanWorksheet ws{};
    // Values other than the defaults go in first, so that the checks show what the reset clears
    // and what it leaves.
    ws.purchase_price = 5;
    ws.payments_paid = 3;
    ws.title[0] = 'T';
    reset_worksheet(ws);
    EXPECT_EQ(ws.term_months, 1);
    EXPECT_EQ(ws.purchase_price, 0.0f);
    EXPECT_EQ(ws.payments_paid, 0);
    EXPECT_EQ(ws.title[0], 'T');
}

// The float at each end of the two columns and its neighbour outside, each
// judged as printing it with two decimals judges it.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Three limits act together: ten characters seen, ten columns and the bytes of the title. Six
// decomposed letters are 12 code points but only 6 characters, so they fit; six wide characters
// are refused for their 12 columns.
TEST(TitleFits, CountsCharactersAsAReaderSeesThem) {
    const std::string e_acute = "e\xcc\x81";  // e, then a combining acute
    struct Case {
        const char* what;
        std::string title;
        bool fits;
    };
    const Case cases[] = {
        {"ten letters", "Devozirola", true},
        {"eleven letters", "Devozirolas", false},
        {"six decomposed e-acute", repeated(e_acute, 6), true},
        {"ten decomposed e-acute", repeated(e_acute, 10), true},
        {"eleven decomposed e-acute", repeated(e_acute, 11), false},
        {"ten composed e-acute", repeated("\xc3\xa9", 10), true},
        {"marks alone", repeated("\xcc\x81", 3), false},
        {"a mark before the first letter", "\xcc\x81" + repeated(e_acute, 2), false},
        {"five wide characters", repeated("\xe6\x97\xa5", 5), true},
        {"six wide characters: twelve columns", repeated("\xe6\x97\xa5", 6), false},
        // Ten characters seen, but more bytes than the title holds.
        {"ten bases with two marks each", repeated("e\xcc\x81\xcc\xa3", 10), false},
        {"a control character", "a\tb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(title_fits(c.title), c.fits);
    }
}

// The finite limits are neighbouring floats. Near 1e9 floats lie 64 apart, so 999999936 is the
// last below it: 999999936.00 takes 12 characters, 1000000000.00 takes 13.
TEST(FitsColumns, AsWideAsTheValuePrints) {
    struct Case {
        float value;
        int columns;
        bool fits;
    };
    const Case cases[] = {
        {9999999.0f, VALUE_COLUMNS, true},
        {9999999.99f, VALUE_COLUMNS, false},  // stored as 10,000,000
        {-999999.9375f, VALUE_COLUMNS, true},
        {-1000000.0f, VALUE_COLUMNS, false},
        {999999936.0f, TOTAL_COLUMNS, true},
        {1e9f, TOTAL_COLUMNS, false},
        {-99999992.0f, TOTAL_COLUMNS, true},
        {-1e8f, TOTAL_COLUMNS, false},
        {-0.004f, VALUE_COLUMNS, true},  // -0.00
        {INFINITY, TOTAL_COLUMNS, false},
        {NAN, TOTAL_COLUMNS, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fits_columns(c.value, c.columns), c.fits) << c.value << " in " << c.columns;
        // Infinity and NaN print as short words that would pass a count of characters, yet they
        // must be refused, so only finite values are compared with their printed length.
        if (std::isfinite(c.value)) {
            int printed = std::snprintf(nullptr, 0, "%.2f", static_cast<double>(c.value));
            EXPECT_EQ(printed <= c.columns, c.fits) << c.value;
        }
    }
}

TEST(WorksheetFitsScreen, EveryValueInItsColumn) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    EXPECT_TRUE(worksheet_fits_screen(ws));
    ws.total_investment = 999999936.0f;
    ws.purchase_price = 9999999.0f;
    EXPECT_TRUE(worksheet_fits_screen(ws));
    // Each copy starts from a worksheet that fits and changes one field, so a refusal can only
    // come from that field.
    LoanWorksheet wide_field = ws;
    wide_field.remaining_payment = 1e7f;
    EXPECT_FALSE(worksheet_fits_screen(wide_field));
    LoanWorksheet wide_total = ws;
    wide_total.balloon_balance = -1e8f;  // the sign takes the twelfth column
    EXPECT_FALSE(worksheet_fits_screen(wide_total));
}

}  // namespace
