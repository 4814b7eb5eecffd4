// Loans side by side as text: the comparison page, `--compare` and its CSV
// all write the rows of one table, each row a label and a value per loan.
#pragma once

#include <cstdio>

#include "calc/comparison.h"
#include "model/text_output.h"

// A column's heading is its analysis's title, at most TITLE_MAX_COLUMNS wide.
struct ComparisonTitles {
    const char* title[COMPARISON_CAPACITY];
};

// Width of the label and of each loan's value, the blank before it included:
// five loans in 79 columns.
constexpr int COMPARISON_LABEL_COLUMNS = 24;
constexpr int COMPARISON_VALUE_COLUMNS = 11;

// Lines the text takes: the headings, one per row, and the notes under them.
constexpr int COMPARISON_ROW_COUNT = 18;
constexpr int COMPARISON_NOTE_LINES = 3;
constexpr int COMPARISON_TEXT_LINES = 1 + COMPARISON_ROW_COUNT + COMPARISON_NOTE_LINES;

// The table as text: a line of headings, then a line per row, the label
// left-aligned in its columns and each value right-aligned in its own, then
// the notes. An amount too wide for its column loses its cents first, then
// shows as '#'.
void write_comparison_text(const ComparisonFigures& figures, const ComparisonTitles& titles,
                           TextSink dest);

// The same rows as CSV (RFC 4180, CR LF record ends): a first record of the
// headings after "Analysis", then one record per row, its first field the
// label. Amounts with two decimals, percentages as the text shows them, due
// dates as YYYY-MM-01; a figure not formed is an empty field.
void write_comparison_csv(const ComparisonFigures& figures, const ComparisonTitles& titles,
                          std::FILE* dest);
