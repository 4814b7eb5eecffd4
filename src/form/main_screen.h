// The main screen: the whole worksheet on one 80 x 25 screen, with the field
// marker and the word that names how it moves.
#pragma once

#include "form/marker.h"
#include "model/clock.h"
#include "model/worksheet.h"
#include "model/worksheet_layout.h"

// True when price, amount financed, term and payment are all positive: the
// title line then shows the date of analysis instead of asking for input.
bool worksheet_has_sufficient_data(const LoanWorksheet& ws);

// Draws the screen from scratch with the marker X on `marked` and `date` as
// the date of analysis. The cursor ends at CURSOR_REST and the mode frame on
// row 20 is left empty.
void draw_main_screen(const LoanWorksheet& ws, FieldId marked, CalendarDate date);

// The worksheet's fields where their markers stand (MARKER_CELLS).
constexpr ScreenCell worksheet_marker_cell(std::int16_t field) { return MARKER_CELLS[field]; }
inline constexpr FieldCells WORKSHEET_CELLS = {0, FIELD_COUNT, worksheet_marker_cell};

// The movement a step in `mode` makes.
Movement marker_movement(MarkerMode mode);

// The field one step in `mode` leads to from `current`.
FieldId next_marker_field(FieldId current, MarkerMode mode);

// The ten characters written into row 20, columns 65 to 74, for `mode`.
const char* marker_mode_word(MarkerMode mode);

// Blanks the old marker cell, writes the mode word and the X in the new cell,
// without redrawing the screen. Returns the new field.
FieldId move_marker(FieldId current, MarkerMode mode);

void show_marker_mode(MarkerMode mode);
