// The main screen: the whole worksheet on one 80 x 25 screen.
#pragma once

#include "model/clock.h"
#include "model/worksheet.h"

// True when price, amount financed, term and payment are all positive: the
// title line then shows the date of analysis instead of asking for input.
bool worksheet_has_sufficient_data(const LoanWorksheet& ws);

// Draws the screen from scratch with the marker X on `marked` and `date` as
// the date of analysis. The cursor ends at CURSOR_REST and the mode frame on
// row 20 is left empty.
void draw_main_screen(const LoanWorksheet& ws, FieldId marked, CalendarDate date);
