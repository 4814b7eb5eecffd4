#include "calc/prepayment_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/commit.h"
#include "calc/plan_fields.h"
#include "calc/plan_figures.h"
#include "calc/recalculate.h"
#include "calc/row_walk.h"
#include "calc/schedule.h"
#include "model/number_format.h"
#include "support/entered_loan.h"
#include "walked_rows.h"

namespace {

using calc_test::rows_of;

// A MonthIndex is year * 12 + month with months from 1 to 12, so January 2027 is 24325 and the
// payment k months later is that plus k.
constexpr MonthIndex JANUARY_2027 = 2027 * 12 + 1;
constexpr MonthIndex NOVEMBER_2026 = 2026 * 12 + 11;
constexpr MonthIndex JANUARY_0001 = 1 * 12 + 1;

// A loan entered as a user would: the price, the percentage down, the term
// and the rate.
LoanWorksheet entered_loan(MonthIndex first, float price, float percent_down, int months,
                           float rate) {
    return test_support::entered_loan("Devoziro", {{FIELD_FIRST_PAYMENT, first},
                                                   {FIELD_PURCHASE_PRICE, price},
                                                   {FIELD_PERCENT_DOWN, percent_down},
                                                   {FIELD_TERM_MONTHS, months},
                                                   {FIELD_ANNUAL_RATE, rate}});
}

// 250,000 at 20 % down, 6.5 % over 30 years.
LoanWorksheet house() { return entered_loan(JANUARY_2027, 250000.0f, 20.0f, 360, 6.5f); }

// Interest-free loans, where every value is a whole amount and each row can
// be worked out by hand: 100 a month.
LoanWorksheet interest_free(MonthIndex first, int months) {
    // A price of 100 times the months with nothing down and no interest gives a payment of exactly
    // 100: 1200 over 12 months.
    LoanWorksheet ws = entered_loan(first, 100.0f * static_cast<float>(months), 0.0f, months, 0.0f);
    // The hand-worked rows rest on this payment, so a change in the recalculation shows here
    // first.
    EXPECT_EQ(ws.monthly_payment, 100.0f);
    return ws;
}

// 1000 at 12 % with 500 a month over 4 months: the balance falls to 15.10
// after two payments, and the third pays more principal than is owed.
LoanWorksheet short_loan() {
    LoanWorksheet ws = entered_loan(JANUARY_2027, 1000.0f, 0.0f, 4, 12.0f);
    // Set without a recalculation, so the term stays at 4 months although 500 is far more than the
    // annuity payment. The rows run 1000, 510, 15.10, and the third payment ends the loan.
    ws.monthly_payment = 500.0f;
    return ws;
}

// The longest loan the worksheet takes: 32,755 months from January of year 1
// to the last MonthIndex. At 5 % the annuity payment over 2730 years stays
// within a float's spacing of the month's interest, and no payment lowers the
// stored balance.
LoanWorksheet longest_loan() {
    LoanWorksheet ws = entered_loan(JANUARY_0001, 100000.0f, 0.0f, 32755, 5.0f);
    // The first payment is index 13, so the last is 13 + 32,755 - 1 = 32,767.
    EXPECT_EQ(ws.last_payment, 32767);
    return ws;
}

// The same term interest-free, 100 a month: every balance is a whole amount
// below 2^24, exact in a float.
LoanWorksheet longest_interest_free() {
    // 32,755 payments of 100 make 3,275,500, well under 2^24 = 16,777,216.
    LoanWorksheet ws = interest_free(JANUARY_0001, 32755);
    EXPECT_EQ(ws.last_payment, 32767);
    return ws;
}

// A row's amounts as stored.
struct PlanRow {
    int payment_number;
    float payment;
    float extra;
    float principal;
    float interest;
    float balance;
};

PlanRow stored(const ScheduleRow& row) {
    return {row.payment_number,   row.payment.stored,  row.extra.stored,
            row.principal.stored, row.interest.stored, row.balance.stored};
}

// Gives a row as one line in the order of the expected strings. Two decimals hide float noise such
// as 494.9 not being exact, and the leading payment number lets a test find the row again.
std::string shown(const PlanRow& row) {
    char text[160];
    std::snprintf(text, sizeof text, "%d %.2f %.2f %.2f %.2f %.2f", row.payment_number,
                  static_cast<double>(row.payment), static_cast<double>(row.extra),
                  static_cast<double>(row.principal), static_cast<double>(row.interest),
                  static_cast<double>(row.balance));
    return text;
}

// The rows of `analysis` under `rules`, each as stored; a walk that has
// ended stays ended.
std::vector<PlanRow> rows_under(const Analysis& analysis, RowRules rules) {
    std::vector<PlanRow> rows;
    RowWalk walk = start_rows(analysis, rules);
    ScheduleRow row;
    while (next_row(walk, row)) rows.push_back(stored(row));
    EXPECT_FALSE(next_row(walk, row)) << "a walk that has ended stays ended";
    return rows;
}

// The cents an amount prints as, read back from its printed text.
Cents cents_as_printed(float amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(amount));
    const std::string digits = text;
    const std::size_t point = digits.find('.');
    const bool negative = digits[0] == '-';
    const long long whole = std::stoll(digits.substr(negative ? 1 : 0, point - (negative ? 1 : 0)));
    const long long cents = whole * 100 + std::stoll(digits.substr(point + 1));
    return negative ? -cents : cents;
}

