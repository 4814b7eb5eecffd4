#include "screens/graph_screen.h"

#include "console/screen.h"
#include "model/text_output.h"
#include "reports/graph.h"

void show_graph(const LoanWorksheet& ws, const CalendarDate& date, const ReplySource& next_reply) {
    // The empty line goes out before the screen is cleared, as in the file.
    write_text(stdout, "\n");
    clear_screen();
    write_graph_lines(ws, stdout, date);
    write_text(stdout, "     Press [Enter] to return to main screen... ");
    next_reply();
}
