#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "calc/recalculate.h"
#include "entry/field_editor.h"
#include "model/worksheet.h"
#include "support/same_worksheet.h"
#include "support/worksheets.h"

namespace {

using test_support::expect_same_worksheet;
using test_support::first_screen_worksheet;

using Change = void (*)(LoanWorksheet&);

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
        LoanWorksheet ws = first_screen_worksheet(2024, 3);  // first and last payment April 2024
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
    // Characters are counted, not bytes: thirteen bytes, eight characters.
    {FIELD_TITLE, nothing, "Crédit€€", true,
     [](LoanWorksheet& w) { std::strcpy(w.title, "Crédit€€"); }},
    {FIELD_TITLE, nothing, "€€€€€€€€€€", true,
     [](LoanWorksheet& w) { std::strcpy(w.title, "€€€€€€€€€€"); }},
    {FIELD_TITLE, nothing, "€€€€€€€€€€€", false, nullptr},
    {FIELD_TITLE, nothing, "日本語日本", true,
     [](LoanWorksheet& w) { std::strcpy(w.title, "日本語日本"); }},
    {FIELD_TITLE, nothing, "日本語日本語", false, nullptr},  // twelve columns
    {FIELD_TITLE, nothing, "ab\xff", false, nullptr},
    {FIELD_TITLE, nothing, "a\tb", false, nullptr},
    // Numbers keep their limit of eleven bytes.
    {FIELD_PURCHASE_PRICE, nothing, "500€", true, [](LoanWorksheet& w) { w.purchase_price = 500; }},
    {FIELD_PURCHASE_PRICE, nothing, "500000000€", false, nullptr},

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
    // An adjustment beyond single precision is not made, nor one that would
    // leave a price of 0 or below, which the price field would refuse.
    {FIELD_DOWN_PAYMENT, [](LoanWorksheet& w) { w.amount_financed = 3e38f; }, "3e38", false,
     nullptr},
    {FIELD_DOWN_PAYMENT, nothing, "-500", false, nullptr},
    {FIELD_DOWN_PAYMENT, nothing, "-1e30", false, nullptr},
    {FIELD_DOWN_PAYMENT, [](LoanWorksheet& w) { w.amount_financed = 300; }, "-500", false, nullptr},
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
        LoanWorksheet ws = first_screen_worksheet(2024, 3);
        LoanWorksheet expected = ws;
        EXPECT_FALSE(enter_field_value(ws, field, "5"));
        expect_same_worksheet(ws, expected);
    }
}

// Values that pass their own checks but whose recalculation would put a count
// or a date beyond 16 bits, or a result beyond single precision: refused, and
// an adjustment is undone with them. The loans are the worked loan's dates,
// term and rate alone, with nothing financed.
void worked_loan_terms(LoanWorksheet& w) {
    w.first_payment = 24289;
    w.last_payment = 24300;
    w.term_months = 12;
    w.term_years = 1;
    w.annual_rate = 12;
    w.interest_year = 2024;
}

// Payments from January of year 1, so that the years alone decide.
void early_loan(LoanWorksheet& w) {
    worked_loan_terms(w);
    w.first_payment = 13;
    w.last_payment = 24;
}

const EntryCase OVERFLOW_CASES[] = {
    {FIELD_TERM_YEARS, early_loan, "3000", false, nullptr},  // 36000 months
    {FIELD_TERM_MONTHS, worked_loan_terms, "20000", false, nullptr},
    {FIELD_FIRST_PAYMENT, worked_loan_terms, "1-2730", false, nullptr},  // last payment past 32767
    {FIELD_DOWN_PAYMENT,
     [](LoanWorksheet& w) {
         worked_loan_terms(w);
         w.amount_financed = 3.3e38f;
     },
     "1e37", false, nullptr},
    // Below the limits they pass.
    {FIELD_TERM_YEARS, early_loan, "2000", true, [](LoanWorksheet& w) { w.term_years = 2000; }},
    {FIELD_FIRST_PAYMENT, worked_loan_terms, "1-2729", true,
     [](LoanWorksheet& w) { w.first_payment = 32749; }},
};

TEST(EnterFieldValue, RefusesWhatTheRecalculationCannotHold) {
    run_cases(OVERFLOW_CASES, std::size(OVERFLOW_CASES));
}

void largest_loan(LoanWorksheet& w) {
    w.purchase_price = 9999999;
    w.amount_financed = 9999999;
    w.term_months = 360;
}

