// Reading an analysis file back: the nine input values from fixed lines of
// the worksheet block, each followed by the recalculation of its field, which
// derives everything else. Where the file ends with its saved values, those
// give the values at full precision wherever the block still prints them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "calc/analysis.h"
#include "calc/field_rules.h"
#include "file/file_outcome.h"
#include "file/plan_block.h"
#include "file/saved_values.h"
#include "model/worksheet.h"

// The nine input values an analysis file holds, fields 1 to 9.
constexpr int ANALYSIS_VALUE_COUNT = 9;

// Why a value of a file was not taken.
enum NotTakenReason : std::int8_t {
    NOT_TAKEN_NOT_FOUND,         // the line does not show the value's label
    NOT_TAKEN_NOT_A_NUMBER,      // the label is there, but no number after it
    NOT_TAKEN_REFUSED,           // the field's rule refuses the value
    NOT_TAKEN_DOES_NOT_FIT,      // the recalculation refused the results
    NOT_TAKEN_NOT_AS_PRINTED,    // a saved value its printed line does not show
    NOT_TAKEN_DOES_NOT_FOLLOW,   // a saved value the values read cannot have given
    NOT_TAKEN_NOT_A_SAVED_VALUE  // a line among the saved values that holds none
};

// Room for the text of a value as found, cut where longer.
constexpr std::size_t NOT_TAKEN_TEXT_CAPACITY = 48;

// One value of a file that was not taken.
struct NotTaken {
    std::int32_t line = 0;        // counted from 1
    const char* label = nullptr;  // the label as the block shows it; null where none
    NotTakenReason reason = NOT_TAKEN_NOT_FOUND;
    std::int32_t printed_line = 0;  // for a saved value: the line that prints it
    // The value as found, or the whole line for one not found; printable
    // ASCII only, anything else shown as '?', so no byte of a file reaches
    // the terminal raw.
    char text[NOT_TAKEN_TEXT_CAPACITY] = {};
};

// What a read did not take, in line order: the first NOT_TAKEN_CAPACITY of
// them, and how many there were in all.
constexpr int NOT_TAKEN_CAPACITY = 24;
struct ReadReport {
    NotTaken items[NOT_TAKEN_CAPACITY];
    std::int16_t kept = 0;
    std::int32_t total = 0;
};

// One value of the file as a line shows it: whether it was found (its label
// with a number after it), the value converted as its field's prompt converts
// one, and its text as found (the value; the line itself where not found).
struct FoundValue {
    bool matched = false;
    FieldValue value;
    std::int32_t line = 0;
    NotTakenReason failure = NOT_TAKEN_NOT_FOUND;  // where not matched
    char text[NOT_TAKEN_TEXT_CAPACITY] = {};
};

// What one pass over a file found, before anything is taken.
struct AnalysisRecord {
    FoundValue values[ANALYSIS_VALUE_COUNT];  // by FieldId - 1
    std::int16_t found = 0;                   // how many lines matched
    // The saved values section, in the order of SAVED_VALUE_ITEMS; matched
    // where its line was read.
    FoundValue saved[SAVED_VALUE_COUNT];
    // The text the block prints for each saved value, the nine input values
    // and those beside them; a saved value is taken only where it matches.
    FoundValue printed[SAVED_VALUE_COUNT];
    ReadReport section_lines;  // lines of the section that hold no value
    PlanBlockRecord plan;      // the plan block, where the file holds one
};

enum ParseExtent : std::int8_t {
    PARSE_WHOLE_FILE,   // the worksheet block, the saved values and the plan block
    PARSE_VALUE_LINES,  // the nine value lines only: enough to tell an analysis
};

// Reads the value lines of the worksheet block, the saved values and the
// plan block from `source` in one pass, never seeking: a pipe and a file
// with the same bytes give the same record.
[[nodiscard]] AnalysisRecord parse_analysis(std::FILE* source,
                                            ParseExtent extent = PARSE_WHOLE_FILE);

// The recalculation run after each value. False when it refused the value and
// changed nothing.
using Recalculation = bool (*)(LoanWorksheet& ws, FieldId field);

// Applies the record in FieldId order 1 to 9, each value followed at once by
// `recalc` of its field. Each value is taken where the same value typed at
// its prompt would be, by the field's own rule (see apply_field_rule). A
// saved value is taken in place of its printed line's value where it prints
// exactly as that line shows; a hand-edited printed value thus wins. A line
// not found, a value that is not finite or does not fit its 16-bit member, a
// value its rule refuses and a value the recalculation refuses all leave the
// worksheet as that line found it, and the field's recalculation runs all the
// same. Every value not taken is noted in `report` when one is given.
void apply_analysis(LoanWorksheet& ws, const AnalysisRecord& record, Recalculation recalc,
                    ReadReport* report = nullptr);

// Reads `source` once and applies it with the recalculation itself: the
// worksheet, then the plan checked against the worksheet the same file gave
// (the file's plan, or no_plan when it holds none). The worksheet it leaves
// fits the screen; on the way, results of the values read so far need not.
// Returns how many of the nine lines were found, whether or not their values
// were taken; `report`, when given, lists what was not taken.
[[nodiscard]] std::int16_t read_analysis_from(Analysis& analysis, std::FILE* source,
                                              ReadReport* report = nullptr);

// The same for a record already parsed.
[[nodiscard]] std::int16_t take_analysis(LoanWorksheet& ws, const AnalysisRecord& record,
                                         ReadReport* report = nullptr);

// What `item` says, without its line: "Annual Rate (%) 167784.16 does not fit
// the worksheet". At most capacity - 1 characters: the text as found is cut
// to make room. Returns the length written.
int describe_not_taken(char* out, std::size_t capacity, const NotTaken& item);

// The line the main screen shows after a read that did not take everything:
// the first value not taken and how many more, at most `columns` columns.
// Empty when everything was taken.
void format_read_report(char* out, std::size_t capacity, const ReadReport& report,
                        std::size_t columns);

// Opens `name` for reading, as a regular file only: a FIFO, a device or a
// folder is not opened, so no name can hold the program waiting. Null with
// errno set when it cannot be opened so.
std::FILE* open_regular_file(const char* name);

// Reads the file `name` into `analysis` as read_analysis_from does. A file
// in which none of the nine value lines is found (another kind of file, an
// empty one) is FILE_NOT_ANALYSIS and changes nothing. `report`, when given,
// lists what was not taken on FILE_DONE.
[[nodiscard]] FileOutcome read_analysis_named(Analysis& analysis, const char* name,
                                              ReadReport* report = nullptr);

// True when at least one of the nine value lines is found in `source`: the
// same parse as for reading.
[[nodiscard]] bool holds_analysis(std::FILE* source);

// How far into a file the reader looks for the saved values: far beyond the
// longest file the program writes (a schedule of 32767 payments is under
// 3 MB), so that endless input without them still ends.
constexpr std::size_t SAVED_VALUES_SEARCH_LIMIT = std::size_t{32} << 20;
