// The field marker: the X that shows which field the next change applies to,
// and the word that names how it moves.
#pragma once

#include "model/worksheet.h"

// The field one step in `mode` leads to from `current`.
FieldId next_marker_field(FieldId current, MarkerMode mode);

// The ten characters written into row 20, columns 65 to 74, for `mode`.
const char* marker_mode_word(MarkerMode mode);

// Blanks the old marker cell, writes the mode word and the X in the new cell,
// without redrawing the screen. Returns the new field.
FieldId move_marker(FieldId current, MarkerMode mode);

void show_marker_mode(MarkerMode mode);
