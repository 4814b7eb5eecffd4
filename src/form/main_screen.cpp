/*
 * Draws the worksheet screen and moves its marker. draw_main_screen writes the whole screen from
 * the top down, while move_marker rewrites single cells and so relies on a screen already drawn.
 * For a step, a table turns the MarkerMode into a Movement, and next_field applies it to
 * WORKSHEET_CELLS.
 */
#include "form/main_screen.h"

#include <iterator>

#include "console/console_output.h"
#include "console/screen.h"
#include "model/worksheet_layout.h"

bool worksheet_has_sufficient_data(const LoanWorksheet& ws) {
    return ws.purchase_price > 0 && ws.amount_financed > 0 && ws.term_months > 0 &&
           ws.monthly_payment > 0;
}

void draw_main_screen(const LoanWorksheet& ws, FieldId marked, CalendarDate date) {
    // A mark outside 0 to FIELD_COUNT - 1 is passed on as NO_FIELD.
    const LayoutView view{marked >= 0 && marked < FIELD_COUNT ? marked : NO_FIELD, true,
                          worksheet_has_sufficient_data(ws)};

    hide_cursor();
    clear_screen();
    console_write("\n");
    console_write("     %s", BANNER_LINE);
    console_write("     %s", RULE_LINE);
    std::int16_t screen_row = WORKSHEET_LAYOUT[0].screen_row;
    for (const LayoutRow& row : WORKSHEET_LAYOUT) {
        // Rows the layout skips become bare newlines: after a row at 5, a next row at 7 finds
        // screen_row at 6 and puts one.
        for (; screen_row < row.screen_row; ++screen_row) console_put("\n");
        char text[LAYOUT_ROW_CAPACITY];
        format_layout_row(text, sizeof text, row, ws, view, date);
        console_put(text);
        ++screen_row;
    }
    console_write("     %s", RULE_LINE);
    console_write("     ");
    console_write("Enter letter in [ ] or use arrow keys to move marker to desired field.\n");
    console_write("     ");
    console_write("[a]mortize,[c]hange,[e]xit,[g]raph,[h]elp,[n]ewloan,[r]ead,[s]ave: ");
    show_cursor();
}

namespace {

// The movement of each MarkerMode, by its value.
constexpr Movement MODE_MOVEMENTS[] = {
    MOVE_NEXT,         // MARKER_FORWARD
    MOVE_PREVIOUS,     // MARKER_BACKWARD
    MOVE_ACROSS,       // MARKER_LEFTRIGHT
    MOVE_ACROSS_BACK,  // MARKER_LEFTRIGHT_BACK
    MOVE_LEFT,         // MARKER_LEFT
    MOVE_RIGHT,        // MARKER_RIGHT
    MOVE_PREVIOUS,     // MARKER_UP
    MOVE_NEXT,         // MARKER_DOWN
};
// The mode's value is the index, so entries must keep the enum's order; this catches a missing
// entry, not a swapped one.
static_assert(std::size(MODE_MOVEMENTS) == MARKER_DOWN + 1);

}  // namespace

Movement marker_movement(MarkerMode mode) {
    return mode >= 0 && mode <= MARKER_DOWN ? MODE_MOVEMENTS[mode] : MOVE_NEXT;
}

FieldId next_marker_field(FieldId current, MarkerMode mode) {
    return next_field(WORKSHEET_CELLS, current, marker_movement(mode));
}

const char* marker_mode_word(MarkerMode mode) {
    switch (mode) {
        case MARKER_BACKWARD:
            return " [backward";
        case MARKER_LEFTRIGHT:
        case MARKER_LEFTRIGHT_BACK:
            return "[leftright";
        default:
            // The left, right, up and down modes show this word too.
            return "  [forward";
    }
}

void show_marker_mode(MarkerMode mode) {
    const char* word = marker_mode_word(mode);
    // Exactly ten characters are read, so each word is padded with blanks to that length, which
    // also overwrites a longer word shown before.
    for (std::int16_t i = 0; i < 10; ++i)
        put_char_at(20, static_cast<std::int16_t>(65 + i), word[i]);
}

FieldId move_marker(FieldId current, MarkerMode mode) {
    // Blank first, then X: where the step leads nowhere, both are the same cell and the other
    // order would erase the marker. `current` is used as an index here, so it must be a real
    // field.
    put_char_at(MARKER_CELLS[current].row, MARKER_CELLS[current].column, ' ');
    FieldId next = next_marker_field(current, mode);
    show_marker_mode(mode);
    put_char_at(MARKER_CELLS[next].row, MARKER_CELLS[next].column, 'X');
    put_char_at(CURSOR_REST.row, CURSOR_REST.column, ' ');
    return next;
}
