#include "app/command_loop.h"

#include <cstdint>
#include <cstring>

#include "app/key_table.h"
#include "calc/analysis.h"
#include "calc/row_walk.h"
#include "console/console_output.h"
#include "console/input.h"
#include "console/main_screen.h"
#include "console/marker.h"
#include "console/reason_line.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "entry/field_editor.h"
#include "model/clock.h"
#include "screens/amortization_screen.h"
#include "screens/comparison_screen.h"
#include "screens/file_commands.h"
#include "screens/graph_screen.h"
#include "screens/help.h"
#include "screens/plan_screen.h"

std::int16_t confirm_exit(const ReplySource& next_reply, bool unsaved) {
    open_prompt_area();
    if (unsaved) {
        // Below the prompt, which is written after it from row 22.
        ReasonLine warning;
        set_reason(warning, "%s", UNSAVED_WARNING);
        show_reason_line(warning, 22, 1);
    }
    console_write("\n     ");
    console_write("Press [y]es and [Enter] to comfirm exiting tallyvista program: ");
    std::int16_t reply = next_reply();
    if (reply == 'y' || reply == 'Y') return '0';
    return reply;
}

void show_closing_notice(const SaveState& saved) {
    // On a terminal the notice goes below the user's own screen, given back
    // as it was, so that it stays in the scrollback; the console stream is
    // standard output again.
    if (!terminal_leave_full_screen()) clear_screen();
    console_write("\n Tallyvista can be configured to run on DOS, VMS, and UNIX machines.\n");
    console_write("\n Thank you for analysing your loan with Tallyvista 1.1.\n");
    console_write(" Questions and suggestions are welcome by post:\n");
    console_write("\n     Tallyvista Software, 12 Ledger Lane, Sumton, Nowhere 00000\n");
    if (saved.named && !saved.changed) {
        console_write("\n Your analysis is saved in %s.\n\n", saved.name);
    } else {
        console_write("\n Your worksheet is not saved automatically; use [s]ave next time.\n\n");
    }
}

void start_worksheet(LoanWorksheet& ws, CalendarDate date) {
    reset_worksheet(ws);
    std::strcpy(ws.title, "Devoziro");
    apply_clock_defaults(ws, date.year, date.month);
}

namespace {

// Where the marker stands and how it moves.
struct Marker {
    FieldId field = FIELD_TITLE;
    MarkerMode mode = MARKER_FORWARD;
};

// The analysis as the last save or read left it, and the file's name.
struct SavedAnalysis {
    Analysis as_saved;
    SaveState state;
};

// After a successful save or read the file holds the analysis.
void mark_saved(SavedAnalysis& saved, const Analysis& analysis) {
    saved.as_saved = analysis;
    saved.state.named = true;
    std::memcpy(saved.state.name, analysis.ws.title, sizeof saved.state.name);
}

// What the screen needs once an action is done.
enum LoopStep : std::int8_t {
    STEP_KEEP_SCREEN,  // nothing changed, or the action drew its change itself
    STEP_REDRAW,       // the main screen must be drawn again
    STEP_EXIT,         // the exit is confirmed
};

// Draws the main screen. A worksheet without a first payment date (none was
// ever entered or read) shows the dates that follow from today's.
void show_main_screen(LoanWorksheet& ws, const Marker& marker) {
    CalendarDate date = today();
    if (ws.first_payment == 0) apply_clock_defaults(ws, date.year, date.month);
    draw_main_screen(ws, marker.field, date);
    show_marker_mode(marker.mode);
}

// One marker step in `mode`, which stays in force. The step redraws the two
// cells and the mode word itself.
LoopStep step_marker(Marker& marker, MarkerMode mode) {
    marker.mode = mode;
    marker.field = move_marker(marker.field, mode);
    return STEP_KEEP_SCREEN;
}

LoopStep perform(const CommandKey& command, Analysis& analysis, Marker& marker, ReasonLine& reason,
                 SavedAnalysis& saved) {
    LoanWorksheet& ws = analysis.ws;
    switch (command.action) {
        case ACTION_CHANGE: {
            // A refused recalculation changes nothing, and row 24 says why.
            const FieldEdit edit = edit_field(ws, marker.field, reason);
            take_worksheet(analysis, edit.candidate);
            if (!has_reason(reason)) set_refusal_reason(reason, edit.recalculation, ws, {});
            return STEP_REDRAW;
        }
        case ACTION_STEP:
            return step_marker(marker, marker.mode);
        case ACTION_MODE:
            return step_marker(marker, command.mode);
        case ACTION_LEFTRIGHT:
            return step_marker(marker,
                               marker.mode == MARKER_FORWARD || marker.mode == MARKER_LEFTRIGHT
                                   ? MARKER_LEFTRIGHT
                                   : MARKER_LEFTRIGHT_BACK);
        case ACTION_EXIT:
            // Any other reply goes back to the worksheet; at the end of input
            // the next key ends the loop.
            return confirm_exit(read_reply, !same_analysis(analysis, saved.as_saved)) == '0'
                       ? STEP_EXIT
                       : STEP_REDRAW;
        case ACTION_AMORTIZE:
            if (has_schedule(ws)) {
                show_amortization(analysis, read_reply);
            } else {
                set_refusal_reason(reason, REFUSAL_NOTHING_TO_AMORTIZE, ws, {});
            }
            return STEP_REDRAW;
        case ACTION_DISPLAY:
            // A refused recalculation changes nothing, and row 24 says why.
            set_refusal_reason(reason, recalculate_analysis(analysis, FIELD_PERCENT_DOWN), ws, {});
            // Display also refreshes: whatever the terminal shows is drawn over.
            terminal_repaint_whole();
            return STEP_REDRAW;
        case ACTION_GRAPH:
            if (ws.purchase_price > 0) {
                show_graph(ws, today(), read_reply);
            } else {
                set_refusal_reason(reason, REFUSAL_NOTHING_TO_GRAPH, ws, {});
            }
            return STEP_REDRAW;
        case ACTION_HELP:
            show_help(read_reply);
            return STEP_REDRAW;
        case ACTION_NEW_LOAN: {
            const bool had_plan = plan_is_set(analysis.plan);
            analysis = analysis_of(enter_new_loan(ws, reason));
            // A refused last step says why first; the plan is gone all the same.
            if (had_plan && !has_reason(reason)) set_reason(reason, "%s", PLAN_CLEARED_NOTE);
            return STEP_REDRAW;
        }
        case ACTION_READ:
            if (read_analysis(analysis, read_reply, reason)) mark_saved(saved, analysis);
            return STEP_REDRAW;
        case ACTION_SAVE:
            if (save_analysis(analysis, today(), read_reply, reason)) mark_saved(saved, analysis);
            return STEP_REDRAW;
        case ACTION_PLAN:
            if (has_schedule(ws)) {
                show_plan(analysis, read_reply);
            } else {
                set_refusal_reason(reason, REFUSAL_NOTHING_TO_PLAN, ws, {});
            }
            return STEP_REDRAW;
        case ACTION_COMPARE:
            if (has_schedule(ws)) {
                // The files read and the refinance typed stay for the next visit.
                static ComparisonPage page;
                show_comparison(analysis, page, read_reply);
            } else {
                set_refusal_reason(reason, REFUSAL_NOTHING_TO_COMPARE, ws, {});
            }
            return STEP_REDRAW;
        case ACTION_REPAINT:
            terminal_repaint_whole();
            return STEP_KEEP_SCREEN;
    }
    return STEP_REDRAW;
}

// The calendar's dates on a worksheet without any are no work of the user's:
// drawn on an unchanged worksheet, they leave it unchanged.
void show_main_screen(LoanWorksheet& ws, const Marker& marker, SavedAnalysis& saved) {
    const bool unchanged = same_worksheet(ws, saved.as_saved.ws);
    show_main_screen(ws, marker);
    if (unchanged) saved.as_saved.ws = ws;
}

SaveState finish(const Analysis& analysis, SavedAnalysis& saved) {
    saved.state.changed = !same_analysis(analysis, saved.as_saved);
    return saved.state;
}

}  // namespace

