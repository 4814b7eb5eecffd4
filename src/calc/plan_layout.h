// The plan's values as the plan screen and an analysis file show them: one
// item of the table per field, from which the value rows, the marker's cells,
// the file's lines, the reader's patterns and the saved values' labels are
// all derived, so that a new field is one more item.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "calc/plan_fields.h"

constexpr PlanFieldId PLAN_NO_FIELD = -1;

// The pages of the plan screen: the extras, and the rate changes with the
// payment rule.
constexpr std::int8_t PLAN_PAGE_EXTRAS = 0;
constexpr std::int8_t PLAN_PAGE_RATES = 1;
constexpr int PLAN_PAGE_COUNT = 2;

// One field in its value row: its lead, then "[ ] " with the marker's cell
// between the brackets, then its value: an amount or a rate as "%10.2f", a
// payment number or a month as "%5d", the payment rule as its words, the
// arithmetic as its word in "%-11s".
struct PlanLayoutItem {
    PlanFieldId field;
    std::int8_t row;      // the value row of its page, from 0
    const char* lead;     // the text before the brackets; "%d" stands for `number`
    std::int8_t number;   // the extra's or the change's number, from 1; 0 where the lead has none
    std::int16_t column;  // the marker's cell, from 1, with the row's 5-column margin
    std::int8_t page;
};

// Rows of the plan's values: the arithmetic, the monthly extra, the yearly
// extra, then the one-time extras two to a row. The arithmetic's row stands
// right below the heading, where files saved before it held a line the
// reader passes over: its value is read from the saved values alone.
constexpr int PLAN_CHOICE_ROW = 0;
constexpr int PLAN_VALUE_ROWS = 3 + PLAN_ONE_TIME_CAPACITY / 2;
static_assert(PLAN_ONE_TIME_CAPACITY % 2 == 0);

// Rows of the rates page: the payment rule, then one rate change a row.
constexpr int PLAN_RATE_ROWS = 1 + PLAN_RATE_CHANGE_CAPACITY;

constexpr int plan_page_rows(int page) {
    return page == PLAN_PAGE_RATES ? PLAN_RATE_ROWS : PLAN_VALUE_ROWS;
}

constexpr int PLAN_ROW_INDENT = 5;
constexpr int PLAN_AMOUNT_COLUMNS = 10;
constexpr int PLAN_NUMBER_COLUMNS = 5;
constexpr int PLAN_RULE_COLUMNS = 16;
constexpr int PLAN_CHOICE_COLUMNS = 11;

// The words the payment rule shows.
constexpr const char* payment_rule_words(std::int16_t rule) {
    return rule == PAYMENT_KEPT ? "keep the payment" : "re-amortize";
}

constexpr int plan_value_columns(PlanFieldId field) {
    if (plan_field_kind(field) == PLAN_VALUE_RULE) return PLAN_RULE_COLUMNS;
    if (plan_field_kind(field) == PLAN_VALUE_CHOICE) return PLAN_CHOICE_COLUMNS;
    return plan_field_is_float(field) ? PLAN_AMOUNT_COLUMNS : PLAN_NUMBER_COLUMNS;
}

// The arithmetic's word as its row shows it.
constexpr const char* plan_arithmetic_word(int arithmetic) {
    return arithmetic == PLAN_WHOLE_CENTS ? "whole cents" : "unrounded";
}

// The columns of a lead once its number stands in it.
constexpr int plan_lead_columns(const PlanLayoutItem& item) {
    int columns = 0;
    for (const char* at = item.lead; *at != '\0'; ++at) ++columns;
    if (item.number == 0) return columns;
    return columns - 2 + (item.number >= 10 ? 2 : 1);
}

// Where each group's fields stand: its page, the row of its first slot, how
// many slots share a row, and the lead of each part; a slot that is not the
// first in its row has `later_lead` before its first part.
struct PlanGroupLayout {
    PlanGroup group;
    std::int8_t page;
    std::int8_t first_row;
    std::int8_t slots_per_row;
    const char* lead[PLAN_PART_CAPACITY];
    const char* later_lead;
};

