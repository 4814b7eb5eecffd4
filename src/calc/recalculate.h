// Recalculation: brings the worksheet into step after one field has changed.
#pragma once

#include "model/worksheet.h"

// Step 1 propagates the change of `changed` to the fields tied to it; Step 2
// recomputes every derived result. Returns false, leaving the worksheet as it
// was, when the results would not fit the worksheet.
[[nodiscard]] bool recalculate(LoanWorksheet& ws, FieldId changed);

// As recalculate, but the results need only be finite, not fit the screen:
// for the steps of reading a file, which hold the values read so far beside
// the rest of the worksheet, and whose end is checked against the screen.
[[nodiscard]] bool recalculate_finite(LoanWorksheet& ws, FieldId changed);
