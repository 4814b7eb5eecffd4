// Invariants every fuzz target checks on the worksheet after every accepted
// entry or file.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/cost_figures.h"
#include "calc/loan_costs.h"
#include "calc/plan_fields.h"
#include "calc/plan_figures.h"
#include "calc/prepayment_plan.h"
#include "calc/rate_changes.h"
#include "model/worksheet.h"
#include "support/worksheets.h"

// The worksheet as the program's first screen leaves it in December 2026.
inline LoanWorksheet first_screen_worksheet() {
    return test_support::first_screen_worksheet(2026, 12);
}

// Aborts unless `value` printed with `format` takes at most `columns`
// characters, as the main screen prints it.
template <typename Value>
void check_width(const char* format, Value value, int columns) {
    char text[128];
    int length = std::snprintf(text, sizeof text, format, value);
    if (length < 0 || length > columns) {
        std::fprintf(stderr, "%s is wider than %d columns\n", text, columns);
        std::abort();
    }
}

// No value on the main screen is wider than its column, so none pushes its
// row aside: the formats and widths of the screen, checked by printing.
inline void check_screen_columns(const LoanWorksheet& ws) {
    for (const FloatMember& value : FLOAT_MEMBERS) {
        const char* format = value.columns == TOTAL_COLUMNS ? "%12.2f" : "%10.2f";
        check_width(format, static_cast<double>(ws.*value.member), value.columns);
    }
    const YearMonth dates[] = {decode_month_index(ws.first_payment),
                               decode_month_index(ws.last_payment)};
    for (const YearMonth& date : dates) {
        check_width("%2d", date.month, 2);
        check_width("%4d", date.year, 4);
    }
    check_width("%7d", ws.term_months, 7);
    check_width("%7d", ws.payments_paid, 7);
    check_width("%7d", ws.remaining_payments, 7);
    check_width("%4d", ws.interest_year, 4);
}

inline bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every member of `back` is that of `saved`, bit for bit.
inline void expect_same_worksheet(const LoanWorksheet& saved, const LoanWorksheet& back) {
    for (const FloatMember& value : FLOAT_MEMBERS) {
        if (!same_bits(saved.*value.member, back.*value.member)) {
            std::fprintf(stderr, "%s saved %.9g, read back %.9g\n", value.name,
                         static_cast<double>(saved.*value.member),
                         static_cast<double>(back.*value.member));
            std::abort();
        }
    }
    for (const CountMember& count : COUNT_MEMBERS) {
        if (saved.*count.member != back.*count.member) {
            std::fprintf(stderr, "%s saved %d, read back %d\n", count.name, saved.*count.member,
                         back.*count.member);
            std::abort();
        }
    }
}

// Every value that counts in the plan `expected` is that of `back`.
inline void expect_same_plan(const PrepaymentPlan& expected, const PrepaymentPlan& back) {
    for (PlanFieldId field = 0; field < PLAN_FIELD_COUNT; ++field) {
        if (plan_field_counts(expected, field) != plan_field_counts(back, field)) std::abort();
        if (!plan_field_counts(expected, field)) continue;
        const FieldValue saved = plan_field_value(expected, field);
        const FieldValue read = plan_field_value(back, field);
        if (saved.x != read.x || saved.n != read.n) {
            std::fprintf(stderr, "plan field %d: saved %.9g %d, read back %.9g %d\n", field,
                         static_cast<double>(saved.x), saved.n, static_cast<double>(read.x),
                         read.n);
            std::abort();
        }
    }
}

inline void check_worksheet(const LoanWorksheet& ws) {
    for (const FloatMember& value : FLOAT_MEMBERS) {
        if (!std::isfinite(ws.*value.member)) std::abort();
    }
    if (ws.term_months < 1) std::abort();
    bool terminated = false;
    for (char ch : ws.title) terminated = terminated || ch == '\0';
    if (!terminated) std::abort();
    // A balloon never falls due after the end of the loan.
    if (!(ws.balloon_years <= ws.term_years)) std::abort();
    check_screen_columns(ws);
}

