/*
 * Prints a prepayment plan as fixed-width text: its input fields with one of them marked, then
 * tables that compare the loan with and without the plan. format_plan_value_row builds each row of
 * fields from PLAN_LAYOUT, and both write_plan_values and write_plan_rates pass through it, then
 * cut its line end where they have words or payments to add. The figures arrive already computed,
 * so the writers here only format them and take differences. They share no state: each is handed
 * its data and a sink. Widths are repeated in format strings and layout constants, so a change to
 * a column has to be made in both.
 */
#include "reports/plan_report.h"

#include <cstring>

#include "calc/rate_changes.h"
#include "calc/schedule.h"
#include "model/banner.h"
#include "model/number_format.h"
#include "model/text_output.h"
#include "reports/row_pages.h"

namespace {

// Gives the character between a field's brackets. When the marked field is on another row or page,
// the brackets in this row all stay blank.
char cell(PlanFieldId field, PlanFieldId marked) { return field == marked ? 'X' : ' '; }

// Widens a float for the %f formats. Nothing is rounded here; the two decimals come from the
// format.
double shown(float value) { return static_cast<double>(value); }

// The day is always written as 01, since the index carries only a month and a year. March 2031
// gives " 3-01-2031", ten characters wide whatever the month.
void write_date(char* out, std::size_t capacity, MonthIndex index) {
    YearMonth date = decode_month_index(index);
    format_text(out, capacity, "%2d-01-%4d", date.month, date.year);
}

}  // namespace

// Appends the fields of one row and page in the order PLAN_LAYOUT lists them, each as lead,
// bracketed mark and value. A term_for_marks of 0 turns the stars off. A row that holds no fields
// comes out as a bare line end, because its indent is trimmed along with the other trailing
// blanks.
void format_plan_value_row(char* out, std::size_t capacity, int row, const PrepaymentPlan& plan,
                           PlanFieldId marked, int term_for_marks, int page) {
    std::size_t used = 0;
    // Yields 0 once used reaches the capacity; both are unsigned, so a plain subtraction would
    // wrap to a huge size.
    const auto room = [&] { return used < capacity ? capacity - used : 0; };
    // The format strings below spell these widths as digits, so a changed constant stops the build
    // here instead of shifting the columns.
    static_assert(PLAN_ROW_INDENT == 5 && PLAN_AMOUNT_COLUMNS == 10 && PLAN_NUMBER_COLUMNS == 5 &&
                  PLAN_RULE_COLUMNS == 16);
    used += static_cast<std::size_t>(format_text(out, capacity, "     "));
    bool after_mark = false;
    for (const PlanLayoutItem& item : PLAN_LAYOUT) {
        if (item.row != row || item.page != page) continue;
        char lead[PLAN_ROW_CAPACITY];
        plan_lead_text(lead, sizeof lead, item);
        const FieldValue value = plan_field_value(plan, item.field);
        const char mark = cell(item.field, marked);
        // The mark took the lead's first blank.
        const char* shown_lead = after_mark && lead[0] == ' ' ? lead + 1 : lead;
        // The last payment of the term is still within it: with a term of 360, payment 360 prints
        // plain and 361 prints as "  361*".
        const bool beyond = plan_field_kind(item.field) == PLAN_VALUE_PAYMENT &&
                            term_for_marks > 0 && value.n > term_for_marks;
        const bool unset = is_rate_change_field(item.field) &&
                           !rate_change_is_set(plan.rate_changes[rate_change_of(item.field)]);
        // Tested before the kinds, so that a change not set shows empty brackets and blanks as
        // wide as its value instead of a number. The blanks keep later fields of the row in their
        // columns.
        if (unset) {
            used +=
                static_cast<std::size_t>(format_text(out + used, room(), "%s[%c] %*s", shown_lead,
                                                     mark, plan_value_columns(item.field), ""));
        } else if (plan_field_kind(item.field) == PLAN_VALUE_CHOICE) {
            used +=
                static_cast<std::size_t>(format_text(out + used, room(), "%s[%c] %-11s", shown_lead,
                                                     mark, plan_arithmetic_word(value.n)));
        } else if (plan_field_kind(item.field) == PLAN_VALUE_RULE) {
            used += static_cast<std::size_t>(format_text(
                out + used, room(), "%s[%c] %-16s", shown_lead, mark, payment_rule_words(value.n)));
        } else if (plan_field_kind(item.field) == PLAN_VALUE_RATE) {
            // A rate as its shortest decimal, within its column: 7.875, not 7.88.
            char rate[32];
            format_rate(rate, sizeof rate, value.x, PLAN_AMOUNT_COLUMNS);
            used += static_cast<std::size_t>(
                format_text(out + used, room(), "%s[%c] %10s", shown_lead, mark, rate));
        } else if (plan_field_is_float(item.field)) {
            // Rates were taken by the branch above, so fixed decimals reach only the remaining
            // float fields.
            used += static_cast<std::size_t>(
                format_text(out + used, room(), "%s[%c] %10.2f", shown_lead, mark, shown(value.x)));
        } else {
            used += static_cast<std::size_t>(format_text(
                out + used, room(), "%s[%c] %5d%s", shown_lead, mark, value.n, beyond ? "*" : ""));
        }
        // The star makes this field one character wider, so the next lead gives up its first blank
        // and the columns after it stay put.
        after_mark = beyond;
    }
    // A change not set leaves blanks at the end of its row.
    while (used > 0 && used < capacity && out[used - 1] == ' ') --used;
    // The line end follows the last character that is not blank. Callers that add to the row rely
    // on it being the final character and overwrite just that one.
    format_text(out + used, room(), "\n");
}

