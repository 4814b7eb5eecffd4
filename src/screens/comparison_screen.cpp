#include "screens/comparison_screen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "calc/prepayment_plan.h"
#include "calc/row_walk.h"
#include "console/console_output.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "entry/field_editor.h"
#include "model/clock.h"
#include "reports/comparison_report.h"
#include "screens/file_commands.h"

namespace {

constexpr char PAGE_PROMPT[] =
    "[r]ead,[x]remove,re[f]inance,[s]ave it,[y]ears,[Enter] or [0] return: ";
// Where the cursor rests after the prompt: row 23, as on the plan screen.
constexpr int PAGE_PROMPT_ROW = 23;
constexpr int PAGE_PROMPT_END = 5 + static_cast<int>(sizeof PAGE_PROMPT - 1) + 1;
static_assert(PAGE_PROMPT_END <= 80, "the prompt fits its row");

// How a value's line is read: its prompt, the form its number takes and
// where it goes.
struct PageValueRule {
    const char* prompt;  // a format of the value kept, or of the columns
    ScanForm form;
};

constexpr PageValueRule PAGE_VALUE_RULES[] = {
    {"Enter the new annual rate (%%) (%s) : ", SCAN_FLOAT},
    {"Enter the new term in months (%s) : ", SCAN_INTEGER},
    {"Enter the closing costs (%s) : ", SCAN_FLOAT},
    {"Enter p if they are paid up front, f if added to the new loan (%s) : ", SCAN_LINE},
    {"Enter the horizon in years, 1 to 2731 (%s) : ", SCAN_INTEGER},
    {"Enter the column to remove, 2 to %s : ", SCAN_INTEGER},
};

// The value kept, as its prompt shows it.
std::string kept_text(const ComparisonPage& page, PageValue value, int columns) {
    char text[32];
    switch (value) {
        case PAGE_VALUE_RATE:
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(page.terms.annual_rate));
            break;
        case PAGE_VALUE_MONTHS:
            std::snprintf(text, sizeof text, "%d", page.terms.term_months);
            break;
        case PAGE_VALUE_COSTS:
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(page.terms.closing_costs));
            break;
        case PAGE_VALUE_PAID:
            return page.terms.paid == COSTS_FINANCED ? "f" : "p";
        case PAGE_VALUE_HORIZON:
            std::snprintf(text, sizeof text, "%d", page.horizon_years);
            break;
        case PAGE_VALUE_REMOVE:
            std::snprintf(text, sizeof text, "%d", columns);
            break;
    }
    return text;
}

int shown_columns(const ComparisonPage& page) {
    return 1 + page.file_count + (page.refinance_set ? 1 : 0);
}

}  // namespace

const char* take_page_value(ComparisonPage& page, PageValue value, std::string_view line) {
    if (line.empty() || line[0] == ' ') return nullptr;
    const PageValueRule& rule = PAGE_VALUE_RULES[value];
    if (value == PAGE_VALUE_PAID) {
        if (line == "p" || line == "P") {
            page.terms.paid = COSTS_PAID_UP_FRONT;
        } else if (line == "f" || line == "F") {
            page.terms.paid = COSTS_FINANCED;
        } else {
            return "Enter p for costs paid up front or f for costs added to the loan";
        }
        return nullptr;
    }
    FieldValue typed{};
    if (convert_typed_line(line, rule.form, typed) != REFUSAL_NONE) {
        return value == PAGE_VALUE_RATE || value == PAGE_VALUE_COSTS ? "Not a number"
                                                                     : "Not a whole number";
    }
    switch (value) {
        case PAGE_VALUE_RATE:
            if (!plan_rate_fits(typed.x)) return describe_refinance_problem(REFINANCE_BAD_RATE);
            page.terms.annual_rate = typed.x == 0 ? 0.0f : typed.x;
            return nullptr;
        case PAGE_VALUE_MONTHS:
            if (typed.n < 1) return describe_refinance_problem(REFINANCE_BAD_TERM);
            page.terms.term_months = typed.n;
            return nullptr;
        case PAGE_VALUE_COSTS:
            if (!plan_amount_fits(typed.x)) return describe_refinance_problem(REFINANCE_BAD_COSTS);
            page.terms.closing_costs = typed.x == 0 ? 0.0f : typed.x;
            return nullptr;
        case PAGE_VALUE_HORIZON:
            if (typed.n < 1 || typed.n > HORIZON_YEARS_LIMIT) {
                return "The horizon must be 1 to 2731 years";
            }
            page.horizon_years = typed.n;
            return nullptr;
        case PAGE_VALUE_REMOVE: {
            const int columns = shown_columns(page);
            if (typed.n < 2 || typed.n > columns) return "No such column to remove";
            if (page.refinance_set && typed.n == columns) {
                page.refinance_set = false;
                return nullptr;
            }
            for (int k = typed.n - 2; k + 1 < page.file_count; ++k) {
                page.files[k] = page.files[k + 1];
            }
            --page.file_count;
            return nullptr;
        }
        case PAGE_VALUE_PAID:
            break;
    }
    return nullptr;
}

