#include "screens/comparison_screen.h"

#include <cstring>
#include <iterator>

#include "calc/prepayment_plan.h"
#include "console/console_output.h"
#include "console/input.h"
#include "console/keys.h"
#include "console/screen.h"
#include "entry/comparison_editor.h"
#include "form/editor.h"
#include "form/reason_line.h"
#include "model/clock.h"
#include "reports/comparison_report.h"
#include "screens/file_commands.h"

int page_columns(const ComparisonPage& page, const Analysis& analysis, Analysis& refinance,
                 ComparisonColumn* columns, const char** titles, Refusal& problem) {
    int count = 0;
    columns[count] = column_of(analysis);
    titles[count++] = analysis.ws.title;
    for (int k = 0; k < page.file_count; ++k) {
        columns[count] = column_of(page.files[k]);
        titles[count++] = page.files[k].ws.title;
    }
    problem = REFUSAL_NONE;
    if (!page.refinance_set) return count;
    problem = refinance_analysis(analysis, page.terms, refinance);
    if (problem != REFUSAL_NONE) return count;
    std::memcpy(refinance.ws.title, page.refinance_title, sizeof refinance.ws.title);
    columns[count] = refinance_column(refinance, page.terms);
    titles[count++] = refinance.ws.title;
    return count;
}

