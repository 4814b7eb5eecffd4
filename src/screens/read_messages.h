// What a read of an analysis file did not take, in words: row 24 of the main
// screen shows the first, `--csv` names each on standard error.
#pragma once

#include <cstddef>

#include "file/analysis_record.h"

// What `item` says, without its line: for a file cut short, "the file ends
// inside its saved values", and otherwise: "Annual Rate (%) 167784.16 does not fit
// the worksheet". At most capacity - 1 characters: the text as found is cut
// to make room. Returns the length written.
int describe_not_taken(char* out, std::size_t capacity, const NotTaken& item);

// The line the main screen shows after a read that did not take everything:
// the first value not taken and how many more, at most `columns` columns.
// Empty when everything was taken.
void format_read_report(char* out, std::size_t capacity, const ReadReport& report,
                        std::size_t columns);

// What a read of `name` says where `name` is cut short and the copy a linked
// save keeps beside it, `copy`, is whole; both names as the caller shows them.
int describe_incomplete(char* out, std::size_t capacity, const char* name, const char* copy);
