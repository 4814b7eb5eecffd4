// What the plan's rate changes give beside the rows: whether the plan can
// take them, and the payment each one leaves in force.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/analysis.h"
#include "calc/plan_fields.h"
#include "calc/row_walk.h"

struct AnalysisResults;  // calc/analysis_results.h

enum RateProblem : std::int8_t {
    RATE_PROBLEM_NONE,
    RATE_PROBLEM_SAME_PAYMENT,  // two changes name one payment
    RATE_PROBLEM_NOT_COVERED,   // a payment, kept or worked out again, not above a month's interest
                                // at the new rate
    RATE_PROBLEM_TOO_LONG,      // a kept payment would not pay the loan off within row_limit rows
};

struct RateCheck {
    RateProblem problem;
    int payment_number;  // the change's payment where not covered
    RowAmount payment;   // the payment kept
    RowAmount interest;  // the month's interest at the new rate
    int row_limit;       // where too long: the most rows there can be
};

// The first reason the plan cannot take its rate changes, looked for as
// scheduled (no extra) and with the plan, in the plan's arithmetic:
// RATE_PROBLEM_NONE when it can.
RateCheck check_rate_changes(const Analysis& analysis);

// The same from the checks of the passes as scheduled and with the plan
// (walk_results), which decide where there is a change.
RateCheck rate_check_of(const PrepaymentPlan& plan, const RateCheck& scheduled,
                        const RateCheck& planned);

// Why the plan cannot take its rate changes, in one line: the payment and
// the interest where the payment does not cover it. Returns the length.
int describe_rate_check(char* out, std::size_t capacity, const RateCheck& check);

// The monthly payment in force after each of the plan's rate changes, in the
// plan's order; `applies` false for a change no row of the walk reaches.
struct RateChangePayments {
    bool applies[PLAN_RATE_CHANGE_CAPACITY];
    RowAmount payment[PLAN_RATE_CHANGE_CAPACITY];
};
RateChangePayments rate_change_payments(const Analysis& analysis, RowRules rules);

// The highest monthly payment of a walk's rows, the one that pays the loan
// off included; 0 without rows.
RowAmount highest_payment(const Analysis& analysis, RowRules rules);

// How a plan value was taken.
struct PlanEntry {
    bool stored;           // the value is the plan's now
    Refusal refusal;       // the field's own rule's (apply_plan_value), or REFUSAL_NONE
    RateCheck check;       // otherwise why the plan could not take it
    PlanFieldId moved_to;  // where a rate change's field stands once the changes are in order
};

// The value for `field` of the analysis's plan, taken as apply_plan_value
// takes it from `source`, the rate changes then put in payment order and
// committed (commit_analysis) with the results held beside the analysis. A
// value refused leaves the plan as it was.
PlanEntry take_plan_value(Analysis& analysis, AnalysisResults& results, PlanFieldId field,
                          const FieldValue& value, PlanValueSource source = PLAN_TYPED);

// Enters `rule`, then each of `count` rate changes, into the analysis's plan
// as the plan screen takes them typed one after another (or as a file gives
// them, with `source`): a change by its rate, then its payment, into the
// first slot not set. `entries[i]` says how change i was taken, and
// `entries[count]` how the rule was. Returns how many were refused; each
// refused leaves the plan as it was.
int enter_rate_changes(Analysis& analysis, AnalysisResults& results, std::int16_t rule,
                       const RateChange* changes, int count, PlanEntry* entries,
                       PlanValueSource source = PLAN_TYPED);
