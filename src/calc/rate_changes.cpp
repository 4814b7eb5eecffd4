#include "calc/rate_changes.h"

#include "calc/analysis_results.h"
#include "calc/commit.h"
#include "calc/field_rules.h"
#include "calc/loan_math.h"
#include "calc/recalculate.h"
#include "model/number_format.h"

namespace {

// The Annual Rate field's refusal of `rate` on the worksheet, as the main
// screen gives it, where it is about width or size: the other checks of
// the recalculation are about the loan's own values, not a rate to come.
Refusal rate_field_refusal(const LoanWorksheet& ws, float rate) {
    LoanWorksheet tried = ws;
    FieldValue value;
    value.x = rate;
    Refusal refusal = take_field_value(tried, FIELD_ANNUAL_RATE, value, VALUE_TYPED);
    if (refusal == REFUSAL_NONE) refusal = recalculate_or_refuse(tried, FIELD_ANNUAL_RATE);
    return refusal == REFUSAL_TOO_WIDE || refusal == REFUSAL_NOT_FINITE ? refusal : REFUSAL_NONE;
}

}  // namespace

RateCheck check_rate_changes(const Analysis& analysis) {
    const PrepaymentPlan& plan = analysis.plan;
    // The walks decide where there is a change.
    if (rate_changes_share_a_payment(plan) || !plan_has_rate_change(plan)) {
        return rate_check_of(analysis, {}, {});
    }
    const RateCheck rates = rates_check(analysis);
    if (rates.problem != RATE_PROBLEM_NONE) return rates;
    const RateCheck scheduled = walk_results(analysis, plan_row_rules(plan, EXTRAS_NONE)).check;
    if (scheduled.problem != RATE_PROBLEM_NONE) return rate_check_of(analysis, scheduled, {});
    return rate_check_of(analysis, scheduled,
                         walk_results(analysis, plan_row_rules(plan, EXTRAS_OF_PLAN)).check);
}

RateCheck rates_check(const Analysis& analysis) {
    for (const RateChange& change : analysis.plan.rate_changes) {
        if (!rate_change_is_set(change) || change.annual_rate == analysis.ws.annual_rate) continue;
        const Refusal refusal = rate_field_refusal(analysis.ws, change.annual_rate);
        if (refusal != REFUSAL_NONE) {
            RateCheck wide{};
            wide.problem = RATE_PROBLEM_TOO_WIDE;
            wide.refusal = refusal;
            wide.payment_number = change.payment;
            return wide;
        }
    }
    return {};
}

RateCheck rate_check_of(const Analysis& analysis, const RateCheck& scheduled,
                        const RateCheck& planned) {
    const PrepaymentPlan& plan = analysis.plan;
    if (rate_changes_share_a_payment(plan)) {
        RateCheck same{};
        same.problem = RATE_PROBLEM_SAME_PAYMENT;
        return same;
    }
    if (!plan_has_rate_change(plan)) return {};
    return scheduled.problem != RATE_PROBLEM_NONE ? scheduled : planned;
}

int describe_rate_check(char* out, std::size_t capacity, const RateCheck& check) {
    switch (check.problem) {
        case RATE_PROBLEM_SAME_PAYMENT:
            return format_text(out, capacity, "Two rate changes cannot be at the same payment.");
        case RATE_PROBLEM_NOT_COVERED:
            return format_text(out, capacity,
                               "Payment %s must be above the interest %s at payment %d.",
                               amount_text(check.payment).text, amount_text(check.interest).text,
                               check.payment_number);
        case RATE_PROBLEM_TOO_LONG: {
            // The rows stop at the last due date a month index holds, or at
            // the most a count holds.
            if (check.row_limit >= COUNT_LIMIT) {
                return format_text(out, capacity,
                                   "Keeping the payment would take more than %d payments, the "
                                   "most counted.",
                                   check.row_limit);
            }
            const YearMonth last = decode_month_index(static_cast<MonthIndex>(check.last_due));
            return format_text(
                out, capacity,
                "Keeping the payment would run past %d-%d, the worksheet's last date.", last.month,
                last.year);
        }
        case RATE_PROBLEM_TOO_WIDE:
            // The main screen's reason, which names no figure.
            return format_text(out, capacity, "%s", refusal_reason(check.refusal).format);
        case RATE_PROBLEM_NONE:
            break;
    }
    return format_text(out, capacity, "%s", "");
}

RateChangePayments rate_change_payments(const Analysis& analysis, RowRules rules) {
    return walk_results(analysis, rules).payments;
}

Cents highest_payment(const Analysis& analysis, RowRules rules) {
    return walk_results(analysis, rules).highest;
}

namespace {

// The rate in force at payment `k`: that of the latest change set at or
// before it, else the worksheet's.
float rate_in_force(const Analysis& analysis, int k) {
    float rate = analysis.ws.annual_rate;
    int latest = 0;
    for (const RateChange& change : analysis.plan.rate_changes) {
        if (rate_change_is_set(change) && change.payment <= k && change.payment > latest) {
            latest = change.payment;
            rate = change.annual_rate;
        }
    }
    return rate;
}

}  // namespace