// The figures of rows as a spreadsheet adds up their printed columns.
PlanFigures figures_of(const std::vector<PlanRow>& rows, const LoanWorksheet& ws) {
    PlanFigures figures{};
    for (const PlanRow& row : rows) {
        figures.total_interest += cents_as_printed(row.interest);
        figures.total_extra += cents_as_printed(row.extra);
        figures.total_paid += cents_as_printed(row.payment) + cents_as_printed(row.extra);
        figures.last_payment = cents_as_printed(row.payment);
        figures.balance_left = cents_as_printed(row.balance);
    }
    figures.payments = static_cast<std::int16_t>(rows.size());
    figures.last_due =
        static_cast<MonthIndex>(ws.first_payment + static_cast<int>(rows.size()) - 1);
    return figures;
}

// The plan's rows, with its extras.
std::vector<PlanRow> plan_rows(const LoanWorksheet& ws, const PrepaymentPlan& plan) {
    return rows_under({ws, plan}, PLANNED_ROWS);
}

void expect_same_figures(const PlanFigures& got, const PlanFigures& want) {
    EXPECT_EQ(got.payments, want.payments);
    EXPECT_EQ(got.last_due, want.last_due);
    EXPECT_EQ(got.total_interest, want.total_interest);
    EXPECT_EQ(got.total_extra, want.total_extra);
    EXPECT_EQ(got.balance_left, want.balance_left);
    EXPECT_EQ(got.total_paid, want.total_paid);
    EXPECT_EQ(got.last_payment, want.last_payment);
}

