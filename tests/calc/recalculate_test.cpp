#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/loan_math.h"
#include "calc/recalculate.h"
#include "support/same_worksheet.h"
#include "support/worksheets.h"

namespace {

using test_support::JANUARY_2024;
constexpr MonthIndex MARCH_2024 = 2024 * 12 + 3;

// The worked loan recalculated from its inputs: 12000 bought with 2000 down,
// 12 months at 12 % from January 2024.
LoanWorksheet example_loan() {
    LoanWorksheet ws = test_support::worked_loan_inputs();
    EXPECT_TRUE(recalculate(ws, FIELD_DOWN_PAYMENT));
    EXPECT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
    return ws;
}

// A refused recalculation must leave every byte as it was.
void expect_refused(LoanWorksheet& ws, FieldId changed) {
    LoanWorksheet before;
    std::memcpy(&before, &ws, sizeof ws);
    EXPECT_FALSE(recalculate(ws, changed));
    EXPECT_EQ(std::memcmp(&before, &ws, sizeof ws), 0);
}

TEST(WorkedExample, DownPaymentThenTerm) {
    const LoanWorksheet ws = example_loan();
    EXPECT_EQ(ws.percent_down, 16.66666603088379f);
    EXPECT_EQ(ws.amount_financed, 10000.0f);
    EXPECT_EQ(ws.term_years, 1.0f);
    EXPECT_EQ(ws.last_payment, 24300);
    EXPECT_EQ(ws.monthly_payment, 888.4879150390625f);
    EXPECT_EQ(ws.total_loan_cost, 10661.85546875f);  // 12 × payment lies halfway; ties to even
    EXPECT_EQ(ws.total_interest, 661.85546875f);
    EXPECT_EQ(ws.interest_paid, 661.8545532226562f);
    EXPECT_EQ(ws.remaining_balance, 10000.0f);
    EXPECT_EQ(ws.balloon_balance, 0.0f);
    EXPECT_EQ(ws.total_investment, 12661.85546875f);
    EXPECT_EQ(ws.remaining_payments, 0);
}

TEST(WorkedExample, RemainingBalanceAfterPaymentsMade) {
    const float balances[] = {10000.0f, 9211.51171875f, 8415.138671875f, 7610.80224609375f};
    for (int paid = 0; paid <= 3; ++paid) {
        LoanWorksheet ws = example_loan();
        ws.payments_paid = static_cast<std::int16_t>(paid);
        ASSERT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
        EXPECT_EQ(ws.remaining_balance, balances[paid]) << paid;
    }
}

TEST(WorkedExample, RemainingPaymentsThenBalloonThenMonthlyPayment) {
    LoanWorksheet ws = example_loan();
    ws.payments_paid = 3;
    ASSERT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
    ws.remaining_payment = 1000.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_REMAINING_PAYMENT));
    EXPECT_EQ(ws.remaining_payments, 7);
    EXPECT_EQ(ws.remaining_payment, 1000.0f);

    ws.balloon_years = 0.5f;
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    EXPECT_EQ(ws.balloon_balance, 5149.2099609375f);
    EXPECT_EQ(ws.total_loan_cost, 10480.1376953125f);
    EXPECT_EQ(ws.total_interest, 480.1376953125f);
    EXPECT_EQ(ws.total_investment, 12480.1376953125f);

    ws.monthly_payment = 1000.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_MONTHLY_PAYMENT));
    EXPECT_EQ(ws.term_months, 10);
    EXPECT_EQ(ws.term_years, 0.8333333134651184f);
    EXPECT_EQ(ws.last_payment, 24298);
    EXPECT_EQ(ws.monthly_payment, 1055.82080078125f);
    EXPECT_EQ(ws.payments_paid, 3);
}

// The worked loan other tests take as stored values is what the
// recalculation makes of its inputs, member for member.
TEST(WorkedExample, StoredWorksheetsAreWhatTheRecalculationLeaves) {
    LoanWorksheet ws = example_loan();
    test_support::expect_same_worksheet(ws, test_support::worked_loan());

    ws.payments_paid = 3;
    ASSERT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
    ws.remaining_payment = 1000.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_REMAINING_PAYMENT));
    ws.balloon_years = 0.5f;
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    test_support::expect_same_worksheet(ws, test_support::worked_loan_under_way());
}

