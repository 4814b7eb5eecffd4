// Reading an analysis file back: the nine input values from fixed lines of
// the worksheet block, each followed by the recalculation of its field, which
// derives everything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "calc/field_rules.h"
#include "calc/prepayment_plan.h"
#include "file/file_outcome.h"
#include "model/worksheet.h"

// The nine input values an analysis file holds, fields 1 to 9.
constexpr int ANALYSIS_VALUE_COUNT = 9;

// One value line of the file: whether it was found (its label with a number
// after it) and the value converted as its field's prompt converts one.
struct FoundValue {
    bool matched = false;
    FieldValue value;
};

// What one pass over a file found, before anything is taken.
struct AnalysisRecord {
    FoundValue values[ANALYSIS_VALUE_COUNT];  // by FieldId - 1
    std::int16_t found = 0;                   // how many lines matched
};

// Reads the value lines of the worksheet block from `source` in one pass,
// never seeking: a pipe and a file with the same bytes give the same record.
[[nodiscard]] AnalysisRecord parse_analysis(std::FILE* source);

// The recalculation run after each value. False when it refused the value and
// changed nothing.
using Recalculation = bool (*)(LoanWorksheet& ws, FieldId field);

// Applies the record in FieldId order 1 to 9, each value followed at once by
// `recalc` of its field. Each value is taken where the same value typed at
// its prompt would be, by the field's own rule (see apply_field_rule). A line
// not found, a value that is not finite or does not fit its 16-bit member, a
// value its rule refuses and a value the recalculation refuses all leave the
// worksheet as that line found it, and the field's recalculation runs all the
// same.
void apply_analysis(LoanWorksheet& ws, const AnalysisRecord& record, Recalculation recalc);

// Reads `source` once and applies it with the recalculation itself. The
// worksheet it leaves fits the screen; on the way, results of the values
// read so far need not. Returns how many of the nine lines were found,
// whether or not their values were taken.
[[nodiscard]] std::int16_t read_analysis_from(LoanWorksheet& ws, std::FILE* source);

// Opens `name` for reading, as a regular file only: a FIFO, a device or a
// folder is not opened, so no name can hold the program waiting. Null with
// errno set when it cannot be opened so.
std::FILE* open_regular_file(const char* name);

// Reads the file `name` into `ws`. A file in which none of the nine value
// lines is found (another kind of file, an empty one) is FILE_NOT_ANALYSIS
// and changes nothing. With `plan`, the file's plan block is read too: the
// file's plan, or no_plan when it holds none.
[[nodiscard]] FileOutcome read_analysis_named(LoanWorksheet& ws, const char* name,
                                              PrepaymentPlan* plan = nullptr);

// True when at least one of the nine value lines is found in `source`: the
// same parse as for reading.
[[nodiscard]] bool holds_analysis(std::FILE* source);

// Longest line the reader looks at, line end included. Every line the
// program writes is far shorter; a longer one is still read to its end, so
// the lines after it keep their places, and it matches nothing.
constexpr std::size_t FILE_LINE_CAPACITY = 4096;

// Most characters read for one line; what follows counts as the next line.
constexpr std::size_t FILE_LINE_SCAN_LIMIT = std::size_t{1} << 20;

// Reads one whole line, without its line end and without a CR before it.
// Returns false at end of file before any character. A line too long for
// `buffer` or holding a NUL byte is read to its end and given as an empty
// string.
bool read_file_line(std::FILE* source, char* buffer, std::size_t capacity);
