// The comparison page behind `v`: the worksheet's loan beside up to three
// analysis files and a refinance typed on the page, the rows of
// `--compare` for each, and a horizon the page sets.
#pragma once

#include <cstdint>
#include <string_view>

#include "calc/analysis.h"
#include "calc/comparison.h"
#include "console/input.h"
#include "console/reason_line.h"
#include "model/worksheet.h"

// Files the page reads beside the worksheet's loan.
constexpr int PAGE_FILE_CAPACITY = COMPARISON_CAPACITY - 2;

// What the page holds between visits: the files read and the refinance as
// typed, which follows the worksheet's loan each time it is shown.
struct ComparisonPage {
    Analysis files[PAGE_FILE_CAPACITY];
    int file_count = 0;
    bool refinance_set = false;
    RefinanceTerms terms{};
    char refinance_title[TITLE_MAX_BYTES + 1] = "Refinance";  // its name once saved
    int horizon_years = DEFAULT_HORIZON_YEARS;
};

// The values the page prompts for, one line each.
enum PageValue : std::int8_t {
    PAGE_VALUE_RATE,     // the refinance's annual rate
    PAGE_VALUE_MONTHS,   // its term in months
    PAGE_VALUE_COSTS,    // its closing costs
    PAGE_VALUE_PAID,     // p(aid up front) or f(inanced)
    PAGE_VALUE_HORIZON,  // the horizon in years
    PAGE_VALUE_REMOVE,   // the number of a column to remove, 2 on
};

// Takes one typed line for `value` into `page`, as the plan's values are
// taken: the whole line is the value, and an empty line or one that begins
// with a blank keeps it. Returns the reason it was refused, for row 24, or
// nullptr when it was taken (or kept). A column removed goes; one after it
// moves up. `ws` is the worksheet's, for the columns the page shows.
const char* take_page_value(ComparisonPage& page, PageValue value, std::string_view line);

// The columns the page shows for `ws`: the worksheet's analysis, the files
// and the refinance when one is typed and its loan can be made. Returns the
// count; `refinance` holds the refinance's analysis, `problem` why it could
// not be made.
int page_columns(const ComparisonPage& page, const Analysis& analysis, Analysis& refinance,
                 ComparisonColumn* columns, const char** titles, RefinanceProblem& problem);

// Runs the page until Enter or 0 (or the end of input). `next_reply` holds
// the messages of a read or a save, as on the worksheet.
void show_comparison(const Analysis& analysis, ComparisonPage& page, const ReplySource& next_reply);
