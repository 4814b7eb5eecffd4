// The schedule of an analysis read for --csv, written as CSV: the
// amortization table's rows, or with a plan asked for the plan's, the file's
// or the one given on the command line, checked against the loan read.
#pragma once

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "calc/analysis.h"

constexpr int EXIT_TROUBLE = 1;  // a file could not be read, or the output not written
constexpr int EXIT_USAGE = 2;

// Writes the schedule of `analysis`, as read from the file shown as `shown`,
// to `out`, or says on `err` why there is none: EXIT_USAGE for a plan given
// that the loan does not take, EXIT_TROUBLE for a file without the plan
// asked for or a loan that has no rows in whole cents; 0 once written.
int write_analysis_csv(Analysis& analysis, const CommandPlan& given, const std::string& shown,
                       std::FILE* out, std::FILE* err);
