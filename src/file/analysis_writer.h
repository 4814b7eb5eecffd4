// Writing the analysis file: a printable report that is also the saved
// worksheet. A file holds the worksheet block (lines 1 to 23), then the
// expenditure graph when something is financed, then the amortization
// schedule when there is also a payment, and last the saved values.
#pragma once

#include <cstdio>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "file/file_outcome.h"
#include "file/safe_save.h"
#include "model/clock.h"
#include "model/text_output.h"
#include "model/worksheet.h"

// Lines 1 to 23 of the file.
void write_worksheet_block(const LoanWorksheet& ws, TextSink dest, CalendarDate date);

// The saved values section (see file/saved_values.h), the plan's amounts
// in it when a plan is set, and each cost that is set.
void write_saved_values(const Analysis& analysis, TextSink dest);

// The whole file: the block, then the graph and the schedule under their
// conditions, then the saved values, then the costs page when costs are set,
// then the plan block when a plan is set, its figures read from `results`,
// the analysis's own (results_of). False when the stream has met a write
// error.
[[nodiscard]] bool write_analysis(const Analysis& analysis, const AnalysisResults& results,
                                  std::FILE* stream, CalendarDate date);
// The same for a caller that holds no results: they are worked out first.
[[nodiscard]] bool write_analysis(const Analysis& analysis, std::FILE* stream, CalendarDate date);

// Saves the whole file under `name` through the safe save, so that a failed
// save leaves a file saved before as it was. An existing non-empty regular
// file in which no value line of an analysis is found is FILE_NOT_ANALYSIS
// and stays untouched; the file checked is the one replaced. `detail`, when
// not null, names the backup or the link a failure concerns (see
// save_file_safely).
[[nodiscard]] FileOutcome save_analysis_as(const Analysis& analysis, const AnalysisResults& results,
                                           const char* name, CalendarDate date,
                                           SaveDetail* detail = nullptr);
// The same for a caller that holds no results: they are worked out first.
[[nodiscard]] FileOutcome save_analysis_as(const Analysis& analysis, const char* name,
                                           CalendarDate date, SaveDetail* detail = nullptr);
