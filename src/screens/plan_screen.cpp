/*
 * Draws the two pages of the prepayment plan and the two views opened from them, the schedule and
 * the balance chart. Each page is a PageKind record that holds its key table, form, cursor place
 * and the functions that draw it and act on its own keys. Both drawing functions end in
 * draw_plan_screen, and both pages share act_on_plan, which hands a command to the schedule, the
 * chart or the help. The chart walks the schedule twice, with and without the plan's extras,
 * samples a balance for each column and turns both series into rows of marks.
 */
#include "screens/plan_screen.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "calc/plan_fields.h"
#include "calc/schedule.h"
#include "console/console_output.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "entry/plan_editor.h"
#include "form/page.h"
#include "form/reason_line.h"
#include "model/banner.h"
#include "model/number_format.h"
#include "reports/plan_report.h"
#include "screens/amortization_screen.h"
#include "screens/help.h"

namespace {

constexpr char PLAN_PAGE_HINT[] =
    "[p]lan: arrow keys or space move the marker to the value to change.";
// prompt_end measures this text for the cursor's column, so a change of wording moves the cursor
// with it.
constexpr char PLAN_PROMPT[] = "[a]mortize,[c]hange,[g]raph,[h]elp,[r]ates,[Enter] or [0] return: ";
constexpr char RATES_HINT[] =
    "[r]ates: arrow keys or space move the marker to the value to change.";
constexpr char RATES_PROMPT[] =
    "[a]mortize,[c]hange,[g]raph,[h]elp,[Enter] or [0] back to the extras: ";
// Where the cursor rests after the prompt.
constexpr int PLAN_PROMPT_ROW = 23;

// Takes the text as an array, so its length is known at compile time; N counts the closing NUL.
// The 5 stands for the blanks written before a prompt in draw_plan_screen and must change with
// them. A text of 10 characters has N = 11 and gives 16: the margin takes columns 1 to 5, the text
// 6 to 15.
template <std::size_t N>
constexpr std::int16_t prompt_end(const char (&/*prompt*/)[N]) {
    return static_cast<std::int16_t>(5 + (N - 1) + 1);
}

// The figures are those held beside the analysis: a draw walks no row.
void draw_plan_screen(const Analysis& analysis, const AnalysisResults& results, int page,
                      PlanFieldId marked) {
    const LoanWorksheet& ws = analysis.ws;
    // Hidden while the screen is rewritten, so it does not run along with the text. Both ways out
    // of this function have to show it again.
    hide_cursor();
    clear_screen();
    console_write("\n     %s", BANNER_LINE);
    console_write("     %s", RULE_LINE);
    write_plan_heading(ws, console_sink());
    // The rates page is completed and left inside this branch; what follows it belongs to the
    // extras page, which adds the figures of the comparison.
    if (page == PLAN_PAGE_RATES) {
        write_plan_rates(analysis, results, marked, console_sink());
        console_write("     %s", RULE_LINE);
        console_write("     %s\n", RATES_HINT);
        console_write("     %s", RATES_PROMPT);
        show_cursor();
        return;
    }
    write_plan_values(analysis, marked, true, console_sink());
    write_plan_figures(results.comparison, console_sink());
    console_write("     %s", RULE_LINE);
    console_write("     %s\n", PLAN_PAGE_HINT);
    console_write("     %s", PLAN_PROMPT);
    show_cursor();
}

// The balance after payment `payment` of each sample, as scheduled or with the plan.
constexpr int CHART_COLUMNS = 64;
// An even number, so that the label for half the amount, written at row 8 of 16, stands at the
// true middle.
constexpr int CHART_ROWS = 16;

// One curve of the chart. With fewer than 64 payments just the first `columns` entries are filled
// and may be read.
struct ChartSeries {
    float balance[CHART_COLUMNS];
};

// Goes through the schedule once, noting the balance whenever the walk reaches a sampled payment.
// The entries of `payments` count from 1 and must not decrease, since the walk cannot go back.
void sample_balances(const Analysis& analysis, RowRules rules, const int* payments, int columns,
                     ChartSeries& series) {
    RowWalk walk = start_rows(analysis, rules);
    ScheduleRow row;
    // Before the first payment the whole amount financed is owed.
    float balance = analysis.ws.amount_financed;
    int column = 0;
    int k = 0;
    while (column < columns) {
        while (k < payments[column]) {
            // When the extras pay the loan off early there are no more rows: the last balance then
            // stands for the remaining columns, while k still advances so that the loop ends.
            if (next_row(walk, row)) balance = static_cast<float>(amount_value(row.balance));
            ++k;
        }
        series.balance[column++] = balance;
    }
}

// Rows above the axis a balance reaches: none for nothing owed.
int chart_height(float balance, float top) {
    // Written as "not greater than zero" so that a NaN gives no height either; it also keeps a
    // zero `top` out of the division.
    if (!(balance > 0) || !(top > 0)) return 0;
    // Rounded up, so a small balance still shows in the lowest row: of 200000, 1000 owed gives
    // 0.08 and so row 1, and 100000 gives exactly row 8.
    const auto height =
        static_cast<int>(std::ceil(static_cast<double>(balance) / top * CHART_ROWS));
    // A balance above the amount financed stays in the top row.
    return height > CHART_ROWS ? CHART_ROWS : height;
}

// The chart's rows from the top down: the amount financed and half of it
// on the left, then a mark in each column where a balance reaches the row.
void write_chart_levels(const ChartSeries& as_scheduled, const ChartSeries& with_plan, int columns,
                        float top) {
    for (int level = CHART_ROWS; level >= 1; --level) {
        char line[128];
        char label[16] = "";
        if (level == CHART_ROWS) {
            format_text(label, sizeof label, "%.0f", static_cast<double>(top));
        } else if (level == CHART_ROWS / 2) {
            format_text(label, sizeof label, "%.0f", static_cast<double>(top) / 2);
        }
        // An empty label still fills its ten columns, which keeps the bar in line from row to row.
        // The 12 characters here and at most 64 marks leave room for the NUL.
        int used = format_text(line, sizeof line, "%10s |", label);
        for (int c = 0; c < columns; ++c) {
            const bool s = chart_height(as_scheduled.balance[c], top) >= level;
            const bool p = chart_height(with_plan.balance[c], top) >= level;
            // A mark goes where the level equals the column's height, so a series shows as a line
            // and not as filled bars. Height 0 matches no level, which leaves the column of a paid
            // loan empty.
            const bool s_top = s && chart_height(as_scheduled.balance[c], top) == level;
            const bool p_top = p && chart_height(with_plan.balance[c], top) == level;
            char mark = ' ';
            // Heights are compared in whole rows, so '#' says that both balances fall in the same
            // sixteenth of the amount financed, not that they are equal.
            if (s_top && p_top) {
                mark = '#';
            } else if (p_top) {
                mark = '+';
            } else if (s_top) {
                mark = '*';
            }
            line[used++] = mark;
        }
        line[used] = '\0';
        console_write("%s\n", line);
    }
}

}  // namespace

