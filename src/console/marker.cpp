/*
 * Steps the marker through fields 0 to 14 and patches only the screen cells that change. The step
 * itself is pure arithmetic on the field number, wrapping at both ends except for left and right,
 * which stay put without a partner. Moving then uses that result to place the X.
 */
#include "console/marker.h"

#include "console/screen.h"
#include "model/worksheet_layout.h"

FieldId next_marker_field(FieldId current, MarkerMode mode) {
    switch (mode) {
        case MARKER_BACKWARD:
        case MARKER_UP:
            return current == 0 ? FieldId{14} : static_cast<FieldId>(current - 1);
        case MARKER_LEFTRIGHT:
        case MARKER_LEFTRIGHT_BACK: {
            // Fields k and k + 9 (k = 1..5) share a row: the left one leads to
            // its partner, the right one on to the next row.
            if (current >= 1 && current <= 5) return static_cast<FieldId>(current + 9);
            // Right fields fold onto their left partner before stepping: forward, 10 becomes 1 and
            // leads to 2; backward, it leads to 0.
            FieldId left = current >= 10 ? static_cast<FieldId>(current - 9) : current;
            if (mode == MARKER_LEFTRIGHT)
                return left == 9 ? FieldId{0} : static_cast<FieldId>(left + 1);
            return left == 0 ? FieldId{9} : static_cast<FieldId>(left - 1);
        }
        case MARKER_LEFT:
            return current >= 10 ? static_cast<FieldId>(current - 9) : current;
        case MARKER_RIGHT:
            return current >= 1 && current <= 5 ? static_cast<FieldId>(current + 9) : current;
        default:  // MARKER_FORWARD, MARKER_DOWN
            return current == 14 ? FieldId{0} : static_cast<FieldId>(current + 1);
    }
}

const char* marker_mode_word(MarkerMode mode) {
    switch (mode) {
        case MARKER_BACKWARD:
            return " [backward";
        case MARKER_LEFTRIGHT:
        case MARKER_LEFTRIGHT_BACK:
            return "[leftright";
        default:
            return "  [forward";
    }
}

void show_marker_mode(MarkerMode mode) {
    const char* word = marker_mode_word(mode);
    // Reads exactly ten characters, so each mode word must be padded to that length.
    for (std::int16_t i = 0; i < 10; ++i)
        put_char_at(20, static_cast<std::int16_t>(65 + i), word[i]);
}

FieldId move_marker(FieldId current, MarkerMode mode) {
    // `current` indexes the cell table unchecked, so it must be a real field, not NO_FIELD.
    put_char_at(MARKER_CELLS[current].row, MARKER_CELLS[current].column, ' ');
    FieldId next = next_marker_field(current, mode);
    show_marker_mode(mode);
    put_char_at(MARKER_CELLS[next].row, MARKER_CELLS[next].column, 'X');
    put_char_at(CURSOR_REST.row, CURSOR_REST.column, ' ');
    return next;
}
