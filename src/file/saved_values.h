// The saved values: a short section at the end of an analysis file that holds
// the values the worksheet block prints with two decimals at full precision,
// so that a file the program wrote reads back as the worksheet it saved.
#pragma once

#include <array>
#include <cstddef>

#include "model/worksheet.h"

// The section is the heading line, one line per value (its label as the
// worksheet block shows it, then the value), and the closing line. Each line
// begins with five blanks, as the block's lines do.
constexpr char SAVED_VALUES_HEADING[] = "Saved Values (full precision)";
constexpr char SAVED_VALUES_END[] = "End of Saved Values";

// The nine input values, then the three that the nine do not fix: a term in
// years typed with a fraction of a month, and an amount financed or a
// percentage down typed rather than derived from the down payment.
constexpr std::array<FieldId, 12> SAVED_VALUE_FIELDS = {
    FIELD_FIRST_PAYMENT, FIELD_PURCHASE_PRICE,  FIELD_DOWN_PAYMENT,  FIELD_TERM_MONTHS,
    FIELD_ANNUAL_RATE,   FIELD_BALLOON_YEARS,   FIELD_PAYMENTS_PAID, FIELD_REMAINING_PAYMENT,
    FIELD_INTEREST_YEAR, FIELD_AMOUNT_FINANCED, FIELD_PERCENT_DOWN,  FIELD_TERM_YEARS,
};

// Lines of the section, with the empty line before its heading.
constexpr std::size_t SAVED_VALUES_LINES = SAVED_VALUE_FIELDS.size() + 3;

// A float is written with "%.9g": nine significant digits give every
// single-precision value back exactly. Counts are written with "%d", a date
// as its month and year with "%d-%d", as a prompt takes it.
constexpr char SAVED_FLOAT_FORMAT[] = "%.9g";
