// The rows of one walk, kept, for the calc tests that look at them one by
// one.
#pragma once

#include <vector>

#include "calc/analysis.h"
#include "calc/row_walk.h"

namespace calc_test {

inline std::vector<ScheduleRow> rows_of(const Analysis& analysis, RowRules rules) {
    std::vector<ScheduleRow> rows;
    RowWalk walk = start_rows(analysis, rules);
    ScheduleRow row;
    while (next_row(walk, row)) rows.push_back(row);
    return rows;
}

}  // namespace calc_test
