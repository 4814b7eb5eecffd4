// The plan screen's editor: a plan value prompted for, read and checked as
// the worksheet's fields are.
#pragma once

#include <string_view>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/plan_fields.h"
#include "calc/plan_layout.h"
#include "calc/prepayment_plan.h"
#include "form/editor.h"
#include "form/reason_line.h"
#include "model/worksheet.h"

// Converts and checks one typed line for `field` of the analysis's plan and
// stores it when the plan takes it (take_plan_value). The whole line is the
// value, as on the command line: "12abc" is no number, "1.5" no payment
// number; at most 11 characters, grouping commas not counted. An empty line,
// or one that begins with a blank, keeps the value. Returns true when a value
// was stored; a refused line leaves why in `reason` when given, as the
// worksheet's editor does. `field` becomes where the value stands once the
// rate changes are in payment order.
bool enter_plan_value(Analysis& analysis, AnalysisResults& results, PlanFieldId& field,
                      std::string_view line, ReasonLine* reason = nullptr);

// The fields of each page of the plan screen for the one editor: a line
// taken as enter_plan_value takes it, the marker following the value.
extern const FormFields PLAN_FORMS[PLAN_PAGE_COUNT];
