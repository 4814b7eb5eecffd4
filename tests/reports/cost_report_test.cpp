// The costs' figures as text: the lines that only some loans show, each
// held to the page's rows.
#include "reports/cost_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/cost_figures.h"
#include "support/captured_text.h"
#include "support/entered_loan.h"

namespace {

using test_support::capture_file;

// Captures what write_cost_figures writes and cuts it at each '\n', so that a test can name a row
// by its index from 0. Blank rows stay in as empty strings, which keeps the later indexes fixed.
// The loop relies on the text ending in a line end.
std::vector<std::string> figure_lines(const Analysis& analysis) {
    const std::string text = capture_file([&](std::FILE* file) {
        write_cost_figures(cost_figures(analysis), analysis.ws, {file, LineEnds::AS_IS});
    });
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The first payment counts months: 2027 * 12 + 1 is January 2027. The percent down sets the share
// still owed: 25 leaves 75 % of the price, already under the 78 % at which insurance ends, while 5
// leaves 95 %, so insurance is paid for years.
Analysis house_with_down(float percent_down) {
    return analysis_of(test_support::entered_loan("house", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                                            {FIELD_PURCHASE_PRICE, 250000.0f},
                                                            {FIELD_PERCENT_DOWN, percent_down},
                                                            {FIELD_TERM_MONTHS, 360},
                                                            {FIELD_ANNUAL_RATE, 6.5f}}));
}

// Rows that do not apply are written empty instead of being left out, so an "" in a case means a
// row that is there and blank. That is why fixed indexes work for every case.
TEST(CostReport, EveryLoanShowsTheSameRows) {
    struct Case {
        const char* what;
        float percent_down;
        float insurance;
        bool plan;
        bool rate_change;
        CalendarDay closing;
        const char* insurance_line;  // the line below the table
        const char* plan_line;
        const char* last_line;
    };
    const Case cases[] = {
        {"no insurance", 20, 0, false, false, {0, 0, 0}, "     No mortgage insurance.", "", ""},
        {"never paid",
         25,
         0.5f,
         false,
         false,
         {0, 0, 0},
         "     Mortgage insurance is never paid: 78 % or less from the start",
         "",
         ""},
        {"with a plan that changes the rate",
         5,
         0.5f,
         true,
         true,
         {0, 0, 0},
         // As an exact computation of the same rows gives them.
         "     Mortgage insurance: by itself after payment 135, on request from 125",
         "     With the plan: after 82, on request from 75; saves 5244.88",
         "     The APR assumes the worksheet's rate of 6.50 % throughout."},
        {"closing on the first payment",
         20,
         0,
         false,
         false,
         {1, 1, 2027},
         "     No mortgage insurance.",
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Analysis analysis = house_with_down(c.percent_down);
        analysis.costs.mortgage_insurance = c.insurance;
        analysis.costs.closing = c.closing;
        if (c.plan) analysis.plan.monthly_extra = 200;
        if (c.rate_change) analysis.plan.rate_changes[0] = {300, 7.0f};
        const std::vector<std::string> lines = figure_lines(analysis);
        // Stops the test here on a wrong count, since the indexes below would otherwise read past
        // the end of the vector.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(COST_FIGURE_LINES));
        EXPECT_EQ(lines[6], c.insurance_line);
        EXPECT_EQ(lines[7], c.plan_line);
        EXPECT_EQ(lines[14], c.last_line);
        for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    }
    // A closing on or after the first payment has no APR, and says so.
    Analysis late = house_with_down(20);
    // The same day as payment 1, not a later one, so this holds the boundary itself: equal already
    // counts as too late.
    late.costs.closing = {1, 1, 2027};
    const std::vector<std::string> lines = figure_lines(late);
    // Only the label and the first figure column are compared; what follows column 45 is left
    // open.
    EXPECT_EQ(lines[8].substr(0, 45), "     Prepaid Interest                 none   ");
    EXPECT_EQ(lines[10].substr(0, 45), "     Annual Percentage Rate           none   ");
    EXPECT_EQ(lines[13],
              "     Whole cents, as a lender discloses them; no APR: closing after payment 1.");
}

}  // namespace

namespace {

// The widest figures a loan gives: the largest price with nothing down, the
// longest term, mortgage insurance of 100 % a year and a plan; every line
// still within 80 columns.
TEST(CostReport, WidestFiguresKeepTo80Columns) {
    // No percent down is entered, so the whole price is financed. At 0.05 % a year the first
    // month's interest is about 416.67.
    Analysis analysis =
        analysis_of(test_support::entered_loan("widest", {{FIELD_FIRST_PAYMENT, 1 * 12 + 1},
                                                          {FIELD_PURCHASE_PRICE, 9999999.0f},
                                                          {FIELD_TERM_MONTHS, 32755},
                                                          {FIELD_ANNUAL_RATE, 0.05f}}));
    analysis.costs.mortgage_insurance = 100;
    analysis.costs.points = 100;
    analysis.costs.fees = 9999999;
    analysis.costs.property_tax = 9999999;
    analysis.costs.insurance = 9999999;
    analysis.costs.dues = 9999999;
    // An extra of 1 is enough to make a plan, yet shortens the loan so little that the plan's
    // payment numbers keep five digits too.
    analysis.plan.monthly_extra = 1;
    const CostFigures figures = cost_figures(analysis);
    // These two checks keep the width test meaningful: without rows, or with a short schedule,
    // narrow lines would pass and prove nothing about the widest ones.
    ASSERT_TRUE(figures.has_rows);
    ASSERT_GT(figures.scheduled.last_paid, 10000);
    for (const std::string& line : figure_lines(analysis)) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
