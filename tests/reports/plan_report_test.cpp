// The plan's text: every field's marker cell where the value rows show it,
// and the schedule's widest row within 80 columns.
#include "reports/plan_report.h"
#include "calc/analysis_results.h"
#include "reports/row_pages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "report_capture.h"

namespace {

using namespace report_test;

// Each field's X stands alone between its brackets in the row its cell
// names, and no two fields share a cell.
TEST(PlanReport, EveryFieldHasItsOwnMarkerCell) {
    const PrepaymentPlan plan{};
    for (PlanFieldId field = 0; field < PLAN_FIELD_COUNT; ++field) {
        SCOPED_TRACE(field);
        const PlanCell cell = plan_field_cell(field);
        char text[128];
        format_plan_value_row(text, sizeof text, cell.row, plan, field, 0, cell.page);
        const std::string row = text;
        ASSERT_GT(cell.column, 1);
        EXPECT_EQ(row.substr(static_cast<std::size_t>(cell.column) - 2, 3), "[X]");
        EXPECT_EQ(row.find('X'), row.rfind('X'));
        EXPECT_LE(row.size(), 81u);  // the line end included
        for (PlanFieldId other = 0; other < field; ++other) {
            const PlanCell taken = plan_field_cell(other);
            EXPECT_FALSE(taken.page == cell.page && taken.row == cell.row &&
                         taken.column == cell.column)
                << other;
        }
    }
}

// A payment number of five digits and a due date in year 2730 still leave
// the row within 80 columns.
TEST(PlanReport, WidestScheduleRowFitsEightyColumns) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    ws.first_payment = 1 * 12 + 1;
    ws.term_months = 32755;
    ws.amount_financed = 9999999.0f;
    ws.annual_rate = 0.0f;
    ws.monthly_payment = 300.0f;  // the balance is never paid off
    ws.payments_paid = 0;
    PrepaymentPlan plan = no_plan(ws);
    plan.one_time[0] = {9999999.0f, 32755};  // limited to the balance left
    const Analysis analysis{ws, plan};
    RowWalk walk = start_rows(analysis, PLANNED_ROWS);
    // Up to the last row: every row before it is narrower or as wide.
    int written = 0;
    const std::string rows = capture_file([&](std::FILE* file) {
        ScheduleRow row;
        for (; next_row(walk, row); ++written)
            write_table_row(TABLE_PLAN, ws, row, {file, LineEnds::CR_LF});
    });
    EXPECT_EQ(written, 32755);
    const std::size_t last_start = rows.rfind("\r\n", rows.size() - 3) + 2;
    const std::string last = rows.substr(last_start, rows.size() - last_start - 2);
    EXPECT_EQ(last,
              "     32755-[ ]  7-1-2730     300.00  173499.00     300.00       0.00       0.00");
    // Every amount stands in its ten columns, so no row of the plan is wider.
    EXPECT_EQ(last.size(), 79u);
}

// A rate shows as its shortest decimal: on the rates page in full within
// its ten columns, in the plan's schedule within its five.
TEST(PlanReport, RatesShowAsTheirShortestDecimal) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    ws.first_payment = 2027 * 12 + 1;
    ws.term_months = 360;
    ws.amount_financed = 200000.0f;
    ws.annual_rate = 6.5f;
    ws.monthly_payment = 1264.14f;
    PrepaymentPlan plan = no_plan(ws);
    plan.rate_changes[0] = {13, 7.875f};
    plan.rate_changes[1] = {25, 7.1875f};
    char text[128];
    format_plan_value_row(text, sizeof text, 1, plan, PLAN_FIELD_RULE, 0, PLAN_PAGE_RATES);
    EXPECT_STREQ(text, "     Change 1 at payment [ ]    13 rate [ ]      7.875\n");
    format_plan_value_row(text, sizeof text, 2, plan, PLAN_FIELD_RULE, 0, PLAN_PAGE_RATES);
    EXPECT_STREQ(text, "     Change 2 at payment [ ]    25 rate [ ]     7.1875\n");
    const Analysis analysis{ws, plan};
    RowWalk walk = start_rows(analysis, PLANNED_ROWS);
    std::string rows[25];
    ScheduleRow row;
    for (int k = 0; k < 25 && next_row(walk, row); ++k) {
        rows[k] = capture_file([&](std::FILE* file) {
            write_table_row(TABLE_PLAN_RATES, ws, row, {file, LineEnds::AS_IS});
        });
    }
    EXPECT_EQ(rows[12].substr(0, 24), "    13-[ ] 1-2028  7.875");
    EXPECT_EQ(rows[24].substr(0, 24), "    25-[ ] 1-2029  7.188");
}

