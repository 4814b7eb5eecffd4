// The plan screen's editor: a plan value prompted for, read and checked as
// the worksheet's fields are.
#pragma once

#include <string_view>

#include "calc/analysis.h"
#include "calc/plan_fields.h"
#include "calc/prepayment_plan.h"
#include "calc/rate_changes.h"
#include "console/reason_line.h"
#include "model/worksheet.h"

// Converts and checks one typed line for `field` of the analysis's plan and
// stores it when the plan takes it (take_plan_value). The whole line is the
// value, as on the command line: "12abc" is no number, "1.5" no payment
// number; at most 11 characters, grouping commas not counted. An empty line,
// or one that begins with a blank, keeps the value. Returns true when a value
// was stored; a refused line leaves why in `reason` when given, as the
// worksheet's editor does. `field` becomes where the value stands once the
// rate changes are in payment order.
bool enter_plan_value(Analysis& analysis, PlanFieldId& field, std::string_view line,
                      ReasonLine* reason = nullptr);

// The line row 24 shows for `refusal` of the typed `line`.
void set_plan_reason(ReasonLine& reason, PlanValueRefusal refusal, const LoanWorksheet& ws,
                     std::string_view line);

// The line row 24 shows for why the plan's rate changes could not work with
// a change, whichever field it came from. Nothing when they could.
void set_rate_check_reason(ReasonLine& reason, const RateCheck& check);

// Shows the field's prompt in the prompt area, reads one line and enters it.
// A refused line leaves its reason in `reason`, as the worksheet's editor does.
// True when a value was stored.
bool edit_plan_field(Analysis& analysis, PlanFieldId& field, ReasonLine& reason);