// A plan of zeros changes nothing: its rows are the rows as scheduled, and
// those are the amortization table's up to the row that pays the loan off,
// after which the table's balance is 0. Its figures are those as scheduled.
TEST(PrepaymentPlan, ZerosGiveTheRowsAsScheduled) {
    struct Case {
        const char* name;
        LoanWorksheet ws;
    };
    LoanWorksheet under_way = house();
    under_way.payments_paid = 100;
    ASSERT_TRUE(recalculate(under_way, FIELD_PAYMENTS_PAID));
    LoanWorksheet growing = short_loan();
    growing.monthly_payment = 5.0f;  // below the month's interest: the balance grows
    const Case cases[] = {
        {"house", house()},
        {"house with payments made", under_way},
        {"12 months at 12 %", entered_loan(JANUARY_2027, 10000.0f, 0.0f, 12, 12.0f)},
        {"interest-free, 12 months", entered_loan(JANUARY_2027, 10000.0f, 0.0f, 12, 0.0f)},
        {"interest-free, 60 months", entered_loan(JANUARY_2027, 1000.0f, 0.0f, 60, 0.0f)},
        {"overpaid", short_loan()},
        {"growing", growing},
        {"one month", entered_loan(JANUARY_2027, 1000.0f, 0.0f, 1, 12.0f)},
        {"longest", longest_loan()},
        {"longest, interest-free", longest_interest_free()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Analysis zeros = analysis_of(c.ws);
        ASSERT_FALSE(plan_is_set(zeros.plan));
        const std::vector<PlanRow> planned = rows_under(zeros, PLANNED_ROWS);
        const std::vector<PlanRow> scheduled = rows_under(zeros, SCHEDULED_ROWS);
        const std::vector<PlanRow> table = rows_under(zeros, AMORTIZATION_TABLE_ROWS);
        ASSERT_EQ(planned.size(), scheduled.size());
        for (std::size_t at = 0; at < planned.size(); ++at) {
            ASSERT_EQ(shown(planned[at]), shown(scheduled[at]));
        }
        ASSERT_FALSE(scheduled.empty());
        ASSERT_LE(scheduled.size(), table.size());
        EXPECT_EQ(table.size(), static_cast<std::size_t>(c.ws.term_months));
        const std::size_t last = scheduled.size() - 1;
        for (std::size_t at = 0; at < last; ++at) {
            ASSERT_EQ(shown(scheduled[at]), shown(table[at]));
        }
        // The last row as scheduled: the term's last, or the one that pays
        // the loan off, past which the table's balance stays 0.
        EXPECT_EQ(scheduled[last].interest, table[last].interest);
        if (scheduled[last].balance == 0) {
            for (std::size_t at = last; at < table.size(); ++at) EXPECT_EQ(table[at].balance, 0);
        } else {
            EXPECT_EQ(shown(scheduled[last]), shown(table[last]));
            EXPECT_EQ(last + 1, table.size());
        }

        // The figures are those a spreadsheet adds up from the printed rows.
        const PlanFigures want = figures_of(scheduled, c.ws);
        const PlanComparison comparison = compare_plan(zeros);
        expect_same_figures(comparison.scheduled, want);
        expect_same_figures(comparison.planned, want);
        EXPECT_EQ(payments_saved(comparison), 0);
        EXPECT_EQ(interest_saved(comparison), 0);
    }
}

// The figures as scheduled of the house loan, as the plan screen shows them:
// the sums of its printed rows, 255,089.06 of interest, 0.23 left after the
// last payment, 455,090.40 paid.
TEST(PrepaymentPlan, FiguresAsScheduled) {
    const PlanFigures figures = plan_figures(analysis_of(house()), SCHEDULED_ROWS);
    EXPECT_EQ(figures.payments, 360);
    EXPECT_EQ(figures.last_due, JANUARY_2027 + 359);
    EXPECT_EQ(figures.total_interest, 25508906);
    EXPECT_EQ(figures.total_extra, 0);
    EXPECT_EQ(figures.balance_left, 23);
    EXPECT_EQ(figures.total_paid, 45509040);
}

TEST(PrepaymentPlan, NoScheduleNoRows) {
    LoanWorksheet nothing = entered_loan(JANUARY_2027, 0.0f, 0.0f, 12, 5.0f);
    LoanWorksheet no_payment = short_loan();
    no_payment.monthly_payment = 0;
    for (const LoanWorksheet& ws : {nothing, no_payment}) {
        PrepaymentPlan plan = no_plan(ws);
        plan.monthly_extra = 100;
        EXPECT_TRUE(plan_rows(ws, plan).empty());
        const PlanFigures figures = plan_figures({ws, plan}, PLANNED_ROWS);
        EXPECT_EQ(figures.payments, 0);
        EXPECT_EQ(figures.total_paid, 0);
        EXPECT_EQ(figures.balance_left, 0);
    }
}

// Plans at the edges, each with the rows that show it, worked out by hand.
TEST(PrepaymentPlan, RowsAtTheEdges) {
    struct Case {
        const char* name;
        LoanWorksheet ws;
        PrepaymentPlan plan;
        int payments;
        float total_extra;
        std::vector<std::string> rows;  // "k payment extra principal interest balance"
    };
    const LoanWorksheet year = interest_free(JANUARY_2027, 12);
    const LoanWorksheet two_years = interest_free(NOVEMBER_2026, 24);
    LoanWorksheet four_paid = year;
    four_paid.payments_paid = 4;
    ASSERT_TRUE(recalculate(four_paid, FIELD_PAYMENTS_PAID));
    const LoanWorksheet one_month = entered_loan(JANUARY_2027, 1000.0f, 0.0f, 1, 12.0f);

    auto with = [](const LoanWorksheet& ws, auto set) {
        PrepaymentPlan plan = no_plan(ws);
        set(plan);
        return plan;
    };
    const Case cases[] = {
        {"an extra that pays the loan off in its own row",
         year,
         with(year,
              [](PrepaymentPlan& p) {
                  p.one_time[0] = {500.0f, 7};
              }),
         7,
         500.0f,
         {"6 100.00 0.00 100.00 0.00 600.00", "7 100.00 500.00 100.00 0.00 0.00"}},
        {"an extra larger than the balance is limited to it",
         year,
         with(year,
              [](PrepaymentPlan& p) {
                  p.one_time[3] = {5000.0f, 3};
              }),
         3,
         900.0f,
         {"3 100.00 900.00 100.00 0.00 0.00"}},
        {"one-time extras on the same payment add up",
         year,
         with(year,
              [](PrepaymentPlan& p) {
                  p.monthly_extra = 10;
                  p.start_payment = 2;
                  p.one_time[0] = {20.0f, 2};
                  p.one_time[5] = {30.0f, 2};
              }),
         11,
         140.0f,  // 60 with payment 2, then 10 with each of payments 3 to 10
         {"1 100.00 0.00 100.00 0.00 1100.00", "2 100.00 60.00 100.00 0.00 940.00",
          "10 100.00 10.00 100.00 0.00 60.00", "11 60.00 0.00 60.00 0.00 0.00"}},
        {"an extra with the last payment: that payment pays the loan off",
         year,
         with(year,
              [](PrepaymentPlan& p) {
                  p.one_time[0] = {50.0f, 12};
              }),
         12,
         0.0f,
         {"12 100.00 0.00 100.00 0.00 0.00"}},
        {"an extra with the payment before the last lowers the last",
         year,
         with(year,
              [](PrepaymentPlan& p) {
                  p.one_time[0] = {50.0f, 11};
              }),
         12,
         50.0f,
         {"11 100.00 50.00 100.00 0.00 50.00", "12 50.00 0.00 50.00 0.00 0.00"}},
        {"a monthly extra above the balance pays it off at once",
         year,
         with(year,
              [](PrepaymentPlan& p) {
                  p.monthly_extra = 1000;
                  p.start_payment = 1;
              }),
         2,
         1000.0f,
         {"1 100.00 1000.00 100.00 0.00 100.00", "2 100.00 0.00 100.00 0.00 0.00"}},
        {"a yearly extra in December, from November",
         two_years,
         with(two_years,
              [](PrepaymentPlan& p) {
                  p.yearly_extra = 100;
                  p.yearly_month = 12;
                  p.start_payment = 1;
              }),
         22,
         200.0f,
         {"1 100.00 0.00 100.00 0.00 2300.00", "2 100.00 100.00 100.00 0.00 2100.00",
          "13 100.00 0.00 100.00 0.00 1000.00", "14 100.00 100.00 100.00 0.00 800.00",
          "22 100.00 0.00 100.00 0.00 0.00"}},
        {"a yearly extra from a start after its first December",
         two_years,
         with(two_years,
              [](PrepaymentPlan& p) {
                  p.yearly_extra = 100;
                  p.yearly_month = 12;
                  p.start_payment = 3;
              }),
         23,
         100.0f,
         {"2 100.00 0.00 100.00 0.00 2200.00", "14 100.00 100.00 100.00 0.00 900.00"}},
        {"a start after payments already made",
         four_paid,
         with(four_paid, [](PrepaymentPlan& p) { p.monthly_extra = 50; }),
         10,
         250.0f,
         {"4 100.00 0.00 100.00 0.00 800.00", "5 100.00 50.00 100.00 0.00 650.00",
          "9 100.00 50.00 100.00 0.00 50.00", "10 50.00 0.00 50.00 0.00 0.00"}},
        {"a term of one month pays off in its only row",
         one_month,
         with(one_month,
              [](PrepaymentPlan& p) {
                  p.one_time[0] = {500.0f, 1};
              }),
         1,
         0.0f,
         {"1 1010.00 0.00 1000.00 10.00 0.00"}},
        {"an extra that pays off a loan with interest",
         short_loan(),
         with(short_loan(),
              [](PrepaymentPlan& p) {
                  p.one_time[0] = {600.0f, 1};
              }),
         1,
         510.0f,
         {"1 500.00 510.00 490.00 10.00 0.00"}},
        {"without extras, the overpaying row pays what is owed",
         short_loan(),
         no_plan(short_loan()),
         3,
         0.0f,
         {"2 500.00 0.00 494.90 5.10 15.10", "3 15.25 0.00 15.10 0.15 0.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(plan_values_hold(c.plan));
        const std::vector<PlanRow> rows = plan_rows(c.ws, c.plan);
        ASSERT_EQ(static_cast<int>(rows.size()), c.payments);
        for (const std::string& want : c.rows) {
            const int k = std::stoi(want);
            ASSERT_LE(k, c.payments);
            EXPECT_EQ(shown(rows[static_cast<std::size_t>(k - 1)]), want);
        }
        const PlanComparison comparison = compare_plan({c.ws, c.plan});
        EXPECT_EQ(comparison.planned.payments, c.payments);
        EXPECT_EQ(comparison.planned.total_extra, cents_as_printed(c.total_extra));
        EXPECT_EQ(comparison.planned.last_due, c.ws.first_payment + c.payments - 1);
        EXPECT_EQ(payments_saved(comparison), comparison.scheduled.payments - c.payments);
        expect_same_figures(comparison.planned, figures_of(rows, c.ws));
        // Every plan here pays the loan off, so it is paid in full.
        EXPECT_EQ(comparison.planned.balance_left, 0);
        EXPECT_EQ(comparison.planned.total_paid,
                  cents_as_printed(c.ws.amount_financed) + comparison.planned.total_interest);
    }
}

// The worked house loan with 200 more each month from the first payment.
TEST(PrepaymentPlan, HouseWithTwoHundredMore) {
    const LoanWorksheet ws = house();
    ASSERT_EQ(ws.amount_financed, 200000.0f);
    PrepaymentPlan plan = no_plan(ws);
    plan.monthly_extra = 200;
    const PlanComparison c = compare_plan({ws, plan});
    expect_same_figures(c.scheduled, figures_of(rows_under(analysis_of(ws), SCHEDULED_ROWS), ws));
    expect_same_figures(c.planned, figures_of(plan_rows(ws, plan), ws));
    // The sums of the printed columns: 30 years as scheduled leave a rest of
    // 0.23 in the table's stored rows; with the plan the loan is paid in
    // October 2047, 110 payments earlier.
    EXPECT_EQ(c.scheduled.payments, 360);
    EXPECT_EQ(c.scheduled.total_paid, 45509040);
    EXPECT_EQ(c.scheduled.balance_left, 23);
    EXPECT_EQ(c.planned.payments, 250);
    EXPECT_EQ(c.planned.last_due, 24574);
    EXPECT_EQ(c.planned.total_extra, 4980000);
    EXPECT_EQ(c.planned.total_paid, 36501316);
    EXPECT_EQ(c.planned.balance_left, 0);
    EXPECT_EQ(payments_saved(c), 110);
    EXPECT_EQ(interest_saved(c), c.scheduled.total_interest - c.planned.total_interest);
}

// The longest loan: payment numbers up to 32,755 and the last MonthIndex.
TEST(PrepaymentPlan, LongestLoan) {
    const LoanWorksheet ws = longest_interest_free();
    // 100 more a month from the middle: 1,637,800 left after payment 16,377
    // goes down by 200 a month, to 0 with payment 16,377 + 8,189 = 24,566.
    PrepaymentPlan plan = no_plan(ws);
    plan.monthly_extra = 100;
    plan.start_payment = 16378;
    ASSERT_TRUE(plan_values_hold(plan));
    const std::vector<PlanRow> rows = plan_rows(ws, plan);
    ASSERT_EQ(rows.size(), 24566u);
    EXPECT_EQ(shown(rows[16376]), "16377 100.00 0.00 100.00 0.00 1637800.00");
    EXPECT_EQ(shown(rows[16377]), "16378 100.00 100.00 100.00 0.00 1637600.00");
    EXPECT_EQ(shown(rows[24565]), "24566 100.00 100.00 100.00 0.00 0.00");
    const PlanComparison c = compare_plan({ws, plan});
    EXPECT_EQ(c.scheduled.payments, 32755);
    EXPECT_EQ(c.scheduled.last_due, 32767);
    EXPECT_EQ(c.planned.last_due, 32767 - 8189);
    EXPECT_EQ(payments_saved(c), 8189);
    EXPECT_EQ(c.planned.total_extra, 81890000);
    EXPECT_EQ(c.planned.total_paid, 327550000);

    // A one-time extra with the last payment: that payment pays the loan off
    // and takes none. The last due date is July of year 2730.
    PrepaymentPlan last = no_plan(ws);
    last.one_time[0] = {9999999.0f, 32755};
    ASSERT_TRUE(plan_values_hold(last));
    const std::vector<PlanRow> last_rows = plan_rows(ws, last);
    ASSERT_EQ(last_rows.size(), 32755u);
    EXPECT_EQ(shown(last_rows.back()), "32755 100.00 0.00 100.00 0.00 0.00");
    const YearMonth due = payment_due_date(ws.first_payment, 32755);
    EXPECT_EQ(due.year, 2730);
    EXPECT_EQ(due.month, 7);

    // A yearly extra of 10 in July from the last July but one: that July
    // takes it, and the last July, 32,755, pays the 90 then owed.
    PrepaymentPlan july = no_plan(ws);
    july.yearly_extra = 10;
    july.yearly_month = 7;
    july.start_payment = 32755 - 12;
    const std::vector<PlanRow> july_rows = plan_rows(ws, july);
    std::vector<int> with_extra;
    for (const PlanRow& row : july_rows) {
        if (row.extra != 0) with_extra.push_back(row.payment_number);
    }
    EXPECT_EQ(with_extra, (std::vector<int>{32755 - 12}));
    EXPECT_EQ(shown(july_rows.back()), "32755 90.00 0.00 90.00 0.00 0.00");
}

// A screen pages through the rows by keeping the walk of a page's start: the
// copy gives that page again, row for row.
TEST(PrepaymentPlan, AWalkCopiedAtAPageShowsItAgain) {
    const LoanWorksheet ws = house();
    PrepaymentPlan plan = no_plan(ws);
    plan.monthly_extra = 200;
    plan.yearly_extra = 1000;
    const std::vector<PlanRow> all = plan_rows(ws, plan);
    const Analysis analysis{ws, plan};
    RowWalk walk = start_rows(analysis, PLANNED_ROWS);
    ScheduleRow row;
    for (int k = 1; k <= 30; ++k) ASSERT_TRUE(next_row(walk, row));
    const RowWalk page_start = walk;
    for (int pass = 0; pass < 2; ++pass) {
        RowWalk again = page_start;
        for (std::size_t at = 30; at < 45; ++at) {
            ASSERT_TRUE(next_row(again, row));
            EXPECT_EQ(shown(stored(row)), shown(all[at]));
        }
    }
}

TEST(PrepaymentPlan, DefaultsAtTheFirstUnpaidPayment) {
    LoanWorksheet ws = interest_free(JANUARY_2027, 12);
    EXPECT_EQ(no_plan(ws).start_payment, 1);
    ws.payments_paid = 5;
    const PrepaymentPlan plan = no_plan(ws);
    EXPECT_EQ(plan.start_payment, 6);
    EXPECT_EQ(plan.yearly_month, 12);
    for (const OneTimeExtra& once : plan.one_time) EXPECT_EQ(once.payment, 6);
    EXPECT_FALSE(plan_is_set(plan));
    ws.payments_paid = 12;  // all paid: the start stays within the term
    EXPECT_EQ(no_plan(ws).start_payment, 12);
    EXPECT_TRUE(plan_values_hold(no_plan(ws)));
}

TEST(PrepaymentPlan, ValuesAPlanHolds) {
    const LoanWorksheet ws = interest_free(JANUARY_2027, 12);
    struct Case {
        const char* name;
        void (*change)(PrepaymentPlan&);
        bool holds;
    };
    const Case cases[] = {
        {"no plan", [](PrepaymentPlan&) {}, true},
        {"widest amount", [](PrepaymentPlan& p) { p.monthly_extra = 9999999.0f; }, true},
        {"amount too wide", [](PrepaymentPlan& p) { p.monthly_extra = 10000000.0f; }, false},
        {"negative amount", [](PrepaymentPlan& p) { p.yearly_extra = -0.01f; }, false},
        {"not a number", [](PrepaymentPlan& p) { p.one_time[7].amount = std::nanf(""); }, false},
        {"infinite", [](PrepaymentPlan& p) { p.one_time[2].amount = INFINITY; }, false},
        {"month 0", [](PrepaymentPlan& p) { p.yearly_month = 0; }, false},
        {"month 13", [](PrepaymentPlan& p) { p.yearly_month = 13; }, false},
        {"month 1", [](PrepaymentPlan& p) { p.yearly_month = 1; }, true},
        {"start 0", [](PrepaymentPlan& p) { p.start_payment = 0; }, false},
        {"start beyond the term", [](PrepaymentPlan& p) { p.start_payment = 13; }, true},
        {"one-time at the longest term", [](PrepaymentPlan& p) { p.one_time[7].payment = 32767; },
         true},
        {"unused one-time at 0", [](PrepaymentPlan& p) { p.one_time[1].payment = 0; }, false},
    };
    for (const Case& c : cases) {
        PrepaymentPlan plan = no_plan(ws);
        c.change(plan);
        EXPECT_EQ(plan_values_hold(plan), c.holds) << c.name;
    }
}

TEST(PrepaymentPlan, PaymentNumbersAgainstTheLoan) {
    LoanWorksheet ws = interest_free(JANUARY_2027, 12);
    ws.payments_paid = 4;
    ASSERT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
    EXPECT_EQ(plan_first_payment_number(ws), 5);
    EXPECT_EQ(plan_last_payment_number(ws), 12);
    EXPECT_EQ(check_plan_payment(ws, 4), PAYMENT_ALREADY_MADE);
    EXPECT_EQ(check_plan_payment(ws, 5), PAYMENT_IN_RANGE);
    EXPECT_EQ(check_plan_payment(ws, 12), PAYMENT_IN_RANGE);
    EXPECT_EQ(check_plan_payment(ws, 13), PAYMENT_BEYOND_TERM);
}

// A shorter term leaves a payment number beyond it as typed: it names no
// row, and it comes back into effect when the term grows again.
TEST(PrepaymentPlan, KeptAsTypedWhenTheTermShortens) {
    Analysis analysis = analysis_of(interest_free(JANUARY_2027, 24));
    analysis.plan.monthly_extra = 50;
    analysis.plan.start_payment = 20;
    analysis.plan.one_time[0] = {100.0f, 24};
    analysis.plan.one_time[1] = {100.0f, 6};
    const PrepaymentPlan typed = analysis.plan;
    const std::vector<PlanRow> before = plan_rows(analysis.ws, analysis.plan);
    AnalysisResults results = results_of(analysis);

    analysis.ws.term_months = 12;
    ASSERT_EQ(recalculate_analysis(analysis, results, FIELD_TERM_MONTHS).recalculation,
              REFUSAL_NONE);
    EXPECT_TRUE(same_analysis(analysis, {analysis.ws, typed}));
    EXPECT_TRUE(plan_has_payment_beyond_term(analysis.plan, analysis.ws));
    std::vector<int> with_extra;
    for (const PlanRow& row : plan_rows(analysis.ws, analysis.plan)) {
        if (row.extra != 0) with_extra.push_back(row.payment_number);
    }
    EXPECT_EQ(with_extra, (std::vector<int>{6}));

    analysis.ws.term_months = 24;
    ASSERT_EQ(recalculate_analysis(analysis, results, FIELD_TERM_MONTHS).recalculation,
              REFUSAL_NONE);
    EXPECT_FALSE(plan_has_payment_beyond_term(analysis.plan, analysis.ws));
    const std::vector<PlanRow> after = plan_rows(analysis.ws, analysis.plan);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t at = 0; at < after.size(); ++at)
        EXPECT_EQ(shown(after[at]), shown(before[at]));
}

// A plan not set starts at the loan's first payment not yet made.
TEST(PrepaymentPlan, NoPlanFollowsTheLoan) {
    Analysis analysis = analysis_of(interest_free(JANUARY_2027, 24));
    analysis.ws.payments_paid = 6;
    AnalysisResults results = results_of(analysis);
    ASSERT_EQ(recalculate_analysis(analysis, results, FIELD_PAYMENTS_PAID).recalculation,
              REFUSAL_NONE);
    EXPECT_EQ(analysis.plan.start_payment, 7);
}

// The balloon falls due with payment b, the smallest whole number not below
// balloon_years × 12: that row pays its payment and extras, then the
// balance still owed, and the rows end there, as scheduled and with a plan.
TEST(PrepaymentPlan, TheBalloonEndsTheRows) {
    LoanWorksheet ws = interest_free(JANUARY_2027, 24);
    ws.balloon_years = 1.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    EXPECT_EQ(balloon_payment_number(ws), 12);
    const std::vector<PlanRow> scheduled = rows_under(analysis_of(ws), SCHEDULED_ROWS);
    ASSERT_EQ(scheduled.size(), 12u);
    EXPECT_EQ(shown(scheduled[10]), "11 100.00 0.00 100.00 0.00 1300.00");
    EXPECT_EQ(shown(scheduled[11]), "12 1300.00 0.00 1300.00 0.00 0.00");
    PrepaymentPlan plan = no_plan(ws);
    plan.one_time[0] = {250.0f, 12};
    plan.monthly_extra = 50;
    const std::vector<PlanRow> planned = plan_rows(ws, plan);
    ASSERT_EQ(planned.size(), 12u);
    EXPECT_EQ(shown(planned[11]), "12 450.00 300.00 450.00 0.00 0.00");
    const PlanComparison c = compare_plan({ws, plan});
    EXPECT_EQ(c.balloon_payment, 12);
    EXPECT_EQ(c.scheduled.balloon, 120000);
    EXPECT_EQ(c.planned.balloon, 35000);
    expect_same_figures(c.planned, figures_of(planned, ws));

    // A balloon of 5 months, 0.4166 years, falls due with payment 5; one at
    // the end of the term is no balloon, and the amortization table ignores it.
    ws.balloon_years = 5.0f / 12.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    EXPECT_EQ(balloon_payment_number(ws), 5);
    ws.balloon_years = 2.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    EXPECT_EQ(balloon_payment_number(ws), 0);
    ws.balloon_years = 1.0f;
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    const Analysis analysis = analysis_of(ws);
    RowWalk table = start_rows(analysis, AMORTIZATION_TABLE_ROWS);
    ScheduleRow row;
    int rows = 0;
    while (next_row(table, row)) ++rows;
    EXPECT_EQ(rows, 24);
}

}  // namespace

namespace {

// A row in whole cents as its printer shows it: "k payment extra principal
// interest balance", each amount formed from its cents.
std::string cents_row(const ScheduleRow& row) {
    std::string text = std::to_string(row.payment_number);
    for (const RowAmount& amount :
         {row.payment, row.extra, row.principal, row.interest, row.balance}) {
        EXPECT_TRUE(amount.in_cents);
        char shown_text[32];
        format_cents(shown_text, sizeof shown_text, amount.cents);
        text += std::string(" ") + shown_text;
    }
    return text;
}

// Every row in whole cents adds up, the last leaves 0.00, and the sums of
// the principal and extra columns are the amount financed.
void expect_rows_add_up(const std::vector<ScheduleRow>& rows, const LoanWorksheet& ws) {
    ASSERT_FALSE(rows.empty());
    Cents repaid = 0;
    for (const ScheduleRow& row : rows) {
        EXPECT_EQ(row.principal.cents + row.interest.cents, row.payment.cents)
            << "row " << row.payment_number;
        repaid += row.principal.cents + row.extra.cents;
    }
    EXPECT_EQ(rows.back().balance.cents, 0);
    EXPECT_EQ(repaid, cents_as_printed(ws.amount_financed));
}

}  // namespace

// The house loan in whole cents, as a lender keeps it: the payment as the
// screen shows it, each month's interest rounded to the cent, the last
// payment settling the loan.
TEST(WholeCentsRows, TheHouseLoan) {
    Analysis analysis = analysis_of(house());
    analysis.plan.arithmetic = PLAN_WHOLE_CENTS;
    EXPECT_TRUE(plan_is_set(analysis.plan));
    const std::vector<ScheduleRow> scheduled =
        rows_of(analysis, plan_row_rules(analysis.plan, EXTRAS_NONE));
    ASSERT_EQ(scheduled.size(), 360u);
    EXPECT_EQ(cents_row(scheduled[0]), "1 1264.14 0.00 180.81 1083.33 199819.19");
    EXPECT_EQ(cents_row(scheduled[359]), "360 1259.56 0.00 1252.77 6.79 0.00");
    expect_rows_add_up(scheduled, analysis.ws);
    // The amortization table's rows are the same, full term.
    const std::vector<ScheduleRow> table = rows_of(
        analysis, {ROWS_WHOLE_TERM, EXTRAS_NONE, ARITHMETIC_WHOLE_CENTS, RATES_OF_WORKSHEET});
    ASSERT_EQ(table.size(), 360u);
    EXPECT_EQ(cents_row(table[359]), cents_row(scheduled[359]));

    analysis.plan.monthly_extra = 200;
    const PlanComparison c = compare_plan(analysis);
    EXPECT_TRUE(c.whole_cents);
    EXPECT_EQ(c.scheduled.total_paid, 45508582);
    EXPECT_EQ(c.scheduled.total_interest, 25508582);
    EXPECT_EQ(c.scheduled.last_payment, 125956);
    EXPECT_EQ(c.scheduled.balance_left, 0);
    EXPECT_EQ(c.planned.payments, 250);
    EXPECT_EQ(c.planned.last_payment, 44030);
    EXPECT_EQ(c.planned.total_extra, 4980000);
    EXPECT_EQ(c.planned.total_paid, 31521116 + 4980000);
    EXPECT_EQ(c.planned.total_interest, 16501116);
    const std::vector<ScheduleRow> planned =
        rows_of(analysis, plan_row_rules(analysis.plan, EXTRAS_OF_PLAN));
    expect_rows_add_up(planned, analysis.ws);
}

// A balloon in whole cents: its row pays the payment and the balance still
// owed, and the rows end there; the amortization table ignores it.
TEST(WholeCentsRows, TheBalloonEndsThem) {
    LoanWorksheet ws = house();
    ws.balloon_years = 7;
    ASSERT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    Analysis analysis = analysis_of(ws);
    analysis.plan.arithmetic = PLAN_WHOLE_CENTS;
    analysis.plan.monthly_extra = 200;
    const std::vector<ScheduleRow> planned =
        rows_of(analysis, plan_row_rules(analysis.plan, EXTRAS_OF_PLAN));
    ASSERT_EQ(planned.size(), 84u);
    EXPECT_TRUE(planned.back().balloon);
    expect_rows_add_up(planned, ws);
    const PlanComparison c = compare_plan(analysis);
    EXPECT_EQ(c.balloon_payment, 84);
    EXPECT_EQ(c.planned.balloon, planned.back().payment.cents - 126414);
    EXPECT_LT(c.planned.balloon, c.scheduled.balloon);
    EXPECT_EQ(rows_of(analysis,
                      {ROWS_WHOLE_TERM, EXTRAS_NONE, ARITHMETIC_WHOLE_CENTS, RATES_OF_WORKSHEET})
                  .size(),
              360u);
}

// A payment that, to the cent, is not above the first month's interest
// would let the balance grow without end: in whole cents such a loan has no
// rows.
TEST(WholeCentsRows, NoneWhereThePaymentDoesNotCoverTheInterest) {
    LoanWorksheet growing = short_loan();
    growing.monthly_payment = 5.0f;  // the first month's interest is 10.00
    Analysis analysis = analysis_of(growing);
    analysis.plan.arithmetic = PLAN_WHOLE_CENTS;
    EXPECT_TRUE(rows_of(analysis, plan_row_rules(analysis.plan, EXTRAS_OF_PLAN)).empty());
    EXPECT_EQ(rows_of(analysis, SCHEDULED_ROWS).size(), 4u);
}

// The arithmetic by the words its row and prompt give, and those it was
// given by before, in either case.
TEST(PlanArithmetic, TakenByItsWords) {
    const struct {
        const char* text;
        Refusal refusal;
        std::int16_t value;
    } cases[] = {
        {"u", REFUSAL_NONE, PLAN_WORKSHEET_ARITHMETIC},
        {"Unrounded", REFUSAL_NONE, PLAN_WORKSHEET_ARITHMETIC},
        {"w", REFUSAL_NONE, PLAN_WORKSHEET_ARITHMETIC},
        {"worksheet", REFUSAL_NONE, PLAN_WORKSHEET_ARITHMETIC},
        {"C", REFUSAL_NONE, PLAN_WHOLE_CENTS},
        {"cents", REFUSAL_NONE, PLAN_WHOLE_CENTS},
        {"rounded", REFUSAL_NOT_AN_ARITHMETIC, 0},
    };
    for (const auto& c : cases) {
        FieldValue value;
        EXPECT_EQ(convert_plan_text(c.text, PLAN_VALUE_CHOICE, value), c.refusal) << c.text;
        if (c.refusal == REFUSAL_NONE) {
            EXPECT_EQ(value.n, c.value) << c.text;
        }
    }
}