int page_columns(const ComparisonPage& page, const Analysis& analysis, Analysis& refinance,
                 ComparisonColumn* columns, const char** titles, RefinanceProblem& problem) {
    int count = 0;
    columns[count] = column_of(analysis);
    titles[count++] = analysis.ws.title;
    for (int k = 0; k < page.file_count; ++k) {
        columns[count] = column_of(page.files[k]);
        titles[count++] = page.files[k].ws.title;
    }
    problem = REFINANCE_TAKEN;
    if (!page.refinance_set) return count;
    problem = refinance_analysis(analysis, page.terms, refinance);
    if (problem != REFINANCE_TAKEN) return count;
    std::memcpy(refinance.ws.title, page.refinance_title, sizeof refinance.ws.title);
    columns[count] = refinance_column(refinance, page.terms);
    titles[count++] = refinance.ws.title;
    return count;
}

namespace {

struct PageState {
    Analysis refinance;
    ComparisonFigures figures;
    RefinanceProblem problem;
};

void draw_page(const Analysis& analysis, const ComparisonPage& page, PageState& state) {
    ComparisonColumn columns[COMPARISON_CAPACITY];
    ComparisonTitles titles{};
    const int count =
        page_columns(page, analysis, state.refinance, columns, titles.title, state.problem);
    compare_columns(columns, count, page.horizon_years, state.figures);
    hide_cursor();
    clear_screen();
    write_comparison_text(state.figures, titles, console_sink());
    console_write("     %s", PAGE_PROMPT);
    show_cursor();
}

// Shows the value's prompt in the prompt area and takes the line typed.
// False when nothing was entered or the line was refused, which row 24 says.
bool ask_page_value(ComparisonPage& page, PageValue value, const LoanWorksheet& ws,
                    ReasonLine& reason) {
    clear_reason_line(reason, PAGE_PROMPT_ROW - 1, 1);
    open_prompt_area();
    console_write("\n     ");
    const std::string kept = kept_text(page, value, shown_columns(page));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    console_write(PAGE_VALUE_RULES[value].prompt, kept.c_str());
#pragma GCC diagnostic pop
    char line[TYPED_LINE_CAPACITY];
    if (!read_typed_line(line, REFUSAL_LINE_TOO_LONG, ws, reason)) return false;
    const char* refused = take_page_value(page, value, std::string_view(line, std::strlen(line)));
    if (refused != nullptr) set_reason(reason, "%s", refused);
    return refused == nullptr;
}

// The four values of a refinance in turn; the first refused ends the entry.
// A refinance typed for the first time starts from the loan's own rate, the
// payments left and no costs.
void type_refinance(ComparisonPage& page, const LoanWorksheet& ws, ReasonLine& reason) {
    if (!page.refinance_set) {
        const int left = ws.term_months - (ws.payments_paid > 0 ? ws.payments_paid : 0);
        page.terms = {ws.annual_rate, static_cast<std::int16_t>(left > 0 ? left : 1), 0,
                      COSTS_PAID_UP_FRONT};
    }
    const RefinanceTerms before = page.terms;
    for (PageValue value :
         {PAGE_VALUE_RATE, PAGE_VALUE_MONTHS, PAGE_VALUE_COSTS, PAGE_VALUE_PAID}) {
        if (!ask_page_value(page, value, ws, reason) && has_reason(reason)) {
            if (!page.refinance_set) page.terms = before;
            return;
        }
    }
    page.refinance_set = true;
    std::strcpy(page.refinance_title, "Refinance");
}

// A column read as `r` reads the worksheet: the same prompt, name rules and
// messages, into a first screen's worksheet.
void read_column(const Analysis& analysis, ComparisonPage& page, const ReplySource& next_reply,
                 ReasonLine& reason) {
    if (page.file_count == PAGE_FILE_CAPACITY) {
        set_reason(reason, "The page holds %d files: x removes one", PAGE_FILE_CAPACITY);
        return;
    }
    Analysis read{};
    reset_worksheet(read.ws);
    const CalendarDate date = today();
    apply_clock_defaults(read.ws, date.year, date.month);
    std::memcpy(read.ws.title, analysis.ws.title, sizeof read.ws.title);
    read.plan = no_plan(read.ws);
    clear_reason_line(reason, PAGE_PROMPT_ROW - 1, 1);
    if (read_analysis(read, next_reply, reason)) page.files[page.file_count++] = read;
}

void save_refinance(ComparisonPage& page, PageState& state, const ReplySource& next_reply,
                    ReasonLine& reason) {
    if (!page.refinance_set) {
        set_reason(reason, "No refinance to save: f types one");
        return;
    }
    if (state.problem != REFINANCE_TAKEN) {
        set_reason(reason, "%s", describe_refinance_problem(state.problem));
        return;
    }
    clear_reason_line(reason, PAGE_PROMPT_ROW - 1, 1);
    if (save_analysis(state.refinance, today(), next_reply, reason)) {
        std::memcpy(page.refinance_title, state.refinance.ws.title, sizeof page.refinance_title);
    }
}

}  // namespace

