// What one pass over an analysis file finds, before anything is taken: the
// nine value lines of the worksheet block, the saved values and the plan
// block, each with the line it stood on, and the lines that gave nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "calc/field_rules.h"
#include "file/cost_block.h"
#include "file/plan_block.h"
#include "file/saved_values.h"
#include "model/worksheet.h"
#include "model/worksheet_layout.h"

// The nine input values an analysis file holds, fields 1 to 9.
constexpr int ANALYSIS_VALUE_COUNT = 9;

// Why a value of a file was not taken.
enum NotTakenReason : std::int8_t {
    NOT_TAKEN_NOT_FOUND,           // the line does not show the value's label
    NOT_TAKEN_NOT_A_NUMBER,        // the label is there, but no number after it
    NOT_TAKEN_REFUSED,             // the field's rule refuses the value
    NOT_TAKEN_DOES_NOT_FIT,        // the recalculation refused the results
    NOT_TAKEN_NOT_AS_PRINTED,      // a saved value its printed line does not show
    NOT_TAKEN_DOES_NOT_FOLLOW,     // a saved value the values read cannot have given
    NOT_TAKEN_NOT_A_SAVED_VALUE,   // a line among the saved values that holds none
    NOT_TAKEN_HOLDS_NUL,           // a line with a NUL byte, which would hide what follows it
    NOT_TAKEN_TOO_LONG,            // a line too long to read whole
    NOT_TAKEN_CUT_SHORT,           // the file ends before all the writer writes
    NOT_TAKEN_BEYOND_LIMIT,        // the file goes on past the reader's search limit
    NOT_TAKEN_SAVED_LINE_MISSING,  // the plan page prints a setting its saved line lacks
};

// Where a file ends that ends before everything the writer writes.
enum FileCut : std::int8_t {
    FILE_WHOLE,               // as the writer ends a file, or where a cut cannot be told
    CUT_IN_BLOCK,             // inside the worksheet block
    CUT_BEFORE_SAVED_VALUES,  // in the graph or the schedule
    CUT_IN_SCHEDULE,          // after a page of a schedule shorter than the block's term
    CUT_IN_SAVED_VALUES,      // before the saved values' end line
    CUT_BEFORE_COSTS,         // the saved values hold costs, and no costs page follows
    CUT_IN_COSTS,             // before the rule line that closes the costs page
    CUT_BEFORE_PLAN,          // the saved values hold a plan, and no plan block follows
    CUT_IN_PLAN,              // before the rule line that closes the plan's last page
    CUT_IN_LINE,              // inside the last line: no line end after it
};

// Lines of the worksheet block, the part of a file always written.
constexpr std::int32_t WORKSHEET_BLOCK_LINES = 23;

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
    FileCut cut = FILE_WHOLE;  // for a file cut short: where
    std::int32_t term = 0;     // for CUT_IN_SCHEDULE: the payments the block's term gives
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
    ReadReport section_lines;           // lines of the section that hold no value
    PlanBlockRecord plan;               // the plan block, where the file holds one
    bool plan_in_saved_values = false;  // the saved values hold a plan's amounts
    CostBlockRecord costs;              // the costs among the saved values and their page
    std::int32_t lines = 0;             // how many lines the file holds
    FileCut cut = FILE_WHOLE;           // whether, and where, the file is cut short
};

enum ParseExtent : std::int8_t {
    PARSE_WHOLE_FILE,   // the worksheet block, the saved values and the plan block
    PARSE_VALUE_LINES,  // the nine value lines only: enough to tell an analysis
};

// Reads the value lines of the worksheet block, the saved values and the
// plan block from `source` in one pass, never seeking: a pipe and a file
// with the same bytes give the same record. The graph and the schedules are
// not parsed: only their line ends are counted, and where they end. With
// PARSE_WHOLE_FILE the pass reads to the end (or the search limit), so that
// the record tells a file cut short.
[[nodiscard]] AnalysisRecord parse_analysis(std::FILE* source,
                                            ParseExtent extent = PARSE_WHOLE_FILE);

// How far into a file the reader looks for the saved values: far beyond the
// longest file the program writes (a schedule of 32767 payments is under
// 3 MB), so that endless input without them still ends.
constexpr std::size_t SAVED_VALUES_SEARCH_LIMIT = std::size_t{32} << 20;

// How a value line shows its value.
enum ValueKind : std::int16_t { VALUE_DATE, VALUE_FLOAT, VALUE_COUNT };

// One of the nine lines read back: the text in front of its value (blanks in
// it match any run of white space, also none), the field whose rule takes the
// value and whose recalculation follows, and the form of the value.
struct ReadLine {
    std::int16_t line;  // counted from 1
    const char* label;  // the item's label; the row's indent before it, "[ ] " after it
    FieldId field;
    ValueKind kind;
};

// The fields read from the block's lines: those the field table says stand
// in_block, one after another from the first.
constexpr int read_line_count() {
    int count = 0;
    for (const WorksheetField& field : WORKSHEET_FIELDS) count += field.in_block ? 1 : 0;
    return count;
}
constexpr int READ_LINE_COUNT = read_line_count();

constexpr FieldId first_read_field() {
    for (const WorksheetField& field : WORKSHEET_FIELDS) {
        if (field.in_block) return field.id;
    }
    return NO_FIELD;
}
constexpr FieldId FIRST_READ_FIELD = first_read_field();

constexpr bool read_fields_follow_one_another() {
    for (int i = 0; i < READ_LINE_COUNT; ++i) {
        if (!WORKSHEET_FIELDS[FIRST_READ_FIELD + i].in_block) return false;
    }
    return true;
}
static_assert(read_fields_follow_one_another());

// The input fields where the worksheet block shows them.
constexpr std::array<ReadLine, READ_LINE_COUNT> read_lines() {
    std::array<ReadLine, READ_LINE_COUNT> lines{};
    for (int i = 0; i < READ_LINE_COUNT; ++i) {
        const auto field = static_cast<FieldId>(FIRST_READ_FIELD + i);
        const LayoutItem* item = layout_item_of(field);
        const ValueKind kind = item->value == LAYOUT_MONTH   ? VALUE_DATE
                               : item->value == LAYOUT_FIELD ? VALUE_FLOAT
                                                             : VALUE_COUNT;
        lines[i] = {file_line_of(layout_row_of(field)->screen_row), item->label, field, kind};
    }
    return lines;
}

constexpr std::array<ReadLine, READ_LINE_COUNT> READ_LINES = read_lines();

// The reader takes the lines in one pass, so FieldId order must be line order.
constexpr bool read_lines_in_order() {
    for (int i = 1; i < READ_LINE_COUNT; ++i) {
        if (READ_LINES[i].line <= READ_LINES[i - 1].line) return false;
    }
    return true;
}
static_assert(read_lines_in_order());

// Notes a value not taken in `report`: the first NOT_TAKEN_CAPACITY of them
// with their text, the rest counted.
void note_not_taken(ReadReport& report, std::int32_t line, const char* label, NotTakenReason reason,
                    const char* text, std::int32_t printed_line = 0);
