// The field editor: prompts for, converts, checks and stores one field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/field_rules.h"
#include "calc/rate_changes.h"
#include "calc/refusals.h"
#include "form/editor.h"
#include "form/reason_line.h"
#include "model/worksheet.h"

// What became of one typed line: stored, kept (an empty reply, or one that
// begins with a blank: no refusal), or refused for `refusal`.
struct EntryOutcome {
    bool stored = false;
    Refusal refusal = REFUSAL_NONE;
};

// Converts and checks one typed line for `field` and stores it when every
// check passes and its recalculation would be taken. An adjustment stands
// only where its recalculation would be taken too.
[[nodiscard]] EntryOutcome take_field_entry(LoanWorksheet& ws, FieldId field,
                                            std::string_view line);

// The same; true when a value was stored.
[[nodiscard]] bool enter_field_value(LoanWorksheet& ws, FieldId field, std::string_view line);

// Converts one typed line as the editor converts it for a value of `form`
// (SCAN_DATE, SCAN_FLOAT or SCAN_INTEGER): grouping commas dropped, at most
// 11 characters, one scan. The plan's fields share it. REFUSAL_NONE, or why
// the line gives no value.
[[nodiscard]] Refusal convert_typed_line(std::string_view line, ScanForm form, FieldValue& value);

// The worksheet's fields for the one editor. A line is taken on a copy of
// the worksheet, and the field is recalculated whether or not a value was
// stored, so that Enter alone on the monthly payment derives it from the
// other terms; the copy is then committed with the plan (commit_worksheet).
// A refused line leaves its reason in `reason`, and so, where no other
// reason stands there, does a refused recalculation or a change the plan's
// rate changes could not take; either changes nothing.
extern const FormFields WORKSHEET_FORM;

// The line row 24 shows for why the plan's rate changes could not work with
// a change, whichever field it came from. Nothing when they could.
void set_rate_check_reason(ReasonLine& reason, const RateCheck& check);

// Row 24 after a change, unless a reason stands there already: why the
// recalculation was refused, its figure from `ws`, else why the plan's rate
// changes could not take the change.
void set_change_reason(ReasonLine& reason, Refusal recalculation, const LoanWorksheet& ws,
                       const RateCheck& check);

// The six prompts of a new loan, each of fields 1 to 5 followed by its
// recalculation; returns the new loan. The reason of a refused step shows
// below the next prompt; that of the last step is left in `reason` for the
// main screen.
[[nodiscard]] LoanWorksheet enter_new_loan(const LoanWorksheet& ws, ReasonLine& reason);
