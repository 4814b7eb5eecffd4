// The plan's rate changes on the one row walk: a change to the rate in force
// changes no row, the rows at the edges as exact printed values, and the
// plans the rule refuses.
#include "calc/rate_changes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "calc/analysis_results.h"
#include "calc/commit.h"
#include "calc/plan_figures.h"
#include "calc/recalculate.h"
#include "calc/row_walk.h"
#include "support/entered_loan.h"
#include "support/worksheets.h"
#include "walked_rows.h"

namespace {

using calc_test::rows_of;
using test_support::house_loan;
using test_support::worked_loan;

// An interest-free loan of 1200 over 12 months, 100 a month.
LoanWorksheet interest_free() {
    LoanWorksheet ws = worked_loan();
    ws.amount_financed = 1200.0f;
    ws.annual_rate = 0.0f;
    ws.monthly_payment = 100.0f;
    return ws;
}

// "k payment extra principal interest balance rate", as printed.
std::string shown(const ScheduleRow& row) {
    char text[200];
    std::snprintf(text, sizeof text, "%d %.2f %.2f %.2f %.2f %.2f %.2f", row.payment_number,
                  amount_value(row.payment), amount_value(row.extra), amount_value(row.principal),
                  amount_value(row.interest), amount_value(row.balance),
                  static_cast<double>(row.annual_rate));
    return text;
}

std::uint32_t bits(RowAmount amount) { return std::bit_cast<std::uint32_t>(amount.stored); }

void expect_same_rows(const std::vector<ScheduleRow>& got, const std::vector<ScheduleRow>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(got[i].payment_number, want[i].payment_number);
        EXPECT_EQ(bits(got[i].payment), bits(want[i].payment));
        EXPECT_EQ(bits(got[i].extra), bits(want[i].extra));
        EXPECT_EQ(bits(got[i].principal), bits(want[i].principal));
        EXPECT_EQ(bits(got[i].interest), bits(want[i].interest));
        EXPECT_EQ(bits(got[i].balance), bits(want[i].balance));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i].annual_rate),
                  std::bit_cast<std::uint32_t>(want[i].annual_rate));
    }
}

// A change to the rate in force works no payment out again: for every loan,
// rule and plan of extras, its rows are those without it, bit for bit.
TEST(RateChanges, AChangeToTheRateInForceChangesNothing) {
    LoanWorksheet under_way = worked_loan();
    under_way.payments_paid = 5;
    LoanWorksheet short_payment = worked_loan();
    short_payment.monthly_payment = 500.0f;  // the term's last row leaves a balance
    const LoanWorksheet loans[] = {worked_loan(), house_loan(), interest_free(), under_way,
                                   short_payment};
    for (const LoanWorksheet& ws : loans) {
        for (const std::int16_t rule : {PAYMENT_REAMORTIZED, PAYMENT_KEPT}) {
            for (const float extra : {0.0f, 150.0f}) {
                SCOPED_TRACE(testing::Message()
                             << ws.amount_financed << " rule " << rule << " extra " << extra);
                Analysis without = {ws, no_plan(ws)};
                without.plan.payment_rule = rule;
                without.plan.monthly_extra = extra;
                without.plan.one_time[0] = {extra, 3};
                Analysis with = without;
                const auto last = static_cast<std::int16_t>(ws.term_months);
                const auto middle = static_cast<std::int16_t>(ws.term_months / 2);
                with.plan.rate_changes[0] = {2, ws.annual_rate};
                with.plan.rate_changes[1] = {middle, ws.annual_rate};
                with.plan.rate_changes[2] = {last, ws.annual_rate};
                ASSERT_TRUE(plan_values_hold(with.plan));
                EXPECT_EQ(check_rate_changes(with).problem, RATE_PROBLEM_NONE);
                for (const RowRules rules : {SCHEDULED_ROWS, PLANNED_ROWS}) {
                    expect_same_rows(rows_of(with, rules), rows_of(without, rules));
                }
            }
        }
    }
    // So is a change beyond the term, kept as typed after the term was
    // shortened: it names no row.
    {
        const LoanWorksheet ws = worked_loan();
        Analysis beyond = {ws, no_plan(ws)};
        beyond.plan.rate_changes[0] = {13, 24.0f};
        ASSERT_TRUE(plan_values_hold(beyond.plan));
        expect_same_rows(rows_of(beyond, PLANNED_ROWS), rows_of({ws, no_plan(ws)}, PLANNED_ROWS));
        EXPECT_FALSE(rate_change_payments(beyond, PLANNED_ROWS).applies[0]);
        FieldValue typed;
        typed.n = 13;
        AnalysisResults results = results_of(beyond);
        EXPECT_EQ(take_plan_value(beyond, results, plan_field_id(PLAN_GROUP_CHANGE), typed).refusal,
                  REFUSAL_CHANGE_BEYOND);
        EXPECT_TRUE(
            take_plan_value(beyond, results, plan_field_id(PLAN_GROUP_CHANGE), typed, PLAN_SAVED)
                .stored);
    }
    // So is a second change to the rate the first one set.
    const LoanWorksheet ws = house_loan();
    Analysis once = {ws, no_plan(ws)};
    once.plan.rate_changes[0] = {61, 8.0f};
    Analysis twice = once;
    twice.plan.rate_changes[1] = {100, 8.0f};
    expect_same_rows(rows_of(twice, PLANNED_ROWS), rows_of(once, PLANNED_ROWS));
}