TEST(WorkedExample, InterestFree) {
    LoanWorksheet ws = example_loan();
    ws.annual_rate = 0.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_ANNUAL_RATE));
    EXPECT_EQ(ws.monthly_payment, 833.3333129882812f);
    EXPECT_EQ(ws.interest_paid, 0.0f);
    EXPECT_EQ(ws.total_interest, 0.0f);

    ws.monthly_payment = 1500.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_MONTHLY_PAYMENT));
    EXPECT_EQ(ws.term_months, 6);
    EXPECT_EQ(ws.monthly_payment, 1666.6666259765625f);
}

// Recounting the term from the payment shown: n − 1 at a positive rate, n or
// n − 1 at rate 0 as the rounded steps fall.
TEST(MonthlyPaymentCount, PaymentShownCountsAgain) {
    struct Case {
        float amount;
        float rate;
        std::int16_t months;
        std::int16_t counted;
        float payment_after;
    };
    const Case cases[] = {
        {10000.0f, 12.0f, 12, 11, 964.540771484375f},
        {10000.0f, 0.0f, 12, 12, 833.3333129882812f},
        {1000.0f, 0.0f, 60, 59, 16.94915199279785f},
    };
    for (const Case& c : cases) {
        LoanWorksheet ws = example_loan();
        ws.purchase_price = c.amount;
        ws.down_payment = 0.0f;
        ws.annual_rate = c.rate;
        ws.term_months = c.months;
        ASSERT_TRUE(recalculate(ws, FIELD_DOWN_PAYMENT));
        ASSERT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
        ASSERT_TRUE(recalculate(ws, FIELD_MONTHLY_PAYMENT));
        EXPECT_EQ(ws.term_months, c.counted) << c.amount << " " << c.months;
        EXPECT_EQ(ws.monthly_payment, c.payment_after) << c.amount << " " << c.months;
    }
}

TEST(MonthlyPaymentCount, PaymentNotAboveTheInterestKeepsTheTerm) {
    LoanWorksheet ws = example_loan();
    ws.monthly_payment = 100.0f;  // the month's interest on 10000 rounds to 100 but exceeds it
    ASSERT_TRUE(recalculate(ws, FIELD_MONTHLY_PAYMENT));
    EXPECT_EQ(ws.term_months, 12);
    EXPECT_EQ(ws.term_years, 1.0f);
    EXPECT_EQ(ws.monthly_payment, 888.4879150390625f);
}

TEST(MonthlyPaymentCount, LimitsPaymentsPaidToTheNewTerm) {
    LoanWorksheet ws = example_loan();
    ws.payments_paid = 11;
    ASSERT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
    ws.monthly_payment = 1000.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_MONTHLY_PAYMENT));
    EXPECT_EQ(ws.term_months, 10);
    EXPECT_EQ(ws.payments_paid, 10);
    EXPECT_EQ(ws.remaining_balance, 0.0f);
}

TEST(TermYears, TruncatesToWholeMonths) {
    struct Case {
        float years;
        std::int16_t months;
    };
    const Case cases[] = {
        {2.5f, 30},
        {0.58f, 6},                // 6.96
        {0.5833333134651184f, 6},  // what 7 months store: 6.99999976 × 12
        {0.0833333358168602f, 1},  // what 1 month stores
    };
    for (const Case& c : cases) {
        LoanWorksheet ws = example_loan();
        ws.payments_paid = 12;
        ws.term_years = c.years;
        ASSERT_TRUE(recalculate(ws, FIELD_TERM_YEARS));
        EXPECT_EQ(ws.term_months, c.months) << c.years;
        EXPECT_EQ(ws.term_years, c.years);  // kept as typed
        EXPECT_EQ(ws.last_payment, JANUARY_2024 + c.months - 1) << c.years;
        EXPECT_EQ(ws.payments_paid, std::min<std::int16_t>(c.months, 12)) << c.years;
    }
}

