#include "app/command_loop.h"

#include <cstdio>
#include <cstring>

#include "app/key_table.h"
#include "calc/prepayment_plan.h"
#include "calc/recalculate.h"
#include "console/input.h"
#include "console/main_screen.h"
#include "console/marker.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "entry/field_editor.h"
#include "model/clock.h"
#include "screens/amortization_screen.h"
#include "screens/file_commands.h"
#include "screens/graph_screen.h"
#include "screens/help.h"
#include "screens/plan_screen.h"

std::int16_t confirm_exit(const ReplySource& next_reply) {
    open_prompt_area();
    std::printf("\n     ");
    std::printf("Press [y]es and [Enter] to comfirm exiting tallyvista program: ");
    std::int16_t reply = next_reply();
    if (reply == 'y' || reply == 'Y') return '0';
    return reply;
}

void show_closing_notice() {
    // On a terminal the notice goes below the user's own screen, given back
    // as it was, so that it stays in the scrollback.
    if (!terminal_leave_full_screen()) clear_screen();
    std::printf("\n Tallyvista can be configured to run on DOS, VMS, and UNIX machines.\n");
    std::printf("\n Thank you for analysing your loan with Tallyvista 1.1.\n");
    std::printf(" Questions and suggestions are welcome by post:\n");
    std::printf("\n     Tallyvista Software, 12 Ledger Lane, Sumton, Nowhere 00000\n");
    std::printf("\n Your worksheet is not saved automatically; use [s]ave next time.\n\n");
}

void run_command_loop(LoanWorksheet& ws, const char* first_read, const CommandPlan* given) {
    std::strcpy(ws.title, "Devoziro");
    // The plan is no part of the worksheet record: only the commands that
    // read, save, clear or show it see it.
    PrepaymentPlan plan = no_plan(ws);
    if (given != nullptr && given->source == PLAN_SOURCE_GIVEN) plan = command_plan_for(*given, ws);
    FieldId current_field = FIELD_TITLE;
    MarkerMode marker_mode = MARKER_FORWARD;
    std::int16_t last_key = 0;  // no key yet: the first pass draws

    auto marker_step = [&](MarkerMode mode) {
        marker_mode = mode;
        current_field = move_marker(current_field, marker_mode);
        last_key = KEY_IGNORED;
    };

    for (;;) {
        if (last_key != KEY_IGNORED) {
            draw_main_screen(ws, current_field);
            show_marker_mode(marker_mode);
        }
        if (first_read != nullptr) {
            read_analysis_as_typed(ws, first_read, read_reply, &plan);
            if (given != nullptr && given->source == PLAN_SOURCE_GIVEN) {
                plan = command_plan_for(*given, ws);
            }
            limit_plan_to_term(plan, ws);
            first_read = nullptr;
            last_key = 'r';  // the next pass redraws, as after the key
            continue;
        }
        last_key = read_command_key();
        // Once input has ended nothing more can be typed: end as a confirmed
        // exit. Back from a stop, the next pass repaints.
        if (last_key == KEY_END_OF_INPUT) return;
        if (last_key == KEY_RESUMED) continue;
        const CommandKey* command = find_command_key(last_key);
        if (command == nullptr) {
            last_key = KEY_IGNORED;
            continue;
        }
        switch (command->action) {
            case ACTION_CHANGE:
                edit_field(ws, current_field);
                recalculate(ws, current_field);
                break;
            case ACTION_STEP:
                marker_step(marker_mode);
                break;
            case ACTION_MODE:
                marker_step(command->mode);
                break;
            case ACTION_LEFTRIGHT:
                marker_step(marker_mode == MARKER_FORWARD || marker_mode == MARKER_LEFTRIGHT
                                ? MARKER_LEFTRIGHT
                                : MARKER_LEFTRIGHT_BACK);
                break;
            case ACTION_EXIT:
                last_key = confirm_exit(read_reply);
                // A reply that happens to be 'o' must still redraw.
                if (last_key == KEY_IGNORED) last_key = 0;
                break;
            case ACTION_AMORTIZE:
                if (ws.monthly_payment > 0 && ws.amount_financed > 0)
                    show_amortization(ws, read_reply);
                break;
            case ACTION_DISPLAY:
                recalculate(ws, FIELD_PERCENT_DOWN);
                break;
            case ACTION_GRAPH:
                if (ws.purchase_price > 0) show_graph(ws, today(), read_reply);
                break;
            case ACTION_HELP:
                show_help(read_reply);
                break;
            case ACTION_NEW_LOAN:
                enter_new_loan(ws);
                plan = no_plan(ws);
                break;
            case ACTION_READ:
                read_analysis(ws, read_reply, &plan);
                break;
            case ACTION_SAVE:
                save_analysis(ws, today(), read_reply, &plan);
                break;
            case ACTION_PLAN:
                show_plan(ws, plan, read_reply);
                break;
        }
        // As the balloon is kept within the term, so is the plan.
        limit_plan_to_term(plan, ws);
        if (last_key == '0') return;
    }
}