// Indexes the layout directly by field id, so PLAN_LAYOUT must list its items in the order of
// PlanFieldId. The loop in format_plan_value_row has no such need.
PlanCell plan_field_cell(PlanFieldId field) {
    const PlanLayoutItem& item = PLAN_LAYOUT[static_cast<std::size_t>(field)];
    return {item.row, item.column, item.page};
}

void write_plan_heading(const LoanWorksheet& ws, TextSink dest) {
    write_text(dest, "     Prepayment Plan        %s    Monthly Payment     %10.2f\n",
               right_aligned_title(ws).text, shown(ws.monthly_payment));
}

void write_plan_values(const Analysis& analysis, PlanFieldId marked, bool beyond_marks,
                       TextSink dest) {
    const LoanWorksheet& ws = analysis.ws;
    // One flag governs both the stars in the rows and the words that explain them. It needs the
    // caller's consent as well as a payment past the term.
    const bool marks = beyond_marks && plan_has_payment_beyond_term(analysis.plan, ws);
    for (int row = 0; row < PLAN_VALUE_ROWS; ++row) {
        char text[PLAN_ROW_CAPACITY];
        format_plan_value_row(text, sizeof text, row, analysis.plan, marked,
                              marks ? plan_last_payment_number(ws) : 0, PLAN_PAGE_EXTRAS);
        if (row != PLAN_CHOICE_ROW) {
            write_text(dest, "%s", text);
            continue;
        }
        // The row without its line end, as wide as its value's column, then
        // the words after it.
        text[std::strlen(text) - 1] = '\0';
        // The row arrives with its trailing blanks trimmed, so a short choice would pull the words
        // to the left; padding to this fixed width puts them in the same column whatever the
        // choice.
        constexpr int WIDTH = PLAN_LAYOUT[PLAN_FIELD_ARITHMETIC].column + 2 + PLAN_CHOICE_COLUMNS;
        // The explanation of the stars comes first, so a plan that also changes rates loses its
        // usual caption while stars are on.
        if (marks) {
            write_text(dest, "%-*s  %c beyond the term of %d: not paid\n", WIDTH, text,
                       PLAN_BEYOND_MARK, plan_last_payment_number(ws));
        } else if (plan_has_rate_change(analysis.plan)) {
            write_text(dest, "%-*s  Today's rate against the whole plan\n", WIDTH, text);
        } else {
            write_text(dest, "%-*s  Extra payments and what they save\n", WIDTH, text);
        }
    }
}

