#include "calc/comparison.h"

#include <cmath>
#include <cstring>

#include "calc/commit.h"
#include "calc/cost_figures.h"
#include "calc/field_rules.h"
#include "calc/plan_fields.h"
#include "calc/prepayment_plan.h"
#include "calc/recalculate.h"
#include "calc/row_walk.h"
#include "calc/schedule.h"
#include "model/number_format.h"

namespace {

constexpr char REFINANCE_TITLE[] = "Refinance";
static_assert(sizeof REFINANCE_TITLE <= TITLE_MAX_BYTES + 1, "the title fits the worksheet's");

// Stores one value in its field's member, as the field editor would, and
// recalculates the field.
bool enter_value(LoanWorksheet& ws, FieldId field, float value) {
    const WorksheetField& member = WORKSHEET_FIELDS[field];
    if (member.real != nullptr) {
        ws.*member.real = value;
    } else {
        ws.*member.whole = static_cast<std::int16_t>(value);
    }
    return recalculate(ws, field);
}

}  // namespace

Refusal refinance_analysis(const Analysis& from, const RefinanceTerms& terms, Analysis& out) {
    const LoanWorksheet& ws = from.ws;
    if (!(ws.remaining_balance > 0) || ws.payments_paid >= ws.term_months || !has_schedule(ws)) {
        return REFUSAL_REFINANCE_NOTHING_OWED;
    }
    if (!plan_rate_fits(terms.annual_rate)) return REFUSAL_REFINANCE_RATE;
    if (terms.term_months < 1) return REFUSAL_REFINANCE_TERM;
    if (!plan_amount_fits(terms.closing_costs)) return REFUSAL_REFINANCE_COSTS;
    // The next payment of the loan refinanced is the new loan's first.
    const int first = ws.first_payment + (ws.payments_paid > 0 ? ws.payments_paid : 0);
    if (first + terms.term_months - 1 > INT16_MAX) return REFUSAL_REFINANCE_TOO_LATE;
    Cents owed = cents_shown(ws.remaining_balance);
    if (terms.paid == COSTS_FINANCED) owed += cents_shown(terms.closing_costs);
    const auto price = static_cast<float>(static_cast<long double>(owed) / 100);

    LoanWorksheet refinanced{};
    reset_worksheet(refinanced);
    std::memcpy(refinanced.title, REFINANCE_TITLE, sizeof REFINANCE_TITLE);
    const auto first_month = static_cast<MonthIndex>(first);
    const bool entered =
        enter_value(refinanced, FIELD_FIRST_PAYMENT, static_cast<float>(first_month)) &&
        enter_value(refinanced, FIELD_PURCHASE_PRICE, price) &&
        enter_value(refinanced, FIELD_DOWN_PAYMENT, 0) &&
        enter_value(refinanced, FIELD_TERM_MONTHS, static_cast<float>(terms.term_months)) &&
        enter_value(refinanced, FIELD_ANNUAL_RATE, terms.annual_rate) &&
        enter_value(refinanced, FIELD_INTEREST_YEAR,
                    static_cast<float>(decode_month_index(first_month).year));
    if (!entered || !has_schedule(refinanced)) return REFUSAL_REFINANCE_NOT_FITTING;
    // The same house: its tax, insurance and dues go on. The closing costs
    // are the new loan's prepaid finance charges; it closes a month before
    // its first payment, so no interest is prepaid. Mortgage insurance is the
    // new lender's to set.
    Analysis candidate = analysis_of(refinanced);
    candidate.costs.property_tax = from.costs.property_tax;
    candidate.costs.insurance = from.costs.insurance;
    candidate.costs.dues = from.costs.dues;
    candidate.costs.day_count = from.costs.day_count;
    candidate.costs.fees = terms.closing_costs;
    // A new analysis, taken as every change is.
    AnalysisResults results = results_of(out);
    if (!rate_check_passed(commit_analysis(out, results, candidate, PLAN_FOLLOWS_LOAN))) {
        return REFUSAL_REFINANCE_NOT_FITTING;
    }
    return REFUSAL_NONE;
}

