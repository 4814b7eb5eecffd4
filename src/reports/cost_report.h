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

// The values stand two to a row: the left column's fields, then the right's.
constexpr int COST_VALUE_ROWS = 4;
constexpr CostFieldId COST_ROW_FIELDS[COST_VALUE_ROWS][2] = {
    {COST_FIELD_TAX, COST_FIELD_MORTGAGE_INSURANCE},
    {COST_FIELD_INSURANCE, COST_FIELD_POINTS},
    {COST_FIELD_DUES, COST_FIELD_FEES},
    {COST_FIELD_CLOSING, COST_FIELD_DAY_COUNT},
};

// Where a field's marker cell stands: its value row from 0 and its column
// from 1, with the row's 5-column margin. Each item is "%-19s [ ] %10s", the
// right one 4 columns after the left.
struct CostCell {
    int row;
    int column;
};
CostCell cost_field_cell(CostFieldId field);

// The field in the same place of the next or the previous row, round the
// end, and the field after or before it in reading order.
CostFieldId cost_field_in_next_row(CostFieldId field, int step);
CostFieldId cost_field_after(CostFieldId field, int step);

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