inline constexpr PlanGroupLayout PLAN_GROUP_LAYOUT[] = {
    {PLAN_GROUP_ARITHMETIC, PLAN_PAGE_EXTRAS, PLAN_CHOICE_ROW, 1, {"Arithmetic    ", ""}, ""},
    {PLAN_GROUP_MONTHLY, PLAN_PAGE_EXTRAS, 1, 1, {"Monthly Extra ", "  from payment "}, ""},
    {PLAN_GROUP_YEARLY, PLAN_PAGE_EXTRAS, 2, 1, {"Yearly Extra  ", "  in month     "}, ""},
    {PLAN_GROUP_ONCE, PLAN_PAGE_EXTRAS, 3, 2, {"Once %d ", " at "}, "  Once %d "},
    {PLAN_GROUP_RULE, PLAN_PAGE_RATES, 0, 1, {"At a rate change ", ""}, ""},
    {PLAN_GROUP_CHANGE, PLAN_PAGE_RATES, 1, 1, {"Change %d at payment ", " rate "}, ""},
};
static_assert(std::size(PLAN_GROUP_LAYOUT) == PLAN_GROUP_COUNT);

constexpr std::array<PlanLayoutItem, PLAN_FIELD_COUNT> plan_layout() {
    std::array<PlanLayoutItem, PLAN_FIELD_COUNT> items{};
    for (const PlanField& field : PLAN_FIELDS) {
        const PlanGroupLayout& group = PLAN_GROUP_LAYOUT[field.group];
        const bool later = field.slot % group.slots_per_row != 0;
        const bool first_part = field.part == 0;
        items[static_cast<std::size_t>(field.id)] = {
            field.id,
            static_cast<std::int8_t>(group.first_row + field.slot / group.slots_per_row),
            first_part && later ? group.later_lead : group.lead[field.part],
            static_cast<std::int8_t>(field.numbered && first_part ? field.slot + 1 : 0),
            0,
            group.page};
    }
    // Each cell after the items before it in its row.
    int used = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || items[i].row != items[i - 1].row || items[i].page != items[i - 1].page) {
            used = PLAN_ROW_INDENT;
        }
        items[i].column = static_cast<std::int16_t>(used + plan_lead_columns(items[i]) + 2);
        used += plan_lead_columns(items[i]) + 4 + plan_value_columns(items[i].field);
    }
    return items;
}

inline constexpr std::array<PlanLayoutItem, PLAN_FIELD_COUNT> PLAN_LAYOUT = plan_layout();

// A row's items stand together, in field order, the rows in order within
// their page, and the pages in order, each ending with its last row.
constexpr bool plan_layout_in_order() {
    for (std::size_t i = 0; i < PLAN_LAYOUT.size(); ++i) {
        const PlanLayoutItem& item = PLAN_LAYOUT[i];
        if (item.field != static_cast<PlanFieldId>(i)) return false;
        if (i == 0) continue;
        const PlanLayoutItem& before = PLAN_LAYOUT[i - 1];
        if (item.page < before.page) return false;
        if (item.page == before.page && item.row < before.row) return false;
        if (item.page != before.page && before.row != plan_page_rows(before.page) - 1) return false;
    }
    return PLAN_LAYOUT.back().row == plan_page_rows(PLAN_LAYOUT.back().page) - 1;
}
static_assert(plan_layout_in_order());

// The first field of value row `row` of `page`, and how many the row holds.
constexpr PlanFieldId plan_row_first_field(int row, int page = PLAN_PAGE_EXTRAS) {
    for (const PlanLayoutItem& item : PLAN_LAYOUT) {
        if (item.row == row && item.page == page) return item.field;
    }
    return PLAN_NO_FIELD;
}

constexpr int plan_row_field_count(int row, int page = PLAN_PAGE_EXTRAS) {
    int count = 0;
    for (const PlanLayoutItem& item : PLAN_LAYOUT) {
        count += item.row == row && item.page == page ? 1 : 0;
    }
    return count;
}

// The first field of `page` and how many it holds: a page's fields follow
// one another.
constexpr PlanFieldId plan_page_first_field(int page) { return plan_row_first_field(0, page); }

constexpr int plan_page_field_count(int page) {
    int count = 0;
    for (const PlanLayoutItem& item : PLAN_LAYOUT) count += item.page == page ? 1 : 0;
    return count;
}

// Room for the longest row a table of these items gives, margin and NUL included.
constexpr std::size_t PLAN_ROW_CAPACITY = 128;

// The lead of `item` with its number in place, as the row shows it; with
// `trimmed`, without the blanks around it, as the saved values label an
// amount. Returns the length written, at most capacity - 1.
int plan_lead_text(char* out, std::size_t capacity, const PlanLayoutItem& item,
                   bool trimmed = false);
