// What the plan's rate changes give beside the rows: whether the plan can
// take them, and the payment each one leaves in force.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/analysis.h"
#include "calc/plan_fields.h"
#include "calc/refusals.h"
#include "calc/row_walk.h"
#include "calc/whole_cents.h"

struct AnalysisResults;  // calc/analysis_results.h

enum RateProblem : std::int8_t {
    RATE_PROBLEM_NONE,
    RATE_PROBLEM_SAME_PAYMENT,  // two changes name one payment
    RATE_PROBLEM_NOT_COVERED,   // a payment, kept or worked out again, not above a month's interest
                                // at the new rate
    RATE_PROBLEM_TOO_LONG,      // a kept payment would not pay the loan off within row_limit rows
    // The rate is one the Annual Rate field refuses on the main screen, as
    // too wide or too large, or a figure of the plan at it would be wider
    // than its column: `refusal` says which, in the main screen's words.
    RATE_PROBLEM_TOO_WIDE,
};

struct RateCheck {
    RateProblem problem;
    int payment_number;  // the change's payment where not covered
    RowAmount payment;   // the payment kept
    RowAmount interest;  // the month's interest at the new rate
    int row_limit;       // where too long: the most rows there can be
    int last_due;        // and the month index of the last one's due date
    Refusal refusal;     // where too wide: the main screen's reason
};

// The first reason the plan cannot take its rate changes, looked for as
// scheduled (no extra) and with the plan, in the plan's arithmetic:
// RATE_PROBLEM_NONE when it can.
RateCheck check_rate_changes(const Analysis& analysis);

// The same from the checks of the passes as scheduled and with the plan
// (walk_results), which decide where there is a change, once rates_check
// has found every rate one the Annual Rate field takes.
RateCheck rate_check_of(const Analysis& analysis, const RateCheck& scheduled,
                        const RateCheck& planned);

// The first rate change whose rate the Annual Rate field refuses for the
// worksheet as too wide or too large (RATE_PROBLEM_TOO_WIDE, with the main
// screen's reason), or none.
RateCheck rates_check(const Analysis& analysis);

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

// The most a month of a walk's rows pays, its payment and its extra, the row
// that pays the loan off included, in cents as the rows print; 0 without rows.
Cents highest_payment(const Analysis& analysis, RowRules rules);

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

// Enters `rule` and `count` rate changes into the analysis's plan in place
// of its own, each by its field rules (apply_plan_value, from `source`), then
// checks the plan as one whole in payment order, whatever the order given: a
// change the check blames (the later given of two at one payment, the one
// whose interest is not covered or whose figures are too wide, the last in
// payment order where keeping the payment takes too long) is left out and
// the rest checked again; what stands is committed with `results`.
// `entries[i]` says how change i was taken, and `entries[count]` how the rule
// was. Returns how many were refused.
int enter_rate_changes(Analysis& analysis, AnalysisResults& results, std::int16_t rule,
                       const RateChange* changes, int count, PlanEntry* entries,
                       PlanValueSource source = PLAN_TYPED);
