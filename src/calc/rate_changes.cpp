#include "calc/rate_changes.h"

#include "calc/field_rules.h"
#include "calc/loan_math.h"
#include "calc/plan_figures.h"
#include "calc/recalculate.h"
#include "model/number_format.h"

namespace {

// Largest cents a row's amount (10 columns, "9999999.99") and a figure of
// the plan (14 columns, its difference with a sign) print within.
constexpr Cents ROW_CENTS_LIMIT = 999'999'999;
constexpr Cents FIGURE_CENTS_LIMIT = 999'999'999'999;

bool amount_fits(RowAmount amount) {
    return amount.in_cents ? amount.cents <= ROW_CENTS_LIMIT
                           : fits_columns(amount.stored, VALUE_COLUMNS);
}

// The balloon's row pays the balance beside its payment, as the loan has it
// without a plan: only its interest and extra are the rates' doing.
bool row_fits(const RowWalk& walk, const ScheduleRow& row) {
    return amount_fits(payment_in_force(walk)) &&
           (row.balloon || (amount_fits(row.payment) && amount_fits(row.principal))) &&
           amount_fits(row.extra) && amount_fits(row.interest) && amount_fits(row.balance);
}

// The Annual Rate field's refusal of `rate` on the worksheet, as the main
// screen gives it, where it is about width or size: the other checks of
// the recalculation are about the loan's own values, not a rate to come.
Refusal rate_field_refusal(const LoanWorksheet& ws, float rate) {
    LoanWorksheet tried = ws;
    FieldValue value;
    value.x = rate;
    Refusal refusal = take_field_value(tried, FIELD_ANNUAL_RATE, value, VALUE_TYPED);
    if (refusal == REFUSAL_NONE) refusal = recalculate_or_refuse(tried, FIELD_ANNUAL_RATE);
    return refusal == REFUSAL_TOO_WIDE || refusal == REFUSAL_NOT_FINITE ? refusal : REFUSAL_NONE;
}

// The payment of the change in force at row `k`: the latest at or before it.
int change_in_force(const PrepaymentPlan& plan, int k) {
    int found = 0;
    for (const RateChange& change : plan.rate_changes) {
        if (rate_change_is_set(change) && change.payment <= k && change.payment > found) {
            found = change.payment;
        }
    }
    return found;
}

RateCheck check_walk(const Analysis& analysis, RowRules rules) {
    RateCheck check{};
    RowWalk walk = start_rows(analysis, rules);
    ScheduleRow row;
    Cents interest = 0;
    Cents paid = 0;
    int too_wide_at = 0;
    int first = INT16_MAX;
    for (const RateChange& change : analysis.plan.rate_changes) {
        if (rate_change_is_set(change) && change.payment < first) first = change.payment;
    }
    while (next_row(walk, row)) {
        if (too_wide_at != 0) continue;
        interest += shown_cents(row.interest);
        paid += shown_cents(row.payment) + shown_cents(row.extra);
        // Before the first change the rows are the loan's own.
        if (row.payment_number < first) continue;
        if (!row_fits(walk, row) || interest > FIGURE_CENTS_LIMIT || paid > FIGURE_CENTS_LIMIT) {
            too_wide_at = row.payment_number;
        }
    }
    if (too_wide_at != 0) {
        check.problem = RATE_PROBLEM_TOO_WIDE;
        check.refusal = REFUSAL_TOO_WIDE;
        check.payment_number = change_in_force(analysis.plan, too_wide_at);
    } else if (walk.uncovered_payment != 0) {
        check.problem = RATE_PROBLEM_NOT_COVERED;
        check.payment_number = walk.uncovered_payment;
        check.payment = payment_in_force(walk);
        check.interest = walk.uncovered_interest;
    } else if (rows_hit_limit(walk)) {
        check.problem = RATE_PROBLEM_TOO_LONG;
        check.row_limit = walk.row_limit;
        check.last_due = analysis.ws.first_payment + walk.row_limit - 1;
    }
    return check;
}

}  // namespace

RateCheck check_rate_changes(const Analysis& analysis) {
    const PrepaymentPlan& plan = analysis.plan;
    if (rate_changes_share_a_payment(plan)) {
        RateCheck same{};
        same.problem = RATE_PROBLEM_SAME_PAYMENT;
        return same;
    }
    if (!plan_has_rate_change(plan)) return {};
    for (const RateChange& change : plan.rate_changes) {
        if (!rate_change_is_set(change) || change.annual_rate == analysis.ws.annual_rate) continue;
        const Refusal refusal = rate_field_refusal(analysis.ws, change.annual_rate);
        if (refusal != REFUSAL_NONE) {
            RateCheck wide{};
            wide.problem = RATE_PROBLEM_TOO_WIDE;
            wide.refusal = refusal;
            wide.payment_number = change.payment;
            return wide;
        }
    }
    const RateCheck scheduled = check_walk(analysis, plan_row_rules(plan, EXTRAS_NONE));
    if (scheduled.problem != RATE_PROBLEM_NONE) return scheduled;
    return check_walk(analysis, plan_row_rules(plan, EXTRAS_OF_PLAN));
}

