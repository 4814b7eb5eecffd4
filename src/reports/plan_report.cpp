#include "reports/plan_report.h"

#include <cstring>

#include "calc/schedule.h"
#include "model/banner.h"
#include "model/number_format.h"
#include "model/text_output.h"

namespace {

char cell(PlanFieldId field, PlanFieldId marked) { return field == marked ? 'X' : ' '; }

double shown(float value) { return static_cast<double>(value); }

void write_date(char* out, std::size_t capacity, MonthIndex index) {
    YearMonth date = decode_month_index(index);
    format_text(out, capacity, "%2d-01-%4d", date.month, date.year);
}

}  // namespace

void format_plan_value_row(char* out, std::size_t capacity, int row, const PrepaymentPlan& plan,
                           PlanFieldId marked, int term_for_marks) {
    std::size_t used = 0;
    const auto room = [&] { return used < capacity ? capacity - used : 0; };
    static_assert(PLAN_ROW_INDENT == 5 && PLAN_AMOUNT_COLUMNS == 10 && PLAN_NUMBER_COLUMNS == 5);
    used += static_cast<std::size_t>(format_text(out, capacity, "     "));
    bool after_mark = false;
    for (const PlanLayoutItem& item : PLAN_LAYOUT) {
        if (item.row != row) continue;
        char lead[PLAN_ROW_CAPACITY];
        plan_lead_text(lead, sizeof lead, item);
        const FieldValue value = plan_field_value(plan, item.field);
        const char mark = cell(item.field, marked);
        // The mark took the lead's first blank.
        const char* shown_lead = after_mark && lead[0] == ' ' ? lead + 1 : lead;
        const bool beyond = plan_field_kind(item.field) == PLAN_VALUE_PAYMENT &&
                            term_for_marks > 0 && value.n > term_for_marks;
        if (plan_field_kind(item.field) == PLAN_VALUE_AMOUNT) {
            used += static_cast<std::size_t>(
                format_text(out + used, room(), "%s[%c] %10.2f", shown_lead, mark, shown(value.x)));
        } else if (plan_field_kind(item.field) == PLAN_VALUE_CHOICE) {
            used +=
                static_cast<std::size_t>(format_text(out + used, room(), "%s[%c] %-11s", shown_lead,
                                                     mark, plan_arithmetic_word(value.n)));
        } else {
            used += static_cast<std::size_t>(format_text(
                out + used, room(), "%s[%c] %5d%s", shown_lead, mark, value.n, beyond ? "*" : ""));
        }
        after_mark = beyond;
    }
    format_text(out + used, room(), "\n");
}

PlanCell plan_field_cell(PlanFieldId field) {
    const PlanLayoutItem& item = PLAN_LAYOUT[static_cast<std::size_t>(field)];
    return {item.row, item.column};
}

void write_plan_heading(const LoanWorksheet& ws, TextSink dest) {
    write_text(dest, "     Prepayment Plan        %s    Monthly Payment     %10.2f\n",
               right_aligned_title(ws).text, shown(ws.monthly_payment));
}

void write_plan_values(const Analysis& analysis, PlanFieldId marked, bool beyond_marks,
                       TextSink dest) {
    const LoanWorksheet& ws = analysis.ws;
    const bool marks = beyond_marks && plan_has_payment_beyond_term(analysis.plan, ws);
    for (int row = 0; row < PLAN_VALUE_ROWS; ++row) {
        char text[PLAN_ROW_CAPACITY];
        format_plan_value_row(text, sizeof text, row, analysis.plan, marked,
                              marks ? plan_last_payment_number(ws) : 0);
        if (row != PLAN_CHOICE_ROW) {
            write_text(dest, "%s", text);
            continue;
        }
        // The row without its line end, then the words after it.
        text[std::strlen(text) - 1] = '\0';
        if (marks) {
            write_text(dest, "%s  %c past the term of %d: not paid\n", text, PLAN_BEYOND_MARK,
                       plan_last_payment_number(ws));
        } else {
            write_text(dest, "%s  Extra payments and what they save\n", text);
        }
    }
}

void write_plan_figures(const PlanComparison& c, TextSink dest) {
    const PlanFigures& s = c.scheduled;
    const PlanFigures& p = c.planned;
    auto money_row = [&](const char* label, Cents scheduled, Cents planned) {
        char texts[3][32];
        format_cents(texts[0], sizeof texts[0], scheduled);
        format_cents(texts[1], sizeof texts[1], planned);
        format_cents(texts[2], sizeof texts[2], planned - scheduled);
        write_text(dest, "     %-20s%14s %14s %14s\n", label, texts[0], texts[1], texts[2]);
    };
    write_text(dest, "     %-20s%14s %14s %14s\n", "", "As Scheduled", "With the Plan",
               "Difference");
    write_text(dest, "     %-20s%14d %14d %14d\n", "Number of Payments", s.payments, p.payments,
               p.payments - s.payments);
    char scheduled_date[16];
    char planned_date[16];
    write_date(scheduled_date, sizeof scheduled_date, s.last_due);
    write_date(planned_date, sizeof planned_date, p.last_due);
    char months[32];
    format_text(months, sizeof months, "%d months", p.last_due - s.last_due);
    write_text(dest, "     %-20s%14s %14s %14s\n", "Last Payment Date", scheduled_date,
               planned_date, months);
    money_row("Total Interest", s.total_interest, p.total_interest);
    money_row("Total Extras", s.total_extra, p.total_extra);
    money_row("Total Paid", s.total_paid, p.total_paid);
    if (c.balloon_payment > 0) {
        char label[32];
        format_text(label, sizeof label, "Balloon at %d", c.balloon_payment);
        money_row(label, s.balloon, p.balloon);
    } else if (c.whole_cents) {
        // In whole cents the last payment settles the loan: it differs from
        // the others, and nothing is left.
        money_row("Last Payment", s.last_payment, p.last_payment);
    } else if (s.balance_left != 0 || p.balance_left != 0) {
        money_row("Balance Left", s.balance_left, p.balance_left);
    } else {
        write_text(dest, "\n");
    }
    char saved[32];
    format_cents(saved, sizeof saved, interest_saved(c));
    write_text(dest, "     %-20s%14d    Interest Saved %14s\n", "Payments Saved", payments_saved(c),
               saved);
    write_text(dest, "     %s\n",
               c.whole_cents
                   ? "Whole cents: each month's interest rounded to the cent; 0.00 left."
                   : "Sums of the rows; the main screen's totals differ: single precision.");
}
