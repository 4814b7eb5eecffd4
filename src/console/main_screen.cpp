/*
 * Redraws the worksheet screen from top to bottom: banner, layout rows, then the two prompt lines,
 * with the cursor hidden until the last is written.
 */
#include "console/main_screen.h"

#include "console/console_output.h"
#include "console/screen.h"
#include "model/worksheet_layout.h"

bool worksheet_has_sufficient_data(const LoanWorksheet& ws) {
    return ws.purchase_price > 0 && ws.amount_financed > 0 && ws.term_months > 0 &&
           ws.monthly_payment > 0;
}

void draw_main_screen(const LoanWorksheet& ws, FieldId marked, CalendarDate date) {
    // A field outside 0 to FIELD_COUNT - 1 becomes NO_FIELD.
    const LayoutView view{marked >= 0 && marked < FIELD_COUNT ? marked : NO_FIELD, true,
                          worksheet_has_sufficient_data(ws)};

    hide_cursor();
    clear_screen();
    console_write("\n");
    console_write("     %s", BANNER_LINE);
    console_write("     %s", RULE_LINE);
    std::int16_t screen_row = WORKSHEET_LAYOUT[0].screen_row;
    for (const LayoutRow& row : WORKSHEET_LAYOUT) {
        // Line ends fill the gap: after row 5 the counter is 6, so row 8 gets two. It only counts
        // up, so the layout must list its rows in ascending order.
        for (; screen_row < row.screen_row; ++screen_row) console_put("\n");
        char text[LAYOUT_ROW_CAPACITY];
        format_layout_row(text, sizeof text, row, ws, view, date);
        console_put(text);
        ++screen_row;
    }
    console_write("     %s", RULE_LINE);
    console_write("     ");
    console_write("Enter letter in [ ] or use arrow keys to move marker to desired field.\n");
    console_write("     ");
    console_write("[a]mortize,[c]hange,[e]xit,[g]raph,[h]elp,[n]ewloan,[r]ead,[s]ave: ");
    show_cursor();
}
