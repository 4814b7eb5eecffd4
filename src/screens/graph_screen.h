// The expenditure graph on the console, held until a reply.
#pragma once

#include "console/input.h"
#include "model/clock.h"
#include "model/worksheet.h"

// Clears the screen, draws the graph with `date` in its heading and waits
// for a reply from `next_reply`.
void show_graph(const LoanWorksheet& ws, const CalendarDate& date, const ReplySource& next_reply);