namespace {

// What the plan's column holds: its rate changes, its extras, both, or
// (a plan of whole cents alone) the plan.
const char* plan_column_header(bool rate_changes, bool extras) {
    if (rate_changes && extras) return "Rates + Extras";
    if (rate_changes) return "Plan's Rates";
    if (extras) return "With Extras";
    return "With the Plan";
}

// Payments and interest the plan saves against the loan as it stands.
void write_savings(int payments, Cents interest, TextSink dest) {
    char saved[32];
    format_cents(saved, sizeof saved, interest);
    write_text(dest, "     %-20s%14d    Interest Saved %14s\n", "Payments Saved", payments, saved);
}

}  // namespace

// The Difference column is planned less scheduled, so a plan that shortens 360 payments to 300
// shows -60, while the savings line below states what is saved.
void write_plan_figures(const PlanComparison& c, TextSink dest) {
    const PlanFigures& s = c.scheduled;
    const PlanFigures& p = c.planned;
    auto money_row = [&](const char* label, Cents scheduled, Cents planned) {
        char texts[3][32];
        format_cents(texts[0], sizeof texts[0], scheduled);
        format_cents(texts[1], sizeof texts[1], planned);
        format_cents(texts[2], sizeof texts[2], planned - scheduled);
        write_text(dest, "     %-20s%14s %14s %14s\n", label, texts[0], texts[1], texts[2]);
    };
    // The extras in the heading depend on money the planned run paid, not on what was entered: a
    // plan whose extras come to 0 is not headed as having them.
    write_text(dest, "     %-20s%14s %14s %14s\n", "", "Today's Rate",
               plan_column_header(c.rate_changes, p.total_extra > 0), "Difference");
    write_text(dest, "     %-20s%14d %14d %14d\n", "Number of Payments", s.payments, p.payments,
               p.payments - s.payments);
    char scheduled_date[16];
    char planned_date[16];
    write_date(scheduled_date, sizeof scheduled_date, s.last_due);
    write_date(planned_date, sizeof planned_date, p.last_due);
    char months[32];
    // Month indexes count single months, so their difference is the number of months between the
    // two last payments, negative when the plan ends sooner.
    format_text(months, sizeof months, "%d months", p.last_due - s.last_due);
    write_text(dest, "     %-20s%14s %14s %14s\n", "Last Payment Date", scheduled_date,
               planned_date, months);
    money_row("Total Interest", s.total_interest, p.total_interest);
    money_row("Total Extras", s.total_extra, p.total_extra);
    money_row("Total Paid", s.total_paid, p.total_paid);
    // Each branch writes exactly one line, an empty one if need be, so the savings below keep
    // their place on the page. A balloon takes precedence, even in whole cents.
    if (c.balloon_payment > 0) {
        char label[32];
        format_text(label, sizeof label, "Balloon at %d", c.balloon_payment);
        money_row(label, s.balloon, p.balloon);
    } else if (c.whole_cents) {
        // In whole cents the last payment settles the loan: it differs from
        // the others, and nothing is left. What that month pays, its extra in.
        money_row("Paid in Last Month", s.last_paid, p.last_paid);
    } else if (s.balance_left != 0 || p.balance_left != 0) {
        money_row("Balance Left", s.balance_left, p.balance_left);
    } else {
        write_text(dest, "\n");
    }
    write_savings(payments_saved(c), interest_saved(c), dest);
    write_text(dest, "     %s\n",
               c.whole_cents
                   ? "To the cent, as a lender keeps it: interest rounded monthly, 0.00 left."
                   : "Unrounded, as the worksheet computes it; main screen totals may differ.");
}

