// The prepayment plan in an analysis file: a printable block after
// everything else the file holds, written only when a plan is set, and read
// back on the same terms as a value typed on the plan screen.
#pragma once

#include <cstdint>
#include <cstdio>

#include "calc/analysis.h"
#include "calc/field_rules.h"
#include "calc/plan_fields.h"
#include "calc/prepayment_plan.h"
#include "model/worksheet.h"

// The first line of the block's first page after its banner and rule
// begins with this; nothing else in a file does.
constexpr char PLAN_BLOCK_HEADING[] = "     Prepayment Plan ";

// A form feed and the block's page: the heading, the plan's values and the
// figures; then the plan's schedule in printed pages of 57 rows. Nothing
// when the plan is not set. False when the stream has met a write error.
[[nodiscard]] bool write_plan_block(const Analysis& analysis, std::FILE* dest);

// The plan's amounts among the saved values, when the plan is set: one line
// each, labelled as its value row shows it, so that they read back exactly;
// with a rate change, the payment rule and each change set, its payment
// number and its rate.
void write_plan_saved_values(const PrepaymentPlan& plan, std::FILE* dest);

// What a file's plan block and the plan's saved values hold, read line by
// line before anything is taken, so that they are read in the same pass as
// the rest of the file.
struct PlanBlockRecord {
    bool heading = false;         // the block's heading has been read
    int lines_after_heading = 0;  // how far into the block the parse stands
    FieldValue shown[PLAN_FIELD_COUNT];
    bool found[PLAN_FIELD_COUNT] = {};
    FieldValue exact[PLAN_FIELD_COUNT];  // an amount in full precision; a saved rule or change
    bool have_exact[PLAN_FIELD_COUNT] = {};
    // Where the rule and each rate change were saved, for a line not taken:
    // its number (set by the reader) and its text.
    std::int32_t saved_line[PLAN_FIELD_COUNT] = {};
    char saved_text[PLAN_FIELD_COUNT][48] = {};
};

// The saved lines of rate changes and the rule that the plan could not take.
struct PlanLinesNotTaken {
    int count = 0;
    PlanFieldId field[1 + PLAN_RATE_CHANGE_CAPACITY] = {};
};

// Takes a line of the saved values that holds one of the plan's amounts, its
// rule or a rate change, the first for its label; false for any other line.
bool read_plan_saved_line(PlanBlockRecord& record, const char* line, std::int32_t line_number = 0);

// Feeds the next line after the saved values, without its line end. False
// once the block's values have been read (with the lines of amounts that
// files saved before the saved values held them follow them): nothing after
// them is part of the plan.
bool feed_plan_block_line(PlanBlockRecord& record, const char* line);

// The plan the record holds for the worksheet `ws` that the same file gave:
// each value where the plan screen would take it typed (apply_plan_value),
// any other left as in no_plan(ws). An amount is taken at full precision
// when the record holds one that two decimals show as the value line does,
// so that a hand edit of the value line still counts. The rule, then each
// rate change, is taken as the plan screen takes it typed (take_plan_value);
// those refused are listed in `not_taken`. Without a block: no_plan(ws).
[[nodiscard]] PrepaymentPlan take_plan_block(const PlanBlockRecord& record, const LoanWorksheet& ws,
                                             PlanLinesNotTaken& not_taken);
