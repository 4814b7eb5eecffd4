// The costs page as a form, in-process: the marker's moves over its two
// columns of values, and the page opening on the property tax.
#include <gtest/gtest.h>

#include <string>

#include "calc/cost_fields.h"
#include "entry/cost_editor.h"
#include "form/page.h"
#include "screens/cost_screen.h"

namespace {

TEST(CostPageForm, MarkerReadsTheValuesTwoToARow) {
    struct Case {
        CostFieldId from;
        Movement movement;
        CostFieldId to;
    };
    const Case cases[] = {
        // Space and the right arrow read on, round the end.
        {COST_FIELD_TAX, MOVE_NEXT, COST_FIELD_MORTGAGE_INSURANCE},
        {COST_FIELD_MORTGAGE_INSURANCE, MOVE_NEXT, COST_FIELD_INSURANCE},
        {COST_FIELD_DAY_COUNT, MOVE_NEXT, COST_FIELD_TAX},
        {COST_FIELD_TAX, MOVE_PREVIOUS, COST_FIELD_DAY_COUNT},
        // Up and down keep the column, the rows wrapping round.
        {COST_FIELD_TAX, MOVE_ROW_DOWN, COST_FIELD_INSURANCE},
        {COST_FIELD_POINTS, MOVE_ROW_DOWN, COST_FIELD_FEES},
        {COST_FIELD_DAY_COUNT, MOVE_ROW_DOWN, COST_FIELD_MORTGAGE_INSURANCE},
        {COST_FIELD_TAX, MOVE_ROW_UP, COST_FIELD_CLOSING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from << ", move " << static_cast<int>(c.movement));
        EXPECT_EQ(next_field(COST_FORM.cells, c.from, c.movement), c.to);
    }
    EXPECT_EQ(open_page(COSTS_PAGE, nullptr).marked, COST_FIELD_TAX);
}

// Each prompt, with the widest value it can show, stays on its row and
// leaves the reply the two columns the line editor scrolls in: a longer one
// wraps onto row 24.
TEST(CostPageForm, EveryPromptFitsItsRow) {
    LoanCosts widest;
    widest.property_tax = widest.insurance = widest.dues = widest.fees = 9999999;
    widest.mortgage_insurance = widest.points = 100;
    widest.closing = {12, 31, 2730};
    const LoanWorksheet ws{};
    for (const CostField& field : COST_FIELDS) {
        SCOPED_TRACE(field.label);
        char value[32];
        cost_value_text(value, sizeof value, widest, field.field, ws);
        const std::string row = std::string("     ") + field.prompt + " (" + value + ") : ";
        EXPECT_LE(row.size(), 78u) << row;
    }
}

}  // namespace
