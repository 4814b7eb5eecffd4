// --journal against --csv --cents, each as a user runs it: the binary started
// with the options and the name of a saved analysis, its output into a file
// of the scratch folder (BM_JournalAgainstCsvToFile) or /dev/null
// (BM_JournalAgainstCsvToNull), in alternate runs of the same iterations.
//
// The analysis is the longest a new loan can hold: 32,755 months from
// January of year 1, 200,000 at 0.1 %, whose rows in whole cents run the
// whole term. hledger is the format, as the only one of the three whose
// dates reach back to the month before year 1's January. The counters are
// the medians in wall-clock time (journal_ms, csv_ms, journal_per_csv) and in
// the processes' CPU time, start-up included, and the bytes each writes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "process_runs.h"

namespace {

// The binary in `folder` with `arguments`, its input empty and its output
// into `output`. True when it ended with status 0.
bool run_export(const std::string& folder, const std::vector<const char*>& arguments,
                const std::string& output) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("tallyvista"));
    for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int input = open("/dev/null", O_RDONLY);
        int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(input, 0);
        dup2(out, 1);
        execv(TALLYVISTA_BINARY, argv.data());
        _exit(127);
    }
    return ended_well(pid);
}

void run_against_csv(benchmark::State& state, bool to_file) {
    std::string folder;
    if (!make_scratch(folder)) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::string make_script = folder + "/make";
    const std::string longest = folder + "/longest";
    const std::string journal_out = to_file ? folder + "/longest.journal" : "/dev/null";
    const std::string csv_out = to_file ? folder + "/longest.csv" : "/dev/null";
    if (!write_file(make_script, "n\n1-1\n200000\n0\n32755\n0.1\nslongest\ney\n") ||
        !run_program(folder, make_script)) {
        state.SkipWithError("cannot save the analysis");
        return;
    }
    const std::vector<const char*> journal = {"--journal", "hledger", "longest"};
    const std::vector<const char*> csv = {"--csv", "longest", "--cents"};
    time_runs_in_turn(
        state, "journal", "csv", [&] { return run_export(folder, journal, journal_out); },
        [&] { return run_export(folder, csv, csv_out); });
    if (to_file) {
        state.counters["journal_bytes"] = file_bytes(journal_out);
        state.counters["csv_bytes"] = file_bytes(csv_out);
        std::remove(journal_out.c_str());
        std::remove(csv_out.c_str());
    }
    std::remove(make_script.c_str());
    remove_scratch(folder, longest);
}

void BM_JournalAgainstCsvToFile(benchmark::State& state) { run_against_csv(state, true); }
BENCHMARK(BM_JournalAgainstCsvToFile)->Unit(benchmark::kMillisecond)->Iterations(41);

void BM_JournalAgainstCsvToNull(benchmark::State& state) { run_against_csv(state, false); }
BENCHMARK(BM_JournalAgainstCsvToNull)->Unit(benchmark::kMillisecond)->Iterations(41);

}  // namespace
