#include <gtest/gtest.h>

#include <cstring>

#include "entry/field_editor.h"
#include "model/worksheet.h"

namespace {

using Change = void (*)(LoanWorksheet&);

// Every member, compared exactly.
void expect_same_worksheet(const LoanWorksheet& actual, const LoanWorksheet& expected) {
    EXPECT_STREQ(actual.title, expected.title);
#define SAME(member) EXPECT_EQ(actual.member, expected.member) << #member
    SAME(first_payment);
    SAME(purchase_price);
    SAME(down_payment);
    SAME(term_months);
    SAME(annual_rate);
    SAME(balloon_years);
    SAME(payments_paid);
    SAME(remaining_payment);
    SAME(interest_year);
    SAME(last_payment);
    SAME(amount_financed);
    SAME(percent_down);
    SAME(term_years);
    SAME(monthly_payment);
    SAME(balloon_balance);
    SAME(remaining_balance);
    SAME(remaining_payments);
    SAME(interest_paid);
    SAME(total_loan_cost);
    SAME(total_interest);
    SAME(total_investment);
#undef SAME
}

// A worksheet as the first screen leaves it, before the case's own members.
LoanWorksheet start_sheet() {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "Devoziro");
    apply_clock_defaults(ws, 2024, 3);  // first and last payment April 2024
    return ws;
}

struct EntryCase {
    FieldId field;
    Change before;
    const char* line;
    bool stored;
    Change after;  // what differs from the worksheet before; nullptr: nothing
};

void nothing(LoanWorksheet&) {}

void run_cases(const EntryCase* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const EntryCase& c = cases[i];
        SCOPED_TRACE(testing::Message() << "field " << c.field << ", line \"" << c.line << "\"");
        LoanWorksheet ws = start_sheet();
        c.before(ws);
        LoanWorksheet expected = ws;
        if (c.after) c.after(expected);
        EXPECT_EQ(enter_field_value(ws, c.field, c.line), c.stored);
        expect_same_worksheet(ws, expected);
    }
}

// Rate 12 % on a remaining balance of 1000: the month's interest is exactly 10.
void interest_ten(LoanWorksheet& w) {
    w.annual_rate = 12;
    w.remaining_balance = 1000;
    w.amount_financed = 5000;
}

