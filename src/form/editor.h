// The one editor of every page's fields: the prompt in the prompt area, one
// typed line read, then the field's own conversion and rule, a refusal
// leaving its reason on row 24. A page's field table says how each step is
// done for its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/refusals.h"
#include "form/marker.h"
#include "form/reason_line.h"
#include "model/worksheet.h"

// The most characters a typed number holds, grouping commas not counted. A
// longer one is refused whole: cutting it would store a different number
// than the one typed.
constexpr std::size_t LINE_MAX_CHARS = 11;

// Room for a typed reply: a title of ten four-byte characters, or a number of
// 11 characters with its grouping commas, and a CR that a line from a file
// may bring; a line that does not fit is too long anyway.
constexpr std::size_t TYPED_LINE_CAPACITY = 64;
static_assert(TYPED_LINE_CAPACITY >= TITLE_MAX_BYTES + 2);

// A page's fields as the editor and the marker see them.
struct FormFields {
    FieldCells cells;
    // Writes the field's prompt, with its value, after the prompt's margin.
    void (*prompt)(const Analysis& analysis, std::int16_t field);
    // The refusal of a line too long for the field.
    Refusal (*too_long)(std::int16_t field);
    // Takes the line typed for `field`, or none (nullptr) where nothing was
    // read, committing a change with the results held beside the analysis;
    // a refusal leaves its reason in `reason`. `field` becomes where the
    // value stands afterwards.
    void (*take)(Analysis& analysis, AnalysisResults& results, std::int16_t& field,
                 const char* line, ReasonLine& reason);
};

// Reads the reply to the prompt just shown into `line`. False when there is
// nothing to enter: at the end of input, or for a line that does not fit,
// which keeps the value when it begins with a blank and otherwise leaves the
// reason of `too_long` in `reason`.
[[nodiscard]] bool read_typed_line(char (&line)[TYPED_LINE_CAPACITY], Refusal too_long,
                                   const LoanWorksheet& ws, ReasonLine& reason);

// Puts the line of `refusal` into `reason`, with its figure from `ws` or
// the typed `reply`. Nothing for REFUSAL_NONE.
void set_refusal_reason(ReasonLine& reason, Refusal refusal, const LoanWorksheet& ws,
                        std::string_view reply);

// Shows the field's prompt in the prompt area and reads one line into
// `line`. A reason already in `reason` (a step of a sequence refused just
// before) stands on row 24 below the prompt while the line is typed. False
// for a field the table does not hold, and where no line was read.
[[nodiscard]] bool read_form_line(const FormFields& fields, const Analysis& analysis,
                                  std::int16_t field, ReasonLine& reason,
                                  char (&line)[TYPED_LINE_CAPACITY]);

// The whole edit of one field: read_form_line, then the table's take, with
// the line or with none.
void edit_form_field(const FormFields& fields, Analysis& analysis, AnalysisResults& results,
                     std::int16_t& field, ReasonLine& reason);
