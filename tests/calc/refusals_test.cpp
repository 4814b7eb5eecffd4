/*
 * Checks how an entry in the worksheet is refused: that each reason names the right cause and that
 * its text fits the row it is shown in. The tests enter at three levels: format_refusal turns a
 * reason into text, take_field_value and apply_field_rule judge one entered value, and
 * recalculate_or_refuse judges the worksheet after an input has changed. Apart from the text test,
 * each case starts from a fresh worked loan, 10000 financed over 12 months at 12 % from January
 * 2024.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "calc/field_rules.h"
#include "calc/recalculate.h"
#include "calc/refusals.h"
#include "support/worksheets.h"

namespace {

// Every reason stays within row 24 (columns 6 to 75) even with the widest
// figures the screen shows: values of ten columns, the widest 16-bit counts,
// and a reply of as many characters as a prompt takes.
TEST(Refusals, EveryReasonFitsItsRow) {
    LoanWorksheet ws{};
    ws.purchase_price = -999999.99f;
    ws.amount_financed = -999999.99f;
    ws.term_years = -99999.99f;
    ws.remaining_balance = 999999936.0f;
    ws.annual_rate = 99.0f;
    ws.term_months = INT16_MIN;
    ws.first_payment = INT16_MIN;
    ws.last_payment = INT16_MIN;
    const std::string reply = "12,345,678.901";
    // Starts at 1 because REFUSAL_NONE has no text; it is checked on its own after the loop.
    for (int i = 1; i < REFUSAL_COUNT; ++i) {
        const Refusal refusal = static_cast<Refusal>(i);
        char text[256];
        format_refusal(text, sizeof text, refusal, ws, reply);
        SCOPED_TRACE(text);
        // The entry found for a reason must carry that same reason, so entries listed in another
        // order than the enum fail here.
        EXPECT_EQ(refusal_reason(refusal).refusal, refusal);
        EXPECT_GT(std::strlen(text), 0u);
        // Columns 6 to 75 inclusive hold 75 − 6 + 1 = 70 characters.
        EXPECT_LE(std::strlen(text), 70u);
    }
    // The buffer starts with text in it, so the check shows that an empty string was really
    // written.
    char none[8] = "x";
    format_refusal(none, sizeof none, REFUSAL_NONE, ws, reply);
    EXPECT_STREQ(none, "");
}

// The field rules say which check refused, in the order of the checks.
TEST(Refusals, FieldRulesNameTheirCheck) {
    struct Case {
        FieldId field;
        FieldValue value;
        Refusal refusal;
    };
    // A date counts as year × 12 + month, so July 2730 is 32767, the last that 16 bits hold, and
    // August 2730 is 32768. The payment of 100 is refused because a month's interest on 10000 at
    // 12 % already comes to about 100.
    const Case cases[] = {
        {FIELD_FIRST_PAYMENT, {0, 0, 0, 2024}, REFUSAL_MONTH_NOT_POSITIVE},
        {FIELD_FIRST_PAYMENT, {0, 0, 3, 0}, REFUSAL_YEAR_NOT_POSITIVE},
        {FIELD_FIRST_PAYMENT, {0, 0, 8, 2730}, REFUSAL_DATE_BEYOND},
        {FIELD_FIRST_PAYMENT, {0, 0, 7, 2730}, REFUSAL_NONE},
        {FIELD_DOWN_PAYMENT, {-1, 0, 0, 0}, REFUSAL_DOWN_NEGATIVE},
        {FIELD_DOWN_PAYMENT, {12000.01f, 0, 0, 0}, REFUSAL_DOWN_ABOVE_PRICE},
        {FIELD_PAYMENTS_PAID, {0, 13, 0, 0}, REFUSAL_PAID_BEYOND_TERM},
        {FIELD_INTEREST_YEAR, {0, 2023, 0, 0}, REFUSAL_INTEREST_YEAR_BEFORE},
        {FIELD_INTEREST_YEAR, {0, 2025, 0, 0}, REFUSAL_INTEREST_YEAR_AFTER},
        {FIELD_LAST_PAYMENT, {0, 0, 12, 2023}, REFUSAL_LAST_BEFORE_FIRST},
        {FIELD_MONTHLY_PAYMENT, {100, 0, 0, 0}, REFUSAL_PAYMENT_NOT_ABOVE_INTEREST},
        {FIELD_MONTHLY_PAYMENT, {10000.01f, 0, 0, 0}, REFUSAL_PAYMENT_ABOVE_FINANCED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        LoanWorksheet ws = test_support::worked_loan();
        EXPECT_EQ(take_field_value(ws, c.field, c.value, VALUE_TYPED), c.refusal);
    }
}

// −0 typed or read is stored as 0, so that it shows as 0.00.
TEST(Refusals, MinusZeroIsStoredAsZero) {
    const FieldId fields[] = {FIELD_DOWN_PAYMENT,    FIELD_ANNUAL_RATE,  FIELD_BALLOON_YEARS,
                              FIELD_AMOUNT_FINANCED, FIELD_PERCENT_DOWN, FIELD_REMAINING_PAYMENT};
    for (ValueSource source : {VALUE_TYPED, VALUE_FROM_FILE}) {
        for (FieldId field : fields) {
            SCOPED_TRACE(field);
            LoanWorksheet ws = test_support::worked_loan();
            // A non-zero start, so that the 0 taken from a file is seen to replace it.
            ws.remaining_payment = 5;
            FieldValue value;
            value.x = -0.0f;
            const bool stored = apply_field_rule(ws, field, value, source);
            float LoanWorksheet::*member = WORKSHEET_FIELDS[field].real;
            if (field == FIELD_REMAINING_PAYMENT && source == VALUE_TYPED) {
                EXPECT_FALSE(stored);  // 0 is not above the month's interest
                continue;
            }
            EXPECT_TRUE(stored);
            EXPECT_EQ(ws.*member, 0.0f);
            // -0.0f == 0.0f is true, so the comparison above would let a minus zero through; only
            // the sign bit tells the two apart.
            EXPECT_FALSE(std::signbit(ws.*member));
        }
    }
}

// The recalculation names the limit it would pass.
TEST(Refusals, RecalculationNamesItsRefusal) {
    LoanWorksheet ws = test_support::worked_loan();
    // 3000 × 12 = 36000 months, more than the 32767 a 16-bit count holds.
    ws.term_years = 3000;
    EXPECT_EQ(recalculate_or_refuse(ws, FIELD_TERM_YEARS), REFUSAL_TERM_BEYOND);
    // The worksheet is taken anew before each entry, since the edited input would otherwise still
    // be in it.
    ws = test_support::worked_loan();
    ws.purchase_price = 12500000;
    EXPECT_EQ(recalculate_or_refuse(ws, FIELD_PURCHASE_PRICE), REFUSAL_TOO_WIDE);
    ws = test_support::worked_loan();
    // The last payment falls 11 months after the first, at 32778, although the first payment
    // itself still fits.
    ws.first_payment = INT16_MAX;
    EXPECT_EQ(recalculate_or_refuse(ws, FIELD_FIRST_PAYMENT), REFUSAL_LAST_PAYMENT_BEYOND);
    ws = test_support::worked_loan();
    ws.balloon_years = 3000;
    EXPECT_EQ(recalculate_or_refuse(ws, FIELD_BALLOON_YEARS), REFUSAL_BALLOON_TOO_LONG);
    ws = test_support::worked_loan();
    // 0.96 months, which truncates to no payment at all.
    ws.term_years = 0.08000001f;
    EXPECT_EQ(recalculate_or_refuse(ws, FIELD_TERM_YEARS), REFUSAL_NO_PAYMENT_LEFT);
    ws = test_support::worked_loan();
    EXPECT_EQ(recalculate_or_refuse(ws, FIELD_DOWN_PAYMENT), REFUSAL_NONE);
}

}  // namespace
