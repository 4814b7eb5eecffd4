// The loan's costs as text: their values, the monthly housing payment and
// the Truth in Lending figures, for the costs page, the analysis file and
// the command line's --costs.
#pragma once

#include <cstddef>

#include "calc/analysis.h"
#include "calc/cost_fields.h"
#include "calc/cost_figures.h"
#include "model/text_output.h"
#include "model/worksheet.h"

constexpr CostFieldId COST_NO_FIELD = -1;

// The first line of the file's page and of --costs: the title beside it.
constexpr char COST_BLOCK_HEADING[] = "     Loan Costs ";
void write_costs_heading(const LoanWorksheet& ws, TextSink dest);

// The value rows, the marked field's cell holding an X.
void write_cost_values(const Analysis& analysis, CostFieldId marked, TextSink dest);

// The figures below the values: the housing payment's table, the mortgage
// insurance's ends, the Truth in Lending figures and the notes on how they
// are worked out: COST_FIGURE_LINES lines.
constexpr int COST_FIGURE_LINES = 15;
void write_cost_figures(const CostFigures& figures, const LoanWorksheet& ws, TextSink dest);

// The heading, the values and the figures.
void write_costs_text(const Analysis& analysis, TextSink dest);