ComparisonColumn column_of(const Analysis& analysis) {
    // Its own costs come with it: compare_columns works them out.
    return {&analysis, 0, false};
}

ComparisonColumn refinance_column(const Analysis& refinance, const RefinanceTerms& terms) {
    // The closing costs are among its own costs, as its fees.
    return {&refinance, 0, terms.paid == COSTS_FINANCED};
}

namespace {

// The rows of the CSV's --cents for the loan as scheduled, without a plan.
constexpr RowRules COMPARED_ROWS = {ROWS_UNTIL_PAID, EXTRAS_NONE, ARITHMETIC_WHOLE_CENTS,
                                    RATES_OF_WORKSHEET};

// One loan's rows from its first payment counted.
struct CountedRows {
    Analysis analysis;  // the column's, with no plan: the walk points here
    RowWalk walk;
    bool running;  // a counted row is left
    ScheduleRow row;
    Cents insurance;          // the mortgage insurance with each payment that pays it
    int insurance_last_paid;  // the last payment that pays it; 0 for none
};

// The next counted row into `rows.row`; false once the loan is paid.
bool next_counted(CountedRows& rows) {
    if (!rows.running) return false;
    rows.running = next_row(rows.walk, rows.row);
    return rows.running;
}

// The month's mortgage insurance of the counted row, by the loan's own
// payment number.
Cents insurance_of(const CountedRows& rows) {
    return rows.row.payment_number <= rows.insurance_last_paid ? rows.insurance : 0;
}

std::int64_t rounded_ratio(std::int64_t num, std::int64_t den) {
    // Both above 0: halves upwards.
    return (2 * num + den) / (2 * den);
}

// Starts `rows` at the first payment not yet made and fills in what the
// column shows above its sums.
void start_counted(const ComparisonColumn& column, CountedRows& rows, ColumnFigures& figures) {
    rows.analysis = *column.analysis;
    rows.analysis.plan = no_plan(rows.analysis.ws);
    const LoanWorksheet& ws = rows.analysis.ws;
    rows.walk = start_rows(rows.analysis, COMPARED_ROWS);
    figures.annual_rate = ws.annual_rate;
    const int paid = ws.payments_paid > 0 ? ws.payments_paid : 0;
    figures.from_payment = paid + 1;
    figures.from_date = payment_due_date(ws.first_payment, figures.from_payment);
    figures.monthly_payment = cents_shown(ws.monthly_payment);
    figures.amount_financed = rows.walk.ended ? 0 : rows.walk.cents.balance;
    rows.running = !rows.walk.ended;
    // The payments made are past: the rows begin after them.
    for (int k = 0; k < paid && rows.running; ++k) {
        rows.running = next_row(rows.walk, rows.row);
        if (rows.running) figures.amount_financed = rows.row.balance.cents;
    }
    rows.running = rows.running && !rows.walk.ended;
    figures.has_loan = rows.running;
    // The loan's own costs: what it costs up front, its mortgage insurance,
    // escrow and dues, the APR and the total interest percentage as its
    // disclosure gives them, for a loan counted from its first payment.
    static CostFigures costs;
    costs = cost_figures(rows.analysis);
    const bool costs_set = costs_are_set(rows.analysis.costs);
    const Cents own_costs = costs_set ? costs.prepaid_finance_charges : 0;
    figures.loan_costs = paid == 0 ? column.loan_costs + own_costs : 0;
    rows.insurance = costs.monthly_mortgage_insurance;
    rows.insurance_last_paid = costs.scheduled.last_paid;
    if (figures.has_loan) {
        const Cents insurance =
            figures.from_payment <= rows.insurance_last_paid ? rows.insurance : 0;
        figures.housing_payment = {true,
                                   figures.monthly_payment + insurance + costs.escrow + costs.dues};
    }
    if (paid == 0 && figures.has_loan && costs.has_rows && costs.apr.found) {
        figures.apr_known = true;
        figures.apr_thousandths = std::llround(costs.apr.rate * 1000);
    }
    figures.disclosed_interest_percentage = paid == 0 && costs_set && costs.has_interest_percentage;
    figures.interest_percentage_hundredths = costs.interest_percentage;
    // Without rows in cents (nothing left, or a payment that to the cent does
    // not cover the month's interest) the balance is the worksheet's.
    if (!figures.has_loan) {
        figures.amount_financed = cents_shown(paid > 0 ? ws.remaining_balance : ws.amount_financed);
    }
}

struct BreakEvenCount {
    Cents target;  // loan costs less the first column's
    Cents saved;   // payments saved so far
    Cents first_saving;
    bool found;
    int month;
};

}  // namespace

