// The schedule of an analysis read for --csv, written as CSV: the
// amortization table's rows, or with a plan asked for the plan's, the file's
// or the one given on the command line, checked against the loan read.
#pragma once

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/export_read.h"
#include "calc/analysis.h"

// The analysis read from the file shown as `shown`, with the costs and the
// plan given in place of the file's: the plan given checked against the
// loan read, or with `with_plan` false no plan. Returns -1 when the export
// may go on, else the status to end with after its message on `err`.
int prepare_export(Analysis& analysis, const CommandPlan& given, bool with_plan,
                   const std::string& shown, std::FILE* err);

// prepare_export with the plan asked for where `given` asks for one, then
// the schedule of `analysis` written to `out`, or on `err` why there is none:
// EXIT_USAGE for a plan given that the loan does not take, EXIT_TROUBLE for a
// file without the plan asked for or a loan that has no rows in whole cents;
// 0 once written.
int write_analysis_csv(Analysis& analysis, const CommandPlan& given, const std::string& shown,
                       std::FILE* out, std::FILE* err);
