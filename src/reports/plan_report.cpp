#include "reports/plan_report.h"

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
                           PlanFieldId marked) {
    std::size_t used = 0;
    const auto room = [&] { return used < capacity ? capacity - used : 0; };
    static_assert(PLAN_ROW_INDENT == 5 && PLAN_AMOUNT_COLUMNS == 10 && PLAN_NUMBER_COLUMNS == 5);
    used += static_cast<std::size_t>(format_text(out, capacity, "     "));
    for (const PlanLayoutItem& item : PLAN_LAYOUT) {
        if (item.row != row) continue;
        char lead[PLAN_ROW_CAPACITY];
        plan_lead_text(lead, sizeof lead, item);
        const FieldValue value = plan_field_value(plan, item.field);
        const char mark = cell(item.field, marked);
        used += static_cast<std::size_t>(
            plan_field_kind(item.field) == PLAN_VALUE_AMOUNT
                ? format_text(out + used, room(), "%s[%c] %10.2f", lead, mark, shown(value.x))
                : format_text(out + used, room(), "%s[%c] %5d", lead, mark, value.n));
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

void write_plan_figures(const PlanComparison& c, TextSink dest) {
    const PlanFigures& s = c.scheduled;
    const PlanFigures& p = c.planned;
    auto money_row = [&](const char* label, float scheduled, float planned) {
        const float difference = static_cast<float>(static_cast<long double>(planned) - scheduled);
        write_text(dest, "     %-20s%14.2f %14.2f %14.2f\n", label, shown(scheduled),
                   shown(planned), shown(difference));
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
    write_text(dest, "     %-20s%14d    Interest Saved %14.2f\n", "Payments Saved",
               c.payments_saved, shown(c.interest_saved));
    write_text(dest, "     %s\n",
               "From the amortization table: its totals, not the closed-form Total");
    write_text(dest, "     %s\n", "Interest Cost. Like the table, the plan ignores the balloon.");
}
