#include "app/command_loop.h"

#include <cstdint>
#include <cstring>

#include "app/cost_options.h"
#include "app/key_table.h"
#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/commit.h"
#include "calc/row_walk.h"
#include "console/console_output.h"
#include "console/input.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "entry/field_editor.h"
#include "form/editor.h"
#include "form/main_screen.h"
#include "form/page.h"
#include "form/reason_line.h"
#include "model/clock.h"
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

// The analysis as the last save or read left it, and the file's name.
struct SavedAnalysis {
    Analysis as_saved;
    SaveState state;
};

// What the loop holds beside the analysis: its results, worked out by the
// commit of each change (results_of), which the pages, the save and the
// chart read; and what the main screen needs to tell unsaved work.
struct LoopState {
    AnalysisResults results;
    SavedAnalysis saved;
};

namespace {

// After a successful save or read the file holds the analysis.
void mark_saved(SavedAnalysis& saved, const Analysis& analysis) {
    saved.as_saved = analysis;
    saved.state.named = true;
    std::memcpy(saved.state.name, analysis.ws.title, sizeof saved.state.name);
}

// Draws the main screen. A worksheet without a first payment date (none was
// ever entered or read) shows the dates that follow from today's; they date
// the rows, so the results held are worked out again for them.
void show_main_screen(Analysis& analysis, AnalysisResults& results, FieldId marked,
                      MarkerMode mode) {
    LoanWorksheet& ws = analysis.ws;
    CalendarDate date = today();
    if (ws.first_payment == 0) {
        apply_clock_defaults(ws, date.year, date.month);
        results = results_of(analysis);
    }
    draw_main_screen(ws, marked, date);
    show_marker_mode(mode);
}

// The calendar's dates on a worksheet without any are no work of the user's:
// drawn on an unchanged worksheet, they leave it unchanged.
void draw_main_page(Page& page, Analysis& analysis, AnalysisResults& results, LoopState& loop) {
    LoanWorksheet& ws = analysis.ws;
    const bool unchanged = same_worksheet(ws, loop.saved.as_saved.ws);
    show_main_screen(analysis, results, page.marked, page.mode);
    if (unchanged) loop.saved.as_saved.ws = ws;
}

// Row 24 names the plan, which nothing else on the main screen does, while no
// reason or note stands there; the next key clears it too.
void name_the_plan(Page& page) {
    if (!has_reason(page.reason)) set_reason(page.reason, "%s", PLAN_HINT);
}

// One marker step in `mode`, which stays in force. The step redraws the two
// cells and the mode word itself.
PageStep step_marker(Page& page, MarkerMode mode) {
    page.mode = mode;
    page.marked = move_marker(page.marked, mode);
    return PAGE_KEEP_SCREEN;
}

PageStep act_on_main(Page& page, Analysis& analysis, AnalysisResults& results, const PageKey& key,
                     LoopState& loop) {
    LoanWorksheet& ws = analysis.ws;
    ReasonLine& reason = page.reason;
    SavedAnalysis& saved = loop.saved;
    switch (static_cast<MainCommand>(key.command)) {
        case MAIN_STEP:
            return step_marker(page, page.mode);
        case MAIN_MODE:
            return step_marker(page, key.argument);
        case MAIN_LEFTRIGHT:
            return step_marker(page, page.mode == MARKER_FORWARD || page.mode == MARKER_LEFTRIGHT
                                         ? MARKER_LEFTRIGHT
                                         : MARKER_LEFTRIGHT_BACK);
        case MAIN_EXIT:
            // Any other reply goes back to the worksheet; at the end of input
            // the next key ends the loop.
            return confirm_exit(read_reply, !same_analysis(analysis, saved.as_saved)) == '0'
                       ? PAGE_EXIT
                       : PAGE_REDRAW;
        case MAIN_AMORTIZE:
            show_amortization(analysis, read_reply);
            return PAGE_REDRAW;
        case MAIN_DISPLAY: {
            // A refused recalculation changes nothing, and row 24 says why.
            const ChangeRefusal refused =
                recalculate_analysis(analysis, results, FIELD_PERCENT_DOWN);
            set_change_reason(reason, refused.recalculation, ws, refused.check);
            // Display also refreshes: whatever the terminal shows is drawn over.
            terminal_repaint_whole();
            return PAGE_REDRAW;
        }
        case MAIN_GRAPH:
            show_graph(ws, today(), read_reply);
            return PAGE_REDRAW;
        case MAIN_HELP:
            show_help(read_reply);
            return PAGE_REDRAW;
        case MAIN_NEW_LOAN: {
            const bool had_plan = plan_is_set(analysis.plan);
            const bool had_costs = costs_are_set(analysis.costs);
            // Without a plan, nothing of a new loan's can be refused.
            static_cast<void>(commit_analysis(
                analysis, results, analysis_of(enter_new_loan(ws, reason)), PLAN_FOLLOWS_LOAN));
            // A refused last step says why first; the plan and the costs are
            // gone all the same.
            const char* note = had_plan && had_costs ? PLAN_AND_COSTS_CLEARED_NOTE
                               : had_plan            ? PLAN_CLEARED_NOTE
                               : had_costs           ? COSTS_CLEARED_NOTE
                                                     : nullptr;
            if (note != nullptr && !has_reason(reason)) set_reason(reason, "%s", note);
            return PAGE_REDRAW;
        }
        case MAIN_READ:
            if (read_analysis(analysis, results, read_reply, reason)) mark_saved(saved, analysis);
            return PAGE_REDRAW;
        case MAIN_SAVE:
            if (save_analysis(analysis, results, today(), read_reply, reason))
                mark_saved(saved, analysis);
            return PAGE_REDRAW;
    }
    return PAGE_REDRAW;
}

// The main screen: the worksheet's fields, the cursor at rest after its prompt.
const PageKind MAIN_PAGE = {MAIN_KEYS,   std::size(MAIN_KEYS), &WORKSHEET_FORM, FIELD_TITLE, false,
                            CURSOR_REST, draw_main_page,       name_the_plan,   act_on_main};

SaveState finish(const Analysis& analysis, SavedAnalysis& saved) {
    saved.state.changed = !same_analysis(analysis, saved.as_saved);
    return saved.state;
}

// The pages open, the main screen at the bottom.
constexpr int PAGE_STACK_CAPACITY = 8;

// The start of the loop on the main page: with `first_read`, the first
// screen and the read of that name; costs and a plan given on the command
// line then take the place of the file's, within the loan read.
void start_loop(Analysis& analysis, const char* first_read, const CommandPlan& given, Page& main,
                LoopState& loop) {
    LoanWorksheet& ws = analysis.ws;
    SavedAnalysis& saved = loop.saved;
    // Why the last command was refused, or what a read did not take: row 24,
    // until the next key.
    ReasonLine& reason = main.reason;
    if (first_read != nullptr) {
        draw_main_page(main, analysis, loop.results, loop);
        // Part of the start: a name that could not be read leaves its title,
        // which is no work of the user's either.
        if (read_analysis_as_typed(analysis, loop.results, first_read, read_reply, reason)) {
            mark_saved(saved, analysis);
        } else {
            saved.as_saved = analysis;
        }
    }
    // A closing the loan read cannot take leaves all the costs given out,
    // and says why.
    const Refusal refused_costs = take_command_costs(analysis, loop.results, given.costs);
    if (refused_costs != REFUSAL_NONE && !has_reason(reason)) {
        set_refusal_reason(reason, refused_costs, ws, {});
    }
    if (given.source != PLAN_SOURCE_GIVEN) return;
    // Its extras first: without a rate change, nothing there is refused.
    Analysis candidate = analysis;
    candidate.plan = command_plan_for(given, ws);
    static_cast<void>(commit_analysis(analysis, loop.results, candidate, PLAN_FOLLOWS_LOAN));
    // A rate change the loan read cannot take is left out, and says why.
    PlanEntry entries[PLAN_RATE_CHANGE_CAPACITY + 1];
    if (enter_command_rates(analysis, loop.results, given, entries) == 0) return;
    for (int i = 0; i <= given.rate_count; ++i) {
        if (entries[i].stored) continue;
        if (entries[i].refusal != REFUSAL_NONE) {
            set_reason(reason, "A rate change's payment must be 2 to %d.",
                       plan_last_payment_number(ws));
        } else {
            set_rate_check_reason(reason, entries[i].check);
        }
        break;
    }
}

}  // namespace