SaveState run_command_loop(Analysis& analysis, const char* first_read, const CommandPlan& given) {
    LoanWorksheet& ws = analysis.ws;
    Marker marker;
    SavedAnalysis saved{analysis, {}};
    // Why the last command was refused, or what a read did not take: row 24,
    // until the next key.
    ReasonLine reason;
    if (first_read != nullptr) {
        show_main_screen(ws, marker, saved);
        // Part of the start: a name that could not be read leaves its title,
        // which is no work of the user's either.
        if (read_analysis_as_typed(analysis, first_read, read_reply, reason)) {
            mark_saved(saved, analysis);
        } else {
            saved.as_saved = analysis;
        }
    }
    // A plan given takes the place of the file's, within the loan read.
    if (given.source == PLAN_SOURCE_GIVEN) {
        analysis.plan = command_plan_for(given, ws);
        keep_plan_within_loan(analysis);
        // A rate change the loan read cannot take is left out, and says why.
        PlanEntry entries[PLAN_RATE_CHANGE_CAPACITY + 1];
        if (enter_command_rates(analysis, given, entries) > 0) {
            for (int i = 0; i <= given.rate_count; ++i) {
                if (entries[i].stored) continue;
                if (entries[i].refusal != PLAN_VALUE_TAKEN) {
                    set_reason(reason, "A rate change's payment must be 2 to %d.",
                               plan_last_payment_number(ws));
                } else {
                    char text[128];
                    describe_rate_check(text, sizeof text, entries[i].check);
                    set_reason(reason, "%s", text);
                }
                break;
            }
        }
    }
    LoopStep step = STEP_REDRAW;
    for (;;) {
        if (step == STEP_REDRAW) {
            show_main_screen(ws, marker, saved);
            reason_drawn_over(reason);
        }
        // Row 24 names the plan, which nothing else on the main screen does,
        // while no reason or note stands there; the next key clears it too.
        if (!has_reason(reason)) set_reason(reason, "%s", PLAN_HINT);
        show_reason_unless_shown(reason, CURSOR_REST.row, CURSOR_REST.column);
        std::int16_t key = read_command_key();
        // Once input has ended nothing more can be typed: end as a confirmed
        // exit. Back from a stop, the screen is repainted.
        if (key == KEY_END_OF_INPUT) return finish(analysis, saved);
        if (key == KEY_RESUMED) {
            step = STEP_REDRAW;
            continue;
        }
        clear_reason_line(reason, CURSOR_REST.row, CURSOR_REST.column);
        const CommandKey* command = find_command_key(key);
        step = command == nullptr ? STEP_KEEP_SCREEN
                                  : perform(*command, analysis, marker, reason, saved);
        if (step == STEP_EXIT) return finish(analysis, saved);
    }
}
