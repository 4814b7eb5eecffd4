// The comparison page's values for the one editor: the refinance's rate,
// term, closing costs and how they are paid, the horizon, and the column to
// remove, each prompted for with the value kept and taken as the plan's are.
#pragma once

#include "calc/comparison.h"
#include "form/editor.h"

// What the page holds for the whole run: its files and the refinance as
// typed stay from one visit to the next.
ComparisonPage& comparison_page();

// The values by ComparisonValue. They stand in no cell of the page: the
// page's own commands ask for them in turn.
extern const FormFields COMPARISON_FORM;
