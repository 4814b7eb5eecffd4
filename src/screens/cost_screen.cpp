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

}  // namespace

// A form's keys alone: space and the arrows of the keypad's digits read the
// values as the page shows them, two to a row.
extern const PageKind COSTS_PAGE = {FORM_PAGE_KEYS, std::size(FORM_PAGE_KEYS),
                                    &COST_FORM,     COST_FIELD_TAX,
                                    false,          {COSTS_PROMPT_ROW, COSTS_PROMPT_END},
                                    draw_costs,     nullptr,
                                    nullptr};