const EntryCase ENTRY_CASES[] = {
    // Empty lines, leading spaces, and what a number leaves behind it.
    {FIELD_PURCHASE_PRICE, nothing, "", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, " 500", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "\t500", true,
     [](LoanWorksheet& w) { w.purchase_price = 500; }},
    {FIELD_PURCHASE_PRICE, nothing, "500abc", true,
     [](LoanWorksheet& w) { w.purchase_price = 500; }},
    {FIELD_PURCHASE_PRICE, nothing, "1,500", true, [](LoanWorksheet& w) { w.purchase_price = 1; }},
    {FIELD_PURCHASE_PRICE, nothing, "abc", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "0", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "-5", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "0.01", true,
     [](LoanWorksheet& w) { w.purchase_price = 0.01f; }},
    // Eleven characters are a line; twelve are refused whole, not cut.
    {FIELD_PURCHASE_PRICE, nothing, "1234567.891", true,
     [](LoanWorksheet& w) { w.purchase_price = 1234567.875f; }},
    {FIELD_PURCHASE_PRICE, nothing, "1234567.8912", false, nullptr},
    // Numbers the worksheet cannot hold.
    {FIELD_PURCHASE_PRICE, nothing, "1e39", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "inf", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "nan", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "3.4e38", false, nullptr},
    {FIELD_ANNUAL_RATE, nothing, "0x1p3", true, [](LoanWorksheet& w) { w.annual_rate = 8; }},

    {FIELD_TITLE, nothing, "two words", true,
     [](LoanWorksheet& w) { std::strcpy(w.title, "two words"); }},
    {FIELD_TITLE, nothing, "trailing  ", true,
     [](LoanWorksheet& w) { std::strcpy(w.title, "trailing  "); }},
    {FIELD_TITLE, nothing, " lead", false, nullptr},
    {FIELD_TITLE, nothing, "0123456789", true,
     [](LoanWorksheet& w) { std::strcpy(w.title, "0123456789"); }},
    {FIELD_TITLE, nothing, "0123456789A", false, nullptr},

    {FIELD_FIRST_PAYMENT, nothing, "3-1995", true,
     [](LoanWorksheet& w) { w.first_payment = 23943; }},
    {FIELD_FIRST_PAYMENT, nothing, "13-1995", true,
     [](LoanWorksheet& w) { w.first_payment = 23953; }},
    {FIELD_FIRST_PAYMENT, nothing, "1-1996", true,
     [](LoanWorksheet& w) { w.first_payment = 23953; }},
    {FIELD_FIRST_PAYMENT, nothing, "5-94", true,
     [](LoanWorksheet& w) { w.first_payment = 94 * 12 + 5; }},
    {FIELD_FIRST_PAYMENT, nothing, "3- 1995", true,
     [](LoanWorksheet& w) { w.first_payment = 23943; }},
    {FIELD_FIRST_PAYMENT, nothing, "3-1995 x", true,
     [](LoanWorksheet& w) { w.first_payment = 23943; }},
    {FIELD_FIRST_PAYMENT, nothing, "0-1995", false, nullptr},
    {FIELD_FIRST_PAYMENT, nothing, "3-0", false, nullptr},
    {FIELD_FIRST_PAYMENT, nothing, "-3-1995", false, nullptr},
    {FIELD_FIRST_PAYMENT, nothing, "3/1995", false, nullptr},
    {FIELD_FIRST_PAYMENT, nothing, "3 -1995", false, nullptr},
    {FIELD_FIRST_PAYMENT, nothing, "3-", false, nullptr},
    {FIELD_FIRST_PAYMENT, nothing, "3", false, nullptr},
    // y * 12 + m beyond 16 bits: 8-2730 is 32768; 1-5462 would wrap to 9.
    {FIELD_FIRST_PAYMENT, nothing, "13-2729", true,
     [](LoanWorksheet& w) { w.first_payment = 32761; }},
    {FIELD_FIRST_PAYMENT, nothing, "8-2730", false, nullptr},
    {FIELD_FIRST_PAYMENT, nothing, "1-5462", false, nullptr},
    {FIELD_FIRST_PAYMENT, nothing, "65539-1", false, nullptr},

    {FIELD_DOWN_PAYMENT, [](LoanWorksheet& w) { w.purchase_price = 10000; }, "10000", true,
     [](LoanWorksheet& w) { w.down_payment = 10000; }},
    {FIELD_DOWN_PAYMENT,
     [](LoanWorksheet& w) {
         w.purchase_price = 10000;
         w.down_payment = 5;
     },
     "0", true, [](LoanWorksheet& w) { w.down_payment = 0; }},
    {FIELD_DOWN_PAYMENT, [](LoanWorksheet& w) { w.purchase_price = 10000; }, "10000.01", false,
     nullptr},
    {FIELD_DOWN_PAYMENT, [](LoanWorksheet& w) { w.purchase_price = 10000; }, "-1", false, nullptr},
    // With no price the price becomes entry + amount financed, and stays so
    // even when the entry is then refused.
    {FIELD_DOWN_PAYMENT, [](LoanWorksheet& w) { w.amount_financed = 8000; }, "2000", true,
     [](LoanWorksheet& w) {
         w.purchase_price = 10000;
         w.down_payment = 2000;
     }},
    {FIELD_DOWN_PAYMENT,
     [](LoanWorksheet& w) {
         w.amount_financed = 8000;
         w.down_payment = 1;
     },
     "-500", false, [](LoanWorksheet& w) { w.purchase_price = 7500; }},
    // An adjustment beyond single precision is not made.
    {FIELD_DOWN_PAYMENT, [](LoanWorksheet& w) { w.amount_financed = 3e38f; }, "3e38", false,
     nullptr},
    {FIELD_DOWN_PAYMENT, [](LoanWorksheet& w) { w.purchase_price = 10000; }, "x", false, nullptr},

    {FIELD_TERM_MONTHS, nothing, "0", false, nullptr},
    {FIELD_TERM_MONTHS, nothing, "1", true, [](LoanWorksheet& w) { w.term_months = 1; }},
    {FIELD_TERM_MONTHS, nothing, "+24", true, [](LoanWorksheet& w) { w.term_months = 24; }},
    {FIELD_TERM_MONTHS, nothing, "12.7", true, [](LoanWorksheet& w) { w.term_months = 12; }},
    {FIELD_TERM_MONTHS, nothing, "-", false, nullptr},
    {FIELD_TERM_MONTHS, nothing, "65537", false, nullptr},  // would wrap to 1

    {FIELD_ANNUAL_RATE, nothing, "0", true, [](LoanWorksheet& w) { w.annual_rate = 0; }},
    {FIELD_ANNUAL_RATE, nothing, "-0.5", false, nullptr},

    {FIELD_BALLOON_YEARS, [](LoanWorksheet& w) { w.term_years = 2.5f; }, "2.5", true,
     [](LoanWorksheet& w) { w.balloon_years = 2.5f; }},
    {FIELD_BALLOON_YEARS, [](LoanWorksheet& w) { w.term_years = 2.5f; }, "2.51", false, nullptr},
    {FIELD_BALLOON_YEARS, [](LoanWorksheet& w) { w.term_years = 2.5f; }, "-1", true,
     [](LoanWorksheet& w) { w.balloon_years = -1; }},

    {FIELD_PAYMENTS_PAID, [](LoanWorksheet& w) { w.term_months = 12; }, "12", true,
     [](LoanWorksheet& w) { w.payments_paid = 12; }},
    {FIELD_PAYMENTS_PAID, [](LoanWorksheet& w) { w.term_months = 12; }, "13", false, nullptr},
    {FIELD_PAYMENTS_PAID, [](LoanWorksheet& w) { w.term_months = 12; }, "-1", false, nullptr},
    {FIELD_PAYMENTS_PAID, [](LoanWorksheet& w) { w.term_months = 32767; }, "32767", true,
     [](LoanWorksheet& w) { w.payments_paid = 32767; }},
    {FIELD_PAYMENTS_PAID, [](LoanWorksheet& w) { w.term_months = 32767; }, "-32769", false,
     nullptr},

    {FIELD_REMAINING_PAYMENT, interest_ten, "10", false, nullptr},
    {FIELD_REMAINING_PAYMENT, interest_ten, "10.01", true,
     [](LoanWorksheet& w) { w.remaining_payment = 10.01f; }},
    {FIELD_REMAINING_PAYMENT, interest_ten, "1000", true,
     [](LoanWorksheet& w) { w.remaining_payment = 1000; }},
    {FIELD_REMAINING_PAYMENT, interest_ten, "1000.01", false, nullptr},
    // The interest on 107 at 12 % is 1.07 in extended precision, just below
    // the single-precision 1.07 (1.07000005245...): the entry passes. Formed
    // in single precision the interest would round up to it and refuse it.
    {FIELD_REMAINING_PAYMENT,
     [](LoanWorksheet& w) {
         w.annual_rate = 12;
         w.remaining_balance = 107;
     },
     "1.07", true, [](LoanWorksheet& w) { w.remaining_payment = 1.07f; }},
    {FIELD_REMAINING_PAYMENT,
     [](LoanWorksheet& w) {
         w.annual_rate = 12;
         w.remaining_balance = 107;
     },
     "1.0699999", false, nullptr},

    {FIELD_MONTHLY_PAYMENT, interest_ten, "10", false, nullptr},
    {FIELD_MONTHLY_PAYMENT, interest_ten, "10.01", true,
     [](LoanWorksheet& w) { w.monthly_payment = 10.01f; }},
    {FIELD_MONTHLY_PAYMENT, interest_ten, "5000", true,
     [](LoanWorksheet& w) { w.monthly_payment = 5000; }},
    {FIELD_MONTHLY_PAYMENT, interest_ten, "5000.01", false, nullptr},
    // At rate 0 there is no interest: any positive payment passes.
    {FIELD_MONTHLY_PAYMENT,
     [](LoanWorksheet& w) {
         interest_ten(w);
         w.annual_rate = 0;
     },
     "5", true, [](LoanWorksheet& w) { w.monthly_payment = 5; }},

    // Payments from 3-1995 to 2-2000.
    {FIELD_INTEREST_YEAR,
     [](LoanWorksheet& w) {
         w.first_payment = 23943;
         w.last_payment = 24002;
     },
     "1995", true, [](LoanWorksheet& w) { w.interest_year = 1995; }},
    {FIELD_INTEREST_YEAR,
     [](LoanWorksheet& w) {
         w.first_payment = 23943;
         w.last_payment = 24002;
     },
     "2000", true, [](LoanWorksheet& w) { w.interest_year = 2000; }},
    {FIELD_INTEREST_YEAR,
     [](LoanWorksheet& w) {
         w.first_payment = 23943;
         w.last_payment = 24002;
     },
     "1994", false, nullptr},
    {FIELD_INTEREST_YEAR,
     [](LoanWorksheet& w) {
         w.first_payment = 23943;
         w.last_payment = 24002;
     },
     "2001", false, nullptr},

    {FIELD_LAST_PAYMENT, [](LoanWorksheet& w) { w.first_payment = 23943; }, "3-1995", true,
     [](LoanWorksheet& w) { w.last_payment = 23943; }},
    {FIELD_LAST_PAYMENT, [](LoanWorksheet& w) { w.first_payment = 23943; }, "2-1995", false,
     nullptr},
    {FIELD_LAST_PAYMENT, [](LoanWorksheet& w) { w.first_payment = 23943; }, "8-2730", false,
     nullptr},

    {FIELD_AMOUNT_FINANCED,
     [](LoanWorksheet& w) {
         w.purchase_price = 10000;
         w.down_payment = 2000;
     },
     "8000", true, [](LoanWorksheet& w) { w.amount_financed = 8000; }},
    {FIELD_AMOUNT_FINANCED,
     [](LoanWorksheet& w) {
         w.purchase_price = 10000;
         w.down_payment = 2000;
     },
     "10000", true,
     [](LoanWorksheet& w) {
         w.purchase_price = 12000;
         w.amount_financed = 10000;
     }},
    {FIELD_AMOUNT_FINANCED,
     [](LoanWorksheet& w) {
         w.purchase_price = 10000;
         w.down_payment = 2000;
     },
     "-1", false, nullptr},
    // A price not above the entry becomes entry + down payment.
    {FIELD_AMOUNT_FINANCED, [](LoanWorksheet& w) { w.down_payment = 2000; }, "500.5", true,
     [](LoanWorksheet& w) {
         w.purchase_price = 2500.5f;
         w.amount_financed = 500.5f;
     }},

    {FIELD_PERCENT_DOWN, nothing, "50", false, nullptr},
    {FIELD_PERCENT_DOWN, [](LoanWorksheet& w) { w.purchase_price = 10000; }, "0", true,
     [](LoanWorksheet& w) { w.percent_down = 0; }},
    {FIELD_PERCENT_DOWN, [](LoanWorksheet& w) { w.purchase_price = 10000; }, "100", true,
     [](LoanWorksheet& w) { w.percent_down = 100; }},
    {FIELD_PERCENT_DOWN, [](LoanWorksheet& w) { w.purchase_price = 10000; }, "100.01", false,
     nullptr},
    {FIELD_PERCENT_DOWN, [](LoanWorksheet& w) { w.purchase_price = 10000; }, "-1", false, nullptr},

    // Single-precision 0.08 lies below the double 0.08. The next float above
    // passes the check but makes 0.96 months, a loan without a payment: refused.
    {FIELD_TERM_YEARS, nothing, "0.08", false, nullptr},
    {FIELD_TERM_YEARS, nothing, "0.080000006", false, nullptr},
    {FIELD_TERM_YEARS, nothing, "0.0833334", true,
     [](LoanWorksheet& w) { w.term_years = 0.0833334028720856f; }},
    {FIELD_TERM_YEARS, nothing, "0.09", true, [](LoanWorksheet& w) { w.term_years = 0.09f; }},
};

