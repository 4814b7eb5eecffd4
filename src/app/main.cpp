#include "app/command_loop.h"
#include "console/terminal.h"
#include "model/worksheet.h"

int main() {
    static LoanWorksheet worksheet{};
    terminal_start();
    reset_worksheet(worksheet);
    run_command_loop(worksheet);
    show_closing_notice();
    terminal_finish();
    return 0;
}