void compare_columns(const ComparisonColumn* columns, int count, int horizon_years,
                     ComparisonFigures& figures) {
    CountedRows rows[COMPARISON_CAPACITY];
    figures = ComparisonFigures{};
    figures.count = count < COMPARISON_CAPACITY ? count : COMPARISON_CAPACITY;
    figures.horizon_years = horizon_years;
    const int horizon_months = horizon_years * 12;
    BreakEvenCount counts[COMPARISON_CAPACITY]{};
    for (int c = 0; c < figures.count; ++c) {
        ColumnFigures& column = figures.columns[c];
        start_counted(columns[c], rows[c], column);
        column.from_other_month =
            c > 0 && (column.from_date.year != figures.columns[0].from_date.year ||
                      column.from_date.month != figures.columns[0].from_date.month);
        column.horizon_paid = columns[c].costs_financed || !column.has_loan ? 0 : column.loan_costs;
        column.horizon_cost = column.loan_costs;
        column.total_cost = column.loan_costs;
        counts[c].target = column.loan_costs - figures.columns[0].loan_costs;
    }
    // Month by month, every loan beside the first: a loan paid off pays nothing more.
    bool any_running = true;
    for (int month = 1; any_running; ++month) {
        any_running = false;
        Cents paid[COMPARISON_CAPACITY] = {};
        bool running[COMPARISON_CAPACITY] = {};
        for (int c = 0; c < figures.count; ++c) {
            ColumnFigures& column = figures.columns[c];
            if (!next_counted(rows[c])) continue;
            running[c] = true;
            any_running = true;
            const ScheduleRow& row = rows[c].row;
            const Cents insurance = insurance_of(rows[c]);
            paid[c] = row.payment.cents + insurance;
            ++column.payments;
            column.total_interest += row.interest.cents;
            column.total_cost += row.interest.cents + insurance;
            if (month <= horizon_months) {
                column.horizon_paid += paid[c];
                column.horizon_principal += row.principal.cents;
                column.horizon_cost += row.interest.cents + insurance;
            }
        }
        for (int c = 1; c < figures.count; ++c) {
            if (!running[0] && !running[c]) continue;
            BreakEvenCount& counted = counts[c];
            const Cents saving = paid[0] - paid[c];
            if (month == 1) counted.first_saving = saving;
            counted.saved += saving;
            if (!counted.found && counted.saved >= counted.target) {
                counted.found = true;
                counted.month = month;
            }
        }
    }
    const ColumnFigures& first = figures.columns[0];
    for (int c = 0; c < figures.count; ++c) {
        ColumnFigures& column = figures.columns[c];
        if (column.amount_financed > 0 && !column.disclosed_interest_percentage) {
            column.interest_percentage_hundredths =
                rounded_ratio(column.total_interest * 10000, column.amount_financed);
        }
        column.horizon_saving = first.horizon_cost - column.horizon_cost;
        column.total_saving = first.total_cost - column.total_cost;
        BreakEven& even = column.break_even;
        const BreakEvenCount& counted = counts[c];
        if (c == 0) {
            even.kind = BREAK_EVEN_FIRST;
        } else if (!first.has_loan || !column.has_loan) {
            even.kind = BREAK_EVEN_NO_LOAN;
        } else if (counted.target <= 0) {
            even.kind = BREAK_EVEN_NOT_NEEDED;
        } else if (!counted.found) {
            even.kind = BREAK_EVEN_NEVER;
        } else {
            even.kind = BREAK_EVEN_MONTH;
            even.month = counted.month;
            if (counted.first_saving > 0) {
                // The classic figure: what it costs more over what it saves a month.
                even.ratio_hundredths = rounded_ratio(counted.target * 100, counted.first_saving);
                const std::int64_t whole =
                    (counted.target + counted.first_saving - 1) / counted.first_saving;
                even.has_ratio = whole == counted.month;
            }
        }
    }
}

