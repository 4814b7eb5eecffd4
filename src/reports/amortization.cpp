/*
 * Joins the row walk over an analysis to a page frame of row limit, page opening and write check,
 * so the shared page writer can print the amortization table.
 */
#include "reports/amortization.h"

#include "model/text_output.h"

namespace {

void begin_printed_page(TextSink dest) { write_text(dest, "\f\n\n     "); }

// After a write error nothing more is worth writing.
bool end_printed_page(TextSink dest) { return !std::ferror(dest.stream); }

}  // namespace

PageFrame printed_pages() { return {AMORT_ROWS_PER_PAGE, begin_printed_page, end_printed_page}; }

void write_amortization(const Analysis& analysis, TextSink dest) {
    RowWalk walk = start_rows(analysis, AMORTIZATION_TABLE_ROWS);
    write_row_pages(walk, TABLE_AMORTIZATION, dest, printed_pages());
}