namespace {

// The plan pages' own commands.
enum PlanCommand : std::int8_t { PLAN_SCHEDULE, PLAN_CHART, PLAN_HELP };

void draw_extras(Page& page, Analysis& analysis, AnalysisResults& results, LoopState& /*loop*/) {
    draw_plan_screen(analysis, results, PLAN_PAGE_EXTRAS, page.marked);
}

void draw_rates(Page& page, Analysis& analysis, AnalysisResults& results, LoopState& /*loop*/) {
    draw_plan_screen(analysis, results, PLAN_PAGE_RATES, page.marked);
}

// Serves both pages, told apart by the address of the page's kind. The views take their replies
// from read_reply and come back here when they are left.
PageStep act_on_plan(Page& page, Analysis& analysis, AnalysisResults& results, const PageKey& key,
                     LoopState& /*loop*/) {
    if (key.command == PLAN_SCHEDULE) {
        show_plan_schedule(analysis, read_reply);
    } else if (key.command == PLAN_HELP) {
        // Each page's own help page.
        show_help_page(page.kind == &PLAN_RATES_PAGE ? HELP_RATES_PAGE : HELP_PLAN_PAGE,
                       read_reply);
    } else {
        // PLAN_CHART is what remains: PLAN_OWN_KEYS carries just three commands.
        show_plan_chart(analysis, results, read_reply);
    }
    // Whichever view ran has taken the screen, so the page must be drawn anew.
    return PAGE_REDRAW;
}

// The keys of the rates page: a form's, the schedule and the chart; the
// extras page adds `r`.
constexpr PageKey PLAN_OWN_KEYS[] = {
    {'a', PAGE_ACTION_OWN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, PLAN_SCHEDULE},
    {'A', PAGE_ACTION_OWN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, PLAN_SCHEDULE},
    {'g', PAGE_ACTION_OWN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, PLAN_CHART},
    {'G', PAGE_ACTION_OWN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, PLAN_CHART},
    {'h', PAGE_ACTION_OWN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, PLAN_HELP},
    {'H', PAGE_ACTION_OWN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, PLAN_HELP},
};

constexpr std::array<PageKey, std::size(FORM_PAGE_KEYS) + std::size(PLAN_OWN_KEYS)> RATES_KEYS =
    joined_keys(FORM_PAGE_KEYS, PLAN_OWN_KEYS);
static_assert(page_keys_are_whole(RATES_KEYS.data(), RATES_KEYS.size()));

// Held apart from RATES_KEYS so that `r` opens the rates from the extras and is no such command on
// the rates page itself.
constexpr PageKey OPEN_RATES_KEYS[] = {
    {'r', PAGE_ACTION_OPEN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, 0, 0, &PLAN_RATES_PAGE},
    {'R', PAGE_ACTION_OPEN, GUARD_NONE, REFUSAL_NONE, MOVE_NEXT, 0, 0, &PLAN_RATES_PAGE},
};

// Built on the rates page's table, so a key added to PLAN_OWN_KEYS works on both pages.
constexpr std::array<PageKey, RATES_KEYS.size() + std::size(OPEN_RATES_KEYS)> EXTRAS_KEYS =
    joined_keys(RATES_KEYS, OPEN_RATES_KEYS);
static_assert(page_keys_are_whole(EXTRAS_KEYS.data(), EXTRAS_KEYS.size()));

}  // namespace

