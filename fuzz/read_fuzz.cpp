// Reading: the input is an analysis file given to the reader, which runs the
// nine recalculations as it goes, then its plan block, which must fit the
// loan read whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "file/analysis_reader.h"
#include "file/plan_block.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoanWorksheet ws = first_screen_worksheet();
    std::FILE* source = size > 0 ? fmemopen(const_cast<std::uint8_t*>(data), size, "r")
                                 : std::fopen("/dev/null", "r");
    if (source == nullptr) return 0;
    static_cast<void>(read_analysis_from(ws, source));  // every worksheet is checked
    std::rewind(source);
    const PrepaymentPlan plan = read_plan_block(source, ws);
    std::fclose(source);
    check_worksheet(ws);
    check_plan(plan, ws);
    return 0;
}
