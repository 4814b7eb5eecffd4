#include "entry/plan_editor.h"

#include <cstdio>
#include <cstring>

#include "calc/rate_changes.h"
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
            console_write("Enter u for unrounded or c for whole cents, to the cent (%c) : ",
                          value.n == PLAN_WHOLE_CENTS ? 'c' : 'u');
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
        case PLAN_FIELD_RULE:
            console_write("Enter 1 to re-amortize at a rate change, 2 to keep the payment (%d) : ",
                          value.n);
            return;
        default:
            break;
    }
    if (is_rate_change_field(field)) {
        const int change = rate_change_of(field) + 1;
        if (plan_field_kind(field) == PLAN_VALUE_RATE) {
            console_write("Enter annual rate (%%) of rate change %d (%.2f) : ", change, amount);
        } else {
            console_write("Enter payment number of rate change %d, 0 for none (%d) : ", change,
                          value.n);
        }
        return;
    }
    if (plan_field_kind(field) == PLAN_VALUE_AMOUNT) {
        console_write("Enter one-time extra %d (%.2f) : ", once, amount);
    } else {
        console_write("Enter payment number of one-time extra %d (%d) : ", once, value.n);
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
    if (field < 0 || field >= PLAN_FIELD_COUNT) return false;
    if (line.empty() || line.front() == ' ') return false;
    const LoanWorksheet& ws = analysis.ws;
    std::size_t characters = 0;
    for (char ch : line) characters += ch != ',' ? 1 : 0;
    FieldValue value;
    PlanEntry entry{};
    entry.refusal = characters > LINE_MAX_CHARS
                        ? PLAN_LINE_TOO_LONG
                        : convert_plan_text(line, plan_field_kind(field), value);
    if (entry.refusal == PLAN_VALUE_TAKEN) entry = take_plan_value(analysis, field, value);
    if (entry.stored) {
        field = entry.moved_to;
        return true;
    }
    if (reason == nullptr) return false;
    if (entry.refusal == PLAN_VALUE_TAKEN) {
        set_rate_check_reason(*reason, entry.check);
    } else {
        set_plan_reason(*reason, entry.refusal, ws, line);
    }
    return false;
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
        case PLAN_RULE_NOT_A_CHOICE:
            set_reason(reason, "Enter 1 to re-amortize or 2 to keep the payment.");
            return;
        case PLAN_CHANGE_TOO_EARLY:
        case PLAN_CHANGE_BEYOND:
            if (plan_last_payment_number(ws) < 2) {
                set_reason(reason, "A loan of one payment has no payment for a rate change.");
            } else {
                set_reason(reason, "A rate change's payment number must be 2 to %d, or 0 for none.",
                           plan_last_payment_number(ws));
            }
            return;
        case PLAN_RATE_NEGATIVE:
            set_reason(reason, "A rate cannot be negative.");
            return;
        case PLAN_RATE_TOO_WIDE:
            set_reason(reason, "A rate must fit its column: at most 9999999.00.");
            return;
        case PLAN_NOT_A_CHOICE:
            set_reason(reason, "Type u for unrounded or c for whole cents, to the cent.");
            return;
    }
}

void edit_plan_field(Analysis& analysis, PlanFieldId& field, ReasonLine& reason) {
    // Row 24 is blanked first: open_prompt_area would move it up into the
    // prompt area.
    clear_reason_line(reason, 22, 1);
    open_prompt_area();
    if (field < 0 || field >= PLAN_FIELD_COUNT) return;
    console_write("\n     ");
    print_plan_prompt(analysis.plan, field);
    char line[TYPED_LINE_CAPACITY];
    if (!read_typed_line(line, REFUSAL_LINE_TOO_LONG, analysis.ws, reason)) return;
    enter_plan_value(analysis, field, std::string_view(line, std::strlen(line)), &reason);
}
