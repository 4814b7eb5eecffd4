// The expenditure graph: seven sums of the loan as bars on a common scale.
#pragma once

#include <cstdio>

#include "model/clock.h"
#include "model/worksheet.h"
#include "reports/reply_source.h"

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

// Draws the graph into `dest`; on the console it clears the screen first and
// waits for Enter at the end. The heading shows `date`, or today.
void draw_graph(const LoanWorksheet& ws, std::FILE* dest);
void draw_graph(const LoanWorksheet& ws, std::FILE* dest, const CalendarDate& date);
void draw_graph(const LoanWorksheet& ws, std::FILE* dest, const CalendarDate& date,
                const ReplySource& next_reply);
