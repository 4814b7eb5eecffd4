#include "calc/commit.h"

#include "calc/recalculate.h"

RateCheck commit_analysis(Analysis& current, Analysis candidate, PlanTaking taking) {
    if (taking == PLAN_FOLLOWS_LOAN) keep_plan_within_loan(candidate);
    const RateCheck check = check_rate_changes(candidate);
    if (rate_check_passed(check)) current = candidate;
    return check;
}

RateCheck commit_worksheet(Analysis& current, const LoanWorksheet& candidate) {
    return commit_analysis(current, {candidate, current.plan}, PLAN_FOLLOWS_LOAN);
}

ChangeRefusal recalculate_analysis(Analysis& analysis, FieldId changed) {
    LoanWorksheet candidate = analysis.ws;
    ChangeRefusal refused{recalculate_or_refuse(candidate, changed), {}};
    refused.check = commit_worksheet(analysis, candidate);
    return refused;
}