int page_column_count(const ComparisonPage& page) {
    return 1 + page.file_count + (page.refinance_set ? 1 : 0);
}

KeptText comparison_kept_text(const ComparisonPage& page, ComparisonValue value) {
    KeptText kept{};
    switch (value) {
        case COMPARISON_RATE:
            format_text(kept.text, sizeof kept.text, "%.2f",
                        static_cast<double>(page.terms.annual_rate));
            break;
        case COMPARISON_MONTHS:
            format_text(kept.text, sizeof kept.text, "%d", page.terms.term_months);
            break;
        case COMPARISON_COSTS:
            format_text(kept.text, sizeof kept.text, "%.2f",
                        static_cast<double>(page.terms.closing_costs));
            break;
        case COMPARISON_PAID:
            format_text(kept.text, sizeof kept.text, "%s",
                        page.terms.paid == COSTS_FINANCED ? "f" : "p");
            break;
        case COMPARISON_HORIZON:
            format_text(kept.text, sizeof kept.text, "%d", page.horizon_years);
            break;
        case COMPARISON_REMOVE:
        case COMPARISON_VALUE_COUNT:
            format_text(kept.text, sizeof kept.text, "%d", page_column_count(page));
            break;
    }
    return kept;
}

namespace {

// The column `number` (from 2) goes; the ones after it move up.
Refusal remove_column(ComparisonPage& page, int number) {
    const int columns = page_column_count(page);
    if (number < 2 || number > columns) return REFUSAL_NO_SUCH_COLUMN;
    if (page.refinance_set && number == columns) {
        page.refinance_set = false;
        return REFUSAL_NONE;
    }
    for (int k = number - 2; k + 1 < page.file_count; ++k) page.files[k] = page.files[k + 1];
    --page.file_count;
    return REFUSAL_NONE;
}

}  // namespace

Refusal take_comparison_line(ComparisonPage& page, ComparisonValue value, std::string_view line) {
    if (line.empty() || line.front() == ' ') return REFUSAL_NONE;
    if (value == COMPARISON_PAID) {
        if (line == "p" || line == "P") {
            page.terms.paid = COSTS_PAID_UP_FRONT;
        } else if (line == "f" || line == "F") {
            page.terms.paid = COSTS_FINANCED;
        } else {
            return REFUSAL_NOT_PAID_OR_FINANCED;
        }
        return REFUSAL_NONE;
    }
    const bool amount = value == COMPARISON_RATE || value == COMPARISON_COSTS;
    FieldValue typed{};
    const Refusal unread =
        convert_plan_text(line, amount ? PLAN_VALUE_AMOUNT : PLAN_VALUE_PAYMENT, typed);
    if (unread != REFUSAL_NONE) return unread;
    switch (value) {
        case COMPARISON_RATE:
            if (!plan_rate_fits(typed.x)) return REFUSAL_REFINANCE_RATE;
            page.terms.annual_rate = typed.x == 0 ? 0.0f : typed.x;
            return REFUSAL_NONE;
        case COMPARISON_MONTHS:
            if (typed.n < 1) return REFUSAL_REFINANCE_TERM;
            page.terms.term_months = typed.n;
            return REFUSAL_NONE;
        case COMPARISON_COSTS:
            if (!plan_amount_fits(typed.x)) return REFUSAL_REFINANCE_COSTS;
            page.terms.closing_costs = typed.x == 0 ? 0.0f : typed.x;
            return REFUSAL_NONE;
        case COMPARISON_HORIZON:
            if (typed.n < 1 || typed.n > HORIZON_YEARS_LIMIT) return REFUSAL_HORIZON;
            page.horizon_years = typed.n;
            return REFUSAL_NONE;
        case COMPARISON_REMOVE:
            return remove_column(page, typed.n);
        case COMPARISON_PAID:
        case COMPARISON_VALUE_COUNT:
            break;
    }
    return REFUSAL_NONE;
}
