#include "calc/commit.h"

#include "calc/recalculate.h"

RateCheck commit_analysis(Analysis& current, AnalysisResults& results, Analysis candidate,
                          PlanTaking taking) {
    if (taking == PLAN_FOLLOWS_LOAN) keep_plan_within_loan(candidate);
    // Two changes at one payment are refused before any row is walked.
    if (rate_changes_share_a_payment(candidate.plan)) return rate_check_of(candidate, {}, {});
    const AnalysisResults worked = results_of(candidate);
    if (rate_check_passed(worked.check)) {
        current = candidate;
        results = worked;
    }
    return worked.check;
}

RateCheck commit_worksheet(Analysis& current, AnalysisResults& results,
                           const LoanWorksheet& candidate) {
    // A copy of the whole analysis, so that its costs stay with it.
    Analysis changed = current;
    changed.ws = candidate;
    return commit_analysis(current, results, changed, PLAN_FOLLOWS_LOAN);
}

ChangeRefusal recalculate_analysis(Analysis& analysis, AnalysisResults& results, FieldId changed) {
    LoanWorksheet candidate = analysis.ws;
    ChangeRefusal refused{recalculate_or_refuse(candidate, changed), {}};
    refused.check = commit_worksheet(analysis, results, candidate);
    return refused;
}
