// What the benchmarks that start the program as a user runs it share: a
// scratch folder, a run of the binary with a script on standard input, the
// CPU time of the runs and the medians of the timings.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A scratch folder under TMPDIR, removed with what it holds by remove_scratch.
inline bool make_scratch(std::string& folder) {
    const char* base = std::getenv("TMPDIR");
    folder =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tallyvista-bench-XXXXXX";
    return mkdtemp(folder.data()) != nullptr;
}

inline void remove_scratch(const std::string& folder, const std::string& name) {
    std::remove(name.c_str());
    rmdir(folder.c_str());
}

inline double file_bytes(const std::string& name) {
    std::FILE* saved = std::fopen(name.c_str(), "r");
    if (saved == nullptr) return 0;
    std::fseek(saved, 0, SEEK_END);
    double bytes = static_cast<double>(std::ftell(saved));
    std::fclose(saved);
    return bytes;
}

inline double median_of(std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    std::size_t half = times.size() / 2;
    return times.size() % 2 == 1 ? times[half] : (times[half - 1] + times[half]) / 2;
}

// User and system time of every child waited for so far.
inline double children_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The medians of the timed runs and of those they are set beside, in wall
// time (`name`_ms, `base`_ms) and in CPU time (`name`_cpu_ms,
// `base`_cpu_ms), and their ratios (`name`_per_`base`,
// `name`_cpu_per_`base`).
inline void report_medians(benchmark::State& state, const std::string& name,
                           const std::string& base, std::vector<double>& ms,
                           std::vector<double>& base_ms, std::vector<double>& cpu,
                           std::vector<double>& base_cpu) {
    if (ms.empty()) return;
    double timed = median_of(ms);
    double other = median_of(base_ms);
    state.counters[name + "_ms"] = timed;
    state.counters[base + "_ms"] = other;
    state.counters[name + "_per_" + base] = timed / other;
    double work = median_of(cpu);
    double other_work = median_of(base_cpu);
    state.counters[name + "_cpu_ms"] = work;
    state.counters[base + "_cpu_ms"] = other_work;
    state.counters[name + "_cpu_per_" + base] = work / other_work;
}

// Runs `run` then `base_run` once each per iteration, timing each whole in
// wall-clock time and in the CPU time of the children it waited for, and
// reports their medians as report_medians does. A run that fails stops the
// benchmark with an error.
template <typename Run, typename BaseRun>
void time_runs_in_turn(benchmark::State& state, const std::string& name, const std::string& base,
                       Run run, BaseRun base_run) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    std::vector<double> base_ms;
    std::vector<double> cpu;
    std::vector<double> base_cpu;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        double cpu_start = children_cpu_ms();
        bool ok = run();
        Clock::time_point between = Clock::now();
        double cpu_between = children_cpu_ms();
        ok = base_run() && ok;
        Clock::time_point end = Clock::now();
        double cpu_end = children_cpu_ms();
        if (!ok) {
            state.SkipWithError("a run failed");
            break;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(between - start).count());
        base_ms.push_back(std::chrono::duration<double, std::milli>(end - between).count());
        cpu.push_back(cpu_between - cpu_start);
        base_cpu.push_back(cpu_end - cpu_between);
    }
    report_medians(state, name, base, ms, base_ms, cpu, base_cpu);
}

// Writes `bytes` into the file `name`.
inline bool write_file(const std::string& name, const std::string& bytes) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The keys that save a new loan of `months` months from January of year 1
// as `name`, then a confirmed exit.
inline std::string new_loan_keys(const char* months, const char* name) {
    return std::string("n\n1-1\n120000\n20000\n") + months + "\n6\ns" + name + "\ney\n";
}

// True when the child `pid` is waited for and ended with status 0.
inline bool ended_well(pid_t pid) {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The binary in `folder` with `script` as its input, `argument` (when not
// null) on its command line, and its screen discarded. True when it ended
// with status 0.
inline bool run_program(const std::string& folder, const std::string& script,
                        const char* argument = nullptr) {
    pid_t pid = fork();
    if (pid == 0) {
        int input = open(script.c_str(), O_RDONLY);
        int output = open("/dev/null", O_WRONLY);
        if (input < 0 || output < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(input, 0);
        dup2(output, 1);
        dup2(output, 2);
        execl(TALLYVISTA_BINARY, "tallyvista", argument, nullptr);
        _exit(127);
    }
    return ended_well(pid);
}