PlanEntry take_plan_value(Analysis& analysis, AnalysisResults& results, PlanFieldId field,
                          const FieldValue& value, PlanValueSource source) {
    PlanEntry entry{};
    entry.moved_to = field;
    Analysis candidate = analysis;
    if (plan_field_kind(field) == PLAN_VALUE_CHANGE_PAYMENT) {
        // A new change starts at the rate in force at its payment, so that
        // giving its payment alone changes no row.
        RateChange& change = candidate.plan.rate_changes[rate_change_of(field)];
        if (!rate_change_is_set(change) && value.n > 0) {
            change.annual_rate = rate_in_force(analysis, value.n);
        }
    }
    entry.refusal = apply_plan_value(candidate.plan, candidate.ws, field, value, source);
    if (entry.refusal != REFUSAL_NONE) return entry;
    if (is_rate_change_field(field)) {
        const int slot = order_rate_changes(candidate.plan, rate_change_of(field));
        entry.moved_to = plan_field_in_slot(field, slot);
    }
    entry.check = commit_analysis(analysis, results, candidate, PLAN_AS_GIVEN);
    entry.stored = rate_check_passed(entry.check);
    if (!entry.stored) entry.moved_to = field;
    return entry;
}

namespace {

// The change given that the plan's check blames, by its place in `changes`,
// among those still taken: the later of two at one payment, the one at the
// payment whose interest is not covered, or where keeping the payment takes
// too long the last in payment order. -1 when none is.
int blamed_change(const RateCheck& check, const RateChange* changes, const bool* taken, int count) {
    int blamed = -1;
    for (int i = 0; i < count; ++i) {
        if (!taken[i]) continue;
        const int payment = changes[i].payment;
        switch (check.problem) {
            case RATE_PROBLEM_SAME_PAYMENT:
                for (int j = 0; j < i; ++j) {
                    if (taken[j] && changes[j].payment == payment) return i;
                }
                break;
            case RATE_PROBLEM_NOT_COVERED:
            case RATE_PROBLEM_TOO_WIDE:
                if (payment == check.payment_number) return i;
                break;
            case RATE_PROBLEM_TOO_LONG:
                if (blamed < 0 || payment > changes[blamed].payment) blamed = i;
                break;
            case RATE_PROBLEM_NONE:
                break;
        }
    }
    return blamed;
}

}  // namespace

int enter_rate_changes(Analysis& analysis, AnalysisResults& results, std::int16_t rule,
                       const RateChange* changes, int count, PlanEntry* entries,
                       PlanValueSource source) {
    int refused = 0;
    Analysis candidate = analysis;
    FieldValue rule_value;
    rule_value.n = rule;
    PlanEntry& rule_entry = entries[count];
    rule_entry = PlanEntry{};
    rule_entry.moved_to = PLAN_FIELD_RULE;
    rule_entry.refusal =
        apply_plan_value(candidate.plan, candidate.ws, PLAN_FIELD_RULE, rule_value, source);
    rule_entry.stored = rule_entry.refusal == REFUSAL_NONE;
    if (!rule_entry.stored) ++refused;
    // The changes given take the place of the plan's; a slot left over is
    // none, its rate as it was.
    PrepaymentPlan base = candidate.plan;
    for (RateChange& change : base.rate_changes) change.payment = 0;
    // Each change by its own field rules first.
    RateChange held[PLAN_RATE_CHANGE_CAPACITY] = {};
    bool taken[PLAN_RATE_CHANGE_CAPACITY] = {};
    for (int i = 0; i < count; ++i) {
        PlanEntry& entry = entries[i];
        entry = PlanEntry{};
        entry.moved_to = plan_field_id(PLAN_GROUP_CHANGE, 0, CHANGE_PAYMENT_PART);
        if (i >= PLAN_RATE_CHANGE_CAPACITY || changes[i].payment == 0) {
            entry.refusal = REFUSAL_CHANGE_TOO_EARLY;
            ++refused;
            continue;
        }
        PrepaymentPlan scratch = base;
        FieldValue rate;
        rate.x = changes[i].annual_rate;
        FieldValue number;
        number.n = changes[i].payment;
        entry.refusal =
            apply_plan_value(scratch, candidate.ws,
                             plan_field_id(PLAN_GROUP_CHANGE, 0, CHANGE_RATE_PART), rate, source);
        if (entry.refusal == REFUSAL_NONE) {
            entry.refusal = apply_plan_value(
                scratch, candidate.ws, plan_field_id(PLAN_GROUP_CHANGE, 0, CHANGE_PAYMENT_PART),
                number, source);
        }
        if (entry.refusal != REFUSAL_NONE) {
            ++refused;
            continue;
        }
        held[i] = scratch.rate_changes[0];
        taken[i] = true;
    }
    // Then the plan as one whole, in payment order whatever the order given:
    // a change the check blames is left out and the rest checked again.
    const int given = count < PLAN_RATE_CHANGE_CAPACITY ? count : PLAN_RATE_CHANGE_CAPACITY;
    for (;;) {
        candidate.plan = base;
        int slot = 0;
        for (int i = 0; i < given; ++i) {
            if (taken[i]) candidate.plan.rate_changes[slot++] = held[i];
        }
        order_rate_changes(candidate.plan, 0);
        const RateCheck check = check_rate_changes(candidate);
        if (check.problem == RATE_PROBLEM_NONE) break;
        const int blamed = blamed_change(check, held, taken, given);
        if (blamed < 0) return refused + 1;  // not met: every check names a change given
        taken[blamed] = false;
        entries[blamed].check = check;
        ++refused;
    }
    for (int i = 0; i < given; ++i) entries[i].stored = taken[i];
    // Checked already: the commit takes it.
    if (!rate_check_passed(commit_analysis(analysis, results, candidate, PLAN_AS_GIVEN))) {
        return refused + 1;
    }
    return refused;
}
