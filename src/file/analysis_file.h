// The analysis file: a printable report that is also the saved worksheet.
//
// A file holds the worksheet block (lines 1 to 23), then the expenditure graph
// when something is financed, then the amortization schedule when there is
// also a payment. Reading takes the nine input values back from fixed lines
// of the block and lets the recalculation derive everything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "model/clock.h"
#include "model/worksheet.h"

// The commands behind `s` and `r`: ask for the file name over the main screen,
// then save or read. A failure is shown as one message line, held on screen
// until Enter.
void save_analysis(LoanWorksheet& ws);
void read_analysis(LoanWorksheet& ws);

enum FileOutcome : std::int16_t {
    FILE_DONE,
    FILE_CANNOT_OPEN,   // nothing was written or read
    FILE_CANNOT_WRITE,  // the save failed; a file saved before is left as it was
};

// The name reply of either prompt: an empty reply or one that begins with a
// blank keeps the title; any other reply that fits a title (title_fits)
// becomes the title. Returns false, leaving the title as it was, for a
// longer reply (`too_long`: more was typed than `reply` holds), for invalid
// UTF-8 and for control characters.
bool take_name_reply(LoanWorksheet& ws, const char* reply, bool too_long);

// Lines 1 to 23 of the file.
void write_worksheet_block(const LoanWorksheet& ws, std::FILE* dest, CalendarDate date);

// The whole file: the block, then the graph and the schedule under their
// conditions. False when the stream has met a write error.
bool write_analysis(const LoanWorksheet& ws, std::FILE* dest, CalendarDate date);

using AnalysisWriter = bool (*)(const LoanWorksheet&, std::FILE*, CalendarDate);

// Saves into the file `name` so that a failed save destroys nothing: the
// analysis goes to a temporary file beside the target, is flushed to disk and
// only then renamed over it, keeping the old file's permission bits. A
// symbolic link is followed, so the file it points to is replaced and the
// link stays. A name that exists and is not a regular file (a device, a FIFO)
// is written in place and never replaced or removed. `writer` is the seam
// through which tests make a save fail half-way.
FileOutcome save_analysis_as(const LoanWorksheet& ws, const char* name, CalendarDate date,
                             AnalysisWriter writer = write_analysis);

using Recalculation = bool (*)(LoanWorksheet&, FieldId);

// Reads the nine input values from `source`, each followed at once by the
// recalculation of its field, in FieldId order 1 to 9. A line that does not
// match, a value that is not finite or does not fit its 16-bit member, and a
// value the recalculation refuses all leave the worksheet as that line found
// it, and the field's recalculation runs all the same.
void read_analysis_from(LoanWorksheet& ws, std::FILE* source, Recalculation recalc);
void read_analysis_from(LoanWorksheet& ws, std::FILE* source);

// Opens `name` for reading only and reads it. A directory cannot be opened.
FileOutcome read_analysis_named(LoanWorksheet& ws, const char* name);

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