void show_comparison(const Analysis& analysis, ComparisonPage& page,
                     const ReplySource& next_reply) {
    static PageState state;
    ReasonLine reason;
    bool redraw = true;
    for (;;) {
        if (redraw) {
            draw_page(analysis, page, state);
            reason_drawn_over(reason);
            // A refinance this loan cannot take says why while it is typed.
            if (page.refinance_set && state.problem != REFINANCE_TAKEN && !has_reason(reason)) {
                set_reason(reason, "%s", describe_refinance_problem(state.problem));
            }
        }
        show_reason_unless_shown(reason, PAGE_PROMPT_ROW, PAGE_PROMPT_END);
        redraw = true;
        const std::int16_t key = read_command_key();
        if (key != KEY_RESUMED) clear_reason_line(reason, PAGE_PROMPT_ROW, PAGE_PROMPT_END);
        switch (key) {
            case KEY_ENTER:
            case '0':
            case KEY_END_OF_INPUT:
                return;
            case 'r':
            case 'R':
                read_column(analysis, page, next_reply, reason);
                break;
            case 'x':
            case 'X':
                if (shown_columns(page) > 1) {
                    ask_page_value(page, PAGE_VALUE_REMOVE, analysis.ws, reason);
                } else {
                    set_reason(reason, "Only the worksheet's loan is here: r reads a file");
                }
                break;
            case 'f':
            case 'F':
                type_refinance(page, analysis.ws, reason);
                break;
            case 's':
            case 'S':
                save_refinance(page, state, next_reply, reason);
                break;
            case 'y':
            case 'Y':
                ask_page_value(page, PAGE_VALUE_HORIZON, analysis.ws, reason);
                break;
            case KEY_RESUMED:
                break;
            case KEY_REPAINT:
                terminal_repaint_whole();
                redraw = false;
                break;
            default:
                redraw = false;
                break;
        }
    }
}