TEST(EnterFieldValue, ConvertsChecksAndStores) { run_cases(ENTRY_CASES, std::size(ENTRY_CASES)); }

TEST(EnterFieldValue, IgnoresFieldsOutsideTheWorksheet) {
    for (FieldId field : {FieldId{-1}, FieldId{15}}) {
        LoanWorksheet ws = start_sheet();
        LoanWorksheet expected = ws;
        EXPECT_FALSE(enter_field_value(ws, field, "5"));
        expect_same_worksheet(ws, expected);
    }
}

// Values that pass their own checks but whose recalculation would put a count
// or a date beyond 16 bits, or a result beyond single precision: refused, and
// an adjustment is undone with them.
void worked_loan(LoanWorksheet& w) {
    w.first_payment = 24289;
    w.last_payment = 24300;
    w.term_months = 12;
    w.term_years = 1;
    w.annual_rate = 12;
    w.interest_year = 2024;
}

// Payments from January of year 1, so that the years alone decide.
void early_loan(LoanWorksheet& w) {
    worked_loan(w);
    w.first_payment = 13;
    w.last_payment = 24;
}

const EntryCase OVERFLOW_CASES[] = {
    {FIELD_TERM_YEARS, early_loan, "3000", false, nullptr},  // 36000 months
    {FIELD_TERM_MONTHS, worked_loan, "20000", false, nullptr},
    {FIELD_FIRST_PAYMENT, worked_loan, "1-2730", false, nullptr},  // last payment past 32767
    {FIELD_DOWN_PAYMENT,
     [](LoanWorksheet& w) {
         worked_loan(w);
         w.amount_financed = 3.3e38f;
     },
     "1e37", false, nullptr},
    // Below the limits they pass.
    {FIELD_TERM_YEARS, early_loan, "2000", true, [](LoanWorksheet& w) { w.term_years = 2000; }},
    {FIELD_FIRST_PAYMENT, worked_loan, "1-2729", true,
     [](LoanWorksheet& w) { w.first_payment = 32749; }},
};

TEST(EnterFieldValue, RefusesWhatTheRecalculationCannotHold) {
    run_cases(OVERFLOW_CASES, std::size(OVERFLOW_CASES));
}

}  // namespace
