#include "app/command_loop.h"

#include <cstring>

#include "app/key_table.h"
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

std::int16_t confirm_exit(const ReplySource& next_reply) {
    open_prompt_area();
    console_write("\n     ");
    console_write("Press [y]es and [Enter] to comfirm exiting tallyvista program: ");
    std::int16_t reply = next_reply();
    if (reply == 'y' || reply == 'Y') return '0';
    return reply;
}

void show_closing_notice() {
    // On a terminal the notice goes below the user's own screen, given back
    // as it was, so that it stays in the scrollback; the console stream is
    // standard output again.
    if (!terminal_leave_full_screen()) clear_screen();
    console_write("\n Tallyvista can be configured to run on DOS, VMS, and UNIX machines.\n");
    console_write("\n Thank you for analysing your loan with Tallyvista 1.1.\n");
    console_write(" Questions and suggestions are welcome by post:\n");
    console_write("\n     Tallyvista Software, 12 Ledger Lane, Sumton, Nowhere 00000\n");
    console_write("\n Your worksheet is not saved automatically; use [s]ave next time.\n\n");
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

LoopStep perform(const CommandKey& command, LoanWorksheet& ws, Marker& marker, ReasonLine& reason) {
    switch (command.action) {
        case ACTION_CHANGE:
            edit_field(ws, marker.field, reason);
            // The worksheet's own rule: the marked field is recalculated
            // whether or not a value was stored, so that Enter alone on the
            // monthly payment derives it from the other terms. A refused
            // recalculation changes nothing, and the screen shows that.
            static_cast<void>(recalculate(ws, marker.field));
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
            return confirm_exit(read_reply) == '0' ? STEP_EXIT : STEP_REDRAW;
        case ACTION_AMORTIZE:
            if (ws.monthly_payment > 0 && ws.amount_financed > 0) show_amortization(ws, read_reply);
            return STEP_REDRAW;
        case ACTION_DISPLAY:
            // A refused recalculation changes nothing, and the screen shows that.
            static_cast<void>(recalculate(ws, FIELD_PERCENT_DOWN));
            return STEP_REDRAW;
        case ACTION_GRAPH:
            if (ws.purchase_price > 0) show_graph(ws, today(), read_reply);
            return STEP_REDRAW;
        case ACTION_HELP:
            show_help(read_reply);
            return STEP_REDRAW;
        case ACTION_NEW_LOAN:
            enter_new_loan(ws, reason);
            return STEP_REDRAW;
        case ACTION_READ:
            read_analysis(ws, read_reply, &reason);
            return STEP_REDRAW;
        case ACTION_SAVE:
            save_analysis(ws, today(), read_reply);
            return STEP_REDRAW;
    }
    return STEP_REDRAW;
}

}  // namespace

void run_command_loop(LoanWorksheet& ws, const char* first_read) {
    Marker marker;
    // Why the last command was refused, or what a read did not take: row 24,
    // until the next key.
    ReasonLine reason;
    if (first_read != nullptr) {
        show_main_screen(ws, marker);
        read_analysis_as_typed(ws, first_read, read_reply, &reason);
    }
    LoopStep step = STEP_REDRAW;
    for (;;) {
        if (step == STEP_REDRAW) {
            show_main_screen(ws, marker);
            reason.shown = false;
        }
        if (!reason.shown) show_reason_line(reason, CURSOR_REST.row, CURSOR_REST.column);
        std::int16_t key = read_command_key();
        // Once input has ended nothing more can be typed: end as a confirmed
        // exit. Back from a stop, the screen is repainted.
        if (key == KEY_END_OF_INPUT) return;
        if (key == KEY_RESUMED) {
            step = STEP_REDRAW;
            continue;
        }
        clear_reason_line(reason, CURSOR_REST.row, CURSOR_REST.column);
        const CommandKey* command = find_command_key(key);
        step = command == nullptr ? STEP_KEEP_SCREEN : perform(*command, ws, marker, reason);
        if (step == STEP_EXIT) return;
    }
}
