// The loan's costs in an analysis file: their values among the saved values,
// each only when set, and a printable page of their figures after the saved
// values, before the plan's block; a file without costs is as before.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/analysis.h"
#include "calc/cost_fields.h"
#include "calc/field_rules.h"
#include "calc/loan_costs.h"
#include "model/text_output.h"
#include "model/worksheet.h"

// One line among the saved values for each value set, labelled as the page
// shows it, the value as cost_saved_text gives it.
void write_cost_saved_values(const LoanCosts& costs, TextSink dest);

// A form feed and the costs page: the heading, the values and the figures,
// then a rule line. Nothing without costs. False when the stream has met a
// write error.
[[nodiscard]] bool write_cost_block(const Analysis& analysis, TextSink dest);

// Room for the text of a cost value as found, for the message that names it.
constexpr std::size_t COST_TEXT_KEPT = 48;

// What the saved values hold of the costs, read line by line before
// anything is taken.
struct CostBlockRecord {
    bool any = false;                          // some cost line was read
    bool heading = false;                      // the costs page's heading has been read
    std::int32_t line[COST_FIELD_COUNT] = {};  // its saved line; 0 where none
    bool converted[COST_FIELD_COUNT] = {};     // its word is a value of its kind
    FieldValue value[COST_FIELD_COUNT];
    char text[COST_FIELD_COUNT][COST_TEXT_KEPT] = {};  // the word as found
};

// Takes a line of the saved values that holds a cost, the first for its
// label; false for any other line.
bool read_cost_saved_line(CostBlockRecord& record, const char* line, std::int32_t line_number);

// Why a saved cost line gave no value.
enum CostLineFailure : std::int8_t {
    COST_LINE_NOT_A_NUMBER,  // the word is no value of its kind
    COST_LINE_REFUSED,       // the field's rule refuses it
};

struct CostLineNote {
    std::int32_t line;
    CostFieldId field;
    CostLineFailure failure;
    const char* text;  // into the record
};

struct CostsTaken {
    LoanCosts costs;
    CostLineNote notes[COST_FIELD_COUNT];
    int note_count = 0;
};

// The costs the record holds for the loan `ws`, each taken on the terms of
// a file's value (COST_SAVED); the others as no costs have them.
[[nodiscard]] CostsTaken take_cost_lines(const CostBlockRecord& record, const LoanWorksheet& ws);
