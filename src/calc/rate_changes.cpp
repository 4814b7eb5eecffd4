#include "calc/rate_changes.h"

#include "calc/analysis_results.h"
#include "calc/commit.h"
#include "model/number_format.h"

RateCheck check_rate_changes(const Analysis& analysis) {
    const PrepaymentPlan& plan = analysis.plan;
    // The walks decide where there is a change.
    if (rate_changes_share_a_payment(plan) || !plan_has_rate_change(plan)) {
        return rate_check_of(plan, {}, {});
    }
    const RateCheck scheduled = walk_results(analysis, plan_row_rules(plan, EXTRAS_NONE)).check;
    if (scheduled.problem != RATE_PROBLEM_NONE) return rate_check_of(plan, scheduled, {});
    return rate_check_of(plan, scheduled,
                         walk_results(analysis, plan_row_rules(plan, EXTRAS_OF_PLAN)).check);
}

RateCheck rate_check_of(const PrepaymentPlan& plan, const RateCheck& scheduled,
                        const RateCheck& planned) {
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
                               "Payment %s does not cover the interest %s at payment %d.",
                               amount_text(check.payment).text, amount_text(check.interest).text,
                               check.payment_number);
        case RATE_PROBLEM_TOO_LONG:
            return format_text(out, capacity,
                               "Keeping the payment would take more than %d payments.",
                               check.row_limit);
        case RATE_PROBLEM_NONE:
            break;
    }
    return format_text(out, capacity, "%s", "");
}

RateChangePayments rate_change_payments(const Analysis& analysis, RowRules rules) {
    return walk_results(analysis, rules).payments;
}

RowAmount highest_payment(const Analysis& analysis, RowRules rules) {
    return walk_results(analysis, rules).highest;
}

PlanEntry take_plan_value(Analysis& analysis, AnalysisResults& results, PlanFieldId field,
                          const FieldValue& value, PlanValueSource source) {
    PlanEntry entry{};
    entry.moved_to = field;
    Analysis candidate = analysis;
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

int enter_rate_changes(Analysis& analysis, AnalysisResults& results, std::int16_t rule,
                       const RateChange* changes, int count, PlanEntry* entries,
                       PlanValueSource source) {
    int refused = 0;
    FieldValue rule_value;
    rule_value.n = rule;
    entries[count] = take_plan_value(analysis, results, PLAN_FIELD_RULE, rule_value, source);
    if (!entries[count].stored) ++refused;
    for (int i = 0; i < count; ++i) {
        PlanEntry& entry = entries[i];
        entry = PlanEntry{};
        // The set changes stand first: the next slot is the first unset.
        int free = 0;
        while (free < PLAN_RATE_CHANGE_CAPACITY &&
               rate_change_is_set(analysis.plan.rate_changes[free])) {
            ++free;
        }
        if (free == PLAN_RATE_CHANGE_CAPACITY || changes[i].payment == 0) {
            entry.refusal = REFUSAL_CHANGE_TOO_EARLY;
            ++refused;
            continue;
        }
        const PlanFieldId payment = plan_field_id(PLAN_GROUP_CHANGE, free, CHANGE_PAYMENT_PART);
        const PrepaymentPlan before = analysis.plan;
        FieldValue rate;
        rate.x = changes[i].annual_rate;
        FieldValue number;
        number.n = changes[i].payment;
        entry.refusal = apply_plan_value(analysis.plan, analysis.ws,
                                         plan_field_id(PLAN_GROUP_CHANGE, free, CHANGE_RATE_PART),
                                         rate, source);
        if (entry.refusal == REFUSAL_NONE) {
            entry = take_plan_value(analysis, results, payment, number, source);
        }
        if (!entry.stored) {
            analysis.plan = before;
            ++refused;
        }
    }
    return refused;
}