// A loan keeps at least one payment: whatever would leave it with none is
// refused and the worksheet stays as it was.
TEST(TermMonths, NoneIsRefused) {
    const LoanWorksheet loan = example_loan();
    {
        LoanWorksheet ws = loan;
        ws.term_years = 0.08000000566244125f;  // 0.96 months
        EXPECT_FALSE(recalculate(ws, FIELD_TERM_YEARS));
        EXPECT_EQ(ws.term_months, 12);
    }
    for (std::int16_t months : {0, -5}) {
        LoanWorksheet ws = loan;
        ws.term_months = months;  // as an analysis file may hold
        EXPECT_FALSE(recalculate(ws, FIELD_TERM_MONTHS)) << months;
        EXPECT_EQ(ws.last_payment, loan.last_payment);
    }
    {
        // One month at 12 %: the payment exceeds the amount, so counting the
        // payments it takes gives none.
        LoanWorksheet ws = loan;
        ws.term_months = 1;
        ASSERT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
        ASSERT_GT(ws.monthly_payment, ws.amount_financed);
        const LoanWorksheet one_month = ws;
        EXPECT_FALSE(recalculate(ws, FIELD_MONTHLY_PAYMENT));
        EXPECT_EQ(ws.term_months, 1);
        EXPECT_EQ(ws.monthly_payment, one_month.monthly_payment);
    }
}

TEST(LastPayment, GivesTheTerm) {
    LoanWorksheet ws = example_loan();
    ws.payments_paid = 12;
    ws.last_payment = JANUARY_2024 + 6;
    ASSERT_TRUE(recalculate(ws, FIELD_LAST_PAYMENT));
    EXPECT_EQ(ws.term_months, 7);
    EXPECT_EQ(ws.term_years, 0.5833333134651184f);
    EXPECT_EQ(ws.payments_paid, 7);
    EXPECT_EQ(ws.remaining_balance, 0.0f);
}

// The balloon takes the smallest whole number of steps not below years × 12.
TEST(Balloon, StepCount) {
    struct Case {
        float years;
        int steps;
    };
    const Case cases[] = {{0.0833333f, 1}, {0.1f, 2}, {0.25f, 3}, {2.5f, 30}};
    for (const Case& c : cases) {
        LoanWorksheet ws = example_loan();
        ws.term_months = 36;
        ASSERT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
        ws.balloon_years = c.years;
        ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
        float balance = ws.amount_financed;
        for (int i = 0; i < c.steps; ++i)
            balance = monthly_step(balance, ws.monthly_payment, ws.annual_rate);
        EXPECT_EQ(ws.balloon_balance, balance) << c.years;
        EXPECT_NE(monthly_step(balance, ws.monthly_payment, ws.annual_rate), balance);
    }
}

TEST(Balloon, CostUsesTheProductOfYearsAndTwelve) {
    LoanWorksheet ws = example_loan();
    ws.balloon_years = 0.1f;  // 1.2 payments, 2 steps
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    EXPECT_EQ(ws.balloon_balance, 8415.138671875f);
    EXPECT_EQ(ws.total_loan_cost, 9481.32421875f);
    EXPECT_EQ(ws.total_interest, -518.67578125f);
}

TEST(Balloon, EqualToTheTermOwesNothing) {
    LoanWorksheet ws = example_loan();
    ws.purchase_price = 10003.0f;
    ws.down_payment = 0.0f;
    ws.term_months = 7;
    ASSERT_TRUE(recalculate(ws, FIELD_DOWN_PAYMENT));
    ASSERT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
    EXPECT_EQ(ws.monthly_payment, 1486.728759765625f);
    EXPECT_EQ(ws.total_loan_cost, 10407.1015625f);  // 7 payments
    ws.balloon_years = ws.term_years;               // 0.5833333134651184: 6.99999976 payments
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    EXPECT_EQ(ws.balloon_balance, 0.0f);
    EXPECT_EQ(ws.total_loan_cost, 10407.1005859375f);
}