// Changes at the edges of the worked loan of 10,000 over 12 months at 12 %
// (888.49 a month), each with the rows that show it: where the payment is
// worked out again it is the annuity payment on the balance before the row,
// over the payments left (at 6 % from payment 2: 9211.51 over 11 months).
TEST(RateChanges, RowsAtTheEdges) {
    struct Case {
        const char* name;
        LoanWorksheet ws;
        std::int16_t rule;
        std::vector<RateChange> changes;
        OneTimeExtra once;
        int payments;
        std::vector<std::string> rows;  // "k payment extra principal interest balance rate"
    };
    LoanWorksheet under_way = worked_loan();
    under_way.payments_paid = 3;
    const Case cases[] = {
        {"a change at payment 2",
         worked_loan(),
         PAYMENT_REAMORTIZED,
         {{2, 6.0f}},
         {0, 1},
         12,
         {"1 888.49 0.00 788.49 100.00 9211.51 12.00", "2 862.74 0.00 816.68 46.06 8394.83 6.00",
          "12 862.74 0.00 858.45 4.29 0.00 6.00"}},
        {"a change at the last payment",
         worked_loan(),
         PAYMENT_REAMORTIZED,
         {{12, 24.0f}},
         {0, 1},
         12,
         {"11 888.49 0.00 870.98 17.51 879.69 12.00", "12 897.28 0.00 879.69 17.59 0.00 24.00"}},
        {"a change to 0 %: the balance in equal parts",
         worked_loan(),
         PAYMENT_REAMORTIZED,
         {{7, 0.0f}},
         {0, 1},
         12,
         {"6 888.49 0.00 828.71 59.78 5149.21 12.00", "7 858.20 0.00 858.20 0.00 4291.01 0.00",
          "12 858.20 0.00 858.20 0.00 0.00 0.00"}},
        {"two changes in a row",
         worked_loan(),
         PAYMENT_REAMORTIZED,
         {{5, 6.0f}, {6, 18.0f}},
         {0, 1},
         12,
         {"4 888.49 0.00 812.38 76.11 6798.42 12.00", "5 869.03 0.00 835.04 33.99 5963.38 6.00",
          "6 903.79 0.00 814.34 89.45 5149.04 18.00", "12 903.79 0.00 890.43 13.36 0.00 18.00"}},
        {"a change after payments already made",
         under_way,
         PAYMENT_REAMORTIZED,
         {{4, 9.0f}},
         {0, 1},
         12,
         {"3 888.49 0.00 804.34 84.15 7610.80 12.00", "4 877.67 0.00 820.59 57.08 6790.21 9.00",
          "12 877.67 0.00 871.14 6.53 0.00 9.00"}},
        {"a change with a one-time extra in the same row: the payment before the extra",
         worked_loan(),
         PAYMENT_REAMORTIZED,
         {{7, 6.0f}},
         {1000.0f, 7},
         11,
         {"7 873.28 1000.00 847.54 25.75 3301.67 6.00", "10 873.28 0.00 865.36 7.92 718.48 6.00",
          "11 722.07 0.00 718.48 3.59 0.00 6.00"}},
        {"keeping the payment, the term grows",
         worked_loan(),
         PAYMENT_KEPT,
         {{7, 60.0f}},
         {0, 1},
         14,
         {"7 888.49 0.00 631.03 257.46 4518.18 60.00", "12 888.49 0.00 805.37 83.12 857.02 60.00",
          "13 888.49 0.00 845.64 42.85 11.38 60.00", "14 11.95 0.00 11.38 0.57 0.00 60.00"}},
        {"keeping the payment, a rate that lowers it ends the rows early",
         interest_free(),
         PAYMENT_KEPT,
         {{2, 0.0f}},
         {0, 1},
         12,
         {"12 100.00 0.00 100.00 0.00 0.00 0.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Analysis analysis = {c.ws, no_plan(c.ws)};
        analysis.plan.payment_rule = c.rule;
        analysis.plan.one_time[0] = c.once;
        for (std::size_t i = 0; i < c.changes.size(); ++i)
            analysis.plan.rate_changes[i] = c.changes[i];
        ASSERT_TRUE(plan_values_hold(analysis.plan));
        ASSERT_EQ(check_rate_changes(analysis).problem, RATE_PROBLEM_NONE);
        const std::vector<ScheduleRow> rows = rows_of(analysis, PLANNED_ROWS);
        ASSERT_EQ(static_cast<int>(rows.size()), c.payments);
        for (const std::string& want : c.rows) {
            const auto k = static_cast<std::size_t>(std::stoi(want));
            ASSERT_LE(k, rows.size());
            EXPECT_EQ(shown(rows[k - 1]), want);
        }
    }
}

// The worked house loan with the rate going to 8 % from payment 61: the
// payment is the annuity payment on the balance after payment 60 over 300
// months, as a spreadsheet's PMT(8%/12, 300, 187222.00) = 1445.0098 gives
// it; with 200 more each month the plan's figures against it.
TEST(RateChanges, HouseGoingToEightPercent) {
    const LoanWorksheet ws = house_loan();
    Analysis analysis = {ws, no_plan(ws)};
    analysis.plan.rate_changes[0] = {61, 8.0f};
    const std::vector<ScheduleRow> rows = rows_of(analysis, SCHEDULED_ROWS);
    ASSERT_EQ(rows.size(), 360u);
    EXPECT_EQ(shown(rows[59]), "60 1264.14 0.00 248.67 1015.47 187222.00 6.50");
    EXPECT_EQ(shown(rows[60]), "61 1445.01 0.00 196.86 1248.15 187025.14 8.00");
    EXPECT_EQ(shown(rows[359]), "360 1444.24 0.00 1434.68 9.56 0.00 8.00");
    const RateChangePayments payments = rate_change_payments(analysis, SCHEDULED_ROWS);
    EXPECT_TRUE(payments.applies[0]);
    EXPECT_FALSE(payments.applies[1]);
    EXPECT_EQ(payments.payment[0].stored, rows[60].payment.stored);
    EXPECT_EQ(highest_payment(analysis, SCHEDULED_ROWS), 144501);
    EXPECT_EQ(highest_payment(analysis, UNCHANGED_ROWS), 126414);

    analysis.plan.monthly_extra = 200.0f;
    const PlanComparison comparison = compare_plan(analysis);
    EXPECT_EQ(comparison.scheduled.payments, 360);
    EXPECT_EQ(comparison.planned.payments, 270);
    EXPECT_EQ(payments_saved(comparison), 90);
    EXPECT_EQ(comparison.planned.total_extra, 5380000);
    EXPECT_EQ(comparison.planned.balance_left, 0);
}

// What the rule refuses, with the figures its reason names.
TEST(RateChanges, RefusedPlans) {
    struct Case {
        const char* name;
        LoanWorksheet ws;
        std::int16_t rule;
        std::vector<RateChange> changes;
        RateProblem problem;
        const char* reason;
    };
    // 90,008 at 0 % over 20,000 months from 1-0001: at 12 % from payment 2
    // the payment worked out in single precision is not above the month's
    // interest, and the balance would never fall.
    const LoanWorksheet long_loan = test_support::entered_loan(
        "long",
        {{FIELD_FIRST_PAYMENT, 13}, {FIELD_PURCHASE_PRICE, 90008}, {FIELD_TERM_MONTHS, 20000}});
    const Case cases[] = {
        {"two changes at one payment",
         worked_loan(),
         PAYMENT_REAMORTIZED,
         {{7, 6.0f}, {7, 9.0f}},
         RATE_PROBLEM_SAME_PAYMENT,
         "Two rate changes cannot be at the same payment."},
        {"a kept payment below the interest at the new rate",
         worked_loan(),
         PAYMENT_KEPT,
         {{7, 250.0f}},
         RATE_PROBLEM_NOT_COVERED,
         "Payment 888.49 must be above the interest 1072.75 at payment 7."},
        {"a kept payment that no longer lowers the stored balance",
         worked_loan(),
         PAYMENT_KEPT,
         {{7, 207.058014f}},
         RATE_PROBLEM_TOO_LONG,
         "Keeping the payment would run past 7-2730, the worksheet's last date."},
        {"a payment worked out that is the month's interest",
         long_loan,
         PAYMENT_REAMORTIZED,
         {{2, 12.0f}},
         RATE_PROBLEM_NOT_COVERED,
         "Payment 900.03 must be above the interest 900.03 at payment 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanWorksheet& ws = c.ws;
        Analysis analysis = {ws, no_plan(ws)};
        analysis.plan.payment_rule = c.rule;
        for (std::size_t i = 0; i < c.changes.size(); ++i)
            analysis.plan.rate_changes[i] = c.changes[i];
        const RateCheck check = check_rate_changes(analysis);
        EXPECT_EQ(check.problem, c.problem);
        char reason[128];
        describe_rate_check(reason, sizeof reason, check);
        EXPECT_STREQ(reason, c.reason);
        // Entered as typed, the change that makes it so is refused and the
        // plan stays as it was.
        Analysis typed = {ws, no_plan(ws)};
        PlanEntry entries[PLAN_RATE_CHANGE_CAPACITY + 1];
        AnalysisResults results = results_of(typed);
        EXPECT_EQ(enter_rate_changes(typed, results, c.rule, c.changes.data(),
                                     static_cast<int>(c.changes.size()), entries),
                  1);
        EXPECT_FALSE(entries[c.changes.size() - 1].stored);
        EXPECT_EQ(entries[c.changes.size() - 1].check.problem, c.problem);
        EXPECT_EQ(check_rate_changes(typed).problem, RATE_PROBLEM_NONE);
    }
    // The rows stop before a change the kept payment cannot meet, the
    // balance left owing, should the loan change under the plan.
    const LoanWorksheet ws = worked_loan();
    Analysis analysis = {ws, no_plan(ws)};
    analysis.plan.payment_rule = PAYMENT_KEPT;
    analysis.plan.rate_changes[0] = {7, 250.0f};
    const PlanFigures figures = plan_figures(analysis, PLANNED_ROWS);
    EXPECT_EQ(figures.payments, 6);
    EXPECT_EQ(figures.balance_left, 514921);  // 5149.21 owing
}

// A plan is checked as one whole in payment order: random plans of the house
// loan entered in the order given and in reverse take the same changes and
// refuse the same ones, and what they take passes the check.
TEST(RateChanges, TheOrderGivenDecidesNothing) {
    std::mt19937 random(20270104);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const LoanWorksheet ws = house_loan();
    int refused_plans = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int count = pick(2, 4);
        std::vector<RateChange> changes;
        while (static_cast<int>(changes.size()) < count) {
            const auto payment = static_cast<std::int16_t>(pick(2, 360));
            bool taken = false;
            for (const RateChange& change : changes) taken = taken || change.payment == payment;
            // Of two at one payment the later given is refused: that one order decides.
            if (!taken) changes.push_back({payment, static_cast<float>(pick(0, 1200)) / 100.0f});
        }
        const std::int16_t rule = pick(0, 3) == 0 ? PAYMENT_REAMORTIZED : PAYMENT_KEPT;
        const bool cents = pick(0, 1) == 1;
        std::vector<RateChange> reversed(changes.rbegin(), changes.rend());
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        Analysis given = {ws, no_plan(ws)};
        Analysis backwards = {ws, no_plan(ws)};
        if (cents) {
            given.plan.arithmetic = PLAN_WHOLE_CENTS;
            backwards.plan.arithmetic = PLAN_WHOLE_CENTS;
        }
        PlanEntry entries[PLAN_RATE_CHANGE_CAPACITY + 1];
        PlanEntry back_entries[PLAN_RATE_CHANGE_CAPACITY + 1];
        AnalysisResults given_results = results_of(given);
        AnalysisResults back_results = results_of(backwards);
        const int refused =
            enter_rate_changes(given, given_results, rule, changes.data(), count, entries);
        EXPECT_EQ(
            enter_rate_changes(backwards, back_results, rule, reversed.data(), count, back_entries),
            refused);
        refused_plans += refused > 0 ? 1 : 0;
        for (int i = 0; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
            EXPECT_EQ(given.plan.rate_changes[i].payment, backwards.plan.rate_changes[i].payment);
            EXPECT_EQ(given.plan.rate_changes[i].annual_rate,
                      backwards.plan.rate_changes[i].annual_rate);
        }
        for (int i = 0; i < count; ++i) {
            const PlanEntry& back = back_entries[count - 1 - i];
            EXPECT_EQ(entries[i].stored, back.stored) << i;
            EXPECT_EQ(entries[i].check.problem, back.check.problem) << i;
            EXPECT_EQ(entries[i].check.payment_number, back.check.payment_number) << i;
            if (!entries[i].stored && entries[i].check.problem == RATE_PROBLEM_NOT_COVERED) {
                // The reason names the change refused.
                EXPECT_EQ(entries[i].check.payment_number, changes[i].payment) << i;
            }
        }
        EXPECT_EQ(check_rate_changes(given).problem, RATE_PROBLEM_NONE);
    }
    EXPECT_GT(refused_plans, 10);
}

// Worked out again at a rate so high that, rounded, the payment is no more
// than the month's interest, the balance would never fall (in whole cents
// it grew 3568-fold a row until it overflowed). Such a rate is one the
// Annual Rate field refuses as too wide, and the rule refuses the change in
// either arithmetic; in single precision the rows stop before it, in whole
// cents the payment worked out is a cent above the interest.
TEST(RateChanges, AReamortizedPaymentBelowTheInterestIsRefused) {
    const LoanWorksheet ws =
        test_support::entered_loan("steep", {{FIELD_FIRST_PAYMENT, 2065 * 12 + 8},
                                             {FIELD_PURCHASE_PRICE, 9740785},
                                             {FIELD_TERM_MONTHS, 18}});
    struct Case {
        PlanArithmetic arithmetic;
        const char* reason;
        int rows;
    };
    const Case cases[] = {
        {PLAN_WHOLE_CENTS, "A result would be too wide for its column on the screen", 7},
        {PLAN_WORKSHEET_ARITHMETIC, "A result would be too wide for its column on the screen", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arithmetic);
        Analysis analysis = {ws, no_plan(ws)};
        analysis.plan.arithmetic = c.arithmetic;
        analysis.plan.rate_changes[0] = {4, 4281336.0f};
        const RateCheck check = check_rate_changes(analysis);
        char reason[128];
        describe_rate_check(reason, sizeof reason, check);
        EXPECT_STREQ(reason, c.reason);
        EXPECT_EQ(plan_figures(analysis, plan_row_rules(analysis.plan, EXTRAS_NONE)).payments,
                  c.rows);
        // A rate the payment worked out again still covers is taken.
        analysis.plan.rate_changes[0].annual_rate = 400.0f;
        EXPECT_EQ(check_rate_changes(analysis).problem, RATE_PROBLEM_NONE);
    }
}

// Typed changes stand in payment order, the marker following the one typed.
TEST(RateChanges, TypedChangesStandInPaymentOrder) {
    const LoanWorksheet ws = worked_loan();
    Analysis analysis = {ws, no_plan(ws)};
    const auto payment_of = [](int change) {
        return plan_field_id(PLAN_GROUP_CHANGE, change, CHANGE_PAYMENT_PART);
    };
    FieldValue value;
    value.n = 9;
    AnalysisResults results = results_of(analysis);
    EXPECT_TRUE(take_plan_value(analysis, results, payment_of(0), value).stored);
    value.n = 4;
    const PlanEntry second = take_plan_value(analysis, results, payment_of(1), value);
    EXPECT_TRUE(second.stored);
    EXPECT_EQ(second.moved_to, payment_of(0));
    EXPECT_EQ(analysis.plan.rate_changes[0].payment, 4);
    EXPECT_EQ(analysis.plan.rate_changes[1].payment, 9);
    // Its rate is the worksheet's until one is typed: no row changes yet.
    EXPECT_EQ(analysis.plan.rate_changes[0].annual_rate, ws.annual_rate);
    value.n = 1;
    EXPECT_EQ(take_plan_value(analysis, results, payment_of(2), value).refusal,
              REFUSAL_CHANGE_TOO_EARLY);
    value.n = 0;  // none: it goes after the set ones
    EXPECT_TRUE(take_plan_value(analysis, results, payment_of(0), value).stored);
    EXPECT_EQ(analysis.plan.rate_changes[0].payment, 9);
    EXPECT_FALSE(rate_change_is_set(analysis.plan.rate_changes[1]));
}

// A new change starts at the rate in force at its payment: with 3 % from
// payment 13, a change given only payment 61 is at 3 % too, no rise back to
// the worksheet's 6.5 %; one before payment 13 is at the worksheet's.
TEST(RateChanges, ANewChangeStartsAtTheRateInForce) {
    const LoanWorksheet ws = house_loan();
    Analysis analysis = {ws, no_plan(ws)};
    analysis.plan.payment_rule = PAYMENT_KEPT;
    AnalysisResults results = results_of(analysis);
    const auto payment_of = [](int change) {
        return plan_field_id(PLAN_GROUP_CHANGE, change, CHANGE_PAYMENT_PART);
    };
    FieldValue value;
    value.n = 13;
    ASSERT_TRUE(take_plan_value(analysis, results, payment_of(0), value).stored);
    FieldValue rate;
    rate.x = 3.0f;
    ASSERT_TRUE(take_plan_value(analysis, results,
                                plan_field_id(PLAN_GROUP_CHANGE, 0, CHANGE_RATE_PART), rate)
                    .stored);
    const PlanFigures before = plan_figures(analysis, PLANNED_ROWS);
    value.n = 61;
    ASSERT_TRUE(take_plan_value(analysis, results, payment_of(1), value).stored);
    EXPECT_EQ(analysis.plan.rate_changes[1].payment, 61);
    EXPECT_EQ(analysis.plan.rate_changes[1].annual_rate, 3.0f);
    EXPECT_EQ(plan_figures(analysis, PLANNED_ROWS).payments, before.payments);
    value.n = 7;
    ASSERT_TRUE(take_plan_value(analysis, results, payment_of(2), value).stored);
    EXPECT_EQ(analysis.plan.rate_changes[0].payment, 7);
    EXPECT_EQ(analysis.plan.rate_changes[0].annual_rate, 6.5f);
    // Taken out and given a payment again, a change starts afresh.
    value.n = 0;
    ASSERT_TRUE(take_plan_value(analysis, results, payment_of(2), value).stored);
    value.n = 100;
    ASSERT_TRUE(take_plan_value(analysis, results, payment_of(2), value).stored);
    EXPECT_EQ(analysis.plan.rate_changes[2].payment, 100);
    EXPECT_EQ(analysis.plan.rate_changes[2].annual_rate, 3.0f);
}

}  // namespace

namespace {

// Every change of the loan comes through the commit, which refuses one that
// would leave a rate change unable to work, whichever field it came from:
// the house loan keeping its payment with 8 % from payment 61.
TEST(RateChanges, ALoanChangeTheRateChangesCannotTakeIsRefused) {
    struct Case {
        const char* name;
        FieldId field;
        float value;
        const char* reason;  // "" where the change is taken
    };
    const Case cases[] = {
        {"rate 2 %", FIELD_ANNUAL_RATE, 2.0f,
         "Payment 739.24 must be above the interest 1162.72 at payment 61."},
        {"rate 7 %", FIELD_ANNUAL_RATE, 7.0f, ""},
        {"payment 1200", FIELD_MONTHLY_PAYMENT, 1200.0f,
         "Payment 1200.32 must be above the interest 1278.21 at payment 61."},
        {"term of 480 months", FIELD_TERM_MONTHS, 480.0f,
         "Payment 1170.91 must be above the interest 1292.07 at payment 61."},
        {"down payment 60,000", FIELD_DOWN_PAYMENT, 60000.0f, ""},
    };
    const LoanWorksheet ws = house_loan();
    Analysis kept = {ws, no_plan(ws)};
    kept.plan.payment_rule = PAYMENT_KEPT;
    kept.plan.rate_changes[0] = {61, 8.0f};
    ASSERT_EQ(check_rate_changes(kept).problem, RATE_PROBLEM_NONE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanWorksheet candidate = kept.ws;
        const WorksheetField& member = WORKSHEET_FIELDS[c.field];
        if (member.real != nullptr) {
            candidate.*member.real = c.value;
        } else {
            candidate.*member.whole = static_cast<std::int16_t>(c.value);
        }
        ASSERT_TRUE(recalculate(candidate, c.field));
        Analysis analysis = kept;
        AnalysisResults results = results_of(analysis);
        const RateCheck check = commit_worksheet(analysis, results, candidate);
        char reason[128];
        describe_rate_check(reason, sizeof reason, check);
        EXPECT_STREQ(reason, c.reason);
        const Analysis& expected = *c.reason != '\0' ? kept : Analysis{candidate, kept.plan};
        EXPECT_TRUE(same_analysis(analysis, expected));
        // The results held beside it are its own: those it had where the
        // change is refused, the candidate's where it is taken.
        EXPECT_TRUE(same_results(results, results_of(expected)));
        if (*c.reason == '\0') {
            EXPECT_FALSE(same_results(results, results_of(kept)));
        }
        // What is held, the rule takes: a save of it reads back whole.
        EXPECT_EQ(check_rate_changes(analysis).problem, RATE_PROBLEM_NONE);
    }
}

}  // namespace
