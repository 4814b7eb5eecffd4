// Reading the program's bytes into the screen model, as a terminal reads them.
#pragma once

#include <string_view>

#include "console/screen_model.h"

// Sets the size, keeping what stands in the top left corner; a new model
// starts blank. Sizes are clamped to the limits above.
void resize_screen(ScreenModel& model, int rows, int columns);

// Reads bytes the program wrote, in order; a character or sequence cut at
// the end is completed by the next call.
void feed_screen(ScreenModel& model, std::string_view bytes);
