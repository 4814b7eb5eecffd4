#include "model/worksheet_layout.h"

#include "model/number_format.h"

namespace {

constexpr char INSUFFICIENT_DATA[] = "Insufficient Data - Need Input";

// Every marked label takes its 19 columns, so the brackets stand where the
// marker's cells say.
constexpr bool marked_labels_fit() {
    for (const LayoutRow& row : WORKSHEET_LAYOUT) {
        for (const LayoutItem* item : {&row.left, &row.right}) {
            if (item->field != NO_FIELD &&
                std::string_view(item->label).size() != MARKED_LABEL_COLUMNS)
                return false;
        }
    }
    return true;
}
static_assert(marked_labels_fit());

// Room for one item: a label and the widest value, a float of 39 digits
// with two decimals and a sign.
constexpr std::size_t ITEM_CAPACITY = 72;

// The item's value in its columns.
void format_value(char* out, const LayoutItem& item, const LoanWorksheet& ws, CalendarDate date) {
    const YearMonth month =
        item.value == LAYOUT_MONTH ? decode_month_index(ws.*item.whole) : YearMonth{0, 0};
    const double real = item.real != nullptr ? static_cast<double>(ws.*item.real) : 0;
    const int whole = item.whole != nullptr ? ws.*item.whole : 0;
    switch (item.value) {
        case LAYOUT_TITLE:
            format_text(out, ITEM_CAPACITY, "%10s", right_aligned_title(ws).text);
            return;
        case LAYOUT_MONTH:
            format_text(out, ITEM_CAPACITY, "%2d-01-%4d", month.month, month.year);
            return;
        case LAYOUT_FIELD:
            format_text(out, ITEM_CAPACITY, "%10.2f", real);
            return;
        case LAYOUT_COUNT:
            format_text(out, ITEM_CAPACITY, "%7d.00", whole);
            return;
        case LAYOUT_YEAR:
            format_text(out, ITEM_CAPACITY, "      %4d", whole);
            return;
        case LAYOUT_TOTAL:
            format_text(out, ITEM_CAPACITY, "%12.2f", real);
            return;
        case LAYOUT_TOTAL_COUNT:
            format_text(out, ITEM_CAPACITY, "  %7d.00", whole);
            return;
        case LAYOUT_ANALYSIS_DATE:
            // The full year: a count of years since 1900 would read 12-20-126.
            format_text(out, ITEM_CAPACITY, "%2d-%02d-%4d", date.month, date.day, date.year);
            return;
        case LAYOUT_SCREEN_TEXT:
            out[0] = '\0';
            return;
    }
}

// The item as `view` shows it: its label, the marker's brackets for a field,
// and its value.
void format_item(char* out, const LayoutItem& item, const LoanWorksheet& ws, LayoutView view,
                 CalendarDate date) {
    if (item.value == LAYOUT_SCREEN_TEXT) {
        format_text(out, ITEM_CAPACITY, "%s", view.on_screen ? item.label : "");
        return;
    }
    if (item.value == LAYOUT_ANALYSIS_DATE && view.on_screen && !view.sufficient) {
        format_text(out, ITEM_CAPACITY, "%s", INSUFFICIENT_DATA);
        return;
    }
    char value[ITEM_CAPACITY];
    format_value(value, item, ws, date);
    if (item.field == NO_FIELD) {
        format_text(out, ITEM_CAPACITY, "%s%s", item.label, value);
    } else {
        const char mark = view.marked == item.field ? 'X' : ' ';
        format_text(out, ITEM_CAPACITY, "%s[%c] %s", item.label, mark, value);
    }
}

}  // namespace

int format_layout_row(char* out, std::size_t capacity, const LayoutRow& row,
                      const LoanWorksheet& ws, LayoutView view, CalendarDate date) {
    char left[ITEM_CAPACITY];
    char right[ITEM_CAPACITY];
    format_item(left, row.left, ws, view, date);
    format_item(right, row.right, ws, view, date);
    // LAYOUT_INDENT blanks, the left item, LAYOUT_GAP blanks, the right item.
    return format_text(out, capacity, "     %s    %s\n", left, right);
}
