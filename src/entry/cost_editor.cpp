#include "entry/cost_editor.h"

#include <cstring>

#include "console/console_output.h"
#include "console/screen.h"
#include "entry/field_editor.h"

bool enter_cost_value(Analysis& analysis, CostFieldId field, std::string_view line,
                      ReasonLine* reason) {
    if (field < 0 || field >= COST_FIELD_COUNT) return false;
    if (line.empty() || line.front() == ' ') return false;
    std::size_t characters = 0;
    for (char ch : line) characters += ch != ',' ? 1 : 0;
    FieldValue value;
    CostValueRefusal refusal = characters > LINE_MAX_CHARS
                                   ? COST_LINE_TOO_LONG
                                   : convert_cost_text(line, COST_FIELDS[field].kind, value);
    if (refusal == COST_VALUE_TAKEN) {
        refusal = apply_cost_value(analysis.costs, analysis.ws, field, value, COST_TYPED);
    }
    if (refusal == COST_VALUE_TAKEN) return true;
    if (reason != nullptr) {
        char text[128];
        describe_cost_refusal(text, sizeof text, refusal, analysis.ws, line);
        set_reason(*reason, "%s", text);
    }
    return false;
}

void edit_cost_field(Analysis& analysis, CostFieldId field, ReasonLine& reason) {
    // Row 24 is blanked first: open_prompt_area would move it up into the
    // prompt area.
    clear_reason_line(reason, 22, 1);
    open_prompt_area();
    if (field < 0 || field >= COST_FIELD_COUNT) return;
    char value[32];
    cost_value_text(value, sizeof value, analysis.costs, field, analysis.ws);
    console_write("\n     %s (%s) : ", COST_FIELDS[field].prompt, value);
    char line[TYPED_LINE_CAPACITY];
    if (!read_typed_line(line, REFUSAL_LINE_TOO_LONG, analysis.ws, reason)) return;
    enter_cost_value(analysis, field, std::string_view(line, std::strlen(line)), &reason);
}
