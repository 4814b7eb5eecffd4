#include "model/worksheet_layout.h"

#include "model/number_format.h"

namespace {

constexpr char INSUFFICIENT_DATA[] = "Insufficient Data - Need Input";
constexpr char ROW_INDENT[] = "     ";
constexpr char ITEM_GAP[] = "    ";
static_assert(sizeof ROW_INDENT == LAYOUT_INDENT + 1 && sizeof ITEM_GAP == LAYOUT_GAP + 1);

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

struct RowText {
    char* out;
    std::size_t capacity;
    std::size_t length;
};

void append(RowText& text, int written) {
    if (written <= 0) return;
    text.length += static_cast<std::size_t>(written);
}

char* tail(RowText& text) { return text.length < text.capacity ? text.out + text.length : nullptr; }

std::size_t room(const RowText& text) {
    return text.length < text.capacity ? text.capacity - text.length : 0;
}

void append_item(RowText& text, const LayoutItem& item, const LoanWorksheet& ws, LayoutView view,
                 CalendarDate date) {
    if (item.value == LAYOUT_SCREEN_TEXT) {
        if (view.on_screen) append(text, format_text(tail(text), room(text), "%s", item.label));
        return;
    }
    if (item.value == LAYOUT_ANALYSIS_DATE && view.on_screen && !view.sufficient) {
        append(text, format_text(tail(text), room(text), "%s", INSUFFICIENT_DATA));
        return;
    }
    append(text, format_text(tail(text), room(text), "%s", item.label));
    if (item.field != NO_FIELD) {
        const char mark = view.marked == item.field ? 'X' : ' ';
        append(text, format_text(tail(text), room(text), "[%c] ", mark));
    }
    switch (item.value) {
        case LAYOUT_TITLE:
            append(text, format_text(tail(text), room(text), "%10s", right_aligned_title(ws).text));
            break;
        case LAYOUT_MONTH: {
            const YearMonth month = decode_month_index(ws.*item.whole);
            append(text,
                   format_text(tail(text), room(text), "%2d-01-%4d", month.month, month.year));
            break;
        }
        case LAYOUT_FIELD:
            append(text, format_text(tail(text), room(text), "%10.2f",
                                     static_cast<double>(ws.*item.real)));
            break;
        case LAYOUT_COUNT:
            append(text, format_text(tail(text), room(text), "%7d.00", ws.*item.whole));
            break;
        case LAYOUT_YEAR:
            append(text, format_text(tail(text), room(text), "      %4d", ws.*item.whole));
            break;
        case LAYOUT_TOTAL:
            append(text, format_text(tail(text), room(text), "%12.2f",
                                     static_cast<double>(ws.*item.real)));
            break;
        case LAYOUT_TOTAL_COUNT:
            append(text, format_text(tail(text), room(text), "  %7d.00", ws.*item.whole));
            break;
        case LAYOUT_ANALYSIS_DATE:
            // The full year: a count of years since 1900 would read 12-20-126.
            append(text, format_text(tail(text), room(text), "%2d-%02d-%4d", date.month, date.day,
                                     date.year));
            break;
        case LAYOUT_SCREEN_TEXT:
            break;
    }
}

}  // namespace

int format_layout_row(char* out, std::size_t capacity, const LayoutRow& row,
                      const LoanWorksheet& ws, LayoutView view, CalendarDate date) {
    RowText text{out, capacity, 0};
    if (capacity > 0) out[0] = '\0';
    append(text, format_text(tail(text), room(text), "%s", ROW_INDENT));
    append_item(text, row.left, ws, view, date);
    append(text, format_text(tail(text), room(text), "%s", ITEM_GAP));
    append_item(text, row.right, ws, view, date);
    append(text, format_text(tail(text), room(text), "\n"));
    return static_cast<int>(text.length);
}
