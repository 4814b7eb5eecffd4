// The worksheet block as the main screen and an analysis file show it: one
// row of the table per printed row, from which the screen, the file's block,
// the reader's lines and the marker's cells are all derived.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/clock.h"
#include "model/worksheet.h"

// How an item shows its value.
enum LayoutValue : std::int8_t {
    LAYOUT_TITLE,          // the title right-aligned in 10 columns
    LAYOUT_MONTH,          // a MonthIndex as "%2d-01-%4d"
    LAYOUT_FIELD,          // a float as "%10.2f"
    LAYOUT_COUNT,          // a 16-bit count as "%7d.00"
    LAYOUT_YEAR,           // a 16-bit year as "      %4d"
    LAYOUT_TOTAL,          // a float as "%12.2f"
    LAYOUT_TOTAL_COUNT,    // a 16-bit count as "  %7d.00"
    LAYOUT_ANALYSIS_DATE,  // the date of the analysis, "%2d-%02d-%4d"
    LAYOUT_SCREEN_TEXT,    // the label alone, on the screen only
};

constexpr FieldId NO_FIELD = -1;

// One of the two items of a row. A marked item (one with a field) is its
// label, 19 columns, then "[ ] " with the marker's cell between the brackets,
// then its value in 10 columns; an unmarked one is its label, 21 columns, then
// its value in 12.
struct LayoutItem {
    const char* label;  // with the blanks that pad it to its columns
    FieldId field;      // the field the marker stands on, or NO_FIELD
    LayoutValue value;
    float LoanWorksheet::*real;          // for LAYOUT_FIELD and LAYOUT_TOTAL
    std::int16_t LoanWorksheet::*whole;  // for the months, counts and years
};

struct LayoutRow {
    std::int16_t screen_row;  // counted from 1
    LayoutItem left;
    LayoutItem right;
};

// The rows of the block between the banner's rule and the closing rule;
// the rows in between are empty. One table for the whole program (inline),
// so that an item found through it is the same object in every file.
inline constexpr LayoutRow WORKSHEET_LAYOUT[] = {
    {4,
     {"Analysis Title     ", FIELD_TITLE, LAYOUT_TITLE, nullptr, nullptr},
     {"Date of Analysis         ", NO_FIELD, LAYOUT_ANALYSIS_DATE, nullptr, nullptr}},
    {6,
     {"First Payment Date ", FIELD_FIRST_PAYMENT, LAYOUT_MONTH, nullptr,
      &LoanWorksheet::first_payment},
     {"Last Payment Date  ", FIELD_LAST_PAYMENT, LAYOUT_MONTH, nullptr,
      &LoanWorksheet::last_payment}},
    {8,
     {"Purchase Price     ", FIELD_PURCHASE_PRICE, LAYOUT_FIELD, &LoanWorksheet::purchase_price,
      nullptr},
     {"Amount Financed    ", FIELD_AMOUNT_FINANCED, LAYOUT_FIELD, &LoanWorksheet::amount_financed,
      nullptr}},
    {9,
     {"Down Payment       ", FIELD_DOWN_PAYMENT, LAYOUT_FIELD, &LoanWorksheet::down_payment,
      nullptr},
     {"Percentage Down    ", FIELD_PERCENT_DOWN, LAYOUT_FIELD, &LoanWorksheet::percent_down,
      nullptr}},
    {11,
     {"Loan Term (Months) ", FIELD_TERM_MONTHS, LAYOUT_COUNT, nullptr, &LoanWorksheet::term_months},
     {"Loan Term (Years)  ", FIELD_TERM_YEARS, LAYOUT_FIELD, &LoanWorksheet::term_years, nullptr}},
    {12,
     {"Annual Rate (%)    ", FIELD_ANNUAL_RATE, LAYOUT_FIELD, &LoanWorksheet::annual_rate, nullptr},
     {"Monthly Payment    ", FIELD_MONTHLY_PAYMENT, LAYOUT_FIELD, &LoanWorksheet::monthly_payment,
      nullptr}},
    {13,
     {"Balloon (Years)    ", FIELD_BALLOON_YEARS, LAYOUT_FIELD, &LoanWorksheet::balloon_years,
      nullptr},
     {"Balloon Balance      ", NO_FIELD, LAYOUT_TOTAL, &LoanWorksheet::balloon_balance, nullptr}},
    {15,
     {"No. Payments Paid  ", FIELD_PAYMENTS_PAID, LAYOUT_COUNT, nullptr,
      &LoanWorksheet::payments_paid},
     {"Remaining Balance    ", NO_FIELD, LAYOUT_TOTAL, &LoanWorksheet::remaining_balance, nullptr}},
    {16,
     {"Remaining Payment  ", FIELD_REMAINING_PAYMENT, LAYOUT_FIELD,
      &LoanWorksheet::remaining_payment, nullptr},
     {"Remaining Payments   ", NO_FIELD, LAYOUT_TOTAL_COUNT, nullptr,
      &LoanWorksheet::remaining_payments}},
    {17,
     {"Interest Loan Year ", FIELD_INTEREST_YEAR, LAYOUT_YEAR, nullptr,
      &LoanWorksheet::interest_year},
     {"Interest Paid        ", NO_FIELD, LAYOUT_TOTAL, &LoanWorksheet::interest_paid, nullptr}},
    {19,
     {"Total Loan Cost      ", NO_FIELD, LAYOUT_TOTAL, &LoanWorksheet::total_loan_cost, nullptr},
     {"Total Interest Cost  ", NO_FIELD, LAYOUT_TOTAL, &LoanWorksheet::total_interest, nullptr}},
    {20,
     {"Total Investment     ", NO_FIELD, LAYOUT_TOTAL, &LoanWorksheet::total_investment, nullptr},
     {"Marker Direction Mode [         ]", NO_FIELD, LAYOUT_SCREEN_TEXT, nullptr, nullptr}},
};

