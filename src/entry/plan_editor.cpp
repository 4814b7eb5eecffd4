/*
 * Supplies the shared form editor with one table of callbacks for each page of the plan screen.
 * The editor places the marker with plan_cell and shows the prompt with prompt_plan_field. A typed
 * line passes through take_plan_line to enter_plan_value, which converts it and hands the value to
 * take_plan_value. The outcome comes back through the caller's `field` and `reason`, not through a
 * return value.
 */
#include "entry/plan_editor.h"

#include <cstdio>
#include <cstring>

#include "calc/plan_layout.h"
#include "calc/rate_changes.h"
#include "console/console_output.h"
#include "console/screen.h"
#include "entry/field_editor.h"
#include "form/reason_line.h"

namespace {

// The prompt's format comes from the field's entry, which says what it takes.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void print_plan_prompt(const PrepaymentPlan& plan, PlanFieldId field) {
    const PlanField& entry = plan_field(field);
    const FieldValue value = plan_field_value(plan, field);
    // Slots count from 0 and the prompt from 1: slot 0 shows as 1.
    const int number = entry.slot + 1;
    if (entry.kind == PLAN_VALUE_CHOICE) {
        console_write(entry.prompt, value.n == PLAN_WHOLE_CENTS ? 'c' : 'u');
    } else if (plan_field_is_float(field)) {
        const double amount = static_cast<double>(value.x);
        // A numbered entry's format must take the number first, then the value.
        if (entry.numbered) {
            console_write(entry.prompt, number, amount);
        } else {
            console_write(entry.prompt, amount);
        }
    } else if (entry.numbered) {
        console_write(entry.prompt, number, value.n);
    } else {
        console_write(entry.prompt, value.n);
    }
}

}  // namespace

bool enter_plan_value(Analysis& analysis, AnalysisResults& results, PlanFieldId& field,
                      std::string_view line, ReasonLine* reason) {
    if (!is_plan_field(field)) return false;
    // Returns false as a refusal does, but leaves `reason` untouched.
    if (line.empty() || line.front() == ' ') return false;
    const LoanWorksheet& ws = analysis.ws;
    std::size_t characters = 0;
    // Commas don't count towards the limit: "1,234,567.89" is 12 characters long but counts as 10.
    for (char ch : line) characters += ch != ',' ? 1 : 0;
    FieldValue value;
    PlanEntry entry{};
    entry.refusal = characters > LINE_MAX_CHARS
                        ? REFUSAL_LINE_TOO_LONG
                        : convert_plan_text(line, plan_field_kind(field), value);
    if (entry.refusal == REFUSAL_NONE) entry = take_plan_value(analysis, results, field, value);
    if (entry.stored) {
        // Storing may reorder the rate changes, so the caller's field follows the value to its new
        // place.
        field = entry.moved_to;
        return true;
    }
    if (reason == nullptr) return false;
    // Nothing stored and no refusal means that the rate check turned the value down, so its result
    // supplies the reason.
    if (entry.refusal == REFUSAL_NONE) {
        set_rate_check_reason(*reason, entry.check);
    } else {
        set_refusal_reason(*reason, entry.refusal, ws, line);
    }
    return false;
}

namespace {

ScreenCell plan_cell(std::int16_t field) {
    // The field id is the index into PLAN_LAYOUT, unchecked here, so both must keep the same
    // order.
    const PlanLayoutItem& item = PLAN_LAYOUT[static_cast<std::size_t>(field)];
    return {item.row, item.column};
}

void prompt_plan_field(const Analysis& analysis, std::int16_t field) {
    print_plan_prompt(analysis.plan, field);
}

Refusal plan_line_too_long(std::int16_t /*field*/) { return REFUSAL_LINE_TOO_LONG; }

void take_plan_line(Analysis& analysis, AnalysisResults& results, std::int16_t& field,
                    const char* line, ReasonLine& reason) {
    if (line == nullptr) return;
    enter_plan_value(analysis, results, field, std::string_view(line, std::strlen(line)), &reason);
}

constexpr FormFields plan_form(int page) {
    return {{plan_page_first_field(page), static_cast<std::int16_t>(plan_page_field_count(page)),
             plan_cell},
            prompt_plan_field,
            plan_line_too_long,
            take_plan_line};
}

}  // namespace

const FormFields PLAN_FORMS[PLAN_PAGE_COUNT] = {plan_form(PLAN_PAGE_EXTRAS),
                                                plan_form(PLAN_PAGE_RATES)};
