#include "app/csv_export.h"

#include "app/cost_options.h"
#include "calc/analysis_results.h"
#include "calc/commit.h"
#include "calc/cost_figures.h"
#include "calc/prepayment_plan.h"
#include "calc/rate_changes.h"
#include "calc/row_walk.h"
#include "model/number_format.h"
#include "reports/schedule_csv.h"

namespace {

// A payment number given with --`option` that lies beyond the loan read.
void complain_beyond_term(int number, const char* option, const LoanWorksheet& ws,
                          const std::string& shown, std::FILE* err) {
    std::fprintf(err, "tallyvista: payment number %d for --%s is beyond the %d payments of %s\n",
                 number, option, plan_last_payment_number(ws), shown.c_str());
}

// The first payment number given that the loan read does not take, named
// with the option it came with: beyond the term or among the payments made.
// EXIT_USAGE after the message, or 0 when every one is taken.
int refuse_payment_outside_loan(const Analysis& analysis, const CommandPlan& given,
                                const std::string& shown, std::FILE* err) {
    const PrepaymentPlan& plan = analysis.plan;
    const LoanWorksheet& ws = analysis.ws;
    const char* option = "extra";
    int number = plan.start_payment;
    PlanPaymentCheck check = given.start_given ? check_plan_payment(ws, number) : PAYMENT_IN_RANGE;
    for (int i = 0; i < given.one_time_count && check == PAYMENT_IN_RANGE; ++i) {
        option = "once";
        number = plan.one_time[i].payment;
        check = check_plan_payment(ws, number);
    }
    if (check == PAYMENT_IN_RANGE) return 0;
    if (check == PAYMENT_BEYOND_TERM) {
        complain_beyond_term(number, option, ws, shown, err);
    } else {
        std::fprintf(err,
                     "tallyvista: payment number %d for --%s is among the %d payments already "
                     "made of %s\n",
                     number, option, ws.payments_paid, shown.c_str());
    }
    std::fputs(USAGE_HINT, err);
    return EXIT_USAGE;
}

// Why a rate change given, or --keep-payment, could not be taken for the
// loan read: the first refused, by its option and value.
int refuse_command_rates(const CommandPlan& given, const PlanEntry* entries,
                         const LoanWorksheet& ws, const std::string& shown, std::FILE* err) {
    for (int i = 0; i <= given.rate_count; ++i) {
        // The rule first, as it was entered first.
        const int at = i == 0 ? given.rate_count : i - 1;
        const PlanEntry& entry = entries[at];
        if (entry.stored) continue;
        const std::string option = at == given.rate_count
                                       ? "--keep-payment"
                                       : "--rate " + std::string(given.rate_text[at]);
        if (entry.refusal != REFUSAL_NONE) {
            complain_beyond_term(given.plan.rate_changes[at].payment, "rate", ws, shown, err);
        } else {
            char reason[128];
            describe_rate_check(reason, sizeof reason, entry.check);
            std::fprintf(err, "tallyvista: %s: %s\n", option.c_str(), reason);
        }
        break;
    }
    std::fputs(USAGE_HINT, err);
    return EXIT_USAGE;
}

// The costs given in place of the file's; EXIT_USAGE after the message where
// the loan read does not take them, else 0.
int take_costs_given(Analysis& analysis, AnalysisResults& results, const CommandCosts& given,
                     std::FILE* err) {
    const Refusal refusal = take_command_costs(analysis, results, given);
    if (refusal == REFUSAL_NONE) return 0;
    char reason[128];
    format_refusal(reason, sizeof reason, refusal, analysis.ws, {});
    std::fprintf(err, "tallyvista: --closing %s: %s\n", given.closing_text, reason);
    std::fputs(USAGE_HINT, err);
    return EXIT_USAGE;
}

// The CSV's cost columns for the rows written, where the analysis has costs:
// the mortgage insurance as the costs page has it for those rows.
const CsvCostColumns* cost_columns(const Analysis& analysis, CsvCostColumns& columns) {
    if (!costs_are_set(analysis.costs)) return nullptr;
    const CostFigures figures = cost_figures(analysis);
    columns.mortgage_insurance = figures.monthly_mortgage_insurance;
    columns.last_insured =
        figures.has_plan ? figures.planned.last_paid : figures.scheduled.last_paid;
    columns.escrow = figures.escrow;
    return &columns;
}

}  // namespace