// Commas that group the whole part in threes are grouping, and do not count
// toward the 11 characters; any other comma refuses the entry. Every value
// must fit its column on the main screen: 9,999,999 does, 9,999,999.99 is
// stored as 10,000,000 and does not.
const EntryCase GROUPING_AND_COLUMN_CASES[] = {
    {FIELD_PURCHASE_PRICE, nothing, "250,000", true,
     [](LoanWorksheet& w) { w.purchase_price = 250000; }},
    {FIELD_PURCHASE_PRICE, nothing, "1,234,567.89", true,
     [](LoanWorksheet& w) { w.purchase_price = 1234567.875f; }},
    {FIELD_PURCHASE_PRICE, nothing, "1,234,567.891", true,  // 11 characters without commas
     [](LoanWorksheet& w) { w.purchase_price = 1234567.875f; }},
    {FIELD_PURCHASE_PRICE, nothing, "1,234,567.8912", false, nullptr},  // 12
    {FIELD_PURCHASE_PRICE, nothing, "9,999,999", true,
     [](LoanWorksheet& w) { w.purchase_price = 9999999; }},
    {FIELD_PURCHASE_PRICE, nothing, "9,999,999.99", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "12,500,000", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "1e30", false, nullptr},
    {FIELD_TERM_MONTHS, nothing, "1,000", true, [](LoanWorksheet& w) { w.term_months = 1000; }},
    {FIELD_DOWN_PAYMENT, [](LoanWorksheet& w) { w.purchase_price = 25000; }, "2,500.50", true,
     [](LoanWorksheet& w) { w.down_payment = 2500.5f; }},
    {FIELD_FIRST_PAYMENT, nothing, "3-2,027", true,
     [](LoanWorksheet& w) { w.first_payment = 2027 * 12 + 3; }},
    // Any other comma: a decimal comma, groups not of three, a group
    // starting with zero, a comma after the decimal point, in an exponent,
    // on its own or after the number.
    {FIELD_ANNUAL_RATE, nothing, "6,5", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "25,00", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "1,2345", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "1234,567", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "1,234,56", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "0,500", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "1.234,567", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "1e1,000", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "250,", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, ",250", false, nullptr},
    {FIELD_PURCHASE_PRICE, nothing, "500 x,y", false, nullptr},
    // Results too wide for the screen: on the largest amount over 30 years,
    // 40 % a month makes a payment of about 4,000,000, which fits its 10
    // columns, but 360 of them would not fit 12.
    {FIELD_ANNUAL_RATE, largest_loan, "200", true, [](LoanWorksheet& w) { w.annual_rate = 200; }},
    {FIELD_ANNUAL_RATE, largest_loan, "480", false, nullptr},
    // A title is no number: its commas are its own.
    {FIELD_TITLE, nothing, "6,5", true, [](LoanWorksheet& w) { std::strcpy(w.title, "6,5"); }},
};

TEST(EnterFieldValue, DigitGroupingAndColumns) {
    run_cases(GROUPING_AND_COLUMN_CASES, std::size(GROUPING_AND_COLUMN_CASES));
}

// Entries as the change command makes them: each followed by the
// recalculation of its field, whether or not it was stored.
struct Typed {
    FieldId field;
    const char* line;
};

// When the term becomes shorter than the balloon, the balloon is the end of
// the loan: limited to the term in years, with nothing owed then and the
// payments up to it as the cost. However the term changes.
TEST(EnterFieldValue, BalloonAfterATermChange) {
    struct Case {
        const char* what;
        std::vector<Typed> typed;
        float balloon_years;
        bool at_the_end;  // the balloon falls due with the last payment
    };
    const std::vector<Typed> ten_years = {{FIELD_PURCHASE_PRICE, "100,000"},
                                          {FIELD_TERM_MONTHS, "120"},
                                          {FIELD_ANNUAL_RATE, "6"},
                                          {FIELD_BALLOON_YEARS, "7"}};
    auto then = [&](std::vector<Typed> more) {
        std::vector<Typed> all = ten_years;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const Case cases[] = {
        {"a term of 72 months", then({{FIELD_TERM_MONTHS, "72"}}), 6, true},
        {"a term of 5 years", then({{FIELD_TERM_YEARS, "5"}}), 5, true},
        {"a term of 6.5 years, kept as typed", then({{FIELD_TERM_YEARS, "6.5"}}), 6.5f, true},
        {"a last payment 36 months on", then({{FIELD_LAST_PAYMENT, "12-2027"}}), 3, true},
        // 3000 a month pays the 100,000 in 36 months at 6 %.
        {"a payment that shortens the term", then({{FIELD_MONTHLY_PAYMENT, "3,000"}}), 3, true},
        {"a term still longer than the balloon", then({{FIELD_TERM_MONTHS, "96"}}), 7, false},
        {"a balloon entered after the shorter term",
         then({{FIELD_TERM_MONTHS, "72"}, {FIELD_BALLOON_YEARS, "7"}}), 6, true},
        {"balloon 10 years at 24 %, then a term of 1 month",
         {{FIELD_PURCHASE_PRICE, "100,000"},
          {FIELD_TERM_MONTHS, "120"},
          {FIELD_ANNUAL_RATE, "24"},
          {FIELD_BALLOON_YEARS, "10"},
          {FIELD_TERM_MONTHS, "1"}},
         1.0f / 12,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoanWorksheet ws = first_screen_worksheet(2024, 3);
        ws.first_payment = 2025 * 12 + 1;
        ASSERT_TRUE(recalculate(ws, FIELD_FIRST_PAYMENT));
        for (const Typed& t : c.typed) {
            static_cast<void>(enter_field_value(
                ws, t.field, t.line));  // a refused value stays out, as at the prompt
            ASSERT_TRUE(recalculate(ws, t.field)) << t.line;
        }
        EXPECT_EQ(ws.balloon_years, c.balloon_years);
        EXPECT_LE(ws.balloon_years, ws.term_years);
        if (!c.at_the_end) {
            EXPECT_GT(ws.balloon_balance, 0.0f);
            continue;
        }
        EXPECT_EQ(ws.balloon_years, ws.term_years);
        EXPECT_EQ(ws.balloon_balance, 0.0f);
        EXPECT_EQ(ws.total_loan_cost,
                  static_cast<float>(static_cast<long double>(ws.balloon_years) * MONTHS_PER_YEAR *
                                     ws.monthly_payment));
        EXPECT_EQ(ws.total_investment, ws.total_loan_cost);
    }
}

}  // namespace
