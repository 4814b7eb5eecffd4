/*
 * Pages the payment table on the console, carrying one ScheduleState from screen to screen. The
 * last page also waits for a reply.
 */
#include "screens/amortization_screen.h"

#include "console/screen.h"
#include "model/text_output.h"
#include "reports/amortization.h"

void show_amortization(const LoanWorksheet& ws, const ReplySource& next_reply) {
    ScheduleState state{ws.amount_financed, 1};
    while (state.payment_number <= ws.term_months) {
        clear_screen();
        console_write("\n     %s", BANNER_LINE);
        write_schedule_headings(console_stream());
        write_schedule_rows(ws, console_stream(), state, AMORT_ROWS_PER_SCREEN);
        console_write("     %s", RULE_LINE);
        console_write("     %s", AMORT_PROMPT);
        // Replies other than '0', even -1 at end of input, go on to the next page.
        if (next_reply() == '0') return;
    }
}
