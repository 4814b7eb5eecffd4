/*
 * Takes a typed cost through conversion, the cost rules and the commit, each reached only when the
 * step before refused nothing. The first two work on a copy, so a refusal there leaves the
 * caller's analysis and results untouched. The form callbacks at the end send the editor's lines
 * down the same path.
 */
#include "entry/cost_editor.h"

#include <cstring>

#include "calc/commit.h"
#include "console/console_output.h"

bool enter_cost_value(Analysis& analysis, AnalysisResults& results, CostFieldId field,
                      std::string_view line, ReasonLine* reason) {
    // Checked first, because the field indexes COST_FIELDS below.
    if (field < 0 || field >= COST_FIELD_COUNT) return false;
    // Only the first character counts: " 5" keeps the value, while "5 " goes on to conversion.
    if (line.empty() || line.front() == ' ') return false;
    std::size_t characters = 0;
    // Grouping commas are not counted: 1,234,567.89 is 12 characters as typed but counts as 10.
    for (char ch : line) characters += ch != ',' ? 1 : 0;
    FieldValue value;
    Refusal refusal = characters > LINE_MAX_CHARS
                          ? REFUSAL_LINE_TOO_LONG
                          : convert_cost_text(line, COST_FIELDS[field].kind, value);
    Analysis candidate = analysis;
    if (refusal == REFUSAL_NONE) {
        refusal = apply_cost_value(candidate.costs, candidate.ws, field, value, COST_TYPED);
    }
    // The costs change neither the loan nor the plan: the commit takes them.
    if (refusal == REFUSAL_NONE) {
        return rate_check_passed(commit_analysis(analysis, results, candidate, PLAN_AS_GIVEN));
    }
    if (reason != nullptr) set_refusal_reason(*reason, refusal, analysis.ws, line);
    return false;
}

namespace {

ScreenCell cost_cell(std::int16_t field) { return cost_field_cell(field); }

void prompt_cost_field(const Analysis& analysis, std::int16_t field) {
    char value[32];
    cost_value_text(value, sizeof value, analysis.costs, field, analysis.ws);
    console_write("%s (%s) : ", COST_FIELDS[field].prompt, value);
}

Refusal cost_line_too_long(std::int16_t /*field*/) { return REFUSAL_LINE_TOO_LONG; }

void take_cost_line(Analysis& analysis, AnalysisResults& results, std::int16_t& field,
                    const char* line, ReasonLine& reason) {
    if (line == nullptr) return;
    enter_cost_value(analysis, results, field, std::string_view(line, std::strlen(line)), &reason);
}

}  // namespace

const FormFields COST_FORM = {
    {0, COST_FIELD_COUNT, cost_cell}, prompt_cost_field, cost_line_too_long, take_cost_line};
