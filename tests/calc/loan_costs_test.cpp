/*
 * Checks the loan cost code from the APR solver upward: solve_apr against payment streams with
 * known answers, then the closing-date arithmetic, then cost_figures, which draws on both. The
 * cost tests share one path: entered_loan makes a worksheet, analysis_of wraps it, the test sets
 * costs or a plan on the analysis, and cost_figures returns the results to compare. Amounts in the
 * results are whole cents, while worksheet and cost inputs are floats in dollars or percent. The
 * last tests cover when costs count as set and when a cost makes two analyses differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "calc/analysis.h"
#include "calc/apr.h"
#include "calc/commit.h"
#include "calc/cost_figures.h"
#include "calc/loan_costs.h"
#include "calc/prepayment_plan.h"
#include "support/entered_loan.h"
#include "support/worksheets.h"

namespace {

using test_support::entered_loan;

// The APR with `decimals` decimals, as a disclosure prints it.
std::string apr_text(const AprResult& apr, int decimals) {
    char text[32];
    // The L in the format requires apr.rate to be a long double; another type here would be
    // undefined behaviour. The star takes the precision from `decimals`, and text past 31
    // characters would be cut rather than overrun the buffer.
    std::snprintf(text, sizeof text, "%.*Lf", decimals, apr.rate);
    return text;
}

// Every example of the regulation's appendix, from its payment stream: the
// published rate to two decimals and the exact root to four.
TEST(Apr, GivesEveryAppendixJExample) {
    // A run holds the payment in cents, the number of payments, the whole unit periods before its
    // first payment, and the further fraction of a period. The unit follows periods_per_year, so
    // 19 odd days are 19/30 of a month but 6 odd days are 6/15 of a half-month.
    struct Case {
        const char* name;
        Cents advance;
        std::vector<PaymentRun> runs;
        int periods_per_year;
        const char* published;
        const char* four_decimals;
    };
    // Where a stream has several runs, each starts in the period after the last one ends. With
    // both ends irregular, one payment falls in period 1, 22 fill periods 2 to 23, and the last
    // falls in period 24.
    const Case cases[] = {
        {"(c)(1)(i) monthly", 500000, {{23000, 24, 1, 0}}, 12, "9.69", "9.6857"},
        {"(c)(1)(ii) 1 month and 19 days",
         600000,
         {{20000, 36, 1, 19.0L / 30}},
         12,
         "11.82",
         "11.8165"},
        {"(c)(1)(iii) semimonthly, 6 days",
         500000,
         {{21917, 24, 0, 6.0L / 15}},
         24,
         "10.34",
         "10.3379"},
        {"(c)(1)(iv) quarterly", 1000000, {{38500, 40, 1, 39.0L / 90}}, 4, "8.97", "8.9708"},
        {"(c)(1)(v) weekly", 50000, {{1760, 30, 4, 4.0L / 7}}, 52, "14.96", "14.9622"},
        {"(c)(2)(i) larger first payment",
         500000,
         {{25000, 1, 1, 0}, {23000, 23, 2, 0}},
         12,
         "10.08",
         "10.0829"},
        {"(c)(3)(i) larger last payment",
         500000,
         {{23000, 23, 1, 0}, {28000, 1, 24, 0}},
         12,
         "10.50",
         "10.5005"},
        {"(c)(4)(i) both",
         500000,
         {{25000, 1, 1, 0}, {23000, 22, 2, 0}, {28000, 1, 24, 0}},
         12,
         "10.90",
         "10.8955"},
        {"(b)(9)", 100000, {{3361, 36, 1, 0}}, 12, "12.83", "12.8256"},
    };
    for (const Case& c : cases) {
        // The count must match the array passed beside it, since solve_apr receives only a pointer
        // to the runs.
        const AprResult apr = solve_apr(c.advance, c.runs.data(), static_cast<int>(c.runs.size()),
                                        c.periods_per_year);
        ASSERT_TRUE(apr.found) << c.name;
        EXPECT_EQ(apr_text(apr, 2), c.published) << c.name;
        EXPECT_EQ(apr_text(apr, 4), c.four_decimals) << c.name;
        // The root itself: the payments at it are worth the advance.
        const long double worth = runs_present_value(c.runs.data(), static_cast<int>(c.runs.size()),
                                                     apr.rate / c.periods_per_year / 100);
        // The rate is in percent a year, so it is divided by the periods and by 100 to get the
        // rate per period that the present value takes. Agreement within 1e-4 of a cent tests the
        // root much more closely than four printed decimals can.
        EXPECT_NEAR(static_cast<double>(worth), static_cast<double>(c.advance), 1e-4) << c.name;
    }
}

TEST(Apr, IsZeroNegativeOrNoneWhereThePaymentsSaySo) {
    // Twelve payments of 100.00 repay exactly 1,200.00. An advance of that much therefore has the
    // rate 0, and one of 1,300.00 can only balance at a negative rate.
    const PaymentRun twelve = {10000, 12, 1, 0};
    const AprResult zero = solve_apr(120000, &twelve, 1, 12);
    ASSERT_TRUE(zero.found);
    // An exact comparison: a root that is merely close to 0 fails.
    EXPECT_EQ(zero.rate, 0);
    // Less paid back than advanced: a rate below 0.
    const AprResult below = solve_apr(130000, &twelve, 1, 12);
    ASSERT_TRUE(below.found);
    EXPECT_LT(below.rate, 0);
    EXPECT_NEAR(static_cast<double>(runs_present_value(&twelve, 1, below.rate / 1200)), 130000,
                1e-6);
    // No advance, no payment, or a payment at the advance that is worth it all.
    EXPECT_FALSE(solve_apr(0, &twelve, 1, 12).found);
    EXPECT_FALSE(solve_apr(120000, &twelve, 0, 12).found);
    // A payment in period 0 is not discounted, so it is worth 2,000.00 at whatever rate is tried
    // and can never equal the 1,500.00 advanced. With no root to find, the solver has to report
    // that rather than return a number.
    const PaymentRun at_once = {200000, 1, 0, 0};
    EXPECT_FALSE(solve_apr(150000, &at_once, 1, 12).found);
}

TEST(Apr, TakesTheLongestLoan) {
    // 32,767 payments at 1 % a month on 100,000: the annuity payment in cents.
    const PaymentRun runs[] = {{100000, 32767, 1, 0}};
    const AprResult apr = solve_apr(10000000, runs, 1, 12);
    ASSERT_TRUE(apr.found);
    EXPECT_EQ(apr_text(apr, 3), "12.000");
}

TEST(ClosingDate, CountsWholeMonthsBackAndOddDaysForward) {
    // CalendarDay is written month, day, year. A MonthIndex is year × 12 + month with January as
    // 1, and the payment falls on the first of that month.
    struct Case {
        CalendarDay closing;
        MonthIndex first_payment;
        int whole_months;
        int odd_days;
    };
    const Case cases[] = {
        {{2, 10, 1978}, 1978 * 12 + 4, 1, 19},  // the appendix's 1 month and 19 days
        {{4, 15, 2013}, 2013 * 12 + 6, 1, 16},
        {{5, 1, 2013}, 2013 * 12 + 6, 1, 0},    // a month before: no odd days
        {{5, 20, 2013}, 2013 * 12 + 6, 0, 12},  // within the month before
        {{12, 31, 2023}, 2024 * 12 + 3, 2, 1},  // across the year, a leap February
        {{2, 29, 2024}, 2024 * 12 + 3, 0, 1},
        {{1, 1, 2023}, 2024 * 12 + 1, 12, 0},
    };
    for (const Case& c : cases) {
        // Whole months are stepped back from the payment while they do not pass the closing; the
        // days left are odd days. From April 1, 1978 one step reaches March 1, and a second would
        // pass February 10, leaving 19 days.
        const FirstPeriod period = first_period(c.closing, c.first_payment);
        EXPECT_EQ(period.whole_months, c.whole_months) << c.closing.month << "-" << c.closing.day;
        EXPECT_EQ(period.odd_days, c.odd_days) << c.closing.month << "-" << c.closing.day;
    }
    // The count is signed, second day minus first, and these 29 days run across a leap February.
    EXPECT_EQ(days_between({3, 1, 2024}, {2, 1, 2024}), -29);
    EXPECT_TRUE(calendar_day_exists({2, 29, 2024}));
    // 2100 divides by 100 but not by 400, so it has no February 29.
    EXPECT_FALSE(calendar_day_exists({2, 29, 2100}));
    EXPECT_FALSE(calendar_day_exists({4, 31, 2024}));
    EXPECT_FALSE(calendar_day_exists({0, 1, 2024}));
    EXPECT_FALSE(calendar_day_exists({1, 1, 0}));
    EXPECT_FALSE(calendar_day_exists({1, 1, 2731}));
}

// The CFPB's sample Closing Disclosure: 162,000 at 3.875 % over 30 years on
// a 180,000 purchase, first payment June 2013.
Analysis sample_disclosure_loan() {
    const LoanWorksheet ws = entered_loan("sample", {{FIELD_FIRST_PAYMENT, 2013 * 12 + 6},
                                                     {FIELD_PURCHASE_PRICE, 180000.0f},
                                                     {FIELD_DOWN_PAYMENT, 18000.0f},
                                                     {FIELD_TERM_MONTHS, 360},
                                                     {FIELD_ANNUAL_RATE, 3.875f}});
    Analysis analysis = analysis_of(ws);
    // Costs belong to the analysis, not the worksheet, so they are set after analysis_of. The
    // insurance is a yearly percentage of the loan, 162,000 × 0.61 % / 12 = 82.35 a month; the tax
    // is a yearly amount, 2,473.56 / 12 = 206.13 a month.
    analysis.costs.mortgage_insurance = 0.61f;
    analysis.costs.property_tax = 2473.56f;
    analysis.costs.closing = {4, 15, 2013};
    // The day count changes the daily interest: 162,000 × 3.875 % is 17.44 a day over 360 days but
    // would be 17.20 over 365.
    analysis.costs.day_count = DAY_COUNT_360;
    return analysis;
}

// A change of the loan keeps the costs: the worksheet's edits and their
// recalculation commit the whole analysis, not the worksheet and plan alone.
TEST(CostFigures, StayThroughAChangeOfTheLoan) {
    Analysis analysis = sample_disclosure_loan();
    // A copy taken before either edit, so that both comparisons are with the costs as first
    // entered.
    const LoanCosts costs = analysis.costs;
    AnalysisResults results = results_of(analysis);
    analysis.ws.annual_rate = 4.0f;
    ASSERT_EQ(recalculate_analysis(analysis, results, FIELD_ANNUAL_RATE).recalculation,
              REFUSAL_NONE);
    EXPECT_EQ(analysis.ws.annual_rate, 4.0f);
    EXPECT_TRUE(same_costs(analysis.costs, costs));
    // Copied after the recalculation, so the worksheet committed already agrees with the 4 % rate
    // and only its first month moves.
    LoanWorksheet later = analysis.ws;
    later.first_payment += 1;
    ASSERT_TRUE(rate_check_passed(commit_worksheet(analysis, results, later)));
    EXPECT_EQ(analysis.ws.first_payment, later.first_payment);
    EXPECT_TRUE(same_costs(analysis.costs, costs));
}

TEST(CostFigures, GiveTheSampleClosingDisclosure) {
    const Analysis analysis = sample_disclosure_loan();
    const CostFigures figures = cost_figures(analysis);
    ASSERT_TRUE(figures.has_rows);
    EXPECT_EQ(figures.payments, 360);
    EXPECT_EQ(figures.monthly_mortgage_insurance, 8235);
    EXPECT_EQ(figures.escrow, 20613);
    // An ASSERT, because both entries are read below and the second means nothing if there is only
    // one stretch.
    ASSERT_EQ(figures.stretch_count, 2);
    const HousingStretch& first = figures.stretches[0];
    const HousingStretch& second = figures.stretches[1];
    EXPECT_EQ(first.first, 1);
    EXPECT_EQ(first.last, 80);
    EXPECT_EQ(first.principal_interest, 76178);
    EXPECT_EQ(first.mortgage_insurance, 8235);
    EXPECT_EQ(first.escrow, 20613);
    EXPECT_EQ(first.total, 105026);
    EXPECT_EQ(second.first, 81);
    EXPECT_EQ(second.last, 360);
    EXPECT_EQ(second.mortgage_insurance, 0);
    EXPECT_EQ(second.total, 96791);
    // Insurance is paid while the balance before a payment is above 78 % of the price, here
    // 140,400. About 140,560 is left after payment 79 and 140,255 after payment 80, so payment 80
    // is the last with insurance.
    EXPECT_EQ(figures.scheduled.last_paid, 80);
    // This turns on 80 % of the price, 144,000, which the balance first falls below after payment
    // 68.
    EXPECT_EQ(figures.scheduled.cancellable_from, 69);
    EXPECT_EQ(figures.scheduled.total, 80 * 8235);
    EXPECT_EQ(figures.five_year_principal, 1577258);
    // It differs from the regular 761.78 because the last payment settles what rounding each month
    // to cents has left.
    EXPECT_EQ(figures.last_payment, 76468);
    EXPECT_EQ(figures.interest_per_day, 1744);
    EXPECT_EQ(figures.prepaid_days, 16);
    EXPECT_EQ(figures.prepaid_interest, 27904);
    // In hundredths of a percent, with the prepaid interest counted: the rows' interest of
    // 112,243.70 plus 279.04 is 69.46 % of 162,000. Without the prepaid part it would be 69.29 %.
    EXPECT_EQ(figures.interest_percentage, 6946);
    // The disclosure's own figures follow from these in cents.
    EXPECT_EQ(figures.prepaid_finance_charges, 27904);
    EXPECT_EQ(figures.amount_financed, 16200000 - 27904);
    // Principal, interest and mortgage insurance count here; the escrow does not.
    EXPECT_EQ(figures.total_of_payments, 76178 * 359 + 76468 + 80 * 8235);
    EXPECT_EQ(figures.finance_charge, figures.total_of_payments - figures.amount_financed);
    EXPECT_EQ(figures.five_year_paid, 60 * (76178 + 8235));
    EXPECT_FALSE(figures.has_plan);
}

TEST(CostFigures, AprDiscountsEveryPaymentFromTheClosing) {
    const Analysis analysis = sample_disclosure_loan();
    const CostFigures figures = cost_figures(analysis);
    ASSERT_TRUE(figures.apr.found);
    EXPECT_EQ(figures.first.whole_months, 1);
    EXPECT_EQ(figures.first.odd_days, 16);
    // The runs must be worth the amount financed, 161,720.96, not the loan of 162,000. That
    // deduction and the insurance inside the runs lift the APR above the 3.875 % rate.
    EXPECT_NEAR(static_cast<double>(
                    runs_present_value(figures.runs, figures.run_count, figures.apr.rate / 1200)),
                static_cast<double>(figures.amount_financed), 1e-4);
    // As an exact solver of the same equation gives it (4.17317...).
    EXPECT_EQ(apr_text(figures.apr, 3), "4.173");
}

// The worked 30-year loan: 250,000 with 20 % down at 6.5 %, first payment
// January 2027.
Analysis worked_house() {
    const LoanWorksheet ws = entered_loan("house", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                                    {FIELD_PURCHASE_PRICE, 250000.0f},
                                                    {FIELD_PERCENT_DOWN, 20.0f},
                                                    {FIELD_TERM_MONTHS, 360},
                                                    {FIELD_ANNUAL_RATE, 6.5f}});
    return analysis_of(ws);
}

TEST(CostFigures, MortgageInsuranceNeverStartsWithAQuarterDown) {
    Analysis analysis = worked_house();
    analysis.ws = entered_loan("quarter", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                           {FIELD_PURCHASE_PRICE, 250000.0f},
                                           {FIELD_PERCENT_DOWN, 25.0f},
                                           {FIELD_TERM_MONTHS, 360},
                                           {FIELD_ANNUAL_RATE, 6.5f}});
    analysis.costs.mortgage_insurance = 0.5f;
    const CostFigures figures = cost_figures(analysis);
    // The loan is 75 % of the price, already under both limits. No payment carries insurance, and
    // it could be cancelled from payment 1.
    EXPECT_EQ(figures.scheduled.last_paid, 0);
    EXPECT_EQ(figures.scheduled.total, 0);
    EXPECT_EQ(figures.scheduled.cancellable_from, 1);
    // Without insurance to drop there is a single stretch, not an empty one before it.
    ASSERT_EQ(figures.stretch_count, 1);
    EXPECT_EQ(figures.stretches[0].first, 1);
    EXPECT_EQ(figures.stretches[0].last, 360);
}

TEST(CostFigures, MortgageInsuranceEndsAtTheMidpointBeforeSeventyEightPercent) {
    // Nothing down at 12 %: the balance is still above 78 % at payment 180.
    Analysis analysis = analysis_of(entered_loan("nothing", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                                             {FIELD_PURCHASE_PRICE, 200000.0f},
                                                             {FIELD_TERM_MONTHS, 360},
                                                             {FIELD_ANNUAL_RATE, 12.0f}}));
    analysis.costs.mortgage_insurance = 1.0f;
    const CostFigures figures = cost_figures(analysis);
    EXPECT_EQ(figures.midpoint, 180);
    // About 171,400 is still owed after payment 180, against a limit of 156,000, so it is the
    // midpoint that ends the insurance.
    EXPECT_EQ(figures.scheduled.last_paid, 180);
    EXPECT_EQ(figures.scheduled.total, 180 * 16667);
    ASSERT_EQ(figures.stretch_count, 2);
    EXPECT_EQ(figures.stretches[0].last, 180);
    EXPECT_EQ(figures.stretches[1].first, 181);
    // An odd term's midpoint is its middle payment.
    analysis.ws = entered_loan("odd", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                       {FIELD_PURCHASE_PRICE, 200000.0f},
                                       {FIELD_TERM_MONTHS, 359},
                                       {FIELD_ANNUAL_RATE, 12.0f}});
    // For 359 payments the middle one is (359 + 1) / 2 = 180, with 179 on either side.
    EXPECT_EQ(cost_figures(analysis).scheduled.last_paid, 180);
}

TEST(CostFigures, MortgageInsuranceEndsSoonerWithThePlan) {
    Analysis analysis = worked_house();
    analysis.ws = entered_loan("five", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                        {FIELD_PURCHASE_PRICE, 250000.0f},
                                        {FIELD_PERCENT_DOWN, 5.0f},
                                        {FIELD_TERM_MONTHS, 360},
                                        {FIELD_ANNUAL_RATE, 6.5f}});
    // The plan is made anew from the replaced worksheet, so that it belongs to the 5 % down loan
    // before the extra is added.
    analysis.plan = no_plan(analysis.ws);
    analysis.costs.mortgage_insurance = 0.6f;
    // Figures taken without the extra are the baseline that shows the scheduled side does not move
    // with the plan.
    const CostFigures alone = cost_figures(analysis);
    analysis.plan.monthly_extra = 200;
    const CostFigures figures = cost_figures(analysis);
    ASSERT_TRUE(figures.has_plan);
    EXPECT_EQ(figures.scheduled.last_paid, alone.scheduled.last_paid);
    EXPECT_GT(figures.scheduled.last_paid, 0);
    EXPECT_LT(figures.planned.last_paid, figures.scheduled.last_paid);
    EXPECT_LT(figures.planned.cancellable_from, figures.scheduled.cancellable_from);
    EXPECT_EQ(figures.planned.total,
              figures.planned.last_paid * figures.monthly_mortgage_insurance);
    EXPECT_EQ(figures.insurance_saved, figures.scheduled.total - figures.planned.total);
    // The APR and the housing payment are those of the loan as scheduled.
    EXPECT_EQ(figures.apr.rate, alone.apr.rate);
    EXPECT_EQ(figures.total_of_payments, alone.total_of_payments);
}

TEST(CostFigures, PlanThatRaisesTheRateNeverPaysInsuranceLonger) {
    Analysis analysis = worked_house();
    analysis.ws = entered_loan("five", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                        {FIELD_PURCHASE_PRICE, 250000.0f},
                                        {FIELD_PERCENT_DOWN, 5.0f},
                                        {FIELD_TERM_MONTHS, 360},
                                        {FIELD_ANNUAL_RATE, 6.5f}});
    analysis.plan = no_plan(analysis.ws);
    analysis.plan.rate_changes[0] = {13, 7.5f};
    // With the payment kept at about 1,501, the raised rate takes about 1,468 of it in interest.
    // The balance still falls, but by only some 33 a month at first.
    analysis.plan.payment_rule = PAYMENT_KEPT;
    analysis.costs.mortgage_insurance = 0.6f;
    const CostFigures figures = cost_figures(analysis);
    EXPECT_TRUE(figures.plan_rate_changes);
    // Its balances fall more slowly, but the automatic end is the schedule's.
    EXPECT_EQ(figures.planned.last_paid, figures.scheduled.last_paid);
    // Cancellation has no such cap: it follows the balances the plan really reaches, so it comes
    // later here.
    EXPECT_GT(figures.planned.cancellable_from, figures.scheduled.cancellable_from);
    EXPECT_EQ(figures.insurance_saved, 0);
}

TEST(CostFigures, PrepaidInterestFollowsTheClosing) {
    Analysis analysis = worked_house();
    // By default a month before the first payment: no odd days, nothing prepaid.
    CostFigures figures = cost_figures(analysis);
    EXPECT_EQ(figures.closing.month, 12);
    EXPECT_EQ(figures.closing.day, 1);
    EXPECT_EQ(figures.closing.year, 2026);
    EXPECT_EQ(figures.prepaid_days, 0);
    EXPECT_EQ(figures.prepaid_interest, 0);
    EXPECT_EQ(figures.first.whole_months, 1);
    EXPECT_EQ(figures.first.odd_days, 0);
    // 200,000 at 6.5 % over 365 days: 35.62 a day.
    analysis.costs.closing = {11, 15, 2026};
    figures = cost_figures(analysis);
    EXPECT_EQ(figures.interest_per_day, 3562);
    // Prepaid interest runs from the closing to one month before the first payment, here November
    // 15 to December 1.
    EXPECT_EQ(figures.prepaid_days, 16);
    EXPECT_EQ(figures.prepaid_interest, 16 * 3562);
    // Within the month before: credited.
    analysis.costs.closing = {12, 20, 2026};
    figures = cost_figures(analysis);
    // The end day stays December 1, now 19 days before the closing, so the count and the interest
    // turn negative. The APR's first period is measured separately, from December 20 to January 1:
    // no whole month and 12 odd days.
    EXPECT_EQ(figures.prepaid_days, -19);
    EXPECT_EQ(figures.prepaid_interest, -19 * 3562);
    EXPECT_EQ(figures.first.whole_months, 0);
    EXPECT_EQ(figures.first.odd_days, 12);
    EXPECT_TRUE(figures.apr.found);
    // On or after the first payment: no prepaid interest and no APR.
    analysis.costs.closing = {1, 1, 2027};
    figures = cost_figures(analysis);
    // A closing too late to use is reported through flags and a zero amount, so callers must check
    // closing_known before using the closing's figures.
    EXPECT_FALSE(figures.closing_known);
    EXPECT_FALSE(figures.apr.found);
    EXPECT_EQ(figures.prepaid_interest, 0);
}

TEST(CostFigures, PointsAndFeesAreFinanceCharges) {
    Analysis analysis = worked_house();
    analysis.costs.points = 1.5f;
    analysis.costs.fees = 2000;
    analysis.costs.closing = {11, 15, 2026};
    const CostFigures figures = cost_figures(analysis);
    EXPECT_EQ(figures.points, 300000);
    EXPECT_EQ(figures.fees, 200000);
    EXPECT_EQ(figures.prepaid_finance_charges, 300000 + 200000 + 16 * 3562);
    EXPECT_EQ(figures.amount_financed, 20000000 - figures.prepaid_finance_charges);
    // Points and fees, 5,000.00 together, count as paid within the five years; the prepaid
    // interest does not, although it is a prepaid finance charge above.
    EXPECT_EQ(figures.five_year_paid, 60 * figures.stretches[0].principal_interest + 500000);
    ASSERT_TRUE(figures.apr.found);
    // As an exact solver of the same equation gives it (6.74449...).
    EXPECT_EQ(apr_text(figures.apr, 3), "6.744");
}

TEST(CostFigures, NothingFinancedHasNoRows) {
    Analysis analysis = analysis_of(test_support::first_screen_worksheet(2027, 1));
    analysis.costs.property_tax = 1200;
    const CostFigures figures = cost_figures(analysis);
    EXPECT_FALSE(figures.has_rows);
    // Escrow depends on the yearly costs alone, 1,200 / 12 = 100.00, so it is given even where
    // there is no loan.
    EXPECT_EQ(figures.escrow, 10000);
}

TEST(CostFigures, PercentOfRoundsHalvesAwayFromZero) {
    EXPECT_EQ(percent_of(16200000, 0.61f, 12), 8235);  // 8,235.0
    // Rounding halves to the even cent would give 0 here, so this case tells the two rules apart;
    // 1.5 below gives 2 under either.
    EXPECT_EQ(percent_of(100, 0.5f), 1);               // half a cent
    EXPECT_EQ(percent_of(100, 1.5f), 2);
    EXPECT_EQ(percent_of(16200000, 3.875f, 360), 1744);  // 17.4375
    EXPECT_EQ(percent_of(0, 3.875f), 0);
    EXPECT_EQ(percent_of(100, 0.0f), 0);
    // A percentage below zero counts as none: the result is 0, not −1.
    EXPECT_EQ(percent_of(100, -1.0f), 0);
}

TEST(LoanCosts, AreSetWhenAnyValueDiffersFromNone) {
    EXPECT_FALSE(costs_are_set(LoanCosts{}));
    LoanCosts costs;
    costs.day_count = DAY_COUNT_360;
    EXPECT_TRUE(costs_are_set(costs));
    // Reset before the next value is tried, so that each one has to count as set by itself.
    costs = LoanCosts{};
    costs.closing = {4, 15, 2013};
    EXPECT_TRUE(costs_are_set(costs));
    costs = LoanCosts{};
    // Negative zero equals zero under ==, so a plain comparison of values would miss it.
    costs.fees = -0.0f;  // a change of bits is a change
    EXPECT_TRUE(costs_are_set(costs));
}

}  // namespace

namespace {

// The exit asks about unsaved changes by same_analysis: a cost typed is one.
TEST(LoanCosts, AChangeOfCostsIsAChangeOfTheAnalysis) {
    const Analysis before = analysis_of(test_support::first_screen_worksheet(2027, 1));
    Analysis after = before;
    EXPECT_TRUE(same_analysis(before, after));
    after.costs.dues = 25;
    EXPECT_FALSE(same_analysis(before, after));
    // Back at the first value the analyses are the same again: the comparison looks at contents,
    // not at whether an edit took place.
    after.costs.dues = 0;
    EXPECT_TRUE(same_analysis(before, after));
}

}  // namespace
