// The prepayment plan in an analysis file: a printable block after
// everything else the file holds, written only when a plan is set, and read
// back on the same terms as a value typed on the plan screen.
#pragma once

#include <cstdio>

#include "calc/prepayment_plan.h"
#include "model/worksheet.h"

// The first line of the block's first page after its banner and rule
// begins with this; nothing else in a file does.
constexpr char PLAN_BLOCK_HEADING[] = "     Prepayment Plan ";

// A form feed and the block's page: the heading, the plan's values, lines
// of the amounts in full precision so that they read back exactly, the
// figures; then the plan's schedule in printed pages of 57 rows. Nothing
// when the plan is not set. False when the stream has met a write error.
[[nodiscard]] bool write_plan_block(const LoanWorksheet& ws, const PrepaymentPlan& plan,
                                    std::FILE* dest);

// Reads lines from `source` up to the block's heading and takes its values
// for the worksheet `ws` that the same file gave: each value where the plan
// screen would take it typed (apply_plan_value), any other left as in
// no_plan(ws). An amount is taken at full precision when the full-precision
// lines hold one that two decimals show as the value line does, so that a
// hand edit of the value line still counts. Without a block: no_plan(ws).
PrepaymentPlan read_plan_block(std::FILE* source, const LoanWorksheet& ws);
