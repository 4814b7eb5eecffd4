// Pages of schedule rows under their headings, for a printed file and for a
// screen alike: the one pager of the amortization table and the plan's
// schedule.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "calc/row_walk.h"
#include "model/text_output.h"
#include "model/worksheet.h"

// The columns rows are printed in.
enum RowTable : std::int8_t {
    TABLE_AMORTIZATION,  // payment, principal, interest and balance
    TABLE_PLAN,          // the same with the extra in a column of its own
};

// How each page is framed. `begin_page` writes what stands before the
// page's banner (a form feed on paper; a cleared screen); `end_page`, after
// the page's closing rule, says whether another page follows (a reply on a
// screen; always on paper).
struct PageFrame {
    int rows_per_page;
    void (*begin_page)(TextSink dest);
    std::function<bool(TextSink dest)> end_page;
};

// An amount of a row with two decimals: the stored float as "%.2f" prints
// it, or whole cents from the integer itself.
struct AmountText {
    char text[32];
};
AmountText amount_text(RowAmount amount);

// The rule, the table's two heading lines and the rule above its rows.
void write_row_headings(RowTable table, TextSink dest);

// One row in the table's columns, the payments already made marked.
void write_table_row(RowTable table, const LoanWorksheet& ws, const ScheduleRow& row,
                     TextSink dest);

// Pages of the walk's rows until the walk ends or `end_page` stops them:
// none for a walk that has ended already.
void write_row_pages(RowWalk& walk, RowTable table, TextSink dest, const PageFrame& frame);
