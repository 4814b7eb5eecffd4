#include "calc/cost_figures.h"

#include "calc/prepayment_plan.h"

namespace {

using Wide = __int128;

// Below 10^-30 a percentage of any amount the worksheet holds is under half
// a cent, and its powers of ten need not be formed.
constexpr int SMALLEST_EXPONENT = -30;
constexpr Cents LARGEST_AMOUNT = 10'000'000'000;

// num ÷ den rounded to the nearest whole number, halves away from zero (den > 0).
Wide rounded(Wide num, Wide den) {
    if (num < 0) return -((-2 * num + den) / (2 * den));
    return (2 * num + den) / (2 * den);
}

// The Homeowners Protection Act's bounds, in percent of the original value:
// mortgage insurance ends by itself once the balance before a payment is at
// or below the first, and may be cancelled on request from the second.
constexpr int AUTOMATIC_END_PERCENT = 78;
constexpr int CANCELLATION_PERCENT = 80;

// The balance is above `percent` of `value`, exactly in cents.
bool above_share(Cents balance, Cents value, int percent) {
    return static_cast<Wide>(balance) * 100 > static_cast<Wide>(value) * percent;
}

// Mortgage insurance as it is paid along one run of rows.
struct InsuranceRun {
    Cents premium;
    Cents price;
    int midpoint;
    int last_allowed;  // no payment after this one pays it
    bool paying;       // it is still paid: once it ends it never comes back
    MortgageInsuranceEnds ends;
};

InsuranceRun start_insurance(Cents premium, Cents price, int midpoint, int last_allowed) {
    return {premium, price, midpoint, last_allowed, premium > 0, {0, 0, 0}};
}

// The premium with payment k, whose balance before it is `before`.
Cents insurance_with(InsuranceRun& run, int k, Cents before) {
    if (run.ends.cancellable_from == 0 && !above_share(before, run.price, CANCELLATION_PERCENT)) {
        run.ends.cancellable_from = k;
    }
    run.paying = run.paying && k <= run.midpoint && k <= run.last_allowed &&
                 above_share(before, run.price, AUTOMATIC_END_PERCENT);
    if (!run.paying) return 0;
    run.ends.last_paid = k;
    run.ends.total += run.premium;
    return run.premium;
}

// Adds one payment to the runs the APR discounts: to the last run where it
// is the same amount, otherwise as a run of its own. False when there is no
// room left.
bool add_to_runs(CostFigures& figures, Cents amount, int periods, long double fraction) {
    if (figures.run_count > 0) {
        PaymentRun& last = figures.runs[figures.run_count - 1];
        if (last.amount == amount && last.first_periods + last.count == periods) {
            ++last.count;
            return true;
        }
    }
    if (figures.run_count == COST_RUN_CAPACITY) return false;
    figures.runs[figures.run_count++] = {amount, 1, periods, fraction};
    return true;
}

// Adds payment k to the housing payment's stretches.
void add_to_stretches(CostFigures& figures, int k, Cents payment, Cents insurance) {
    const HousingStretch stretch = {k,
                                    k,
                                    payment,
                                    insurance,
                                    figures.escrow,
                                    figures.dues,
                                    payment + insurance + figures.escrow + figures.dues};
    if (figures.stretch_count > 0) {
        HousingStretch& last = figures.stretches[figures.stretch_count - 1];
        if (last.principal_interest == payment && last.mortgage_insurance == insurance &&
            last.last + 1 == k) {
            last.last = k;
            return;
        }
    }
    if (figures.stretch_count < HOUSING_STRETCH_CAPACITY) {
        figures.stretches[figures.stretch_count++] = stretch;
    } else {
        // Not met with one payment and one premium: the last stretch runs on.
        figures.stretches[figures.stretch_count - 1].last = k;
    }
}

// The figures of the plan's rows: its mortgage insurance, never paid beyond
// the loan's own schedule.
void add_plan_insurance(const Analysis& analysis, CostFigures& figures, Cents price) {
    RowWalk walk = start_rows(analysis, COST_PLAN_ROWS);
    InsuranceRun insurance = start_insurance(figures.monthly_mortgage_insurance, price,
                                             figures.midpoint, figures.scheduled.last_paid);
    Cents before = walk.cents.balance;
    ScheduleRow row;
    while (next_row(walk, row)) {
        insurance_with(insurance, row.payment_number, before);
        before = row.balance.cents;
    }
    figures.planned = insurance.ends;
    figures.insurance_saved = figures.scheduled.total - figures.planned.total;
}

void add_disclosure(const LoanWorksheet& ws, const LoanCosts& costs, Cents financed, Cents interest,
                    CostFigures& figures) {
    figures.points = percent_of(financed, costs.points);
    figures.fees = cents_shown(costs.fees);
    if (figures.closing_known) {
        figures.interest_per_day = percent_of(financed, ws.annual_rate, costs.day_count);
        figures.prepaid_interest = figures.interest_per_day * figures.prepaid_days;
    }
    figures.prepaid_finance_charges = figures.points + figures.fees + figures.prepaid_interest;
    figures.amount_financed = financed - figures.prepaid_finance_charges;
    figures.finance_charge = figures.total_of_payments - figures.amount_financed;
    figures.five_year_paid += figures.points + figures.fees;
    figures.has_interest_percentage = financed > 0;
    if (figures.has_interest_percentage) {
        figures.interest_percentage = static_cast<std::int64_t>(
            rounded(static_cast<Wide>(interest + figures.prepaid_interest) * 10000, financed));
    }
}

}  // namespace

