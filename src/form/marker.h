// The marker's movement over a page's fields, taken from where each field's
// marker cell stands: fields whose cells share a screen row form a row, read
// from left to right, and the rows are read from the top down.
#pragma once

#include <cstdint>

#include "model/worksheet.h"

// The fields a marker stands on: `count` fields numbered from `first`, and
// the cell of each.
struct FieldCells {
    std::int16_t first;
    std::int16_t count;
    ScreenCell (*cell)(std::int16_t field);
};

enum Movement : std::int8_t {
    MOVE_NEXT,         // the next field by number, from the last to the first
    MOVE_PREVIOUS,     // the one before, from the first to the last
    MOVE_ACROSS,       // the next field to the right, else the first of the next row
    MOVE_ACROSS_BACK,  // the next field to the right, else the first of the row above
    MOVE_LEFT,         // the next field to the left in the row, else none
    MOVE_RIGHT,        // the next field to the right in the row, else none
    MOVE_ROW_UP,       // the field in the same place of the row above, or its last
    MOVE_ROW_DOWN,     // the same in the row below; the rows wrap round
};

// Where one movement leads from `current`; `current` itself where it leads
// nowhere.
std::int16_t next_field(const FieldCells& cells, std::int16_t current, Movement movement);
