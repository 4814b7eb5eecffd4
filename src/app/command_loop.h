// The command loop: one key per pass, redrawing the main screen when the last
// command says it must.
#pragma once

#include <cstdint>

#include "console/input.h"
#include "model/clock.h"
#include "model/worksheet.h"

// The worksheet the first screen shows: every value reset, the default title,
// and the first and last payment dates that follow from `date`.
void start_worksheet(LoanWorksheet& ws, CalendarDate date);

// Runs until the exit is confirmed or input ends. With `first_read`, the
// first screen is followed by the `r` command as if `r`, that name and Enter
// had been typed on it.
void run_command_loop(LoanWorksheet& ws, const char* first_read = nullptr);

// Asks for confirmation in the prompt area and takes the reply from
// `next_reply`. Returns '0' when the exit is confirmed, otherwise the reply's
// first character ('\n' for an empty line, -1 at end of input).
[[nodiscard]] std::int16_t confirm_exit(const ReplySource& next_reply);

// Writes the closing notice: on a terminal below the screen the user had
// before the start, otherwise from row 2 of a cleared screen.
void show_closing_notice();
