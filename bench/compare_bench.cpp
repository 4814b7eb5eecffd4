// Loans side by side against reading them: `--compare` of four analyses of
// the longest loan a new worksheet holds (32,755 months from January of year
// 1, at four low rates), set beside the four reads a user makes to see them one
// by one (the binary started with each name and a confirmed exit, as the
// read benchmark runs it), in alternate runs of the same iterations. Each
// comparison reads the four files, works out each loan's costs and APR and
// walks the four loans side by side in whole cents.
// Its counters are the medians of the comparison and of the four reads
// together, in wall-clock time (compare_ms, four_reads_ms,
// compare_per_four_reads) and in the processes' CPU time, start-up included.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "process_runs.h"

namespace {

// Rates at which the longest loan's payment, to the cent, is above the
// first month's interest, so that all its rows are walked: at 6 % the two
// are equal in whole cents and the comparison has no rows to walk.
constexpr const char* RATES[] = {"0.1", "0.2", "0.25", "0.3"};
constexpr const char* NAMES[] = {"long-a", "long-b", "long-c", "long-d"};

// The binary with `arguments`, its input empty and its output discarded.
bool run_compare(const std::string& folder, const std::vector<const char*>& arguments) {
    pid_t pid = fork();
    if (pid == 0) {
        int input = open("/dev/null", O_RDONLY);
        int output = open("/dev/null", O_WRONLY);
        if (input < 0 || output < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(input, 0);
        dup2(output, 1);
        dup2(output, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("tallyvista"));
        for (const char* argument : arguments) argv.push_back(const_cast<char*>(argument));
        argv.push_back(nullptr);
        execv(TALLYVISTA_BINARY, argv.data());
        _exit(127);
    }
    return ended_well(pid);
}

void BM_CompareFourLongestAgainstReadingThem(benchmark::State& state) {
    std::string folder;
    if (!make_scratch(folder)) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::string make_script = folder + "/make";
    const std::string exit_script = folder + "/exit";
    bool made = write_file(exit_script, "ey\n");
    for (int k = 0; k < 4 && made; ++k) {
        const std::string keys =
            std::string("n\n1-1\n120000\n20000\n32755\n") + RATES[k] + "\ns" + NAMES[k] + "\ney\n";
        made = write_file(make_script, keys) && run_program(folder, make_script);
    }
    if (!made) {
        state.SkipWithError("cannot save the analyses");
        return;
    }
    const std::vector<const char*> compare = {"--compare", NAMES[0], NAMES[1], NAMES[2], NAMES[3]};
    time_runs_in_turn(
        state, "compare", "four_reads", [&] { return run_compare(folder, compare); },
        [&] {
            bool ok = true;
            for (const char* name : NAMES) ok = run_program(folder, exit_script, name) && ok;
            return ok;
        });
    std::remove(make_script.c_str());
    std::remove(exit_script.c_str());
    for (int k = 0; k < 3; ++k) std::remove((folder + "/" + NAMES[k]).c_str());
    remove_scratch(folder, folder + "/" + NAMES[3]);
}
BENCHMARK(BM_CompareFourLongestAgainstReadingThem)->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
