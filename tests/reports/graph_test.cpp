/*
 * Checks the bar graph from its arithmetic up to the finished page. graph_scale turns a total into
 * a step count n and a value x for one X, and graph_bar_length divides an amount by that x and
 * rounds up. The first tests hold these two to worked numbers and to extreme totals; the later
 * ones capture write_graph's text, where the total investment sets the scale for all the bars. The
 * page tests pass the date in, so their results do not depend on the day they run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "model/banner.h"
#include "reports/graph.h"
#include "reports/report_capture.h"

namespace {

using namespace report_test;

constexpr CalendarDate DRAWN_ON = {2026, 12, 20};

std::string bars(int length) { return std::string(static_cast<std::size_t>(length), 'X'); }

struct ScaleCase {
    const char* name;
    float total;
    long double n;
    float x;
    int total_bar;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScaleCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class GraphScales : public ::testing::TestWithParam<ScaleCase> {};

// The bar is measured with the x just returned, so the two functions are tested as the graph uses
// them together. The comparisons are exact, with no tolerance.
TEST_P(GraphScales, StepsScaleAndTotalBar) {
    const ScaleCase& c = GetParam();
    GraphScale scale = graph_scale(c.total);
    EXPECT_EQ(scale.n, c.n);
    EXPECT_EQ(scale.x, c.x);
    EXPECT_EQ(graph_bar_length(c.total, scale.x), c.total_bar);
}

// The expected values follow from units of 50 shared over 47 steps. 10000 is 200 units: 200 / 47
// gives 4 with 12 left, above 0.5, so n is 5, x is 5 * 50 = 250 and the bar 10000 / 250 = 40.
// Where n ends as 0, x is the total / 50. The names become test names, so they must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Totals, GraphScales,
    ::testing::Values(ScaleCase{"RemainderTwelve", 10000.0f, 5, 250.0f, 40},  // takes one unit more
                      ScaleCase{"RemainderZero", 2350.0f, 1, 50.0f, 47},
                      ScaleCase{"RemainderHalf", 2375.0f, 1, 50.0f, 48},  // exactly 0.5: not above
                      ScaleCase{"RemainderSixTenths", 2380.0f, 2, 100.0f, 24},
                      ScaleCase{"UnderAUnit", 30.0f, 1, 50.0f, 1},      // n 0, remainder 0.6
                      ScaleCase{"UnderHalfAUnit", 20.0f, 0, 0.4f, 50},  // x is T / 50
                      ScaleCase{"TotalOfOne", 1.0f, 0, 0.02f, 51},  // 0.02f lies just below 0.02
                      ScaleCase{"WorkedLoan", 12661.85546875f, 6, 300.0f, 43},
                      // Beyond a 16-bit step count the scale stays right.
                      ScaleCase{"LargestShortSteps", 77002450.0f, 32767, 1638350.0f, 47},
                      ScaleCase{"BeyondShortSteps", 77002496.0f, 32768, 1638400.0f, 47},
                      ScaleCase{"Billion", 1e9f, 425532, 21276600.0f, 47}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// A remainder of up to 0.5 does not raise n, so total / x can lie slightly above 47 and round up
// to 48. Both fit on an axis of 50.
TEST(GraphScale, AnyFiniteTotalKeepsItsBarWithinTheAxis) {
    for (float total : {4.7e6f, 1e12f, 1e20f, std::numeric_limits<float>::max()}) {
        GraphScale scale = graph_scale(total);
        EXPECT_TRUE(std::isfinite(scale.x) && scale.x > 0) << total;
        int bar = graph_bar_length(total, scale.x);
        EXPECT_GE(bar, 47) << total;
        EXPECT_LE(bar, 48) << total;
    }
}

TEST(GraphScale, NoPositiveScaleGivesNoBars) {
    // 0 and below: x is T / 50, 0 or negative. The smallest positive total: T / 50 rounds to 0.
    for (float total : {0.0f, -100.0f, std::numeric_limits<float>::denorm_min()}) {
        GraphScale scale = graph_scale(total);
        // Written as "not above 0" instead of "0 or less", so that a NaN would count as no scale
        // too.
        EXPECT_FALSE(scale.x > 0) << total;
        EXPECT_EQ(graph_bar_length(12000.0f, scale.x), 0) << total;
        EXPECT_EQ(graph_bar_length(-12000.0f, scale.x), 0) << total;
    }
    EXPECT_EQ(graph_scale(-100.0f).x, -2.0f);
    EXPECT_EQ(graph_bar_length(1.0f, std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(graph_bar_length(1.0f, std::numeric_limits<float>::quiet_NaN()), 0);
}

// Rounding up means that a positive amount, however small, still shows one X, as 0.01 / 250 does,
// while 0 and negative amounts show none.
TEST(GraphBar, SmallestWholeCountNotBelowTheSteps) {
    EXPECT_EQ(graph_bar_length(8000.0f, 250.0f), 32);
    EXPECT_EQ(graph_bar_length(10000.0f, 250.0f), 40);  // exactly 40 steps
    EXPECT_EQ(graph_bar_length(10002.5f, 250.0f), 41);  // 40.01 steps
    EXPECT_EQ(graph_bar_length(0.0f, 250.0f), 0);
    EXPECT_EQ(graph_bar_length(-500.0f, 250.0f), 0);
    EXPECT_EQ(graph_bar_length(0.01f, 250.0f), 1);
    // A value that dwarfs the scale (only a crafted file gives one) stops at
    // the count's 16-bit range instead of running for billions of characters.
    EXPECT_EQ(graph_bar_length(1e30f, 0.02f), 32767);
}

TEST(Graph, FileFormOfTheWorkedLoan) {
    LoanWorksheet ws = worked_loan();
    std::string text = capture_file([&](std::FILE* f) {
        write_graph(ws, {f, LineEnds::CR_LF}, DRAWN_ON);
    });
    // BANNER_LINE and RULE_LINE bring their own line ends, so none is added after them. At 300 a
    // step, 43 X for the total investment comes from 12661.86 / 300 = 42.2, rounded up.
    const std::string expected =
        std::string("\n") + "\n     " + BANNER_LINE + "     " + RULE_LINE +
        "     Analysis Title :   Devoziro          Expenditure Comparisons  12-20-2026\n"
        "                      +\n"
        "     Purchase Price   |" +
        bars(40) + "\n                      |\n" + "     Amount Financed  |" + bars(34) +
        "\n                      |\n" + "     Down Payment     |" + bars(7) +
        "\n                      |\n" + "     Balloon Balance  |" + "\n                      |\n" +
        "     Total Interest   |" + bars(3) + "\n                      |\n" +
        "     Total Loan Cost  |" + bars(36) + "\n                      |\n" +
        "     Total Investment |" + bars(43) + "\n                      |\n" +
        "     \t\t      +----+----+----+----+----+----+----+----+----+----+--\n"
        "     X = 300.00       0        10X       20X       30X       40X       50X\n"
        "     " +
        RULE_LINE;
    EXPECT_EQ(lf_only(text), expected);
    // Equal counts of CR LF and of LF show that no line ends in a bare LF, which lf_only would
    // have hidden above.
    EXPECT_EQ(count_of(text, "\r\n"), 23u);
    EXPECT_EQ(count_of(text, "\n"), 23u);
}

TEST(Graph, EndsWithoutBarsWhenThereIsNoScale) {
    LoanWorksheet ws = worked_loan();
    ws.total_investment = 0.0f;
    std::string text = lf_only(capture_file([&](std::FILE* f) {
        write_graph(ws, {f, LineEnds::CR_LF}, DRAWN_ON);
    }));
    EXPECT_EQ(count_of(text, "\n"), 23u);
    // Looks for an X right after the axis, because the scale line has X's of its own. The other
    // amounts are still positive here, so only the missing scale can empty their bars.
    EXPECT_EQ(count_of(text, "|X"), 0u);
    EXPECT_NE(text.find("     X = 0.00         0        10X"), std::string::npos);
}

// The title is set right in ten columns: Q gets nine blanks of padding, TenLetters none. The three
// Japanese characters take nine bytes in UTF-8 but six columns, so they get four blanks; counting
// bytes would give one. A month below 10 is padded with a blank, a day with a 0.
TEST(Graph, HeadingDateAndLongTitle) {
    LoanWorksheet ws = worked_loan();
    std::strcpy(ws.title, "Q");
    std::string text = lf_only(capture_file([&](std::FILE* f) {
        write_graph(ws, {f, LineEnds::CR_LF}, {2024, 3, 5});
    }));
    EXPECT_NE(
        text.find(
            "\n     Analysis Title :          Q          Expenditure Comparisons   3-05-2024\n"),
        std::string::npos);
    std::strcpy(ws.title, "TenLetters");
    text = lf_only(capture_file([&](std::FILE* f) {
        write_graph(ws, {f, LineEnds::CR_LF}, {2024, 11, 30});
    }));
    EXPECT_NE(
        text.find(
            "\n     Analysis Title : TenLetters          Expenditure Comparisons  11-30-2024\n"),
        std::string::npos);
    std::strcpy(ws.title, "日本語");  // aligned by its six columns
    text = lf_only(capture_file([&](std::FILE* f) {
        write_graph(ws, {f, LineEnds::CR_LF}, {2024, 11, 30});
    }));
    EXPECT_NE(
        text.find(
            "\n     Analysis Title :     日本語          Expenditure Comparisons  11-30-2024\n"),
        std::string::npos);
}

}  // namespace