// The loan of 200,000 at 6.5 % over 360 months from January 2027.
LoanWorksheet plan_loan() {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    ws.first_payment = 2027 * 12 + 1;
    ws.term_months = 360;
    ws.amount_financed = 200000.0f;
    ws.annual_rate = 6.5f;
    ws.monthly_payment = 1264.14f;
    return ws;
}

// Each column of the first page says what it holds, and the page sets the
// whole plan against the loan as it stands: a rate cut alone with the
// payment kept saves payments there. In whole cents the last month's line
// and the rates page's most paid in a month count the extras.
TEST(PlanReport, FiguresSayWhatEachColumnHolds) {
    struct Case {
        const char* name;
        float rate_from_13;  // 0 for no rate change
        float monthly_extra;
        bool whole_cents;
        int line;  // of the figures, from 0
        const char* text;
    };
    const Case cases[] = {
        {"rates alone, header", 3.0f, 0, false, 0,
         "                           Today's Rate   Plan's Rates     Difference"},
        {"rates alone, savings", 3.0f, 0, false, 7,
         "     Payments Saved                 149    Interest Saved      188741.86"},
        {"extras alone", 0, 200, false, 0,
         "                           Today's Rate    With Extras     Difference"},
        {"both", 3.0f, 200, false, 0,
         "                           Today's Rate Rates + Extras     Difference"},
        {"the last month with its extra", 0, 107, true, 6,
         "     Paid in Last Month         1259.56        1349.79          90.23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanWorksheet ws = plan_loan();
        Analysis analysis{ws, no_plan(ws)};
        analysis.plan.payment_rule = PAYMENT_KEPT;
        if (c.rate_from_13 > 0) analysis.plan.rate_changes[0] = {13, c.rate_from_13};
        analysis.plan.monthly_extra = c.monthly_extra;
        if (c.whole_cents) analysis.plan.arithmetic = PLAN_WHOLE_CENTS;
        const std::string text = capture_file([&](std::FILE* file) {
            write_plan_figures(compare_plan(analysis), {file, LineEnds::AS_IS});
        });
        std::size_t at = 0;
        for (int i = 0; i < c.line; ++i) at = text.find('\n', at) + 1;
        EXPECT_EQ(text.substr(at, text.find('\n', at) - at), c.text);
    }
    // The rates page: the most a month pays, its extra in, and the savings line.
    const LoanWorksheet ws = plan_loan();
    Analysis analysis{ws, no_plan(ws)};
    analysis.plan.monthly_extra = 107;
    analysis.plan.arithmetic = PLAN_WHOLE_CENTS;
    const std::string rates = capture_file([&](std::FILE* file) {
        write_plan_rates(analysis, results_of(analysis), PLAN_FIELD_RULE, {file, LineEnds::AS_IS});
    });
    EXPECT_NE(
        rates.find("\n     Most Paid in a Month       1264.14        1264.14        1371.14\n"),
        std::string::npos)
        << rates;
    EXPECT_NE(rates.find("\n     Payments Saved                  71    Interest Saved       "),
              std::string::npos)
        << rates;
}

}  // namespace
