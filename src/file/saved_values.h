// The saved values: a short section at the end of an analysis file that holds
// at full precision the values the worksheet block prints rounded, so that a
// file the program wrote reads back as the worksheet it saved.
#pragma once

#include <array>
#include <cstddef>

#include "calc/field_rules.h"
#include "model/worksheet.h"
#include "model/worksheet_layout.h"

// The section is the heading line, one line per value (its label as the
// worksheet block shows it, then the value), and the closing line. Each line
// begins with five blanks, as the block's lines do.
constexpr char SAVED_VALUES_HEADING[] = "Saved Values (full precision)";
constexpr char SAVED_VALUES_END[] = "End of Saved Values";

// The item of the block that shows the 16-bit member `whole`.
constexpr const LayoutItem* layout_item_showing(std::int16_t LoanWorksheet::*whole) {
    for (const LayoutRow& row : WORKSHEET_LAYOUT) {
        if (row.left.whole == whole) return &row.left;
        if (row.right.whole == whole) return &row.right;
    }
    return nullptr;
}

// The fields the field table marks `saved`, in FieldId order: the nine
// input values, then the members the nine do not fix, since each keeps what
// was typed before (a term in years typed with a fraction of a month, an
// amount financed or a percentage down typed rather than derived from the
// down payment); last the count of remaining payments, which a later change
// could not count again.
constexpr std::size_t saved_value_item_count() {
    std::size_t count = 1;
    for (const WorksheetField& field : WORKSHEET_FIELDS) count += field.saved ? 1 : 0;
    return count;
}

constexpr std::array<const LayoutItem*, saved_value_item_count()> saved_value_items() {
    std::array<const LayoutItem*, saved_value_item_count()> items{};
    std::size_t at = 0;
    for (const WorksheetField& field : WORKSHEET_FIELDS) {
        if (field.saved) items[at++] = layout_item_of(field.id);
    }
    items[at] = layout_item_showing(&LoanWorksheet::remaining_payments);
    return items;
}

inline constexpr std::array<const LayoutItem*, saved_value_item_count()> SAVED_VALUE_ITEMS =
    saved_value_items();
constexpr int SAVED_VALUE_COUNT = static_cast<int>(SAVED_VALUE_ITEMS.size());

// Where `item` stands among the saved values, or -1. Items are told apart
// by what they show, not by their address, so that a copy of an item finds
// its place as the table's own does.
constexpr int saved_index_of(const LayoutItem* item) {
    for (int i = 0; i < SAVED_VALUE_COUNT; ++i) {
        const LayoutItem& saved = *SAVED_VALUE_ITEMS[i];
        if (saved.field == item->field && saved.real == item->real && saved.whole == item->whole) {
            return i;
        }
    }
    return -1;
}

// Lines of the section, with the empty line before its heading.
constexpr std::size_t SAVED_VALUES_LINES = SAVED_VALUE_ITEMS.size() + 3;

// A float is written with "%.9g": nine significant digits give every
// single-precision value back exactly. Counts are written with "%d", a date
// as its month and year with "%d-%d", as a prompt takes it.
constexpr char SAVED_FLOAT_FORMAT[] = "%.9g";
