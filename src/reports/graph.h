// The expenditure graph: seven sums of the loan as bars on a common scale.
#pragma once

#include <cstdio>

#include "model/clock.h"
#include "model/text_output.h"
#include "model/worksheet.h"

constexpr float GRAPH_UNIT = 50.0f;
constexpr float GRAPH_STEPS = 47.0f;
constexpr float GRAPH_REMAINDER_LIMIT = 0.5f;

// The scale of one graph: n units of GRAPH_UNIT make the value x of one bar
// character. n is kept wide so that no total investment overflows it.
struct GraphScale {
    long double n;
    float x;
};

GraphScale graph_scale(float total_investment);

// Characters in the bar of `value`: the smallest whole number not below
// value / x; none when the scale is not a positive finite number.
int graph_bar_length(float value, float x);

// The graph's lines from the banner to the closing rule, with `date` in its
// heading.
void write_graph_lines(const LoanWorksheet& ws, TextSink dest, const CalendarDate& date);

// The graph as an analysis file holds it: an empty line, then its lines.
void write_graph(const LoanWorksheet& ws, TextSink dest, const CalendarDate& date);
