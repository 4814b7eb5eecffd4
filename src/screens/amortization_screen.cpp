/*
 * Runs the shared row pager on the console, with a frame that clears the screen before each page
 * and waits for a reply after it.
 */
#include "screens/amortization_screen.h"

#include "console/console_output.h"
#include "console/screen.h"
#include "model/text_output.h"

namespace {

void begin_screen_page(TextSink dest) {
    clear_screen();
    write_text(dest, "\n     ");
}

}  // namespace

PageFrame screen_pages(int rows_per_page, const ReplySource& next_reply) {
    // The callback keeps a reference, so next_reply must outlive the frame. End of input (-1) is
    // not '0' and goes on to the next page.
    return {rows_per_page, begin_screen_page, [&next_reply](TextSink dest) {
                write_text(dest, "     %s", AMORT_PROMPT);
                return next_reply() != '0';
            }};
}

void show_amortization(const Analysis& analysis, const ReplySource& next_reply) {
    RowWalk walk = start_rows(analysis, AMORTIZATION_TABLE_ROWS);
    write_row_pages(walk, TABLE_AMORTIZATION, console_sink(),
                    screen_pages(AMORT_ROWS_PER_SCREEN, next_reply));
}
