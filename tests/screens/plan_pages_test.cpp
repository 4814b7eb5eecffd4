// The plan's two pages as forms, in-process: the marker's moves over each
// page's cells, and the rates page's marker kept while the extras stay open.
#include <gtest/gtest.h>

#include "calc/plan_fields.h"
#include "entry/plan_editor.h"
#include "form/page.h"
#include "screens/plan_screen.h"

namespace {

// The extras page: the arithmetic (row 0), the monthly extra and its start,
// the yearly extra and its month, then four rows of two one-time extras,
// each an amount and its payment. The rates page: the rule, then one change
// a row, its payment and its rate.
TEST(PlanPages, MarkerMovesOverTheRowsOfItsPage) {
    const PlanFieldId last_once = plan_field_id(PLAN_GROUP_ONCE, PLAN_ONE_TIME_CAPACITY - 1, 1);
    const PlanFieldId first_change = plan_field_id(PLAN_GROUP_CHANGE, 0, CHANGE_PAYMENT_PART);
    const PlanFieldId last_change_row =
        plan_field_id(PLAN_GROUP_CHANGE, PLAN_RATE_CHANGE_CAPACITY - 1);
    const PlanFieldId last_rate =
        plan_field_id(PLAN_GROUP_CHANGE, PLAN_RATE_CHANGE_CAPACITY - 1, CHANGE_RATE_PART);
    struct Case {
        int page;
        PlanFieldId from;
        Movement movement;
        PlanFieldId to;
    };
    const Case cases[] = {
        // Round the page's ends, by number.
        {PLAN_PAGE_EXTRAS, last_once, MOVE_NEXT, PLAN_FIELD_ARITHMETIC},
        {PLAN_PAGE_EXTRAS, PLAN_FIELD_ARITHMETIC, MOVE_PREVIOUS, last_once},
        {PLAN_PAGE_RATES, last_rate, MOVE_NEXT, PLAN_FIELD_RULE},
        {PLAN_PAGE_RATES, PLAN_FIELD_RULE, MOVE_PREVIOUS, last_rate},
        // Up and down keep the place in the row, or take the row's last.
        {PLAN_PAGE_EXTRAS, PLAN_FIELD_START, MOVE_ROW_DOWN, PLAN_FIELD_MONTH},
        {PLAN_PAGE_EXTRAS, PLAN_FIELD_MONTH, MOVE_ROW_DOWN, plan_field_id(PLAN_GROUP_ONCE, 0, 1)},
        {PLAN_PAGE_EXTRAS, plan_field_id(PLAN_GROUP_ONCE, 1, 1), MOVE_ROW_UP, PLAN_FIELD_MONTH},
        {PLAN_PAGE_EXTRAS, PLAN_FIELD_ARITHMETIC, MOVE_ROW_UP,
         plan_field_id(PLAN_GROUP_ONCE, PLAN_ONE_TIME_CAPACITY - 2)},
        {PLAN_PAGE_EXTRAS, last_once, MOVE_ROW_DOWN, PLAN_FIELD_ARITHMETIC},
        {PLAN_PAGE_RATES, PLAN_FIELD_RULE, MOVE_ROW_UP, last_change_row},
        {PLAN_PAGE_RATES, last_rate, MOVE_ROW_DOWN, PLAN_FIELD_RULE},
        {PLAN_PAGE_RATES, plan_field_id(PLAN_GROUP_CHANGE, 0, CHANGE_RATE_PART), MOVE_ROW_DOWN,
         plan_field_id(PLAN_GROUP_CHANGE, 1, CHANGE_RATE_PART)},
        {PLAN_PAGE_RATES, PLAN_FIELD_RULE, MOVE_ROW_DOWN, first_change},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << ", from " << c.from << ", move "
                                        << static_cast<int>(c.movement));
        EXPECT_EQ(next_field(PLAN_FORMS[c.page].cells, c.from, c.movement), c.to);
    }
}

// `r` opens the rates page where its marker last stood while the extras
// page stayed open; a new extras page starts the rates page afresh.
TEST(PlanPages, RatesMarkerIsKeptByTheExtrasPage) {
    Page extras = open_page(PLAN_EXTRAS_PAGE, nullptr);
    EXPECT_EQ(extras.marked, PLAN_FIELD_MONTHLY);
    Page rates = open_page(PLAN_RATES_PAGE, &extras);
    EXPECT_EQ(rates.marked, PLAN_FIELD_RULE);
    rates.marked = next_field(PLAN_FORMS[PLAN_PAGE_RATES].cells, rates.marked, MOVE_ROW_DOWN);
    close_page(rates, extras);
    EXPECT_EQ(open_page(PLAN_RATES_PAGE, &extras).marked, rates.marked);
    const Page again = open_page(PLAN_EXTRAS_PAGE, nullptr);
    EXPECT_EQ(open_page(PLAN_RATES_PAGE, &again).marked, PLAN_FIELD_RULE);
}

}  // namespace
