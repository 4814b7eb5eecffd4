// The plan screen's editor: a plan value prompted for, read and checked as
// the worksheet's fields are.
#pragma once

#include <string_view>

#include "calc/plan_fields.h"
#include "calc/prepayment_plan.h"
#include "console/reason_line.h"
#include "model/worksheet.h"

// Converts and checks one typed line for `field` of the plan and stores it
// when the field's rule takes it. The whole line is the value, as on the
// command line: "12abc" is no number, "1.5" no payment number. An empty
// line, or one that begins with a blank, keeps the value. Returns true when
// a value was stored; a refused line leaves why in `reason` when given, as
// the worksheet's editor does.
bool enter_plan_value(PrepaymentPlan& plan, const LoanWorksheet& ws, PlanFieldId field,
                      std::string_view line, ReasonLine* reason = nullptr);

// The same for a line that is neither empty nor begins with a blank: at most
// 11 characters, grouping commas not counted, then converted and checked.
[[nodiscard]] PlanValueRefusal take_plan_reply(PrepaymentPlan& plan, const LoanWorksheet& ws,
                                               PlanFieldId field, std::string_view line);

// The line row 24 shows for `refusal` of the typed `line`.
void set_plan_reason(ReasonLine& reason, PlanValueRefusal refusal, const LoanWorksheet& ws,
                     std::string_view line);

// Shows the field's prompt in the prompt area, reads one line and enters it.
// A refused line leaves its reason in `reason`, as the worksheet's editor does.
void edit_plan_field(PrepaymentPlan& plan, const LoanWorksheet& ws, PlanFieldId field,
                     ReasonLine& reason);