// Before each row: five blanks; between its items: four.
constexpr int LAYOUT_INDENT = 5;
constexpr int LAYOUT_GAP = 4;
constexpr int MARKED_LABEL_COLUMNS = 19;
constexpr int ITEM_COLUMNS = MARKED_LABEL_COLUMNS + 4 + VALUE_COLUMNS;

// The file's block begins with two empty lines where the screen has one, so
// each of its lines stands one below the screen's row.
constexpr std::int16_t file_line_of(std::int16_t screen_row) {
    return static_cast<std::int16_t>(screen_row + 1);
}

// The item whose marker stands on `field`, or null for a field the block
// does not show.
constexpr const LayoutItem* layout_item_of(FieldId field) {
    for (const LayoutRow& row : WORKSHEET_LAYOUT) {
        if (row.left.field == field) return &row.left;
        if (row.right.field == field) return &row.right;
    }
    return nullptr;
}

constexpr const LayoutRow* layout_row_of(FieldId field) {
    for (const LayoutRow& row : WORKSHEET_LAYOUT) {
        if (row.left.field == field || row.right.field == field) return &row;
    }
    return nullptr;
}

// The cell between the brackets after each field's label, by FieldId.
constexpr std::array<ScreenCell, FIELD_COUNT> marker_cells() {
    std::array<ScreenCell, FIELD_COUNT> cells{};
    for (FieldId field = 0; field < FIELD_COUNT; ++field) {
        const LayoutRow* row = layout_row_of(field);
        const bool left = &row->left == layout_item_of(field);
        const int item_column = 1 + LAYOUT_INDENT + (left ? 0 : ITEM_COLUMNS + LAYOUT_GAP);
        cells[field] = {row->screen_row,
                        static_cast<std::int16_t>(item_column + MARKED_LABEL_COLUMNS + 1)};
    }
    return cells;
}

constexpr std::array<ScreenCell, FIELD_COUNT> MARKER_CELLS = marker_cells();

// Where the block is shown: the screen marks a field, shows the marker's
// mode and may say the data are insufficient; the file shows none of these.
struct LayoutView {
    FieldId marked;   // the field with the X, or NO_FIELD
    bool on_screen;   // the screen's own items appear
    bool sufficient;  // otherwise the title row says so in place of the date
};

// The text of one row, line end included, as format_text writes it: at most
// capacity - 1 characters and a NUL into `out`; returns the whole length.
int format_layout_row(char* out, std::size_t capacity, const LayoutRow& row,
                      const LoanWorksheet& ws, LayoutView view, CalendarDate date);

// Longest row text, line end and NUL included.
constexpr std::size_t LAYOUT_ROW_CAPACITY = 160;