SaveState run_command_loop(Analysis& analysis, const char* first_read, const CommandPlan& given) {
    // The analysis given is the start's or the command line's, taken as it is.
    LoopState loop{results_of(analysis), {analysis, {}}};
    SavedAnalysis& saved = loop.saved;
    Page pages[PAGE_STACK_CAPACITY];
    int depth = 1;
    pages[0] = open_page(MAIN_PAGE, nullptr);
    start_loop(analysis, first_read, given, pages[0], loop);
    PageStep step = PAGE_REDRAW;
    for (;;) {
        Page& page = pages[depth - 1];
        const ScreenCell rest = page.kind->rest;
        if (step == PAGE_REDRAW) {
            page.kind->draw(page, analysis, loop.results, loop);
            reason_drawn_over(page.reason);
        }
        if (page.kind->before_key != nullptr) page.kind->before_key(page);
        show_reason_unless_shown(page.reason, rest.row, rest.column);
        const std::int16_t key = read_command_key();
        // Once input has ended nothing more can be typed: end as a confirmed
        // exit, each page above the main screen closing first. Back from a
        // stop, the screen is repainted.
        if (key == KEY_END_OF_INPUT && depth == 1) return finish(analysis, saved);
        if (key == KEY_RESUMED) {
            step = PAGE_REDRAW;
            continue;
        }
        clear_reason_line(page.reason, rest.row, rest.column);
        if (key == KEY_END_OF_INPUT) {
            for (; depth > 1; --depth) close_page(pages[depth - 1], pages[depth - 2]);
            step = PAGE_REDRAW;
            continue;
        }
        step = take_page_key(page, analysis, loop.results, key, loop);
        if (step == PAGE_EXIT) return finish(analysis, saved);
        if (step == PAGE_OPEN) {
            if (depth < PAGE_STACK_CAPACITY) {
                pages[depth] = open_page(*page.opens, &page);
                ++depth;
            }
            step = PAGE_REDRAW;
        } else if (step == PAGE_CLOSE) {
            if (depth > 1) {
                close_page(page, pages[depth - 2]);
                --depth;
            }
            step = PAGE_REDRAW;
        }
    }
}
