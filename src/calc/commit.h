// The one door of every change to the analysis: a worksheet edit, a new
// loan, a plan value, a file read and the command line's plan all come
// through commit_analysis, so that the analysis held is always one whose
// plan works with its loan, and what is saved reads back.
#pragma once

#include <cstdint>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/rate_changes.h"
#include "calc/refusals.h"
#include "model/worksheet.h"

// Whether a change's plan follows its loan.
enum PlanTaking : std::int8_t {
    // A change of the loan: a plan not set starts again at the loan's first
    // payment not yet made (keep_plan_within_loan).
    PLAN_FOLLOWS_LOAN,
    // The plan as the change gives it: a plan value typed, or a plan read.
    PLAN_AS_GIVEN,
};

// Takes `candidate` as the analysis when its plan works with its loan: no
// rate change it holds is refused by check_rate_changes. `results` are held
// beside `current` (results_of); a change taken makes them the candidate's,
// from the same passes that checked it, so that each change walks each rule
// set once and no reader walks again. Otherwise `current` and `results` stay
// as they were, and the check says why.
[[nodiscard]] RateCheck commit_analysis(Analysis& current, AnalysisResults& results,
                                        Analysis candidate, PlanTaking taking);

// True when the check refused nothing.
inline bool rate_check_passed(const RateCheck& check) { return check.problem == RATE_PROBLEM_NONE; }

// Why a change was not taken: by the worksheet's rules (its recalculation)
// or by the plan's. Both none when it was taken.
struct ChangeRefusal {
    Refusal recalculation;
    RateCheck check;
};

// Commits the worksheet `candidate`, brought into step by the caller, with
// the analysis's plan, as a change of the loan.
[[nodiscard]] RateCheck commit_worksheet(Analysis& current, AnalysisResults& results,
                                         const LoanWorksheet& candidate);

// The recalculation after `changed` on a copy of the worksheet, committed as
// commit_worksheet commits it. A refused recalculation changes nothing but a
// plan not set, which follows the loan as after any change of it.
[[nodiscard]] ChangeRefusal recalculate_analysis(Analysis& analysis, AnalysisResults& results,
                                                 FieldId changed);