namespace {

constexpr char PAGE_PROMPT[] =
    "[r]ead,[x]remove,re[f]inance,[s]ave it,[y]ears,[Enter] or [0] return: ";
// Where the cursor rests after the prompt: row 23, as on the plan screen.
constexpr std::int16_t PAGE_PROMPT_ROW = 23;
constexpr auto PAGE_PROMPT_END = static_cast<std::int16_t>(5 + (sizeof PAGE_PROMPT - 1) + 1);
static_assert(PAGE_PROMPT_END <= 80, "the prompt fits its row");

// What the page last drew: the refinance as made for the worksheet's loan,
// which `s` saves, or why it could not be made.
struct DrawnPage {
    Analysis refinance;
    ComparisonFigures figures;
    Refusal problem;
};

DrawnPage& drawn_page() {
    static DrawnPage drawn;
    return drawn;
}

void draw_comparison(Page& page, Analysis& analysis, AnalysisResults& /*results*/,
                     LoopState& /*loop*/) {
    DrawnPage& drawn = drawn_page();
    const ComparisonPage& held = comparison_page();
    ComparisonColumn columns[COMPARISON_CAPACITY];
    ComparisonTitles titles{};
    const int count =
        page_columns(held, analysis, drawn.refinance, columns, titles.title, drawn.problem);
    compare_columns(columns, count, held.horizon_years, drawn.figures);
    hide_cursor();
    clear_screen();
    write_comparison_text(drawn.figures, titles, console_sink());
    console_write("     %s", PAGE_PROMPT);
    show_cursor();
    // A refinance this loan cannot take says why while it is typed.
    if (drawn.problem != REFUSAL_NONE && !has_reason(page.reason)) {
        set_refusal_reason(page.reason, drawn.problem, analysis.ws, {});
    }
}

// The page's own commands.
enum ComparisonCommand : std::int8_t {
    COMPARE_READ,       // a file into a column
    COMPARE_REMOVE,     // a column
    COMPARE_REFINANCE,  // type the refinance
    COMPARE_SAVE,       // the refinance as an analysis
    COMPARE_HORIZON,
};

// One value through the one editor; false where it was refused.
bool ask_value(Analysis& analysis, AnalysisResults& results, ComparisonValue value,
               ReasonLine& reason) {
    std::int16_t field = value;
    edit_form_field(COMPARISON_FORM, analysis, results, field, reason);
    return !has_reason(reason);
}

// The four values of a refinance in turn; the first refused ends the entry.
// A refinance typed for the first time starts from the loan's own rate, the
// payments left and no costs.
void type_refinance(Analysis& analysis, AnalysisResults& results, ReasonLine& reason) {
    ComparisonPage& held = comparison_page();
    const LoanWorksheet& ws = analysis.ws;
    const RefinanceTerms before = held.terms;
    if (!held.refinance_set) {
        const int left = ws.term_months - (ws.payments_paid > 0 ? ws.payments_paid : 0);
        held.terms = {ws.annual_rate, static_cast<std::int16_t>(left > 0 ? left : 1), 0,
                      COSTS_PAID_UP_FRONT};
    }
    for (ComparisonValue value :
         {COMPARISON_RATE, COMPARISON_MONTHS, COMPARISON_COSTS, COMPARISON_PAID}) {
        if (!ask_value(analysis, results, value, reason)) {
            if (!held.refinance_set) held.terms = before;
            return;
        }
    }
    held.refinance_set = true;
    std::memcpy(held.refinance_title, "Refinance", sizeof "Refinance");
}

// A column read as `r` reads the worksheet: the same prompt, name rules and
// messages, into a first screen's worksheet.
void read_column(const Analysis& analysis, ReasonLine& reason) {
    ComparisonPage& held = comparison_page();
    if (held.file_count == PAGE_FILE_CAPACITY) {
        set_refusal_reason(reason, REFUSAL_PAGE_FULL, analysis.ws, {});
        return;
    }
    Analysis read{};
    reset_worksheet(read.ws);
    const CalendarDate date = today();
    apply_clock_defaults(read.ws, date.year, date.month);
    std::memcpy(read.ws.title, analysis.ws.title, sizeof read.ws.title);
    read.plan = no_plan(read.ws);
    // Its results are the read's to keep; the page works out its own.
    static AnalysisResults results;
    results = results_of(read);
    if (read_analysis(read, results, read_reply, reason)) held.files[held.file_count++] = read;
}

void save_refinance(const Analysis& analysis, ReasonLine& reason) {
    ComparisonPage& held = comparison_page();
    DrawnPage& drawn = drawn_page();
    if (!held.refinance_set) {
        set_refusal_reason(reason, REFUSAL_NO_REFINANCE, analysis.ws, {});
    } else if (drawn.problem != REFUSAL_NONE) {
        set_refusal_reason(reason, drawn.problem, analysis.ws, {});
    } else if (save_analysis(drawn.refinance, results_of(drawn.refinance), today(), read_reply,
                             reason)) {
        std::memcpy(held.refinance_title, drawn.refinance.ws.title, sizeof held.refinance_title);
    }
}

PageStep act_on_comparison(Page& page, Analysis& analysis, AnalysisResults& results,
                           const PageKey& key, LoopState& /*loop*/) {
    switch (key.command) {
        case COMPARE_READ:
            read_column(analysis, page.reason);
            break;
        case COMPARE_REMOVE:
            if (page_column_count(comparison_page()) > 1) {
                ask_value(analysis, results, COMPARISON_REMOVE, page.reason);
            } else {
                set_refusal_reason(page.reason, REFUSAL_NOTHING_TO_REMOVE, analysis.ws, {});
            }
            break;
        case COMPARE_REFINANCE:
            type_refinance(analysis, results, page.reason);
            break;
        case COMPARE_SAVE:
            save_refinance(analysis, page.reason);
            break;
        case COMPARE_HORIZON:
            ask_value(analysis, results, COMPARISON_HORIZON, page.reason);
            break;
        default:
            break;
    }
    return PAGE_REDRAW;
}

constexpr PageKey own_key(std::int16_t key, ComparisonCommand command) {
    return {key, PAGE_ACTION_OWN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, command};
}

constexpr PageKey COMPARISON_KEYS[] = {
    {KEY_ENTER, PAGE_ACTION_CLOSE},     {'0', PAGE_ACTION_CLOSE},
    own_key('r', COMPARE_READ),         own_key('R', COMPARE_READ),
    own_key('x', COMPARE_REMOVE),       own_key('X', COMPARE_REMOVE),
    own_key('f', COMPARE_REFINANCE),    own_key('F', COMPARE_REFINANCE),
    own_key('s', COMPARE_SAVE),         own_key('S', COMPARE_SAVE),
    own_key('y', COMPARE_HORIZON),      own_key('Y', COMPARE_HORIZON),
    {KEY_REPAINT, PAGE_ACTION_REPAINT},
};
static_assert(page_keys_are_whole(COMPARISON_KEYS, std::size(COMPARISON_KEYS)));

}  // namespace

extern const PageKind COMPARISON_PAGE = {COMPARISON_KEYS,
                                         std::size(COMPARISON_KEYS),
                                         nullptr,
                                         0,
                                         false,
                                         {PAGE_PROMPT_ROW, PAGE_PROMPT_END},
                                         draw_comparison,
                                         nullptr,
                                         act_on_comparison};
