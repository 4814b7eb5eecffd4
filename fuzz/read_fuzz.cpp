// Reading: the input is an analysis file given to the reader, which runs the
// nine recalculations as it goes, then its plan block and its costs, which
// must hold only values a plan and the costs take whatever the file holds.
// What was read is then saved and read again: the second read takes every
// value and gives back the worksheet bit for bit and the plan exactly, so
// that read, save, read is stable whatever the first file held.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file/cost_block.h"
#include "file/plan_block.h"
#include "fuzz_checks.h"
#include "screens/read_messages.h"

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

    // Saved as the program saves it: the whole file for loans of up to fifty
    // years, beyond that the block and the saved values without the plan,
    // as writing thousands of rows would slow every run.
    static char buffer[4 << 20];
    std::FILE* file = fmemopen(buffer, sizeof buffer, "w+");
    if (file == nullptr) return 0;
    const CalendarDate date{2026, 12, 20};
    const bool whole = ws.term_months <= 600;
    if (whole) {
        if (!write_analysis(analysis, file, date)) std::abort();
    } else {
        write_worksheet_block(ws, {file, LineEnds::CR_LF}, date);
        write_saved_values({ws, no_plan(ws)}, {file, LineEnds::CR_LF});
    }
    std::fflush(file);
    std::rewind(file);
    LoanWorksheet back = first_screen_worksheet();
    static ReadReport report;
    const AnalysisRecord again = parse_analysis(file);
    static_cast<void>(take_analysis(back, again, &report));
    const PlanTaken taken = take_plan_block(again.plan, back);
    std::fclose(file);
    if (report.total != 0) {
        char described[128];
        describe_not_taken(described, sizeof described, report.items[0]);
        std::fprintf(stderr, "read again, line %d not read: %s\n", report.items[0].line, described);
        std::abort();
    }
    if (taken.note_count != 0) {
        std::fprintf(stderr, "read again, plan line %d not read\n", taken.notes[0].line);
        std::abort();
    }
    expect_same_worksheet(ws, back);
    if (whole) expect_same_plan(plan_is_set(plan) ? plan : no_plan(back), taken.plan);
    return 0;
}
