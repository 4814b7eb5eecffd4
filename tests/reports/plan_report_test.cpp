// The plan's text: every field's marker cell where the value rows show it,
// and the schedule's widest row within 80 columns.
#include "reports/plan_report.h"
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

}  // namespace
