#include "screens/cost_screen.h"

#include <cstring>

#include "calc/cost_figures.h"
#include "console/console_output.h"
#include "console/input.h"
#include "console/keys.h"
#include "console/reason_line.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "entry/cost_editor.h"
#include "model/banner.h"
#include "reports/cost_report.h"

namespace {

constexpr char COSTS_PROMPT[] = "[c]hange,[Enter] or [0] return; arrows or space move the X: ";
// Where the cursor rests after the prompt.
constexpr int COSTS_PROMPT_ROW = 23;

int prompt_end() { return 5 + static_cast<int>(std::strlen(COSTS_PROMPT)) + 1; }

void draw_costs_screen(const Analysis& analysis, CostFieldId marked) {
    hide_cursor();
    clear_screen();
    console_write("\n     %s", BANNER_LINE);
    console_write("     %s", RULE_LINE);
    write_cost_values(analysis, marked, console_sink());
    write_cost_figures(cost_figures(analysis), analysis.ws, console_sink());
    console_write("     %s", COSTS_PROMPT);
    show_cursor();
}

}  // namespace

void show_costs(Analysis& analysis) {
    CostFieldId marked = COST_FIELD_TAX;
    // Why the last change was refused: row 24 until the next key, as on the worksheet.
    ReasonLine reason;
    bool redraw = true;
    for (;;) {
        if (redraw) {
            draw_costs_screen(analysis, marked);
            reason_drawn_over(reason);
        }
        show_reason_unless_shown(reason, COSTS_PROMPT_ROW, prompt_end());
        redraw = true;
        const std::int16_t key = read_command_key();
        if (key != KEY_RESUMED) clear_reason_line(reason, COSTS_PROMPT_ROW, prompt_end());
        switch (key) {
            case KEY_ENTER:
            case '0':
            case KEY_END_OF_INPUT:
                return;
            case 'c':
            case 'C':
                edit_cost_field(analysis, marked, reason);
                break;
            case ' ':
            case '6':
                marked = cost_field_after(marked, 1);
                break;
            case '4':
                marked = cost_field_after(marked, -1);
                break;
            case '8':
                marked = cost_field_in_next_row(marked, -1);
                break;
            case '2':
                marked = cost_field_in_next_row(marked, 1);
                break;
            case KEY_RESUMED:
                break;
            case KEY_REPAINT:
                // As on the worksheet: the screen drawn is sent whole again.
                terminal_repaint_whole();
                redraw = false;
                break;
            default:
                redraw = false;
                break;
        }
    }
}