int describe_rate_check(char* out, std::size_t capacity, const RateCheck& check) {
    switch (check.problem) {
        case RATE_PROBLEM_SAME_PAYMENT:
            return format_text(out, capacity, "Two rate changes cannot be at the same payment.");
        case RATE_PROBLEM_NOT_COVERED:
            return format_text(out, capacity,
                               "Payment %s must be above the interest %s at payment %d.",
                               amount_text(check.payment).text, amount_text(check.interest).text,
                               check.payment_number);
        case RATE_PROBLEM_TOO_LONG: {
            // The rows stop at the last due date a month index holds, or at
            // the most a count holds.
            if (check.row_limit >= COUNT_LIMIT) {
                return format_text(out, capacity,
                                   "Keeping the payment would take more than %d payments, the "
                                   "most counted.",
                                   check.row_limit);
            }
            const YearMonth last = decode_month_index(static_cast<MonthIndex>(check.last_due));
            return format_text(
                out, capacity,
                "Keeping the payment would run past %d-%d, the worksheet's last date.", last.month,
                last.year);
        }
        case RATE_PROBLEM_TOO_WIDE:
            // The main screen's reason, which names no figure.
            return format_text(out, capacity, "%s", refusal_reason(check.refusal).format);
        case RATE_PROBLEM_NONE:
            break;
    }
    return format_text(out, capacity, "%s", "");
}

RateChangePayments rate_change_payments(const Analysis& analysis, RowRules rules) {
    RateChangePayments payments{};
    const PrepaymentPlan& plan = analysis.plan;
    RowWalk walk = start_rows(analysis, rules);
    ScheduleRow row;
    while (next_row(walk, row)) {
        for (int i = 0; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
            if (!rate_change_is_set(plan.rate_changes[i])) continue;
            if (plan.rate_changes[i].payment != row.payment_number) continue;
            payments.applies[i] = true;
            payments.payment[i] = payment_in_force(walk);
        }
    }
    return payments;
}

Cents highest_payment(const Analysis& analysis, RowRules rules) {
    RowWalk walk = start_rows(analysis, rules);
    ScheduleRow row;
    Cents highest = 0;
    while (next_row(walk, row)) {
        const Cents paid = shown_cents(row.payment) + shown_cents(row.extra);
        if (paid > highest) highest = paid;
    }
    return highest;
}

namespace {

// The rate in force at payment `k`: that of the latest change set at or
// before it, else the worksheet's.
float rate_in_force(const Analysis& analysis, int k) {
    float rate = analysis.ws.annual_rate;
    int latest = 0;
    for (const RateChange& change : analysis.plan.rate_changes) {
        if (rate_change_is_set(change) && change.payment <= k && change.payment > latest) {
            latest = change.payment;
            rate = change.annual_rate;
        }
    }
    return rate;
}

}  // namespace

PlanEntry take_plan_value(Analysis& analysis, PlanFieldId field, const FieldValue& value,
                          PlanValueSource source) {
    PlanEntry entry{};
    entry.moved_to = field;
    Analysis candidate = analysis;
    if (plan_field_kind(field) == PLAN_VALUE_CHANGE_PAYMENT) {
        // A new change starts at the rate in force at its payment, so that
        // giving its payment alone changes no row.
        RateChange& change = candidate.plan.rate_changes[rate_change_of(field)];
        if (!rate_change_is_set(change) && value.n > 0) {
            change.annual_rate = rate_in_force(analysis, value.n);
        }
    }
    entry.refusal = apply_plan_value(candidate.plan, candidate.ws, field, value, source);
    if (entry.refusal != PLAN_VALUE_TAKEN) return entry;
    if (is_rate_change_field(field)) {
        const int slot = order_rate_changes(candidate.plan, rate_change_of(field));
        entry.moved_to = static_cast<PlanFieldId>(PLAN_FIELD_FIRST_CHANGE + 2 * slot +
                                                  (field - PLAN_FIELD_FIRST_CHANGE) % 2);
    }
    entry.check = check_rate_changes(candidate);
    if (entry.check.problem != RATE_PROBLEM_NONE) {
        entry.moved_to = field;
        return entry;
    }
    analysis.plan = candidate.plan;
    entry.stored = true;
    return entry;
}

