// Reading: the input is an analysis file given to the reader, which runs the
// nine recalculations as it goes, then its plan block and its costs, which
// must hold only values a plan and the costs take whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "file/analysis_reader.h"
#include "file/cost_block.h"
#include "file/plan_block.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoanWorksheet ws = first_screen_worksheet();
    std::FILE* source = size > 0 ? fmemopen(const_cast<std::uint8_t*>(data), size, "r")
                                 : std::fopen("/dev/null", "r");
    if (source == nullptr) return 0;
    // One pass, as the reader makes it; every worksheet is checked.
    const AnalysisRecord record = parse_analysis(source);
    static_cast<void>(take_analysis(ws, record));
    const PrepaymentPlan plan = take_plan_block(record.plan, ws).plan;
    const LoanCosts costs = take_cost_lines(record.costs, ws).costs;
    std::fclose(source);
    check_worksheet(ws);
    check_plan(plan, ws);
    const Analysis analysis = {ws, plan, costs};
    check_costs(costs, &analysis);
    return 0;
}