TEST(InterestYear, OutsideTheLoanMovesToTheFirstYear) {
    for (std::int16_t year : {2023, 2025, 0, -1}) {
        LoanWorksheet ws = example_loan();
        ws.interest_year = year;
        ASSERT_TRUE(recalculate(ws, FIELD_INTEREST_YEAR));
        EXPECT_EQ(ws.interest_year, 2024) << year;
        EXPECT_EQ(ws.interest_paid, 661.8545532226562f) << year;
    }
}

TEST(InterestYear, PartlyCovered) {
    LoanWorksheet ws = example_loan();
    ws.first_payment = MARCH_2024;
    ASSERT_TRUE(recalculate(ws, FIELD_FIRST_PAYMENT));
    ws.interest_year = 2025;
    ASSERT_TRUE(recalculate(ws, FIELD_INTEREST_YEAR));
    EXPECT_EQ(ws.last_payment, MARCH_2024 + 11);
    EXPECT_EQ(ws.interest_year, 2025);
    EXPECT_EQ(ws.interest_paid, 26.303619384765625f);  // January and February 2025
}

TEST(RemainingPayment, MustExceedTheMonthsInterest) {
    // 2400 at 50 %: the month's interest is exactly 100.
    LoanWorksheet ws = example_loan();
    ws.purchase_price = 2400.0f;
    ws.down_payment = 0.0f;
    ws.annual_rate = 50.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_DOWN_PAYMENT));
    ws.remaining_payment = 100.0f;
    ws.remaining_payments = 9;
    ASSERT_TRUE(recalculate(ws, FIELD_REMAINING_PAYMENT));
    EXPECT_EQ(ws.remaining_payment, 0.0f);
    EXPECT_EQ(ws.remaining_payments, 0);

    ws.remaining_payment = 200.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_REMAINING_PAYMENT));
    EXPECT_EQ(ws.remaining_payment, 200.0f);
    EXPECT_EQ(ws.remaining_payments, 16);
}

TEST(AllPaymentsMade, NoBalanceLeft) {
    LoanWorksheet ws = example_loan();
    ws.remaining_payment = 1000.0f;
    ws.payments_paid = 12;
    ASSERT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
    EXPECT_EQ(ws.remaining_balance, 0.0f);  // not the rest of about -0.0006 the steps leave
    EXPECT_EQ(ws.remaining_payment, 1000.0f);
    EXPECT_EQ(ws.remaining_payments, 0);
}

TEST(NothingFinanced, EveryDerivedSumIsZero) {
    LoanWorksheet ws = example_loan();
    ws.payments_paid = 3;
    ws.remaining_payment = 1000.0f;
    ws.balloon_years = 0.5f;
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    ws.down_payment = 12000.0f;  // the whole price
    ASSERT_TRUE(recalculate(ws, FIELD_DOWN_PAYMENT));
    EXPECT_EQ(ws.percent_down, 100.0f);
    EXPECT_EQ(ws.amount_financed, 0.0f);
    EXPECT_EQ(ws.payments_paid, 0);
    EXPECT_EQ(ws.monthly_payment, 0.0f);
    EXPECT_EQ(ws.remaining_payment, 0.0f);
    EXPECT_EQ(ws.total_loan_cost, 0.0f);
    EXPECT_EQ(ws.total_interest, 0.0f);
    EXPECT_EQ(ws.remaining_payments, 0);
    EXPECT_EQ(ws.interest_paid, 0.0f);
    EXPECT_EQ(ws.remaining_balance, 0.0f);
    EXPECT_EQ(ws.balloon_balance, 0.0f);
    EXPECT_EQ(ws.total_investment, 12000.0f);
}

