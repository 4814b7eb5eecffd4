// The field editor: prompts for, converts, checks and stores one field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/field_rules.h"
#include "calc/refusals.h"
#include "console/reason_line.h"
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

// The most characters a typed number holds, grouping commas not counted. A
// longer one is refused whole: cutting it would store a different number
// than the one typed.
constexpr std::size_t LINE_MAX_CHARS = 11;

// Room for a typed reply: a title of ten four-byte characters, or a number of
// 11 characters with its grouping commas, and a CR that a line from a file
// may bring; a line that does not fit is too long anyway.
constexpr std::size_t TYPED_LINE_CAPACITY = 64;
static_assert(TYPED_LINE_CAPACITY >= TITLE_MAX_BYTES + 2);

// Reads the reply to the prompt just shown into `line`. False when there is
// nothing to enter: at the end of input, or for a line that does not fit,
// which keeps the value when it begins with a blank and otherwise leaves the
// reason of `too_long` in `reason`. The plan's fields share it.
[[nodiscard]] bool read_typed_line(char (&line)[TYPED_LINE_CAPACITY], Refusal too_long,
                                   const LoanWorksheet& ws, ReasonLine& reason);

// Converts one typed line as the editor converts it for a value of `form`
// (SCAN_DATE, SCAN_FLOAT or SCAN_INTEGER): grouping commas dropped, at most
// 11 characters, one scan. The plan's fields share it. REFUSAL_NONE, or why
// the line gives no value.
[[nodiscard]] Refusal convert_typed_line(std::string_view line, ScanForm form, FieldValue& value);

// Puts the line of `refusal` into `reason`, with its figure from `ws` or
// the typed `reply`. Nothing for REFUSAL_NONE.
void set_refusal_reason(ReasonLine& reason, Refusal refusal, const LoanWorksheet& ws,
                        std::string_view reply);

// What an edit gives back for its caller to apply: the worksheet with the
// entry taken and the field recalculated, and why that recalculation was
// refused (REFUSAL_NONE when it was taken); a refused recalculation changes
// nothing.
struct FieldEdit {
    LoanWorksheet candidate;
    Refusal recalculation = REFUSAL_NONE;
};

// Shows the field's prompt in the prompt area, reads one line and enters it
// on a copy of `ws`. The field is recalculated whether or not a value was
// stored, so that Enter alone on the monthly payment derives it from the
// other terms. A refused line leaves its reason in `reason`. A reason
// already there (a step of a new loan refused just before) stands on row 24
// below the prompt while the line is typed.
[[nodiscard]] FieldEdit edit_field(const LoanWorksheet& ws, FieldId field, ReasonLine& reason);

// The six prompts of a new loan, each of fields 1 to 5 followed by its
// recalculation; returns the new loan. The reason of a refused step shows
// below the next prompt; that of the last step is left in `reason` for the
// main screen.
[[nodiscard]] LoanWorksheet enter_new_loan(const LoanWorksheet& ws, ReasonLine& reason);
