#include "reports/graph.h"

#include <climits>
#include <cmath>

#include "model/banner.h"
#include "model/text_output.h"

namespace {

struct GraphBar {
    const char* label;
    float LoanWorksheet::*value;
};

constexpr GraphBar GRAPH_BARS[] = {
    {"     Purchase Price   |", &LoanWorksheet::purchase_price},
    {"     Amount Financed  |", &LoanWorksheet::amount_financed},
    {"     Down Payment     |", &LoanWorksheet::down_payment},
    {"     Balloon Balance  |", &LoanWorksheet::balloon_balance},
    {"     Total Interest   |", &LoanWorksheet::total_interest},
    {"     Total Loan Cost  |", &LoanWorksheet::total_loan_cost},
    {"     Total Investment |", &LoanWorksheet::total_investment},
};

}  // namespace

GraphScale graph_scale(float total_investment) {
    long double units = static_cast<long double>(total_investment) / GRAPH_UNIT;
    // n is the count of units in one of GRAPH_STEPS characters. Held in a long
    // double rather than 16 bits, it stays right for every finite total.
    long double n = std::trunc(units / GRAPH_STEPS);
    // A remainder of more than half a unit (25 money units) takes one unit more.
    if (std::fmod(static_cast<double>(units), static_cast<double>(GRAPH_STEPS)) >
        GRAPH_REMAINDER_LIMIT) {
        n += 1;
    }
    float x = static_cast<float>(n * GRAPH_UNIT);
    // No whole unit fits a total of 25 or less: one character is then a
    // fiftieth of the total.
    if (!(x > 0)) x = static_cast<float>(units);
    return {n, x};
}

int graph_bar_length(float value, float x) {
    // A total investment of 0 or below leaves no usable scale; no bar is drawn
    // rather than dividing by it.
    if (!(x > 0) || !std::isfinite(x)) return 0;
    long double steps = static_cast<long double>(value) / x;
    // The values of one worksheet stay near the total, so a bar is some fifty
    // characters. Only a crafted file (a down payment far below zero) makes a
    // value dwarf the total; the bar then ends at the count's 16-bit range
    // rather than writing billions of characters to the screen or the file.
    int count = 0;
    while (steps > count && count < INT16_MAX) ++count;
    return count;
}

void write_graph_lines(const LoanWorksheet& ws, TextSink dest, const CalendarDate& date) {
    GraphScale scale = graph_scale(ws.total_investment);
    write_text(dest, "\n     %s", BANNER_LINE);
    write_text(dest, "     %s     ", RULE_LINE);
    write_text(dest, "Analysis Title : %10s          Expenditure Comparisons  %2d-%02d-%4d\n",
               right_aligned_title(ws).text, date.month, date.day, date.year);
    write_text(dest, "                      +\n");
    for (const GraphBar& bar : GRAPH_BARS) {
        write_text(dest, "%s", bar.label);
        int length = graph_bar_length(ws.*bar.value, scale.x);
        for (int i = 0; i < length; ++i) write_text(dest, "X");
        write_text(dest, "\n                      |\n");
    }
    write_text(dest, "     \t\t      ");
    write_text(dest, "+----+----+----+----+----+----+----+----+----+----+--\n");
    write_text(dest, "     X = %-10.2f   0        10X       20X       30X       40X       50X\n",
               static_cast<double>(scale.x));
    write_text(dest, "     %s", RULE_LINE);
}

void write_graph(const LoanWorksheet& ws, TextSink dest, const CalendarDate& date) {
    write_text(dest, "\n");
    write_graph_lines(ws, dest, date);
}
