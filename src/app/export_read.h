// What every run that writes to standard output and exits shares: reading an
// analysis file with the messages of a file that cannot be read, and the end
// of the output.
#pragma once

#include "calc/analysis.h"
#include "calc/analysis_results.h"

constexpr int EXIT_TROUBLE = 1;  // a file could not be read, or the output not written
constexpr int EXIT_USAGE = 2;

// Reads the analysis file `name` into `analysis` as the worksheet would,
// from the first screen's values, its results held in `results` as every
// commit keeps them, and names on standard error every value
// not taken. A file that cannot be opened, is no regular file, is not an
// analysis or was found cut short where a whole copy lies beside it says so
// on standard error: EXIT_TROUBLE; otherwise 0. No terminal is touched.
int read_analysis_file(const char* name, Analysis& analysis, AnalysisResults& results);

// Standard output was closed at the start and is on /dev/null: what goes
// there reaches nothing, and finish_standard_output says so.
void note_output_closed();

// Output that goes to a full disk or a closed pipe must not end in silence
// with status 0: the last buffered writes only fail here, at the flush.
// Closes standard output; EXIT_TROUBLE after a message on a write error.
int finish_standard_output();
