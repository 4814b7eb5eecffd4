#include "screens/cost_screen.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "calc/cost_figures.h"
#include "console/console_output.h"
#include "console/keys.h"
#include "console/screen.h"
#include "entry/cost_editor.h"
#include "model/banner.h"
#include "reports/cost_report.h"
#include "screens/help.h"

namespace {

constexpr char COSTS_PROMPT[] =
    "[c]hange,[h]elp,[Enter] or [0] return; arrows or space move the X: ";
// Where the cursor rests after the prompt.
constexpr std::int16_t COSTS_PROMPT_ROW = 23;
constexpr std::int16_t COSTS_PROMPT_END = 5 + (std::size(COSTS_PROMPT) - 1) + 1;

// Rows 4 to 7 the values, the figures below them to row 22, the prompt on
// row 23 and row 24 for the reason.
void draw_costs(Page& page, Analysis& analysis, AnalysisResults& /*results*/, LoopState& /*loop*/) {
    hide_cursor();
    clear_screen();
    console_write("\n     %s", BANNER_LINE);
    console_write("     %s", RULE_LINE);
    write_cost_values(analysis, page.marked, console_sink());
    write_cost_figures(cost_figures(analysis), analysis.ws, console_sink());
    console_write("     %s", COSTS_PROMPT);
    show_cursor();
}

// The page's own command: its help page.
enum CostCommand : std::int8_t { COSTS_HELP };

PageStep act_on_costs(Page& /*page*/, Analysis& /*analysis*/, AnalysisResults& /*results*/,
                      const PageKey& /*key*/, LoopState& /*loop*/) {
    show_help_page(HELP_COSTS_PAGE, read_reply);
    return PAGE_REDRAW;
}

constexpr PageKey COSTS_OWN_KEYS[] = {
    {'h', PAGE_ACTION_OWN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, COSTS_HELP},
    {'H', PAGE_ACTION_OWN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, COSTS_HELP},
};

// A form's keys and h: space and the arrows of the keypad's digits read the
// values as the page shows them, two to a row.
constexpr std::array<PageKey, std::size(FORM_PAGE_KEYS) + std::size(COSTS_OWN_KEYS)> COSTS_KEYS =
    joined_keys(FORM_PAGE_KEYS, COSTS_OWN_KEYS);
static_assert(page_keys_are_whole(COSTS_KEYS.data(), COSTS_KEYS.size()));

}  // namespace

extern const PageKind COSTS_PAGE = {COSTS_KEYS.data(),
                                    COSTS_KEYS.size(),
                                    &COST_FORM,
                                    COST_FIELD_TAX,
                                    false,
                                    {COSTS_PROMPT_ROW, COSTS_PROMPT_END},
                                    draw_costs,
                                    nullptr,
                                    act_on_costs};
