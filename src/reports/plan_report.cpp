/*
 * Lays out a prepayment plan as fixed-width text: the editable values, the comparison with the
 * loan as scheduled, and the payment rows. The value rows also serve as the map of the screen,
 * since plan_field_cell formats one and searches it for the marker. The schedule rows come from a
 * PlanWalk owned by the caller, which lets the table be written in pieces.
 */
#include "reports/plan_report.h"

#include <cstring>

#include "calc/schedule.h"
#include "model/banner.h"
#include "model/number_format.h"
#include "model/text_output.h"

namespace {

char cell(PlanFieldId field, PlanFieldId marked) { return field == marked ? 'X' : ' '; }

double shown(float value) { return static_cast<double>(value); }

// A month index has no day, so the first of the month is written: March 2031 gives " 3-01-2031".
void write_date(char* out, std::size_t capacity, MonthIndex index) {
    YearMonth date = decode_month_index(index);
    format_text(out, capacity, "%2d-01-%4d", date.month, date.year);
}

}  // namespace

// Rows 0 and 1 hold the recurring extras. A later row indexes one_time directly, so it must stay
// below PLAN_VALUE_ROWS.
void format_plan_value_row(char* out, std::size_t capacity, int row, const PrepaymentPlan& plan,
                           PlanFieldId marked) {
    if (row == 0) {
        format_text(out, capacity, "     Monthly Extra [%c] %10.2f  from payment [%c] %5d\n",
                    cell(PLAN_FIELD_MONTHLY, marked), shown(plan.monthly_extra),
                    cell(PLAN_FIELD_START, marked), plan.start_payment);
        return;
    }
    if (row == 1) {
        format_text(out, capacity, "     Yearly Extra  [%c] %10.2f  in month     [%c] %5d\n",
                    cell(PLAN_FIELD_YEARLY, marked), shown(plan.yearly_extra),
                    cell(PLAN_FIELD_MONTH, marked), plan.yearly_month);
        return;
    }
    // Row 2 holds entries 0 and 1, row 3 entries 2 and 3; the labels count from 1, so row 3 reads
    // Once 3 and Once 4.
    const int left = (row - 2) * 2;
    const int right = left + 1;
    // Each one-time extra owns two consecutive ids, the amount and then the payment number. Entry
    // 1 has its amount at PLAN_FIELD_FIRST_ONCE + 2 and its payment at + 3.
    const auto field = [](int once) {
        return static_cast<PlanFieldId>(PLAN_FIELD_FIRST_ONCE + 2 * once);
    };
    format_text(
        out, capacity, "     Once %d [%c] %10.2f at [%c] %5d  Once %d [%c] %10.2f at [%c] %5d\n",
        left + 1, cell(field(left), marked), shown(plan.one_time[left].amount),
        cell(static_cast<PlanFieldId>(field(left) + 1), marked), plan.one_time[left].payment,
        right + 1, cell(field(right), marked), shown(plan.one_time[right].amount),
        cell(static_cast<PlanFieldId>(field(right) + 1), marked), plan.one_time[right].payment);
}

// Taking the column from the formatted text keeps it in step with format_plan_value_row when a
// label or width changes. The row is arithmetic: two ids to a row before PLAN_FIELD_FIRST_ONCE,
// four from there on, so PLAN_FIELD_FIRST_ONCE + 5 is in row 3.
PlanCell plan_field_cell(PlanFieldId field) {
    // The row with this field alone marked: its X is the only one there.
    const int row =
        field < PLAN_FIELD_FIRST_ONCE ? field / 2 : 2 + (field - PLAN_FIELD_FIRST_ONCE) / 4;
    // Zero values stay within their field widths, so no number pushes a later marker to the right.
    PrepaymentPlan plan{};
    char text[128];
    format_plan_value_row(text, sizeof text, row, plan, field);
    // The labels have only a lowercase x, so the first capital X is the marker. For the monthly
    // extra it is at offset 20, which gives column 21.
    const char* x = std::strchr(text, 'X');
    return {row, x == nullptr ? 0 : static_cast<int>(x - text) + 1};
}

void write_plan_heading(const LoanWorksheet& ws, std::FILE* dest) {
    write_text(dest, "     Prepayment Plan        %s    Monthly Payment     %10.2f\n",
               right_aligned_title(ws).text, shown(ws.monthly_payment));
}

void write_plan_figures(const PlanComparison& c, std::FILE* dest) {
    const PlanFigures& s = c.scheduled;
    const PlanFigures& p = c.planned;
    // The difference is planned minus scheduled, so a reduction prints as negative: interest of
    // 1000 cut to 800 shows -200.00.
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
    // Both dates are month indexes, so subtracting them counts months across year ends; a plan
    // ending two years early shows "-24 months".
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

void write_plan_schedule_headings(std::FILE* dest) {
    write_text(dest, "     %s", RULE_LINE);
    // The first width of 9 matches the number, marker and blank of a row, as in "  12-[X] ";
    // changing a width here means changing it in write_plan_schedule_rows too.
    write_text(dest, "     %-9s%-9s %10s %10s %10s %10s %10s\n", "Payment", "Payment", "Monthly",
               "Extra", "Principal", "Interest", "Remaining");
    write_text(dest, "     %-9s%-9s %10s %10s %10s %10s %10s\n", "Paid-[X]", "Due Date", "Payment",
               "Payment", "Paid", "Paid", "Balance");
    write_text(dest, "     %s", RULE_LINE);
}

int write_plan_schedule_rows(const LoanWorksheet& ws, const PrepaymentPlan& plan, std::FILE* dest,
                             PlanWalk& walk, int rows) {
    int written = 0;
    PlanRow row;
    // The row limit is tested first; otherwise a full page would take one more row from the walk
    // and lose it.
    while (written < rows && next_plan_row(ws, &plan, walk, row)) {
        YearMonth due = payment_due_date(ws.first_payment, row.payment_number);
        char paid = row.payment_number <= ws.payments_paid ? 'X' : ' ';
        char date[16];
        // Formatted on its own so that the date can be padded as one column; " 3-1-2031" fills its
        // 9 characters.
        format_text(date, sizeof date, "%2d-1-%d", due.month, due.year);
        write_text(dest, "     %4d-[%c] %-9s %10.2f %10.2f %10.2f %10.2f %10.2f\n",
                   row.payment_number, paid, date, shown(row.payment), shown(row.extra),
                   shown(row.principal), shown(row.interest), shown(row.balance));
        ++written;
    }
    return written;
}
