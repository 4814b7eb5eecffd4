// The costs page's editor: a cost value prompted for, read and checked as
// the plan's values are.
#pragma once

#include <string_view>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/cost_fields.h"
#include "form/editor.h"
#include "form/reason_line.h"

// Converts and checks one typed line for `field` of the analysis's costs and
// stores it when the costs take it (apply_cost_value, as typed). The whole
// line is the value, as on the command line; at most 11 characters,
// grouping commas not counted. An empty line, or one that begins with a
// blank, keeps the value. Returns true when a value was stored; a refused
// line leaves why in `reason` when given. The value is committed with the
// results held beside the analysis.
bool enter_cost_value(Analysis& analysis, AnalysisResults& results, CostFieldId field,
                      std::string_view line, ReasonLine* reason = nullptr);

// The costs' fields for the one editor.
extern const FormFields COST_FORM;
