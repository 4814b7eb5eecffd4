/*
 * Takes the loan's costs from the command line in two stages: read_cost_option gathers each value
 * before a loan is known, and take_command_costs later checks the closing against the loan read
 * and commits them all.
 */
#include "app/cost_options.h"

#include "calc/commit.h"
#include "calc/field_rules.h"

CostFieldId cost_option_field(std::string_view name) {
    for (const CostField& field : COST_FIELDS) {
        if (name == field.option) return field.field;
    }
    return -1;
}

Refusal read_cost_option(CostFieldId field, const char* value, CommandCosts& given) {
    FieldValue converted;
    // The field indexes the table directly, so a -1 from cost_option_field must be turned away
    // before this call.
    const CostValueKind kind = COST_FIELDS[field].kind;
    Refusal refusal = convert_cost_text(value, kind, converted);
    // The closing against the loan comes later: only the calendar now.
    if (refusal == REFUSAL_NONE) {
        LoanWorksheet none{};
        refusal = apply_cost_value(given.costs, none, field, converted, COST_SAVED);
    }
    if (refusal != REFUSAL_NONE) return refusal;
    if (kind == COST_VALUE_DATE) given.closing_text = value;
    given.given = true;
    return REFUSAL_NONE;
}

Refusal take_command_costs(Analysis& analysis, AnalysisResults& results,
                           const CommandCosts& given) {
    if (!given.given) return REFUSAL_NONE;
    // The closing is applied again to a copy, now as a typed value against the real worksheet, so
    // a refusal leaves the analysis untouched.
    LoanCosts costs = given.costs;
    const FieldValue closing = cost_field_value(given.costs, COST_FIELD_CLOSING);
    const Refusal refusal =
        apply_cost_value(costs, analysis.ws, COST_FIELD_CLOSING, closing, COST_TYPED);
    if (refusal != REFUSAL_NONE) return refusal;
    Analysis candidate = analysis;
    candidate.costs = costs;
    // The costs change neither the loan nor the plan: the commit takes them.
    static_cast<void>(commit_analysis(analysis, results, candidate, PLAN_AS_GIVEN));
    return REFUSAL_NONE;
}