void write_plan_rates(const Analysis& analysis, const AnalysisResults& results, PlanFieldId marked,
                      TextSink dest) {
    const PrepaymentPlan& plan = analysis.plan;
    const RateChangePayments& scheduled = results.scheduled.payments;
    const RateChangePayments& planned = results.planned.payments;
    for (int row = 0; row < PLAN_RATE_ROWS; ++row) {
        char text[PLAN_ROW_CAPACITY];
        // Stars are off here because a change past the term gets words in place of its payments.
        format_plan_value_row(text, sizeof text, row, plan, marked, 0, PLAN_PAGE_RATES);
        if (row == 0) {
            write_text(dest, "%s", text);
            write_text(dest, "     %-12s%40s%10s %10s\n", "Rate Changes",
                       "New Payment:", "No Extra", "With Extra");
            continue;
        }
        // The row's line end gives way to the payments each change leaves.
        text[std::strlen(text) - 1] = '\0';
        // Row 0 carries the headings, so the changes, counted from 0, start at row 1.
        const int change = row - 1;
        char payments[64] = "";
        const auto payment_text = [](const RateChangePayments& p, int i, char* out,
                                     std::size_t capacity) {
            if (p.applies[i]) {
                format_text(out, capacity, "%10s", amount_text(p.payment[i]).text);
            } else {
                // Ten blanks stand in for a payment that does not apply, so a figure in the With
                // Extra column cannot slide under No Extra.
                format_text(out, capacity, "%10s", "");
            }
        };
        char as_scheduled[32];
        char with_plan[32];
        payment_text(scheduled, change, as_scheduled, sizeof as_scheduled);
        payment_text(planned, change, with_plan, sizeof with_plan);
        // The words fill 21 columns, the width of two payments of ten and the blank between them.
        // A change that is neither past the term nor set adds nothing to its row.
        if (plan.rate_changes[change].payment > analysis.ws.term_months) {
            format_text(payments, sizeof payments, "  %21s", "beyond the term");
        } else if (rate_change_is_set(plan.rate_changes[change])) {
            format_text(payments, sizeof payments, "  %s %s", as_scheduled, with_plan);
        }
        write_text(dest, "%s%s\n", text, payments);
    }
    // The names shift from write_plan_figures: there the scheduled figures stand under Today's
    // Rate, here they stand under Plan's Rates, and the unchanged loan takes the first column.
    const PlanFigures& unchanged = results.unchanged.figures;
    const PlanFigures& as_scheduled = results.scheduled.figures;
    const PlanFigures& with_plan = results.planned.figures;
    write_text(dest, "\n     %-20s%14s %14s %14s\n", "", "Today's Rate", "Plan's Rates",
               "Rates + Extras");
    write_text(dest, "     %-20s%14d %14d %14d\n", "Number of Payments", unchanged.payments,
               as_scheduled.payments, with_plan.payments);
    char highest[3][32];
    format_cents(highest[0], sizeof highest[0], results.unchanged.highest);
    format_cents(highest[1], sizeof highest[1], results.scheduled.highest);
    format_cents(highest[2], sizeof highest[2], results.planned.highest);
    write_text(dest, "     %-20s%14s %14s %14s\n", "Most Paid in a Month", highest[0], highest[1],
               highest[2]);
    char interest[3][32];
    format_cents(interest[0], sizeof interest[0], unchanged.total_interest);
    format_cents(interest[1], sizeof interest[1], as_scheduled.total_interest);
    format_cents(interest[2], sizeof interest[2], with_plan.total_interest);
    write_text(dest, "     %-20s%14s %14s %14s\n", "Total Interest", interest[0], interest[1],
               interest[2]);
    // What the whole plan saves against the loan as it stands, or why the
    // plan cannot take its rate changes.
    const RateCheck& check = results.check;
    if (check.problem != RATE_PROBLEM_NONE) {
        char note[128];
        describe_rate_check(note, sizeof note, check);
        write_text(dest, "     %s\n", note);
    } else {
        // Subtracted the opposite way from the Difference column, so a saving is positive: 360
        // payments against 300 gives 60. The middle column plays no part.
        write_savings(unchanged.payments - with_plan.payments,
                      unchanged.total_interest - with_plan.total_interest, dest);
    }
}
