// The loan's costs as fields: one entry of a table each, with its label,
// form, command-line option and saved label, shared by the costs page's
// editor, the command line and the file, so that a value is taken on the
// same terms wherever it comes from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/field_rules.h"
#include "calc/loan_costs.h"
#include "calc/refusals.h"
#include "model/worksheet.h"

using CostFieldId = std::int16_t;

// In the order the page shows them, two to a row.
constexpr CostFieldId COST_FIELD_TAX = 0;
constexpr CostFieldId COST_FIELD_MORTGAGE_INSURANCE = 1;
constexpr CostFieldId COST_FIELD_INSURANCE = 2;
constexpr CostFieldId COST_FIELD_POINTS = 3;
constexpr CostFieldId COST_FIELD_DUES = 4;
constexpr CostFieldId COST_FIELD_FEES = 5;
constexpr CostFieldId COST_FIELD_CLOSING = 6;
constexpr CostFieldId COST_FIELD_DAY_COUNT = 7;
constexpr int COST_FIELD_COUNT = 8;

enum CostValueKind : std::uint8_t {
    COST_VALUE_AMOUNT,     // money: 0 or more, within the money column
    COST_VALUE_PERCENT,    // a percentage: 0 to 100
    COST_VALUE_DATE,       // a calendar day M-D-YYYY, or 0 for a month before the first payment
    COST_VALUE_DAY_COUNT,  // 365 or 360
};

struct CostField {
    CostFieldId field;
    const char* label;  // as the page and the saved values show it
    CostValueKind kind;
    const char* option;        // the command-line option, without "--"
    const char* prompt;        // the page's prompt, before the current value
    float LoanCosts::*amount;  // the member of an amount or a percentage; else nullptr
};

inline constexpr CostField COST_FIELDS[COST_FIELD_COUNT] = {
    {COST_FIELD_TAX, "Property Tax / Year", COST_VALUE_AMOUNT, "tax", "Enter property tax per year",
     &LoanCosts::property_tax},
    {COST_FIELD_MORTGAGE_INSURANCE, "Mortgage Ins. (%)", COST_VALUE_PERCENT, "pmi",
     "Enter mortgage insurance, % a year of the amount financed", &LoanCosts::mortgage_insurance},
    {COST_FIELD_INSURANCE, "Insurance / Year", COST_VALUE_AMOUNT, "insurance",
     "Enter homeowners insurance per year", &LoanCosts::insurance},
    {COST_FIELD_POINTS, "Points (%)", COST_VALUE_PERCENT, "points",
     "Enter points, % of the amount financed", &LoanCosts::points},
    {COST_FIELD_DUES, "Other / Month", COST_VALUE_AMOUNT, "dues",
     "Enter other monthly costs (dues)", &LoanCosts::dues},
    {COST_FIELD_FEES, "Other Charges", COST_VALUE_AMOUNT, "fees",
     "Enter other prepaid finance charges", &LoanCosts::fees},
    {COST_FIELD_CLOSING, "Closing Date", COST_VALUE_DATE, "closing",
     "Enter closing date M-D-YYYY, 0 for the default", nullptr},
    {COST_FIELD_DAY_COUNT, "Days in a Year", COST_VALUE_DAY_COUNT, "day-count",
     "Enter days in a year for the interest per day, 365 or 360", nullptr},
};

// In field order, and a member for each amount and percentage alone.
constexpr bool cost_fields_in_order() {
    for (int i = 0; i < COST_FIELD_COUNT; ++i) {
        const CostField& entry = COST_FIELDS[i];
        const bool real = entry.kind == COST_VALUE_AMOUNT || entry.kind == COST_VALUE_PERCENT;
        if (entry.field != i || real != (entry.amount != nullptr)) return false;
    }
    return true;
}
static_assert(cost_fields_in_order());

// The page shows the values two to a row, in field order: each as
// "%-19s [ ] %10s" after the row's 5-column margin, the right one 4 columns
// after the left.
constexpr int COST_VALUE_ROWS = COST_FIELD_COUNT / 2;
constexpr int COST_LABEL_COLUMNS = 19;
constexpr int COST_VALUE_COLUMNS = 10;
constexpr int COST_ROW_INDENT = 5;
constexpr int COST_ITEM_COLUMNS = COST_LABEL_COLUMNS + 5 + COST_VALUE_COLUMNS;
constexpr int COST_ITEM_GAP = 4;

// The field's marker cell: its value row from 0 and its column from 1.
constexpr ScreenCell cost_field_cell(CostFieldId field) {
    return {static_cast<std::int16_t>(field / 2),
            static_cast<std::int16_t>(COST_ROW_INDENT +
                                      (field % 2) * (COST_ITEM_COLUMNS + COST_ITEM_GAP) +
                                      COST_LABEL_COLUMNS + 2)};
}

// The text of a cost value as the command line and the page read one, the
// whole text being the value: an amount or a percentage as the editor reads
// money, digit grouping included; a date as M-D-YYYY (month, day, then the
// year in full), or 0 for none; a day count a whole number. REFUSAL_NONE
// with `value` set (a date's day in `n`), or why not.
Refusal convert_cost_text(std::string_view text, CostValueKind kind, FieldValue& value);

// Where a value comes from: typed on the page or the command line, checked
// against the loan; or read from a file, which keeps a closing the first
// payment has since moved before.
enum CostValueSource : std::int8_t { COST_TYPED, COST_SAVED };

// The field's rule: stores the converted value when `costs` take it for the
// loan `ws` and returns REFUSAL_NONE; otherwise the costs stay as they
// were. -0 is stored as 0.
[[nodiscard]] Refusal apply_cost_value(LoanCosts& costs, const LoanWorksheet& ws, CostFieldId field,
                                       const FieldValue& value,
                                       CostValueSource source = COST_TYPED);

// The value as stored: an amount or a percentage in `x`; a date in `month`,
// `n` (the day) and `year`; the day count in `n`.
FieldValue cost_field_value(const LoanCosts& costs, CostFieldId field);

// The value as the page shows it: an amount "%.2f", a percentage "%.3f",
// the closing "M-DD-YYYY", the day count "%d". Returns the length.
int cost_value_text(char* out, std::size_t capacity, const LoanCosts& costs, CostFieldId field,
                    const LoanWorksheet& ws);

// The value as the saved values hold it, so that it reads back exactly: a
// float with nine significant digits, the closing M-D-YYYY, the day count.
int cost_saved_text(char* out, std::size_t capacity, const LoanCosts& costs, CostFieldId field);

// True when the field's value differs from no costs', and so is saved.
bool cost_field_is_set(const LoanCosts& costs, CostFieldId field);
