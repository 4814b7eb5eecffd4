#include "screens/graph_screen.h"

#include "console/console_output.h"
#include "console/screen.h"
#include "reports/graph.h"

void show_graph(const LoanWorksheet& ws, const CalendarDate& date, const ReplySource& next_reply) {
    // The empty line goes out before the screen is cleared, as in the file.
    console_write("\n");
    clear_screen();
    write_graph_lines(ws, console_sink(), date);
    console_write("     Press [Enter] to return to main screen... ");
    next_reply();
}
