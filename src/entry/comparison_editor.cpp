/*
 * Supplies the callbacks through which the form editor prompts for and takes the comparison page's
 * values, all kept in one page object that lasts for the whole run. The editor's field number
 * serves both as a ComparisonValue and as the index into COMPARISON_VALUES. The analysis is not
 * changed here: it only lends its worksheet to the reason for a refusal.
 */
#include "entry/comparison_editor.h"

#include <cstring>
#include <string_view>

#include "console/console_output.h"

ComparisonPage& comparison_page() {
    static ComparisonPage page;
    return page;
}

namespace {

// The prompt's format comes from the value's entry.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void prompt_comparison_value(const Analysis& /*analysis*/, std::int16_t field) {
    const auto value = static_cast<ComparisonValue>(field);
    console_write(COMPARISON_VALUES[field].prompt,
                  comparison_kept_text(comparison_page(), value).text);
}

Refusal comparison_line_too_long(std::int16_t /*field*/) { return REFUSAL_LINE_TOO_LONG; }

void take_comparison_value(Analysis& analysis, AnalysisResults& /*results*/, std::int16_t& field,
                           const char* line, ReasonLine& reason) {
    // With no line there is nothing to measure or take, so the page and the reason stay as they
    // were.
    if (line == nullptr) return;
    const std::string_view typed(line, std::strlen(line));
    const Refusal refusal =
        take_comparison_line(comparison_page(), static_cast<ComparisonValue>(field), typed);
    set_refusal_reason(reason, refusal, analysis.ws, typed);
}

// No cell: the page shows no marker.
ScreenCell no_cell(std::int16_t /*field*/) { return {0, 0}; }

}  // namespace

const FormFields COMPARISON_FORM = {{0, COMPARISON_VALUE_COUNT, no_cell},
                                    prompt_comparison_value,
                                    comparison_line_too_long,
                                    take_comparison_value};
