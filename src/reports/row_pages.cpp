#include "reports/row_pages.h"

#include "calc/schedule.h"
#include "model/banner.h"
#include "model/number_format.h"
#include "model/text_output.h"

void write_row_headings(RowTable table, std::FILE* dest) {
    write_text(dest, "     %s", RULE_LINE);
    if (table == TABLE_AMORTIZATION) {
        write_text(dest, "     ");
        write_text(dest,
                   "Payment    Payment      Monthly    Principal     Interest    Remaining\n");
        write_text(dest, "     ");
        write_text(dest, "Paid-[X]   Due Date     Payment    Paid          Paid        Balance\n");
    } else if (table == TABLE_PLAN_RATES) {
        write_text(dest, "  %-9s%-7s %5s %10s %10s %10s %10s %10s\n", "Payment", "Payment", "Rate",
                   "Monthly", "Extra", "Principal", "Interest", "Remaining");
        write_text(dest, "  %-9s%-7s %5s %10s %10s %10s %10s %10s\n", "Paid-[X]", "Due", "(%)",
                   "Payment", "Payment", "Paid", "Paid", "Balance");
    } else {
        write_text(dest, "     %-9s%-9s %10s %10s %10s %10s %10s\n", "Payment", "Payment",
                   "Monthly", "Extra", "Principal", "Interest", "Remaining");
        write_text(dest, "     %-9s%-9s %10s %10s %10s %10s %10s\n", "Paid-[X]", "Due Date",
                   "Payment", "Payment", "Paid", "Paid", "Balance");
    }
    write_text(dest, "     %s", RULE_LINE);
}

void write_table_row(RowTable table, const LoanWorksheet& ws, const ScheduleRow& row,
                     std::FILE* dest) {
    const int k = row.payment_number;
    const YearMonth due = payment_due_date(ws.first_payment, k);
    const char paid = k <= ws.payments_paid ? 'X' : ' ';
    if (table == TABLE_AMORTIZATION) {
        // The margin joins the row's own format, so a row is one write.
        write_text(dest,
                   "     "
                   "%4d-[%c]  %2d-1-%2d  %10.2f   %10.2f   %10.2f   %10.2f \n",
                   k, paid, due.month, due.year, shown_amount(row.payment),
                   shown_amount(row.principal), shown_amount(row.interest),
                   shown_amount(row.balance));
        return;
    }
    char date[16];
    if (table == TABLE_PLAN_RATES) {
        // The month and year only, and a narrower margin: the rate's column
        // then fits in 80.
        format_text(date, sizeof date, "%d-%d", due.month, due.year);
        char rate[32] = "";
        if (row.annual_rate != ws.annual_rate) {
            format_text(rate, sizeof rate, "%.2f", static_cast<double>(row.annual_rate));
        }
        write_text(dest, "  %4d-[%c] %-7s %5s %10.2f %10.2f %10.2f %10.2f %10.2f\n", k, paid, date,
                   rate, shown_amount(row.payment), shown_amount(row.extra),
                   shown_amount(row.principal), shown_amount(row.interest),
                   shown_amount(row.balance));
        return;
    }
    format_text(date, sizeof date, "%2d-1-%d", due.month, due.year);
    write_text(dest, "     %4d-[%c] %-9s %10.2f %10.2f %10.2f %10.2f %10.2f\n", k, paid, date,
               shown_amount(row.payment), shown_amount(row.extra), shown_amount(row.principal),
               shown_amount(row.interest), shown_amount(row.balance));
}

RowTable plan_table(const PrepaymentPlan& plan) {
    return plan_has_rate_change(plan) ? TABLE_PLAN_RATES : TABLE_PLAN;
}

void write_row_pages(RowWalk& walk, RowTable table, std::FILE* dest, const PageFrame& frame) {
    const LoanWorksheet& ws = walk.analysis->ws;
    while (!walk.ended) {
        frame.begin_page(dest);
        write_text(dest, "%s", BANNER_LINE);
        write_row_headings(table, dest);
        ScheduleRow row;
        for (int written = 0; written < frame.rows_per_page && next_row(walk, row); ++written) {
            write_table_row(table, ws, row, dest);
        }
        write_text(dest, "     %s", RULE_LINE);
        if (!frame.end_page(dest)) return;
    }
}