Cents percent_of(Cents amount, float percent, int divisor) {
    DecimalRate rate{};
    if (amount <= 0 || amount > LARGEST_AMOUNT || divisor < 1 || !decimal_rate(percent, rate) ||
        rate.significand == 0 || rate.exponent < SMALLEST_EXPONENT) {
        return 0;
    }
    // At most 10^10 cents times a rate of at most 10^7 (CENTS_RATE_LIMIT)
    // with 9 digits, over 100 × 32,767 × 10^30: within 127 bits.
    Wide num = static_cast<Wide>(amount) * rate.significand;
    Wide den = static_cast<Wide>(100) * divisor;
    for (int e = rate.exponent; e > 0; --e) num *= 10;
    for (int e = rate.exponent; e < 0; ++e) den *= 10;
    return static_cast<Cents>(rounded(num, den));
}

CostFigures cost_figures(const Analysis& analysis) {
    const LoanWorksheet& ws = analysis.ws;
    const LoanCosts& costs = analysis.costs;
    CostFigures figures{};
    figures.escrow = static_cast<Cents>(
        rounded(cents_shown(costs.property_tax) + cents_shown(costs.insurance), 12));
    figures.dues = cents_shown(costs.dues);
    RowWalk walk = start_rows(analysis, COST_ROWS);
    figures.has_rows = !walk.ended;
    if (!figures.has_rows) return figures;
    const Cents financed = walk.cents.balance;
    const Cents price = cents_shown(ws.purchase_price);
    figures.monthly_mortgage_insurance = percent_of(financed, costs.mortgage_insurance, 12);
    figures.midpoint = (ws.term_months + 1) / 2;
    figures.closing = closing_day(costs, ws);
    const CalendarDay first_due = {decode_month_index(ws.first_payment).month, 1,
                                   decode_month_index(ws.first_payment).year};
    figures.closing_known = days_between(figures.closing, first_due) > 0;
    if (figures.closing_known) {
        const YearMonth before = decode_month_index(static_cast<MonthIndex>(ws.first_payment - 1));
        figures.prepaid_days = days_between(figures.closing, {before.month, 1, before.year});
        figures.first = first_period(figures.closing, ws.first_payment);
    }
    constexpr long double DAYS_OF_A_MONTH = 30;
    const long double fraction = figures.first.odd_days / DAYS_OF_A_MONTH;

    InsuranceRun insurance =
        start_insurance(figures.monthly_mortgage_insurance, price, figures.midpoint, INT16_MAX);
    Cents before = financed;
    Cents interest = 0;
    bool runs_fit = true;
    ScheduleRow row;
    while (next_row(walk, row)) {
        const int k = row.payment_number;
        const Cents premium = insurance_with(insurance, k, before);
        const Cents paid = row.payment.cents + premium;
        figures.total_of_payments += paid;
        interest += row.interest.cents;
        if (k <= FIVE_YEAR_PAYMENTS) {
            figures.five_year_paid += paid;
            figures.five_year_principal += row.principal.cents;
        }
        add_to_stretches(figures, k, payment_in_force(walk).cents, premium);
        runs_fit =
            runs_fit && add_to_runs(figures, paid, figures.first.whole_months + k - 1, fraction);
        figures.payments = k;
        figures.last_payment = row.payment.cents;
        figures.balloon = row.balloon;
        before = row.balance.cents;
    }
    figures.scheduled = insurance.ends;
    add_disclosure(ws, costs, financed, interest, figures);
    if (figures.closing_known && runs_fit) {
        figures.apr = solve_apr(figures.amount_financed, figures.runs, figures.run_count, 12);
    }
    figures.has_plan = plan_is_set(analysis.plan);
    figures.plan_rate_changes = plan_has_rate_change(analysis.plan);
    if (figures.has_plan) add_plan_insurance(analysis, figures, price);
    return figures;
}
