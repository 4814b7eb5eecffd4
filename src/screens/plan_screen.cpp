#include "screens/plan_screen.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/plan_fields.h"
#include "calc/schedule.h"
#include "console/console_output.h"
#include "console/keys.h"
#include "console/reason_line.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "entry/plan_editor.h"
#include "model/banner.h"
#include "model/number_format.h"
#include "reports/plan_report.h"
#include "screens/amortization_screen.h"
#include "screens/help.h"

namespace {

constexpr char PLAN_HINT[] = "[p]lan: arrow keys or space move the marker to the value to change.";
constexpr char PLAN_PROMPT[] = "[a]mortize,[c]hange,[g]raph,[h]elp,[r]ates,[Enter] or [0] return: ";
constexpr char RATES_HINT[] =
    "[r]ates: arrow keys or space move the marker to the value to change.";
constexpr char RATES_PROMPT[] =
    "[a]mortize,[c]hange,[g]raph,[h]elp,[Enter] or [0] back to the extras: ";
// Where the cursor rests after the prompt.
constexpr int PLAN_PROMPT_ROW = 23;

int prompt_end(int page) {
    const char* prompt = page == PLAN_PAGE_RATES ? RATES_PROMPT : PLAN_PROMPT;
    return 5 + static_cast<int>(std::strlen(prompt)) + 1;
}

void draw_plan_screen(const Analysis& analysis, int page, PlanFieldId marked) {
    const LoanWorksheet& ws = analysis.ws;
    hide_cursor();
    clear_screen();
    console_write("\n     %s", BANNER_LINE);
    console_write("     %s", RULE_LINE);
    write_plan_heading(ws, console_sink());
    if (page == PLAN_PAGE_RATES) {
        write_plan_rates(analysis, marked, console_sink());
        console_write("     %s", RULE_LINE);
        console_write("     %s\n", RATES_HINT);
        console_write("     %s", RATES_PROMPT);
        show_cursor();
        return;
    }
    write_plan_values(analysis, marked, true, console_sink());
    write_plan_figures(compare_plan(analysis), console_sink());
    console_write("     %s", RULE_LINE);
    console_write("     %s\n", PLAN_HINT);
    console_write("     %s", PLAN_PROMPT);
    show_cursor();
}

// Up or down a row of the page, to the field in the same place or the last one there.
PlanFieldId field_in_next_row(PlanFieldId current, int step) {
    const PlanLayoutItem& item = PLAN_LAYOUT[static_cast<std::size_t>(current)];
    const int rows = plan_page_rows(item.page);
    const int place = current - plan_row_first_field(item.row, item.page);
    const int next = (item.row + step + rows) % rows;
    const int last = plan_row_field_count(next, item.page) - 1;
    return static_cast<PlanFieldId>(plan_row_first_field(next, item.page) +
                                    (place < last ? place : last));
}

// The next or the one before on the same page, round its end.
PlanFieldId field_after(PlanFieldId current, int step) {
    const auto page = PLAN_LAYOUT[static_cast<std::size_t>(current)].page;
    const int first = plan_page_first_field(page);
    const int count = plan_page_field_count(page);
    if (count == 0) return current;  // every page holds a field; this keeps the modulo defined
    return static_cast<PlanFieldId>(first + (current - first + step + count) % count);
}

// The balance after payment `payment` of each sample, as scheduled or with the plan.
constexpr int CHART_COLUMNS = 64;
constexpr int CHART_ROWS = 16;

struct ChartSeries {
    float balance[CHART_COLUMNS];
};

void sample_balances(const Analysis& analysis, RowRules rules, const int* payments, int columns,
                     ChartSeries& series) {
    RowWalk walk = start_rows(analysis, rules);
    ScheduleRow row;
    float balance = analysis.ws.amount_financed;
    int column = 0;
    int k = 0;
    while (column < columns) {
        while (k < payments[column]) {
            if (next_row(walk, row)) balance = static_cast<float>(amount_value(row.balance));
            ++k;
        }
        series.balance[column++] = balance;
    }
}

// Rows above the axis a balance reaches: none for nothing owed.
int chart_height(float balance, float top) {
    if (!(balance > 0) || !(top > 0)) return 0;
    const auto height =
        static_cast<int>(std::ceil(static_cast<double>(balance) / top * CHART_ROWS));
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
        int used = format_text(line, sizeof line, "%10s |", label);
        for (int c = 0; c < columns; ++c) {
            const bool s = chart_height(as_scheduled.balance[c], top) >= level;
            const bool p = chart_height(with_plan.balance[c], top) >= level;
            const bool s_top = s && chart_height(as_scheduled.balance[c], top) == level;
            const bool p_top = p && chart_height(with_plan.balance[c], top) == level;
            char mark = ' ';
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

void show_plan(Analysis& analysis, const ReplySource& next_reply) {
    int page = PLAN_PAGE_EXTRAS;
    // The marker of each page, kept while the other page shows.
    PlanFieldId marks[PLAN_PAGE_COUNT] = {PLAN_FIELD_MONTHLY, PLAN_FIELD_RULE};
    // Why the last change was refused: row 24 until the next key, as on the worksheet.
    ReasonLine reason;
    bool redraw = true;
    for (;;) {
        PlanFieldId& marked = marks[page];
        if (redraw) {
            draw_plan_screen(analysis, page, marked);
            reason_drawn_over(reason);
        }
        show_reason_unless_shown(reason, PLAN_PROMPT_ROW, prompt_end(page));
        redraw = true;
        const std::int16_t key = read_command_key();
        if (key != KEY_RESUMED) clear_reason_line(reason, PLAN_PROMPT_ROW, prompt_end(page));
        switch (key) {
            case KEY_ENTER:
            case '0':
                if (page == PLAN_PAGE_EXTRAS) return;
                page = PLAN_PAGE_EXTRAS;
                break;
            case KEY_END_OF_INPUT:
                return;
            case 'r':
            case 'R':
                if (page == PLAN_PAGE_RATES) redraw = false;
                page = PLAN_PAGE_RATES;
                break;
            case 'c':
            case 'C':
                edit_plan_field(analysis, marked, reason);
                break;
            case ' ':
            case '6':
                marked = field_after(marked, 1);
                break;
            case '4':
                marked = field_after(marked, -1);
                break;
            case '8':
                marked = field_in_next_row(marked, -1);
                break;
            case '2':
                marked = field_in_next_row(marked, 1);
                break;
            case 'a':
            case 'A':
                show_plan_schedule(analysis, next_reply);
                break;
            case 'g':
            case 'G':
                show_plan_chart(analysis, next_reply);
                break;
            case 'h':
            case 'H':
                // Each page's own help page.
                show_help_page(page == PLAN_PAGE_RATES ? HELP_RATES_PAGE : HELP_PLAN_PAGE,
                               next_reply);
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

void show_plan_schedule(const Analysis& analysis, const ReplySource& next_reply) {
    RowWalk walk = start_rows(analysis, plan_row_rules(analysis.plan, EXTRAS_OF_PLAN));
    write_row_pages(walk, plan_table(analysis.plan), console_sink(),
                    screen_pages(PLAN_ROWS_PER_SCREEN, next_reply));
}

void show_plan_chart(const Analysis& analysis, const ReplySource& next_reply) {
    const LoanWorksheet& ws = analysis.ws;
    // One column for each payment of a short loan, else the term in equal
    // spans, each column showing the balance after its span's last payment.
    const RowRules scheduled_rows = plan_row_rules(analysis.plan, EXTRAS_NONE);
    const RowRules planned_rows = plan_row_rules(analysis.plan, EXTRAS_OF_PLAN);
    const PlanFigures scheduled = plan_figures(analysis, scheduled_rows);
    const int count = scheduled.payments;
    const int columns = count < CHART_COLUMNS ? count : CHART_COLUMNS;
    int payments[CHART_COLUMNS];
    for (int c = 0; c < columns; ++c) {
        payments[c] =
            static_cast<int>((static_cast<long long>(c + 1) * count + columns - 1) / columns);
    }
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
    std::memset(years + used, ' ', sizeof years - static_cast<std::size_t>(used));
    for (int c = 0; c < columns; c += 16) {
        const YearMonth due = payment_due_date(ws.first_payment, payments[c]);
        char year[8];
        const int length = format_text(year, sizeof year, "%d", due.year);
        std::memcpy(years + used + c, year, static_cast<std::size_t>(length));
    }
    int end = used + columns + 4;
    while (end > used && years[end - 1] == ' ') --end;
    years[end] = '\0';
    console_write("%s\n", years);
    console_write("     Press [Enter] to return to the plan... ");
    show_cursor();
    next_reply();
}