TEST(PriceAndPercentage, DeriveTheDownPaymentAndAmount) {
    struct Case {
        FieldId changed;
        float percent;
        float down;
        float amount;
    };
    const Case cases[] = {
        {FIELD_PURCHASE_PRICE, 25.0f, 3000.0f, 9000.0f},
        {FIELD_PERCENT_DOWN, 25.0f, 3000.0f, 9000.0f},
        {FIELD_PURCHASE_PRICE, 150.0f, 18000.0f, 0.0f},  // a percentage only a file can hold
        {FIELD_PERCENT_DOWN, 150.0f, 18000.0f, 0.0f},
    };
    for (const Case& c : cases) {
        LoanWorksheet ws = example_loan();
        ws.percent_down = c.percent;
        ASSERT_TRUE(recalculate(ws, c.changed));
        EXPECT_EQ(ws.down_payment, c.down) << c.changed << " " << c.percent;
        EXPECT_EQ(ws.amount_financed, c.amount) << c.changed << " " << c.percent;
    }
}

TEST(AmountFinanced, GivesTheDownPayment) {
    LoanWorksheet ws = example_loan();
    ws.amount_financed = 9000.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_AMOUNT_FINANCED));
    EXPECT_EQ(ws.down_payment, 3000.0f);
    EXPECT_EQ(ws.percent_down, 25.0f);
}

TEST(FieldOutsideTheWorksheet, RunsOnlyTheDerivedResults) {
    for (FieldId id : {FieldId{-1}, FieldId{15}, FieldId{FIELD_TITLE}}) {
        LoanWorksheet ws = example_loan();
        ws.percent_down = 50.0f;
        ws.term_months = 6;
        ASSERT_TRUE(recalculate(ws, id));
        EXPECT_EQ(ws.down_payment, 2000.0f) << id;
        EXPECT_EQ(ws.term_years, 1.0f) << id;
        EXPECT_EQ(ws.last_payment, 24300) << id;
        EXPECT_EQ(ws.monthly_payment, annuity_payment(10000.0f, 12.0f, 6.0f)) << id;
    }
}

// Values that would not fit their columns on the main screen, or would drive
// the worksheet beyond its 16-bit counts, are refused, and the worksheet
// stays as it was.
TEST(Refusal, ValuesTooWideForTheScreen) {
    LoanWorksheet ws = example_loan();
    ws.term_months = 360;
    ASSERT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
    struct Case {
        const char* what;
        float price;
        float rate;
        bool kept;
    };
    const Case cases[] = {
        // 9,999,999 is the largest float that prints in 10 columns;
        // 9,999,999.99 is stored as 10,000,000 and would take 11.
        {"the largest price", 9999999.0f, 12.0f, true},
        {"9,999,999.99 as stored", 9999999.99f, 12.0f, false},
        {"12,500,000", 12500000.0f, 12.0f, false},
        {"a price near the float range", 3e38f, 12.0f, false},
        {"a monthly payment of 10 columns", 9999999.0f, 99.0f, true},
        // 40 % a month on the amount financed of the largest price: a
        // payment of about 3,333,333 fits its 10 columns, 360 of them do not
        // fit 12.
        {"a total beyond 12 columns", 9999999.0f, 480.0f, false},
        // Five million percent on 10000: 41,666,668 a month.
        {"a payment beyond 10 columns", 10000.0f, 5e6f, false},
        {"infinity", INFINITY, 12.0f, false},
        {"not a number", NAN, 12.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoanWorksheet entry = ws;
        entry.annual_rate = c.rate;
        entry.purchase_price = c.price;
        if (c.kept) {
            ASSERT_TRUE(recalculate(entry, FIELD_PURCHASE_PRICE));
            EXPECT_TRUE(worksheet_fits_screen(entry));
        } else {
            expect_refused(entry, FIELD_PURCHASE_PRICE);
        }
    }
}

TEST(Refusal, CountsAndDatesBeyondSixteenBits) {
    LoanWorksheet ws = example_loan();

    LoanWorksheet years = ws;
    years.term_years = 5000.0f;  // 60000 months
    expect_refused(years, FIELD_TERM_YEARS);

    LoanWorksheet months = ws;
    months.term_months = 9000;  // last payment 33288
    expect_refused(months, FIELD_TERM_MONTHS);

    LoanWorksheet first = ws;
    first.first_payment = 32760;
    expect_refused(first, FIELD_FIRST_PAYMENT);

    LoanWorksheet last = ws;
    last.first_payment = -20000;
    last.last_payment = 20000;
    expect_refused(last, FIELD_LAST_PAYMENT);

    // A count could hold these, so they stand.
    LoanWorksheet longest = ws;
    longest.first_payment = 1;
    longest.term_months = 32767;
    ASSERT_TRUE(recalculate(longest, FIELD_TERM_MONTHS));
    EXPECT_EQ(longest.last_payment, 32767);
}

TEST(Refusal, BalloonBeyondTheLongestCount) {
    // Interest-free, so that 32767 steps past the end of the term stay finite.
    LoanWorksheet ws = example_loan();
    ws.annual_rate = 0.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_ANNUAL_RATE));
    struct Case {
        float years;
        bool kept;
    };
    const Case cases[] = {
        {2730.583251953125f, true},   // × 12 = 32766.999: 32767 steps
        {2730.583496093750f, false},  // × 12 = 32767.002: one step too many
        {1e30f, false},
        {INFINITY, false},
        {NAN, false},
    };
    for (const Case& c : cases) {
        LoanWorksheet balloon = ws;
        balloon.balloon_years = c.years;
        if (c.kept) {
            EXPECT_TRUE(recalculate(balloon, FIELD_BALLOON_YEARS)) << c.years;
        } else {
            expect_refused(balloon, FIELD_BALLOON_YEARS);
        }
    }
}

