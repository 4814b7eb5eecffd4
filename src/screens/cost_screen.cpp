#include "screens/cost_screen.h"

#include <cstddef>
#include <iterator>

#include "calc/cost_figures.h"
#include "console/console_output.h"
#include "console/keys.h"
#include "console/screen.h"
#include "entry/cost_editor.h"
#include "model/banner.h"
#include "reports/cost_report.h"

namespace {

constexpr char COSTS_PROMPT[] = "[c]hange,[Enter] or [0] return; arrows or space move the X: ";
// Where the cursor rests after the prompt.
constexpr std::int16_t COSTS_PROMPT_ROW = 23;
constexpr std::int16_t COSTS_PROMPT_END = 5 + (std::size(COSTS_PROMPT) - 1) + 1;

// Rows 4 to 7 the values, the figures below them to row 22, the prompt on
// row 23 and row 24 for the reason.
void draw_costs(Page& page, Analysis& analysis, LoopState& /*loop*/) {
    hide_cursor();
    clear_screen();
    console_write("\n     %s", BANNER_LINE);
    console_write("     %s", RULE_LINE);
    write_cost_values(analysis, page.marked, console_sink());
    write_cost_figures(cost_figures(analysis), analysis.ws, console_sink());
    console_write("     %s", COSTS_PROMPT);
    show_cursor();
}

// Space and the arrows of the keypad's digits read the values as the page
// shows them, two to a row.
constexpr PageKey COSTS_KEYS[] = {
    {KEY_ENTER, PAGE_ACTION_CLOSE},
    {'0', PAGE_ACTION_CLOSE},
    {'c', PAGE_ACTION_CHANGE},
    {'C', PAGE_ACTION_CHANGE},
    {' ', PAGE_ACTION_MOVE, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT},
    {'6', PAGE_ACTION_MOVE, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT},
    {'4', PAGE_ACTION_MOVE, GUARD_NONE, REFUSAL_NONE, MOVE_PREVIOUS},
    {'8', PAGE_ACTION_MOVE, GUARD_NONE, REFUSAL_NONE, MOVE_ROW_UP},
    {'2', PAGE_ACTION_MOVE, GUARD_NONE, REFUSAL_NONE, MOVE_ROW_DOWN},
    {KEY_REPAINT, PAGE_ACTION_REPAINT},
};
static_assert(page_keys_are_whole(COSTS_KEYS, std::size(COSTS_KEYS)));

}  // namespace

extern const PageKind COSTS_PAGE = {COSTS_KEYS, std::size(COSTS_KEYS),
                                    &COST_FORM, COST_FIELD_TAX,
                                    false,      {COSTS_PROMPT_ROW, COSTS_PROMPT_END},
                                    draw_costs, nullptr,
                                    nullptr};
