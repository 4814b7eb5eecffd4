#include "screens/amortization_screen.h"

#include "console/screen.h"
#include "model/text_output.h"
#include "reports/amortization.h"

void show_amortization(const LoanWorksheet& ws, const ReplySource& next_reply) {
    ScheduleState state{ws.amount_financed, 1};
    while (state.payment_number <= ws.term_months) {
        clear_screen();
        write_text(stdout, "\n     %s", BANNER_LINE);
        write_schedule_headings(stdout);
        write_schedule_rows(ws, stdout, state, AMORT_ROWS_PER_SCREEN);
        write_text(stdout, "     %s", RULE_LINE);
        write_text(stdout, "     %s", AMORT_PROMPT);
        if (next_reply() == '0') return;
    }
}