// The plan holds only values a plan can hold, and it never makes the loan
// longer: its extras end the rows no later than the rate changes alone do
// (or, where a rate change works the payment out again, than the term),
// and neither runs past the last date a MonthIndex holds. Without a rate
// change the rows as scheduled are the loan's own. The rate changes are in
// payment order, and a plan whose changes the rule takes leaves every figure
// finite. The figures are walked only for loans of up to `longest_term`
// months (a hundred years unless a target asks for more), so that every run
// stays quick.
inline void check_plan(const PrepaymentPlan& plan, const LoanWorksheet& ws,
                       int longest_term = 1200) {
    if (!plan_values_hold(plan)) {
        std::fprintf(stderr, "the plan holds a value no plan takes\n");
        std::abort();
    }
    for (int i = 1; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
        const RateChange& before = plan.rate_changes[i - 1];
        const RateChange& change = plan.rate_changes[i];
        if (rate_change_is_set(change) &&
            (!rate_change_is_set(before) || before.payment >= change.payment)) {
            std::fprintf(stderr, "rate change %d out of order\n", i + 1);
            std::abort();
        }
    }
    if (ws.term_months > longest_term) return;
    const Analysis analysis = {ws, plan};
    if (check_rate_changes(analysis).problem != RATE_PROBLEM_NONE) return;
    const RowRules unchanged_rows = plan_row_rules(plan, EXTRAS_NONE, RATES_OF_WORKSHEET);
    const RowRules scheduled_rows = plan_row_rules(plan, EXTRAS_NONE);
    const RowRules planned_rows = plan_row_rules(plan, EXTRAS_OF_PLAN);
    // The scheduled rows' figures are worked out once; three checks read them.
    const PlanFigures scheduled = plan_figures(analysis, scheduled_rows);
    if (ws.first_payment + scheduled.payments - 1 > INT16_MAX) std::abort();
    if (!plan_has_rate_change(plan)) {
        const PlanFigures loan = plan_figures(analysis, unchanged_rows);
        if (loan.payments != scheduled.payments || loan.total_interest != scheduled.total_interest)
            std::abort();
    }
    if (highest_payment(analysis, planned_rows) < 0) std::abort();
    const PlanComparison comparison = compare_plan(analysis);
    // A payment worked out again at a rate change is worked out on the
    // balance then owed, which the extras have lowered: rounded to the cent,
    // the lower payment may run to the term's end where the scheduled one,
    // rounded up, ends a few rows early. The term still bounds it.
    const bool reamortized = plan_has_rate_change(plan) && plan.payment_rule == PAYMENT_REAMORTIZED;
    const int longest = reamortized ? ws.term_months : scheduled.payments;
    if (comparison.planned.payments > longest || comparison.planned.total_extra < 0 ||
        comparison.planned.total_paid < 0) {
        std::fprintf(stderr, "plan of %d payments against %d\n", comparison.planned.payments,
                     longest);
        std::abort();
    }
    if (!plan_is_set(plan) &&
        (comparison.planned.payments != comparison.scheduled.payments ||
         comparison.planned.total_interest != comparison.scheduled.total_interest)) {
        std::abort();
    }
    // In whole cents every row adds up and the last leaves nothing: what is
    // paid is the amount financed and the interest, to the cent.
    if (comparison.whole_cents && comparison.planned.payments > 0) {
        Cents financed = 0;
        static_cast<void>(cents_of_amount(ws.amount_financed, financed));
        for (const PlanFigures* figures : {&comparison.scheduled, &comparison.planned}) {
            if (figures->balance_left != 0 ||
                figures->total_paid != financed + figures->total_interest) {
                std::fprintf(stderr, "whole cents: %lld left, %lld paid of %lld + %lld\n",
                             static_cast<long long>(figures->balance_left),
                             static_cast<long long>(figures->total_paid),
                             static_cast<long long>(financed),
                             static_cast<long long>(figures->total_interest));
                std::abort();
            }
        }
    }
}

// Costs a file gave hold only values the costs page takes: amounts 0 or
// more within the money column, percentages 0 to 100, a closing that is a
// day of the calendar or none, 365 or 360 days; and their figures can be
// worked out for the loan.
inline void check_costs(const LoanCosts& costs, const Analysis* analysis = nullptr) {
    const float amounts[] = {costs.property_tax, costs.insurance, costs.dues, costs.fees};
    for (float amount : amounts) {
        if (!(amount >= 0) || !plan_amount_fits(amount)) std::abort();
    }
    const float percents[] = {costs.mortgage_insurance, costs.points};
    for (float percent : percents) {
        if (!(percent >= 0 && percent <= 100)) std::abort();
    }
    const bool no_closing =
        costs.closing.month == 0 && costs.closing.day == 0 && costs.closing.year == 0;
    if (!no_closing && !calendar_day_exists(costs.closing)) std::abort();
    if (costs.day_count != DAY_COUNT_365 && costs.day_count != DAY_COUNT_360) std::abort();
    if (analysis != nullptr) static_cast<void>(cost_figures(*analysis));
}
