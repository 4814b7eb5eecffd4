/*
 * Carries one field edit from prompt to commit; the page's function pointers supply what differs
 * between fields. edit_form_field has read_form_line prompt and read_typed_line fetch the reply,
 * then hands the line, or nullptr, to the table's take. One ReasonLine passes through every step
 * and brings a refusal back to the caller.
 */
#include "form/editor.h"

#include "console/console_output.h"
#include "console/screen.h"
#include "console/terminal_input.h"

bool read_typed_line(char (&line)[TYPED_LINE_CAPACITY], Refusal too_long, const LoanWorksheet& ws,
                     ReasonLine& reason) {
    bool longer = false;
    if (!terminal_read_line(line, sizeof line, &longer)) return false;
    if (!longer) return true;
    // A blank first keeps the value, however long.
    if (line[0] != ' ') set_refusal_reason(reason, too_long, ws, {});
    return false;
}

void set_refusal_reason(ReasonLine& reason, Refusal refusal, const LoanWorksheet& ws,
                        std::string_view reply) {
    if (refusal == REFUSAL_NONE) return;
    char text[sizeof reason.text];
    format_refusal(text, sizeof text, refusal, ws, reply);
    set_reason(reason, "%s", text);
}

namespace {

bool holds(const FormFields& fields, std::int16_t field) {
    return field >= fields.cells.first && field < fields.cells.first + fields.cells.count;
}

}  // namespace

bool read_form_line(const FormFields& fields, const Analysis& analysis, std::int16_t field,
                    ReasonLine& reason, char (&line)[TYPED_LINE_CAPACITY]) {
    // Row 24 is blanked first: open_prompt_area would move it up into the
    // prompt area.
    ReasonLine pending = reason;
    // This also empties `reason`, so the earlier text lives on only in `pending`.
    clear_reason_line(reason, 22, 1);
    open_prompt_area();
    if (!holds(fields, field)) return false;
    if (has_reason(pending)) {
        show_reason_line(pending, 22, 1);
        // show_reason_line marked only the copy as shown; without this the next clear_reason_line
        // would leave row 24 unblanked.
        reason_stands(reason);  // it stays below the prompt until the next one
    }
    console_write("\n     ");
    fields.prompt(analysis, field);
    return read_typed_line(line, fields.too_long(field), analysis.ws, reason);
}

void edit_form_field(const FormFields& fields, Analysis& analysis, AnalysisResults& results,
                     std::int16_t& field, ReasonLine& reason) {
    char line[TYPED_LINE_CAPACITY];
    const bool read = read_form_line(fields, analysis, field, reason, line);
    // read_form_line gives false both for an unknown field and for no usable line; only the second
    // may reach take.
    if (!holds(fields, field)) return;
    fields.take(analysis, results, field, read ? line : nullptr, reason);
}
