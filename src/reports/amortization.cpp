/*
 * Prints a loan's payment table in pages, each with its own headings and closing rule.
 * write_amortization creates one ScheduleState from the amount financed and payment 1.
 * write_schedule_rows takes the state by reference and moves it on, so pages must be written in
 * order with the same state.
 */
#include "reports/amortization.h"

#include "model/banner.h"
#include "model/text_output.h"

void write_schedule_headings(std::FILE* dest) {
    write_text(dest, "     %s", RULE_LINE);
    write_text(dest, "     ");
    write_text(dest, "Payment    Payment      Monthly    Principal     Interest    Remaining\n");
    write_text(dest, "     ");
    write_text(dest, "Paid-[X]   Due Date     Payment    Paid          Paid        Balance\n");
    write_text(dest, "     %s", RULE_LINE);
}

void write_schedule_rows(const LoanWorksheet& ws, std::FILE* dest, ScheduleState& state, int rows) {
    // Inclusive and fixed before the loop moves the count: from payment 58 with 57 rows it is 114.
    int page_end = state.payment_number + rows - 1;
    for (; state.payment_number <= page_end && state.payment_number <= ws.term_months;
         ++state.payment_number) {
        int k = state.payment_number;
        AmortizationRow row = amortization_row(state.balance, ws.annual_rate, ws.monthly_payment);
        // The next row's interest depends on this balance, so it carries the returned value, not
        // the two decimals printed.
        state.balance = row.balance;
        YearMonth due = payment_due_date(ws.first_payment, k);
        char paid = k <= ws.payments_paid ? 'X' : ' ';
        // The margin joins the row's own format, so a row is one write.
        write_text(dest,
                   "     "
                   "%4d-[%c]  %2d-1-%2d  %10.2f   %10.2f   %10.2f   %10.2f \n",
                   k, paid, due.month, due.year, static_cast<double>(ws.monthly_payment),
                   static_cast<double>(row.principal), static_cast<double>(row.interest),
                   static_cast<double>(row.balance));
    }
}

void write_amortization(const LoanWorksheet& ws, std::FILE* dest) {
    ScheduleState state{ws.amount_financed, 1};
    // A term of 120 gives pages of 57, 57 and 6 rows; a term of 0 writes nothing.
    while (state.payment_number <= ws.term_months) {
        // The form feed stands alone on its line, so every printed page starts clean.
        write_text(dest, "\f\n\n     ");
        write_text(dest, "%s", BANNER_LINE);
        write_schedule_headings(dest);
        write_schedule_rows(ws, dest, state, AMORT_ROWS_PER_PAGE);
        write_text(dest, "     %s", RULE_LINE);
    }
}
