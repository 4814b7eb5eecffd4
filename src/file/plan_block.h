// The prepayment plan in an analysis file: a printable block after
// everything else the file holds, written only when a plan is set, and read
// back on the same terms as a value typed on the plan screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/field_rules.h"
#include "calc/plan_fields.h"
#include "calc/prepayment_plan.h"
#include "model/text_output.h"
#include "model/worksheet.h"

// The first line of the block's first page after its banner and rule
// begins with this; nothing else in a file does.
constexpr char PLAN_BLOCK_HEADING[] = "     Prepayment Plan ";

// A form feed and the block's page: the heading, the plan's values and the
// figures, read from `results`, the analysis's own (results_of); then the
// plan's schedule in printed pages of 57 rows. Nothing when the plan is not
// set. False when the stream has met a write error.
[[nodiscard]] bool write_plan_block(const Analysis& analysis, const AnalysisResults& results,
                                    TextSink dest);

// The plan's amounts among the saved values, when the plan is set: one line
// each, labelled as its value row shows it, so that they read back exactly;
// with a rate change, the payment rule and each change set, its payment
// number and its rate; then, for a plan in whole cents, the line
// "Arithmetic" SAVED_CENTS_WORD.
constexpr char SAVED_CENTS_WORD[] = "cents";
void write_plan_saved_values(const PrepaymentPlan& plan, TextSink dest);

// Room for the text of a plan value as found, for the message that names it.
constexpr std::size_t PLAN_TEXT_KEPT = 48;

// What a file's plan block and the plan's saved values hold, read line by
// line before anything is taken, so that they are read in the same pass as
// the rest of the file.
struct PlanBlockRecord {
    bool heading = false;         // the block's heading has been read
    int lines_after_heading = 0;  // how far into the block the parse stands
    FieldValue shown[PLAN_FIELD_COUNT];
    bool found[PLAN_FIELD_COUNT] = {};  // its row matched and its word is a number
    // The line of its row, or of its saved line for the rule and a rate
    // change; 0 where none was read.
    std::int32_t line[PLAN_FIELD_COUNT] = {};
    bool row_matched[PLAN_FIELD_COUNT] = {};  // its row shows the values' labels
    // The word as found, or the whole line where the row did not match (for
    // the rule and a rate change, its saved line); raw bytes, cut to the
    // room there is.
    char text[PLAN_FIELD_COUNT][PLAN_TEXT_KEPT] = {};
    FieldValue exact[PLAN_FIELD_COUNT];  // an amount in full precision; a saved rule or change
    bool have_exact[PLAN_FIELD_COUNT] = {};
    // The line of the plan's page that shows a setting only a saved line
    // gives: whole cents, the payment rule, a rate change that is set.
    std::int32_t printed_line[PLAN_FIELD_COUNT] = {};
    bool past_exact_lines = false;  // the block's lines after its value rows are being looked at
};

// Takes a line of the saved values that holds one of the plan's amounts, its
// rule, a rate change or its arithmetic, the first for its label; false for
// any other line.
bool read_plan_saved_line(PlanBlockRecord& record, const char* line, std::int32_t line_number = 0);

// Feeds the next line after the saved values, without its line end, and its
// number in the file. False once the block's values have been read (with
// the lines of amounts that files saved before the saved values held them
// follow them): nothing after them is part of the plan.
bool feed_plan_block_line(PlanBlockRecord& record, const char* line, std::int32_t line_number);

// Why a line of the plan block gave no value.
enum PlanLineFailure : std::int8_t {
    PLAN_LINE_NOT_FOUND,     // the row does not show the values' labels
    PLAN_LINE_NOT_A_NUMBER,  // the word is not a number as a whole
    PLAN_LINE_REFUSED,       // the field's rule refuses the value
    PLAN_LINE_NOT_SAVED,     // the page shows the setting, and no saved line gives it
};

// One value of the plan block that was not taken.
struct PlanLineNote {
    std::int32_t line;
    PlanFieldId field;  // for a row not found, its first field
    PlanLineFailure failure;
    const char* text;  // into the record: the word, or the line for a row not found
};

// The plan a record gives, and what it did not take, in field order.
struct PlanTaken {
    PrepaymentPlan plan;
    PlanLineNote notes[PLAN_FIELD_COUNT];
    int note_count = 0;
};

// The plan the record holds for the worksheet `ws` that the same file gave:
// each value where a file's value is taken (apply_plan_value from
// PLAN_SAVED, so that a payment number the term has left behind reads back
// as it was saved), any other left as in no_plan(ws). An amount is taken at
// full precision when the record holds one that two decimals show as the
// value line does, so that a hand edit of the value line still counts. The
// rule, then each rate change, is taken as the plan screen takes it
// (take_plan_value from PLAN_SAVED); one refused is noted by its saved line.
// Without a block: no_plan(ws).
[[nodiscard]] PlanTaken take_plan_block(const PlanBlockRecord& record, const LoanWorksheet& ws);

// Leaves every rate change out of `taken`, noting each the record held that
// `taken` had not noted already.
void leave_out_rate_changes(PlanTaken& taken, const PlanBlockRecord& record);

// The label a message names a plan value by: "Monthly Extra", "Monthly Extra
// from payment", "Once 3 at", "At a rate change", "Change 1 at payment".
const char* plan_field_label(PlanFieldId field);