int prepare_export(Analysis& analysis, const CommandPlan& given, bool with_plan,
                   const std::string& shown, std::FILE* err) {
    // The results are held beside the analysis, as every commit keeps them,
    // for the checks of the rate changes.
    AnalysisResults results = results_of(analysis);
    const int refused_costs = take_costs_given(analysis, results, given.costs, err);
    if (refused_costs != 0) return refused_costs;
    if (!with_plan) {
        // The amortization table's rows: no plan.
        Analysis without_plan = analysis;
        without_plan.plan = no_plan(analysis.ws);
        static_cast<void>(commit_analysis(analysis, results, without_plan, PLAN_AS_GIVEN));
        return -1;
    }
    if (given.source == PLAN_SOURCE_FILE && !plan_is_set(analysis.plan)) {
        std::fprintf(err, "tallyvista: %s: no prepayment plan\n", shown.c_str());
        return EXIT_TROUBLE;
    }
    if (given.source == PLAN_SOURCE_GIVEN) {
        Analysis extras = analysis;
        extras.plan = command_plan_for(given, analysis.ws);
        // Whole cents first: the rate changes are checked in the rows' own arithmetic.
        if (given.whole_cents) extras.plan.arithmetic = PLAN_WHOLE_CENTS;
        // Without a rate change yet, nothing here is refused.
        static_cast<void>(commit_analysis(analysis, results, extras, PLAN_AS_GIVEN));
        const int refused = refuse_payment_outside_loan(analysis, given, shown, err);
        if (refused != 0) return refused;
        PlanEntry entries[PLAN_RATE_CHANGE_CAPACITY + 1];
        if (enter_command_rates(analysis, results, given, entries) > 0) {
            return refuse_command_rates(given, entries, analysis.ws, shown, err);
        }
    }
    if (given.whole_cents && analysis.plan.arithmetic != PLAN_WHOLE_CENTS) {
        // The file's rate changes, in whole cents, must still be taken.
        Analysis in_cents = analysis;
        in_cents.plan.arithmetic = PLAN_WHOLE_CENTS;
        const RateCheck check = commit_analysis(analysis, results, in_cents, PLAN_AS_GIVEN);
        if (!rate_check_passed(check)) {
            char text[128];
            describe_rate_check(text, sizeof text, check);
            std::fprintf(err, "tallyvista: --cents: %s\n", text);
            std::fputs(USAGE_HINT, err);
            return EXIT_USAGE;
        }
    }
    return -1;
}

int write_analysis_csv(Analysis& analysis, const CommandPlan& given, const std::string& shown,
                       std::FILE* out, std::FILE* err) {
    const int status =
        prepare_export(analysis, given, given.source != PLAN_SOURCE_NONE, shown, err);
    if (status >= 0) return status;
    // In whole cents a loan whose payment does not cover a month's interest
    // has no rows, though it has a schedule: not a header alone, but why.
    const bool in_cents = given.source == PLAN_SOURCE_NONE
                              ? given.whole_cents
                              : analysis.plan.arithmetic == PLAN_WHOLE_CENTS;
    Cents payment = 0;
    Cents interest = 0;
    if (in_cents && !cents_payment_covers(analysis.ws, payment, interest)) {
        char texts[2][32];
        format_cents(texts[0], sizeof texts[0], payment);
        format_cents(texts[1], sizeof texts[1], interest);
        std::fprintf(err,
                     "tallyvista: %s: in whole cents the payment %s must be above the month's "
                     "interest of %s\n",
                     shown.c_str(), texts[0], texts[1]);
        return EXIT_TROUBLE;
    }
    CsvCostColumns columns{};
    const CsvCostColumns* costs = cost_columns(analysis, columns);
    if (given.source == PLAN_SOURCE_NONE) {
        // The amortization table's rows, with no plan and no balloon.
        RowRules rules = AMORTIZATION_TABLE_ROWS;
        if (given.whole_cents) rules.arithmetic = ARITHMETIC_WHOLE_CENTS;
        RowWalk walk = start_rows(analysis, rules);
        write_schedule_csv(walk, TABLE_AMORTIZATION, out, costs);
        return 0;
    }
    RowWalk walk = start_rows(analysis, plan_row_rules(analysis.plan, EXTRAS_OF_PLAN));
    write_schedule_csv(walk, plan_table(analysis.plan), out, costs);
    return 0;
}
