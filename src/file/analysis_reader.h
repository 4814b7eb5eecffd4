// Reading an analysis file back: the nine input values from fixed lines of
// the worksheet block, each followed by the recalculation of its field, which
// derives everything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "file/file_outcome.h"
#include "model/worksheet.h"

// The recalculation run after each value; `context` is the pointer given to
// read_analysis_from with it. False when it refused the value and changed nothing.
using Recalculation = bool (*)(LoanWorksheet& ws, FieldId field, void* context);

// Reads the nine input values from `source`, each followed at once by the
// recalculation of its field, in FieldId order 1 to 9. Each value is taken
// where the same value typed at its prompt would be, by the field's own rule
// (see apply_field_rule). A line that does not match, a value that is not
// finite or does not fit its 16-bit member, a value its rule refuses and a
// value the recalculation refuses all leave the worksheet as that line found
// it, and the field's recalculation runs all the same. Returns how many of
// the nine lines were found, each with its label and a number after it,
// whether or not its value was taken.
std::int16_t read_analysis_from(LoanWorksheet& ws, std::FILE* source, Recalculation recalc,
                                void* context);

// The same with the recalculation itself. The worksheet it leaves fits the
// screen; on the way, results of the values read so far need not, where the
// source can be read twice.
std::int16_t read_analysis_from(LoanWorksheet& ws, std::FILE* source);

// Opens `name` for reading, as a regular file only: a FIFO, a device or a
// folder is not opened, so no name can hold the program waiting. Null with
// errno set when it cannot be opened so.
std::FILE* open_regular_file(const char* name);

// Reads the file `name` into `ws`. A file in which none of the nine value
// lines is found (another kind of file, an empty one) is FILE_NOT_ANALYSIS
// and changes nothing.
FileOutcome read_analysis_named(LoanWorksheet& ws, const char* name);

// True when at least one of the nine value lines is found in `source`: the
// same test as for reading, made without a worksheet.
bool holds_analysis(std::FILE* source);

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