// Loops that a rounded balance would keep going forever end at the step limit;
// the count is then not made and its field keeps its value.
TEST(StepLimit, MonthlyPaymentCountGivesUp) {
    struct Case {
        float amount;
        float rate;
        float payment;
    };
    const Case cases[] = {
        // A hair above the month's interest on the largest balance: the
        // principal is below half the float spacing of the balance.
        {9999999.0f, 12.0f,
         std::nextafter(static_cast<float>(month_interest(9999999.0f, 12.0f)), 1e38f)},
        // Below half the float spacing of the balance.
        {9999999.0f, 0.0f, 0.4f},
        // Steps that lower the balance but need more than 32767 of them.
        {40000.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        LoanWorksheet ws = example_loan();
        ws.purchase_price = c.amount;
        ws.down_payment = 0.0f;
        ws.annual_rate = c.rate;
        ASSERT_TRUE(recalculate(ws, FIELD_DOWN_PAYMENT));
        ws.monthly_payment = c.payment;
        ASSERT_TRUE(recalculate(ws, FIELD_MONTHLY_PAYMENT)) << c.amount;
        EXPECT_EQ(ws.term_months, 12) << c.amount;
        EXPECT_EQ(ws.term_years, 1.0f) << c.amount;
        EXPECT_EQ(ws.last_payment, 24300) << c.amount;
    }
}

TEST(StepLimit, RemainingPaymentsKeepTheirValue) {
    LoanWorksheet ws = example_loan();
    ws.purchase_price = 9999999.0f;
    ws.down_payment = 0.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_DOWN_PAYMENT));
    ws.remaining_payment =
        std::nextafter(static_cast<float>(month_interest(9999999.0f, 12.0f)), 1e38f);
    ws.remaining_payments = 42;
    ASSERT_TRUE(recalculate(ws, FIELD_REMAINING_PAYMENT));
    EXPECT_GT(ws.remaining_payment, 0.0f);
    EXPECT_EQ(ws.remaining_payments, 42);
}

TEST(StepLimit, LongestLoanIsComputedWhole) {
    // 32767 months from January of year 0 ends at the last MonthIndex: every
    // loop runs its full length and the month index must not wrap.
    LoanWorksheet ws = example_loan();
    ws.first_payment = 1;
    ws.interest_year = 2730;
    ws.term_months = 32767;
    ASSERT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
    ws.payments_paid = 32767;
    ws.balloon_years = ws.term_years;
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    EXPECT_EQ(ws.last_payment, 32767);
    EXPECT_EQ(ws.interest_year, 2730);
    EXPECT_GT(ws.interest_paid, 0.0f);  // January to July of year 2730
    EXPECT_EQ(ws.remaining_balance, 0.0f);
    EXPECT_EQ(ws.balloon_balance, 0.0f);
}

}  // namespace
