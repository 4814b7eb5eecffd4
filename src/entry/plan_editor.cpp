#include "entry/plan_editor.h"

#include <cstdio>
#include <cstring>

#include "calc/rate_changes.h"
#include "console/console_output.h"
#include "console/reason_line.h"
#include "console/screen.h"
#include "entry/field_editor.h"

namespace {

// The prompt's format comes from the field's entry, which says what it takes.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void print_plan_prompt(const PrepaymentPlan& plan, PlanFieldId field) {
    const PlanField& entry = plan_field(field);
    const FieldValue value = plan_field_value(plan, field);
    const int number = entry.slot + 1;
    if (entry.kind == PLAN_VALUE_CHOICE) {
        console_write(entry.prompt, value.n == PLAN_WHOLE_CENTS ? 'c' : 'w');
    } else if (plan_field_is_float(field)) {
        const double amount = static_cast<double>(value.x);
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

void set_rate_check_reason(ReasonLine& reason, const RateCheck& check) {
    char text[128];
    describe_rate_check(text, sizeof text, check);
    set_reason(reason, "%s", text);
}

}  // namespace

bool enter_plan_value(Analysis& analysis, PlanFieldId& field, std::string_view line,
                      ReasonLine* reason) {
    if (!is_plan_field(field)) return false;
    if (line.empty() || line.front() == ' ') return false;
    const LoanWorksheet& ws = analysis.ws;
    std::size_t characters = 0;
    for (char ch : line) characters += ch != ',' ? 1 : 0;
    FieldValue value;
    PlanEntry entry{};
    entry.refusal = characters > LINE_MAX_CHARS
                        ? REFUSAL_LINE_TOO_LONG
                        : convert_plan_text(line, plan_field_kind(field), value);
    if (entry.refusal == REFUSAL_NONE) entry = take_plan_value(analysis, field, value);
    if (entry.stored) {
        field = entry.moved_to;
        return true;
    }
    if (reason == nullptr) return false;
    if (entry.refusal == REFUSAL_NONE) {
        set_rate_check_reason(*reason, entry.check);
    } else {
        set_refusal_reason(*reason, entry.refusal, ws, line);
    }
    return false;
}

void edit_plan_field(Analysis& analysis, PlanFieldId& field, ReasonLine& reason) {
    // Row 24 is blanked first: open_prompt_area would move it up into the
    // prompt area.
    clear_reason_line(reason, 22, 1);
    open_prompt_area();
    if (!is_plan_field(field)) return;
    console_write("\n     ");
    print_plan_prompt(analysis.plan, field);
    char line[TYPED_LINE_CAPACITY];
    if (!read_typed_line(line, REFUSAL_LINE_TOO_LONG, analysis.ws, reason)) return;
    enter_plan_value(analysis, field, std::string_view(line, std::strlen(line)), &reason);
}
