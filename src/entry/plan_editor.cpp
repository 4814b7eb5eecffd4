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
        case PLAN_FIELD_ARITHMETIC:
            console_write("Enter w for worksheet arithmetic or c for whole cents (%c) : ",
                          value.n == PLAN_WHOLE_CENTS ? 'c' : 'w');
            return;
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
    const PlanValueRefusal refusal = take_plan_reply(plan, ws, field, line);
    if (refusal == PLAN_VALUE_TAKEN) return true;
    if (reason != nullptr) set_plan_reason(*reason, refusal, ws, line);
    return false;
}

PlanValueRefusal take_plan_reply(PrepaymentPlan& plan, const LoanWorksheet& ws, PlanFieldId field,
                                 std::string_view line) {
    std::size_t characters = 0;
    for (char ch : line) characters += ch != ',' ? 1 : 0;
    if (characters > LINE_MAX_CHARS) return PLAN_LINE_TOO_LONG;
    FieldValue value;
    const PlanValueRefusal refusal = convert_plan_text(line, plan_field_kind(field), value);
    if (refusal != PLAN_VALUE_TAKEN) return refusal;
    return apply_plan_value(plan, ws, field, value, PLAN_TYPED);
}

void set_plan_reason(ReasonLine& reason, PlanValueRefusal refusal, const LoanWorksheet& ws,
                     std::string_view line) {
    switch (refusal) {
        case PLAN_VALUE_TAKEN:
            return;
        case PLAN_LINE_TOO_LONG:
            set_refusal_reason(reason, REFUSAL_LINE_TOO_LONG, ws, line);
            return;
        case PLAN_NOT_A_NUMBER:
            set_refusal_reason(reason, REFUSAL_NOT_A_NUMBER, ws, line);
            return;
        case PLAN_NOT_WHOLE:
            set_refusal_reason(reason, REFUSAL_NOT_WHOLE, ws, line);
            return;
        case PLAN_BEYOND_16_BITS:
            set_refusal_reason(reason, REFUSAL_BEYOND_16_BITS, ws, line);
            return;
        case PLAN_GROUPING:
            set_refusal_reason(reason, REFUSAL_GROUPING, ws, line);
            return;
        case PLAN_AMOUNT_NEGATIVE:
            set_reason(reason, "An extra payment cannot be negative.");
            return;
        case PLAN_AMOUNT_TOO_WIDE:
            set_reason(reason, "An extra payment must fit its column: at most 9999999.00.");
            return;
        case PLAN_PAYMENT_MADE:
        case PLAN_PAYMENT_BEYOND:
        case PLAN_PAYMENT_NOT_HELD:
            set_reason(reason, "The payment number must be %d to %d.",
                       plan_first_payment_number(ws), plan_last_payment_number(ws));
            return;
        case PLAN_MONTH_NOT_A_MONTH:
            set_reason(reason, "The month must be 1 to 12.");
            return;
        case PLAN_NOT_A_CHOICE:
            set_reason(reason, "Type w for worksheet arithmetic or c for whole cents.");
            return;
    }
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
