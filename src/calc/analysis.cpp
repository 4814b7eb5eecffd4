/*
 * Builds an analysis around a worksheet, tells whether two analyses differ, and restarts an unset
 * plan from its loan. Comparison runs worksheet, plan, then costs, and stops at the first
 * difference.
 */
#include "calc/analysis.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "calc/plan_fields.h"

bool same_worksheet(const LoanWorksheet& a, const LoanWorksheet& b) {
    for (const FloatMember& value : FLOAT_MEMBERS) {
        // Comparing bits also lets a NaN equal an identical NaN, which != on floats would report
        // as a change.
        if (std::bit_cast<std::uint32_t>(a.*value.member) !=
            std::bit_cast<std::uint32_t>(b.*value.member)) {
            return false;
        }
    }
    for (const CountMember& count : COUNT_MEMBERS) {
        if (a.*count.member != b.*count.member) return false;
    }
    return std::strcmp(a.title, b.title) == 0;
}

namespace {

bool same_plan(const PrepaymentPlan& a, const PrepaymentPlan& b) {
    if (!plan_is_set(a) && !plan_is_set(b)) return true;
    for (PlanFieldId field = 0; field < PLAN_FIELD_COUNT; ++field) {
        if (plan_field_counts(a, field) != plan_field_counts(b, field)) return false;
        // A field that counts in neither plan is skipped, so a leftover value in it makes no
        // difference.
        if (!plan_field_counts(a, field)) continue;
        const FieldValue x = plan_field_value(a, field);
        const FieldValue y = plan_field_value(b, field);
        // Compared by value, unlike the worksheet's floats: 0 and -0 are the same here.
        if (x.x != y.x || x.n != y.n) return false;
    }
    return true;
}

}  // namespace

Analysis analysis_of(const LoanWorksheet& ws) { return {ws, no_plan(ws), LoanCosts{}}; }

bool same_analysis(const Analysis& a, const Analysis& b) {
    return same_worksheet(a.ws, b.ws) && same_plan(a.plan, b.plan) && same_costs(a.costs, b.costs);
}

void keep_plan_within_loan(Analysis& analysis) {
    // A plan set keeps what was typed; one not set starts where the loan
    // now stands, at its first payment not yet made.
    if (!plan_is_set(analysis.plan)) analysis.plan = no_plan(analysis.ws);
}
