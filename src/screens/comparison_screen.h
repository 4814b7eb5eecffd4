// The comparison page behind `v`: the worksheet's loan beside up to three
// analysis files and a refinance typed on the page, the rows of `--compare`
// for each, and a horizon the page sets.
#pragma once

#include "calc/analysis.h"
#include "calc/comparison.h"
#include "calc/refusals.h"
#include "form/page.h"

// The page, opened from the main screen. `r` reads a file into a column as
// the worksheet's `r` reads one, `x` removes a column, `f` types the
// refinance, `s` saves it as an analysis of its own, `y` sets the horizon;
// Enter or 0 goes back. What it holds stays for the next visit
// (comparison_page).
extern const PageKind COMPARISON_PAGE;

// The columns the page shows for the analysis on the worksheet: its own, the
// files and the refinance when one is typed and its loan can be made. Returns
// the count; `refinance` holds the refinance's analysis, `problem` why it
// could not be made (REFUSAL_NONE when it was, or none is typed).
int page_columns(const ComparisonPage& page, const Analysis& analysis, Analysis& refinance,
                 ComparisonColumn* columns, const char** titles, Refusal& problem);
