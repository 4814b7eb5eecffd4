#include "app/command_loop.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "app/key_table.h"
#include "calc/plan_fields.h"
#include "calc/prepayment_plan.h"
#include "calc/recalculate.h"
#include "console/input.h"
#include "console/main_screen.h"
#include "console/marker.h"
#include "console/reason_line.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "entry/field_editor.h"
#include "model/clock.h"
#include "model/text_output.h"
#include "screens/amortization_screen.h"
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

// Every member and the title, as a file would hold them; bits, not values,
// so that a -0 shows as the change it is.
bool same_worksheet(const LoanWorksheet& a, const LoanWorksheet& b) {
    for (const FloatMember& value : FLOAT_MEMBERS) {
        if (std::bit_cast<std::uint32_t>(a.*value.member) !=
            std::bit_cast<std::uint32_t>(b.*value.member)) {
            return false;
        }
    }
    for (const CountMember& count : COUNT_MEMBERS) {
        if (a.*count.member != b.*count.member) return false;
    }
    return std::strcmp(a.title, b.title) == 0;
}

// The worksheet as the last save or read left it, and the file's name; the
// prepayment plan beside it, as the file holds it.
struct SavedWorksheet {
    LoanWorksheet as_saved;
    SaveState state;
    PrepaymentPlan plan_as_saved{};  // no plan
};

// After a successful save or read the file holds the worksheet and its plan.
void mark_saved(SavedWorksheet& saved, const LoanWorksheet& ws, const PrepaymentPlan& plan) {
    saved.as_saved = ws;
    saved.plan_as_saved = plan;
    saved.state.named = true;
    std::memcpy(saved.state.name, ws.title, sizeof saved.state.name);
}

// Two plans that are both no plan are the same, whatever their payment numbers.
bool same_plan(const PrepaymentPlan& a, const PrepaymentPlan& b) {
    if (!plan_is_set(a) && !plan_is_set(b)) return true;
    for (PlanFieldId field = 0; field < PLAN_FIELD_COUNT; ++field) {
        const FieldValue x = plan_field_value(a, field);
        const FieldValue y = plan_field_value(b, field);
        if (x.x != y.x || x.n != y.n) return false;
    }
    return true;
}

// A change of the plan is work that a save keeps, as one of the worksheet is.
bool has_changes(const LoanWorksheet& ws, const PrepaymentPlan& plan, const SavedWorksheet& saved) {
    return !same_worksheet(ws, saved.as_saved) || !same_plan(plan, saved.plan_as_saved);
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

// `plan` lives beside the worksheet, no part of its record: only the
// commands that read, save, clear or show it see it.
LoopStep perform(const CommandKey& command, LoanWorksheet& ws, Marker& marker, ReasonLine& reason,
                 SavedWorksheet& saved, PrepaymentPlan& plan) {
    switch (command.action) {
        case ACTION_CHANGE:
            edit_field(ws, marker.field, reason);
            // The worksheet's own rule: the marked field is recalculated
            // whether or not a value was stored, so that Enter alone on the
            // monthly payment derives it from the other terms. A refused
            // recalculation changes nothing, and row 24 says why.
            {
                const Refusal refusal = recalculate_or_refuse(ws, marker.field);
                if (!has_reason(reason)) set_refusal_reason(reason, refusal, ws, {});
            }
            return STEP_REDRAW;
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
            return confirm_exit(read_reply, has_changes(ws, plan, saved)) == '0' ? STEP_EXIT
                                                                                 : STEP_REDRAW;
        case ACTION_AMORTIZE:
            if (ws.monthly_payment > 0 && ws.amount_financed > 0) {
                show_amortization(ws, read_reply);
            } else {
                set_refusal_reason(reason, REFUSAL_NOTHING_TO_AMORTIZE, ws, {});
            }
            return STEP_REDRAW;
        case ACTION_DISPLAY:
            // A refused recalculation changes nothing, and row 24 says why.
            set_refusal_reason(reason, recalculate_or_refuse(ws, FIELD_PERCENT_DOWN), ws, {});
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
        case ACTION_NEW_LOAN:
            enter_new_loan(ws, reason);
            plan = no_plan(ws);
            return STEP_REDRAW;
        case ACTION_READ:
            if (read_analysis(ws, read_reply, &plan, &reason)) mark_saved(saved, ws, plan);
            return STEP_REDRAW;
        case ACTION_SAVE:
            if (save_analysis(ws, today(), read_reply, &plan, &reason)) {
                mark_saved(saved, ws, plan);
            }
            return STEP_REDRAW;
        case ACTION_PLAN:
            show_plan(ws, plan, read_reply);
            return STEP_REDRAW;
        case ACTION_REPAINT:
            terminal_repaint_whole();
            return STEP_KEEP_SCREEN;
    }
    return STEP_REDRAW;
}

// The calendar's dates on a worksheet without any are no work of the user's:
// drawn on an unchanged worksheet, they leave it unchanged.
void show_main_screen(LoanWorksheet& ws, const Marker& marker, SavedWorksheet& saved) {
    const bool unchanged = same_worksheet(ws, saved.as_saved);
    show_main_screen(ws, marker);
    if (unchanged) saved.as_saved = ws;
}

SaveState finish(const LoanWorksheet& ws, const PrepaymentPlan& plan, SavedWorksheet& saved) {
    saved.state.changed = has_changes(ws, plan, saved);
    return saved.state;
}

}  // namespace

SaveState run_command_loop(LoanWorksheet& ws, const char* first_read, const CommandPlan* given) {
    Marker marker;
    SavedWorksheet saved{ws, {}};
    PrepaymentPlan plan = no_plan(ws);
    // Why the last command was refused, or what a read did not take: row 24,
    // until the next key.
    ReasonLine reason;
    if (first_read != nullptr) {
        show_main_screen(ws, marker, saved);
        // Part of the start: a name that could not be read leaves its title,
        // which is no work of the user's either.
        if (read_analysis_as_typed(ws, first_read, read_reply, &plan, &reason)) {
            mark_saved(saved, ws, plan);
        } else {
            saved.as_saved = ws;
        }
    }
    // A plan given takes the place of the file's, limited to the loan read.
    if (given != nullptr && given->source == PLAN_SOURCE_GIVEN) plan = command_plan_for(*given, ws);
    limit_plan_to_term(plan, ws);
    LoopStep step = STEP_REDRAW;
    for (;;) {
        if (step == STEP_REDRAW) {
            show_main_screen(ws, marker, saved);
            reason.shown = false;
        }
        if (!reason.shown) show_reason_line(reason, CURSOR_REST.row, CURSOR_REST.column);
        std::int16_t key = read_command_key();
        // Once input has ended nothing more can be typed: end as a confirmed
        // exit. Back from a stop, the screen is repainted.
        if (key == KEY_END_OF_INPUT) return finish(ws, plan, saved);
        if (key == KEY_RESUMED) {
            step = STEP_REDRAW;
            continue;
        }
        clear_reason_line(reason, CURSOR_REST.row, CURSOR_REST.column);
        const CommandKey* command = find_command_key(key);
        step = command == nullptr ? STEP_KEEP_SCREEN
                                  : perform(*command, ws, marker, reason, saved, plan);
        // As the balloon is kept within the term, so is the plan.
        limit_plan_to_term(plan, ws);
        if (step == STEP_EXIT) return finish(ws, plan, saved);
    }
}
