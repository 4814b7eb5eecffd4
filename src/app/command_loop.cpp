#include "app/command_loop.h"

#include <cstdio>
#include <cstring>

#include "calc/recalculate.h"
#include "console/input.h"
#include "console/main_screen.h"
#include "console/marker.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "entry/field_editor.h"
#include "file/analysis_file.h"
#include "reports/amortization.h"
#include "reports/graph.h"
#include "reports/help.h"

std::int16_t confirm_exit() {
    open_prompt_area();
    std::printf("\n     ");
    std::printf("Press [y]es and [Enter] to comfirm exiting tallyvista program: ");
    std::int16_t reply = read_reply();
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

void run_command_loop(LoanWorksheet& ws) {
    std::strcpy(ws.title, "Devoziro");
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
        last_key = read_command_key();
        switch (last_key) {
            case KEY_END_OF_INPUT:
                return;  // nothing more can be typed: end as a confirmed exit
            case KEY_RESUMED:
                break;  // back from a stop: the next pass repaints
            case KEY_ENTER:
            case 'c':
            case 'C':
                edit_field(ws, current_field);
                recalculate(ws, current_field);
                break;
            case ' ':
                marker_step(marker_mode);
                break;
            case '0':
            case 'e':
            case 'E':
                last_key = confirm_exit();
                // A reply that happens to be 'o' must still redraw.
                if (last_key == KEY_IGNORED) last_key = 0;
                break;
            case '8':
                marker_step(MARKER_UP);
                break;
            case '4':
                marker_step(MARKER_LEFT);
                break;
            case '6':
                marker_step(MARKER_RIGHT);
                break;
            case '2':
                marker_step(MARKER_DOWN);
                break;
            case 'a':
            case 'A':
                if (ws.monthly_payment > 0 && ws.amount_financed > 0) show_amortization(ws);
                break;
            case 'b':
            case 'B':
                marker_step(MARKER_BACKWARD);
                break;
            case 'd':
            case 'D':
                recalculate(ws, FIELD_PERCENT_DOWN);
                break;
            case 'f':
            case 'F':
                marker_step(MARKER_FORWARD);
                break;
            case 'g':
            case 'G':
                if (ws.purchase_price > 0) draw_graph(ws, stdout);
                break;
            case 'h':
            case 'H':
                show_help();
                break;
            case 'l':
            case 'L':
                marker_step(marker_mode == MARKER_FORWARD || marker_mode == MARKER_LEFTRIGHT
                                ? MARKER_LEFTRIGHT
                                : MARKER_LEFTRIGHT_BACK);
                break;
            case 'n':
            case 'N':
                enter_new_loan(ws);
                break;
            case 'r':
            case 'R':
                read_analysis(ws);
                break;
            case 's':
            case 'S':
                save_analysis(ws);
                break;
            default:
                last_key = KEY_IGNORED;
                break;
        }
        if (last_key == '0') return;
    }
}
