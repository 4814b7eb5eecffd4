// Editing: the input is a sequence of records, each an entry typed into a
// field of the worksheet or of the prepayment plan, or a recalculation, run
// on one worksheet and its plan the way the command loop runs them.
//   record: op, then for an entry: field, length, that many line bytes;
//           for a recalculation: the id (any signed byte).
//   op % 3: 0 a worksheet entry, 1 a recalculation, 2 a plan entry (the
//   rate changes and the payment rule among its fields).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/commit.h"
#include "calc/rate_changes.h"
#include "calc/recalculate.h"
#include "entry/field_editor.h"
#include "entry/plan_editor.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Analysis analysis = {first_screen_worksheet(), {}};
    LoanWorksheet& ws = analysis.ws;
    PrepaymentPlan& plan = analysis.plan;
    plan = no_plan(ws);
    // Held beside the analysis as the command loop holds them.
    AnalysisResults results = results_of(analysis);
    std::size_t at = 0;
    while (at < size) {
        std::uint8_t op = data[at++];
        if (op % 3 == 2) {
            if (at + 2 > size) break;
            auto field = static_cast<PlanFieldId>(data[at++] % PLAN_FIELD_COUNT);
            std::size_t length = data[at++] % 16;
            if (length > size - at) length = size - at;
            std::string_view line(reinterpret_cast<const char*>(data + at), length);
            at += length;
            // The arithmetic takes words, which random bytes seldom give.
            if (plan_field_kind(field) == PLAN_VALUE_CHOICE && length > 0) {
                line = (line[0] & 1) != 0 ? "c" : "w";
            }
            // A value the plan takes leaves rate changes the rule takes.
            if (enter_plan_value(analysis, results, field, line) &&
                check_rate_changes(analysis).problem != RATE_PROBLEM_NONE) {
                std::abort();
            }
        } else if (op % 3 == 0) {
            if (at + 2 > size) break;
            FieldId field = static_cast<FieldId>(data[at++] % 16);
            std::size_t length = data[at++] % 16;
            if (length > size - at) length = size - at;
            std::string_view line(reinterpret_cast<const char*>(data + at), length);
            at += length;
            // As the command loop takes an edit: on a copy, committed with
            // the plan. Refused values, recalculations and commits change
            // nothing; the checks below hold either way.
            LoanWorksheet candidate = ws;
            static_cast<void>(enter_field_value(candidate, field, line));
            static_cast<void>(recalculate(candidate, field));
            static_cast<void>(commit_worksheet(analysis, results, candidate));
        } else {
            if (at >= size) break;
            static_cast<void>(recalculate_analysis(
                analysis, results, static_cast<FieldId>(static_cast<std::int8_t>(data[at++]))));
        }
        check_worksheet(ws);
        // The commit holds no analysis whose rate changes the rule refuses.
        if (check_rate_changes(analysis).problem != RATE_PROBLEM_NONE) std::abort();
        // The results held are the analysis's own, whether the change was
        // taken or refused.
        if (!same_results(results, results_of(analysis))) std::abort();
        check_plan(plan, ws);
    }
    return 0;
}