namespace {

// The change given that the plan's check blames, by its place in `changes`,
// among those still taken: the later of two at one payment, the one at the
// payment whose interest is not covered, or where keeping the payment takes
// too long the last in payment order. -1 when none is.
int blamed_change(const RateCheck& check, const RateChange* changes, const bool* taken, int count) {
    int blamed = -1;
    for (int i = 0; i < count; ++i) {
        if (!taken[i]) continue;
        const int payment = changes[i].payment;
        switch (check.problem) {
            case RATE_PROBLEM_SAME_PAYMENT:
                for (int j = 0; j < i; ++j) {
                    if (taken[j] && changes[j].payment == payment) return i;
                }
                break;
            case RATE_PROBLEM_NOT_COVERED:
            case RATE_PROBLEM_TOO_WIDE:
                if (payment == check.payment_number) return i;
                break;
            case RATE_PROBLEM_TOO_LONG:
                if (blamed < 0 || payment > changes[blamed].payment) blamed = i;
                break;
            case RATE_PROBLEM_NONE:
                break;
        }
    }
    return blamed;
}

}  // namespace

int enter_rate_changes(Analysis& analysis, std::int16_t rule, const RateChange* changes, int count,
                       PlanEntry* entries, PlanValueSource source) {
    int refused = 0;
    Analysis candidate = analysis;
    FieldValue rule_value;
    rule_value.n = rule;
    PlanEntry& rule_entry = entries[count];
    rule_entry = PlanEntry{};
    rule_entry.moved_to = PLAN_FIELD_RULE;
    rule_entry.refusal =
        apply_plan_value(candidate.plan, candidate.ws, PLAN_FIELD_RULE, rule_value, source);
    rule_entry.stored = rule_entry.refusal == PLAN_VALUE_TAKEN;
    if (!rule_entry.stored) ++refused;
    // The changes given take the place of the plan's; a slot left over is
    // none, its rate as it was.
    PrepaymentPlan base = candidate.plan;
    for (RateChange& change : base.rate_changes) change.payment = 0;
    // Each change by its own field rules first.
    RateChange held[PLAN_RATE_CHANGE_CAPACITY] = {};
    bool taken[PLAN_RATE_CHANGE_CAPACITY] = {};
    for (int i = 0; i < count; ++i) {
        PlanEntry& entry = entries[i];
        entry = PlanEntry{};
        entry.moved_to = PLAN_FIELD_FIRST_CHANGE;
        if (i >= PLAN_RATE_CHANGE_CAPACITY || changes[i].payment == 0) {
            entry.refusal = PLAN_CHANGE_TOO_EARLY;
            ++refused;
            continue;
        }
        PrepaymentPlan scratch = base;
        FieldValue rate;
        rate.x = changes[i].annual_rate;
        FieldValue number;
        number.n = changes[i].payment;
        entry.refusal =
            apply_plan_value(scratch, candidate.ws, PLAN_FIELD_FIRST_CHANGE + 1, rate, source);
        if (entry.refusal == PLAN_VALUE_TAKEN) {
            entry.refusal =
                apply_plan_value(scratch, candidate.ws, PLAN_FIELD_FIRST_CHANGE, number, source);
        }
        if (entry.refusal != PLAN_VALUE_TAKEN) {
            ++refused;
            continue;
        }
        held[i] = scratch.rate_changes[0];
        taken[i] = true;
    }
    // Then the plan as one whole, in payment order whatever the order given:
    // a change the check blames is left out and the rest checked again.
    const int given = count < PLAN_RATE_CHANGE_CAPACITY ? count : PLAN_RATE_CHANGE_CAPACITY;
    for (;;) {
        candidate.plan = base;
        int slot = 0;
        for (int i = 0; i < given; ++i) {
            if (taken[i]) candidate.plan.rate_changes[slot++] = held[i];
        }
        order_rate_changes(candidate.plan, 0);
        const RateCheck check = check_rate_changes(candidate);
        if (check.problem == RATE_PROBLEM_NONE) break;
        const int blamed = blamed_change(check, held, taken, given);
        if (blamed < 0) return refused + 1;  // not met: every check names a change given
        taken[blamed] = false;
        entries[blamed].check = check;
        ++refused;
    }
    for (int i = 0; i < given; ++i) entries[i].stored = taken[i];
    analysis.plan = candidate.plan;
    return refused;
}
