// The command loop: one key per pass, redrawing the main screen when the last
// command says it must.
#pragma once

#include <cstdint>

#include "app/command_line.h"
#include "calc/analysis.h"
#include "console/input.h"
#include "model/clock.h"
#include "model/worksheet.h"

// The worksheet the first screen shows: every value reset, the default title,
// and the first and last payment dates that follow from `date`.
void start_worksheet(LoanWorksheet& ws, CalendarDate date);

// Whether the worksheet holds work that no file holds. A change is a stored
// value, or a recalculation, that leaves any member or the title other than
// it was at the last successful save or read; marker moves, screens shown and
// refused entries are none, and a value changed and put back is none. The
// worksheet of the start (and the dates the calendar gives it) is no work.
struct SaveState {
    bool changed = false;  // the worksheet differs from the last save or read
    bool named = false;    // a save or read succeeded: `name` holds the worksheet
    char name[TITLE_MAX_BYTES + 1] = {};
};

// Runs until the exit is confirmed or input ends. With `first_read`, the
// first screen is followed by the `r` command as if `r`, that name and Enter
// had been typed on it. Returns what the last save or read left unsaved: a
// change of the plan counts as unsaved work as one of the worksheet does.
// A plan `given` on the command line takes the place of the file's.
SaveState run_command_loop(Analysis& analysis, const char* first_read, const CommandPlan& given);

// Row 24 of the main screen while it says nothing else.
constexpr char PLAN_HINT[] =
    "p: prepayment plan   m: monthly and loan costs   v: loans side by side";

// Row 24 after `n` took the place of a plan that was set.
constexpr char PLAN_CLEARED_NOTE[] = "The prepayment plan was cleared for the new loan";
constexpr char COSTS_CLEARED_NOTE[] = "The costs were cleared for the new loan";
constexpr char PLAN_AND_COSTS_CLEARED_NOTE[] =
    "The prepayment plan and the costs were cleared for the new loan";

// The warning row 24 shows below the exit confirmation when there are changes.
constexpr char UNSAVED_WARNING[] = "The worksheet has changes that are not saved.";

// Asks for confirmation in the prompt area and takes the reply from
// `next_reply`; with `unsaved`, row 24 warns that changes would be lost.
// Returns '0' when the exit is confirmed, otherwise the reply's first
// character ('\n' for an empty line, -1 at end of input).
[[nodiscard]] std::int16_t confirm_exit(const ReplySource& next_reply, bool unsaved = false);

// Writes the closing notice: on a terminal below the screen the user had
// before the start, otherwise from row 2 of a cleared screen. Its last line
// names the file that holds the worksheet, when one does.
void show_closing_notice(const SaveState& saved = {});
