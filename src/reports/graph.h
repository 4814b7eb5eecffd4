// The expenditure graph: seven sums of the loan as bars on a common scale.
#pragma once

#include <cstdio>

#include "core/worksheet.h"

// Draws the graph into `dest`; on the console it clears the screen first and
// waits for Enter at the end.
void draw_graph(const LoanWorksheet& ws, std::FILE* dest);
