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
    TABLE_PLAN_RATES,    // the plan's, with the rate of each row not at the worksheet's rate
};

// The table of a plan's rows: with a column for the rate when it has a rate change.
RowTable plan_table(const PrepaymentPlan& plan);

// How each page is framed. `begin_page` writes what stands before the
// page's banner (a form feed on paper; a cleared screen); `end_page`, after
// the page's closing rule, says whether another page follows (a reply on a
// screen; always on paper).
struct PageFrame {
    int rows_per_page;
    void (*begin_page)(TextSink dest);
    std::function<bool(TextSink dest)> end_page;
};

// The rule, the table's two heading lines and the rule above its rows.
void write_row_headings(RowTable table, TextSink dest);

// One row in the table's columns, the payments already made marked.
void write_table_row(RowTable table, const LoanWorksheet& ws, const ScheduleRow& row,
                     TextSink dest);

// Pages of the walk's rows until the walk ends or `end_page` stops them:
// none for a walk that has ended already.
void write_row_pages(RowWalk& walk, RowTable table, TextSink dest, const PageFrame& frame);
