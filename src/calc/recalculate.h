// Recalculation: brings the worksheet into step after one field has changed.
#pragma once

#include <cstdint>

#include "calc/refusals.h"
#include "model/worksheet.h"

// What a recalculation's results must satisfy to be taken.
enum Acceptance : std::int8_t {
    // Every value fits its column on the main screen: the rule for all that
    // is shown or saved.
    ACCEPT_FITS_SCREEN,
    // The values need only be finite: for the steps of reading a file, which
    // hold the values read so far beside the rest of the worksheet, and
    // whose end is checked against the screen.
    ACCEPT_FINITE,
};

// Step 1 propagates the change of `changed` to the fields tied to it; Step 2
// recomputes every derived result. Returns false, leaving the worksheet as it
// was, when the results would not fit the worksheet or fail `acceptance`.
[[nodiscard]] bool recalculate(LoanWorksheet& ws, FieldId changed,
                               Acceptance acceptance = ACCEPT_FITS_SCREEN);

// The same, saying why it was refused: REFUSAL_NONE when it was taken.
[[nodiscard]] Refusal recalculate_or_refuse(LoanWorksheet& ws, FieldId changed,
                                            Acceptance acceptance = ACCEPT_FITS_SCREEN);
