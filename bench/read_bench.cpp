// Reading an analysis as a user does: the binary started with the name of a
// saved analysis on its command line and a confirmed exit on its standard
// input, so that it reads the file, draws the worksheet and ends.
//
// BM_ReadLongestAgainstOneMonth sets the read of the longest analysis a new
// loan can hold (32,755 months from January of year 1, 2.8 MB, 575 printed
// pages) beside the read of a 1-month analysis of the same loan, in
// alternate runs of the same iterations. Both files are saved by the program
// itself first. Its counters are the medians of both in wall-clock time
// (longest_ms, one_month_ms, longest_per_one_month) and in the processes'
// CPU time (longest_cpu_ms, one_month_cpu_ms, longest_cpu_per_one_month),
// start-up included.
#include <benchmark/benchmark.h>

#include <string>

#include "process_runs.h"

namespace {

void BM_ReadLongestAgainstOneMonth(benchmark::State& state) {
    std::string folder;
    if (!make_scratch(folder)) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::string make_script = folder + "/make";
    const std::string exit_script = folder + "/exit";
    const std::string longest = folder + "/longest";
    const std::string one_month = folder + "/one-month";
    // Each analysis is saved by a run of its own: the exit ends the run.
    const bool made = write_file(make_script, new_loan_keys("32755", "longest")) &&
                      run_program(folder, make_script) &&
                      write_file(make_script, new_loan_keys("1", "one-month")) &&
                      run_program(folder, make_script) && write_file(exit_script, "ey\n");
    if (!made) {
        state.SkipWithError("cannot save the analyses");
        return;
    }
    time_runs_in_turn(
        state, "longest", "one_month", [&] { return run_program(folder, exit_script, "longest"); },
        [&] { return run_program(folder, exit_script, "one-month"); });
    state.counters["longest_bytes"] = file_bytes(longest);
    state.counters["one_month_bytes"] = file_bytes(one_month);
    std::remove(make_script.c_str());
    std::remove(exit_script.c_str());
    std::remove(one_month.c_str());
    remove_scratch(folder, longest);
}
BENCHMARK(BM_ReadLongestAgainstOneMonth)->Unit(benchmark::kMillisecond)->Iterations(41);

}  // namespace