extern const PageKind PLAN_EXTRAS_PAGE = {EXTRAS_KEYS.data(),
                                          EXTRAS_KEYS.size(),
                                          &PLAN_FORMS[PLAN_PAGE_EXTRAS],
                                          PLAN_FIELD_MONTHLY,
                                          false,
                                          {PLAN_PROMPT_ROW, prompt_end(PLAN_PROMPT)},
                                          draw_extras,
                                          nullptr,
                                          act_on_plan};

// Its marker is kept while the extras page stays open.
extern const PageKind PLAN_RATES_PAGE = {RATES_KEYS.data(),
                                         RATES_KEYS.size(),
                                         &PLAN_FORMS[PLAN_PAGE_RATES],
                                         PLAN_FIELD_RULE,
                                         true,
                                         {PLAN_PROMPT_ROW, prompt_end(RATES_PROMPT)},
                                         draw_rates,
                                         nullptr,
                                         act_on_plan};

// Starts a fresh walk under the same rules as the chart's curve with the plan, so the two views
// agree; rows are taken from the walk as the pages are written.
void show_plan_schedule(const Analysis& analysis, const ReplySource& next_reply) {
    RowWalk walk = start_rows(analysis, plan_row_rules(analysis.plan, EXTRAS_OF_PLAN));
    write_row_pages(walk, plan_table(analysis.plan), console_sink(),
                    screen_pages(PLAN_ROWS_PER_SCREEN, next_reply));
}

void show_plan_chart(const Analysis& analysis, const AnalysisResults& results,
                     const ReplySource& next_reply) {
    const LoanWorksheet& ws = analysis.ws;
    // One column for each payment of a short loan, else the term in equal
    // spans, each column showing the balance after its span's last payment.
    const RowRules scheduled_rows = plan_row_rules(analysis.plan, EXTRAS_NONE);
    const RowRules planned_rows = plan_row_rules(analysis.plan, EXTRAS_OF_PLAN);
    // The scheduled term sets the width for both curves, so a plan that ends sooner leaves its
    // columns at the right empty. Without payments `columns` is 0 and the division below is not
    // reached.
    const int count = results.scheduled.figures.payments;
    const int columns = count < CHART_COLUMNS ? count : CHART_COLUMNS;
    int payments[CHART_COLUMNS];
    for (int c = 0; c < columns; ++c) {
        // The span's end, rounded up. With 360 payments in 64 columns, column 0 gives 423 / 64 =
        // 6, column 1 gives 783 / 64 = 12 and column 63 gives 360, the last payment. With 24
        // payments there are 24 columns, and column c gives c + 1.
        payments[c] =
            static_cast<int>((static_cast<long long>(c + 1) * count + columns - 1) / columns);
    }
    // Static, so calls share them; each call refills the first `columns` entries before reading
    // them.
    static ChartSeries as_scheduled;
    static ChartSeries with_plan;
    sample_balances(analysis, scheduled_rows, payments, columns, as_scheduled);
    sample_balances(analysis, planned_rows, payments, columns, with_plan);
    const float top = ws.amount_financed;

    hide_cursor();
    clear_screen();
    console_write("\n     %s", BANNER_LINE);
    console_write("     %s", RULE_LINE);
    console_write("     %-26s* as scheduled   + with the plan   # both\n", "Balance Owed");
    write_chart_levels(as_scheduled, with_plan, columns, top);
    char axis[128];
    int used = format_text(axis, sizeof axis, "%10s +", "0");
    for (int c = 0; c < columns; ++c) axis[used++] = '-';
    axis[used] = '\0';
    console_write("%s\n", axis);
    // The year of the due date under every sixteenth column and the last.
    char years[128];
    used = format_text(years, sizeof years, "%10s  ", "Year");
    // Blanks replace the NUL and fill the gaps, because the years are copied into place without
    // one of their own.
    std::memset(years + used, ' ', sizeof years - static_cast<std::size_t>(used));
    // Labels columns 0, 16, 32 and 48, as far as the chart reaches. With 360 payments from January
    // 2027, column 16 stands for payment 96 and shows 2034.
    for (int c = 0; c < columns; c += 16) {
        const YearMonth due = payment_due_date(ws.first_payment, payments[c]);
        char year[8];
        const int length = format_text(year, sizeof year, "%d", due.year);
        std::memcpy(years + used + c, year, static_cast<std::size_t>(length));
    }
    // Leaves room for a four-digit year that starts in the last column, at most 12 + 64 + 4 = 80
    // characters; the blanks at the end are then dropped.
    int end = used + columns + 4;
    while (end > used && years[end - 1] == ' ') --end;
    years[end] = '\0';
    console_write("%s\n", years);
    console_write("     Press [Enter] to return to the plan... ");
    show_cursor();
    // What the reply says does not matter: it just ends the chart.
    next_reply();
}
