#include "entry/plan_editor.h"

#include <cstdio>
#include <cstring>

#include "console/console_output.h"
#include "console/reason_line.h"
#include "console/screen.h"
#include "entry/field_editor.h"

namespace {

void print_plan_prompt(const PrepaymentPlan& plan, PlanFieldId field) {
    const FieldValue value = plan_field_value(plan, field);
    const double amount = static_cast<double>(value.x);
    const int once = (field - PLAN_FIELD_FIRST_ONCE) / 2 + 1;
    switch (field) {
        case PLAN_FIELD_MONTHLY:
            console_write("Enter extra paid with every payment (%.2f) : ", amount);
            return;
        case PLAN_FIELD_START:
            console_write("Enter first payment with the monthly and yearly extras (%d) : ",
                          value.n);
            return;
        case PLAN_FIELD_YEARLY:
            console_write("Enter extra paid once a year (%.2f) : ", amount);
            return;
        case PLAN_FIELD_MONTH:
            console_write("Enter month of the yearly extra, 1 to 12 (%d) : ", value.n);
            return;
        default:
            break;
    }
    if (plan_field_kind(field) == PLAN_VALUE_AMOUNT) {
        console_write("Enter one-time extra %d (%.2f) : ", once, amount);
    } else {
        console_write("Enter payment number of one-time extra %d (%d) : ", once, value.n);
    }
}

}  // namespace

bool enter_plan_value(PrepaymentPlan& plan, const LoanWorksheet& ws, PlanFieldId field,
                      std::string_view line, ReasonLine* reason) {
    if (field < 0 || field >= PLAN_FIELD_COUNT) return false;
    if (line.empty() || line.front() == ' ') return false;
    FieldValue value;
    const Refusal refusal = convert_typed_line(line, plan_field_form(field), value);
    if (refusal != REFUSAL_NONE) {
        if (reason != nullptr) set_refusal_reason(*reason, refusal, ws, line);
        return false;
    }
    if (apply_plan_value(plan, ws, field, value)) return true;
    if (reason == nullptr) return false;
    switch (plan_field_kind(field)) {
        case PLAN_VALUE_AMOUNT:
            if (value.x < 0) {
                set_reason(*reason, "An extra payment cannot be negative.");
            } else {
                set_reason(*reason, "An extra payment must fit its column: at most 9999999.00.");
            }
            break;
        case PLAN_VALUE_PAYMENT:
            set_reason(*reason, "The payment number must be 1 to %d.",
                       plan_last_payment_number(ws));
            break;
        case PLAN_VALUE_MONTH:
            set_reason(*reason, "The month must be 1 to 12.");
            break;
    }
    return false;
}

void edit_plan_field(PrepaymentPlan& plan, const LoanWorksheet& ws, PlanFieldId field,
                     ReasonLine& reason) {
    // Row 24 is blanked first: open_prompt_area would move it up into the
    // prompt area.
    clear_reason_line(reason, 22, 1);
    open_prompt_area();
    if (field < 0 || field >= PLAN_FIELD_COUNT) return;
    console_write("\n     ");
    print_plan_prompt(plan, field);
    char line[TYPED_LINE_CAPACITY];
    if (!read_typed_line(line, REFUSAL_LINE_TOO_LONG, ws, reason)) return;
    enter_plan_value(plan, ws, field, std::string_view(line, std::strlen(line)), &reason);
}
