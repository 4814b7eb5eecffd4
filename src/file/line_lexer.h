// The lines of an analysis file and the words on them, as every reader of a
// file sees them: the worksheet block, the saved values and the plan block.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "calc/field_rules.h"

// Longest line the reader looks at, line end included. Every line the
// program writes is far shorter; a longer one is still read to its end, so
// the lines after it keep their places, and it matches nothing.
constexpr std::size_t FILE_LINE_CAPACITY = 4096;

// Most characters read for one line; what follows counts as the next line.
constexpr std::size_t FILE_LINE_SCAN_LIMIT = std::size_t{1} << 20;

// Reads one whole line, without its line end and without a CR before it.
// Returns false at end of file before any character. A line too long for
// `buffer` or holding a NUL byte is read to its end and given as an empty
// string. `consumed`, when given, grows by the characters read.
bool read_file_line(std::FILE* source, char* buffer, std::size_t capacity,
                    std::size_t* consumed = nullptr);

const char* skip_blanks(const char* at);

// The end of the word at `at`: the next white space or the end of the line.
const char* token_end(const char* at);

// Matches `literal` at `text` and moves past it: a blank matches any run of
// white space, also none; every other character matches itself.
bool match_literal(const char*& text, const char* literal);

// The same, where a blank or the end follows the label: "Remaining Payment"
// is not "Remaining Payments".
bool match_label(const char*& text, const char* label);

// True when the line holds `text` alone, blanks around it aside.
bool is_line(const char* line, const char* text);

// Matches the whole line against `pattern`, as match_literal does, where
// each '#' matches one word into the next of `words`; true when the line
// holds exactly `count` of them and nothing after the last.
bool match_pattern(const char* line, const char* pattern, std::string_view* words, int count);

// A word converted as a typed value of `form` is: grouping commas dropped,
// and the number must take the whole word.
bool convert_word(std::string_view word, ScanForm form, FieldValue& value);
