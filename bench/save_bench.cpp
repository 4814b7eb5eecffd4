// Saving an analysis: the longest schedule the worksheet can hold (32767
// monthly payments, 575 printed pages) against an everyday 360-month loan.
// The schedule is written row by row as it is computed, so neither the time
// per row nor the memory may grow with the term. peak_rss_kb is the
// process's peak resident size so far: run one case per process
// (--benchmark_filter=BM_SaveAnalysis/32767) to compare the terms.
//
// BM_SaveAgainstBareLoop sets the longest save beside the formatting limit of
// plain stdio: a bare loop that fprintfs the same schedule rows into a file
// of the same folder, timed in the same iterations. Its counters are the
// medians of both and their ratio, in wall-clock time (save_per_bare, the
// save's flush to disk included) and in the process's CPU time
// (save_cpu_per_bare, which other programs on the machine disturb less).
//
// BM_WholeRunAgainstBareLoop does the same for the program as a user runs
// it: the binary started with a script on standard input (the new loan of
// 32,755 months, its recalculation, the save, the exit) beside the bare loop
// over the same rows. whole_per_bare and whole_cpu_per_bare include the
// program's start-up and everything it draws.
//
// BM_WholeRunAgainstFloor sets the same run beside the physical floor of a
// save: a process that only writes the bytes the program saved with write,
// fsync, rename over the file and an fsync of the folder. The fair floor is
// a whole process as the program is: save_floor, started by exec, pays the
// start of a process and its loading as the program does, and maps the
// bytes from a file the page cache holds before it writes them; floor_ms and
// whole_per_floor are its median and the ratio of the medians in wall-clock
// time. The second floor is a forked child of the benchmark that has the
// bytes in memory already and pays no exec and no loading: fork_floor_ms and
// whole_per_fork_floor, a bound no program started from a shell can reach.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calc/schedule.h"
#include "file/analysis_writer.h"
#include "model/clock.h"
#include "process_runs.h"
#include "reports/amortization.h"

namespace {

constexpr CalendarDate DATE = {2026, 12, 20};

// Every section of the file present: something financed and a payment. The
// members are set as the recalculation would leave them, near enough for
// the file's size and shape.
LoanWorksheet loan_of(std::int16_t term_months) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "longest");
    ws.first_payment = 24289;
    ws.purchase_price = 120000;
    ws.down_payment = 20000;
    ws.amount_financed = 100000;
    ws.percent_down = 16.666666f;
    ws.term_months = term_months;
    ws.term_years = static_cast<float>(term_months / 12.0L);
    ws.last_payment = static_cast<MonthIndex>(ws.first_payment + term_months - 1);
    ws.annual_rate = 6;
    ws.monthly_payment = term_months == 360 ? 599.55f : 500.01f;
    ws.interest_year = 2024;
    ws.total_loan_cost = ws.monthly_payment * term_months;
    ws.total_interest = ws.total_loan_cost - ws.amount_financed;
    ws.total_investment = ws.total_loan_cost + ws.down_payment;
    return ws;
}

void report_peak_memory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

// The whole file formatted into a stream that discards it.
void BM_WriteAnalysis(benchmark::State& state) {
    const LoanWorksheet ws = loan_of(static_cast<std::int16_t>(state.range(0)));
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        std::rewind(sink);
        benchmark::DoNotOptimize(write_analysis(analysis_of(ws), sink, DATE));
        std::fflush(sink);
    }
    std::fclose(sink);
    report_peak_memory(state);
}
BENCHMARK(BM_WriteAnalysis)->Arg(360)->Arg(32767)->Unit(benchmark::kMillisecond);

// The save as the `s` command makes it: temporary file, flush to disk,
// rename over the file saved before.
void BM_SaveAnalysis(benchmark::State& state) {
    const LoanWorksheet ws = loan_of(static_cast<std::int16_t>(state.range(0)));
    std::string folder;
    if (!make_scratch(folder)) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::string name = folder + "/longest";
    for (auto _ : state) {
        if (save_analysis_as(analysis_of(ws), name.c_str(), DATE) != FILE_DONE) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.counters["file_bytes"] = file_bytes(name);
    remove_scratch(folder, name);
    report_peak_memory(state);
}
BENCHMARK(BM_SaveAnalysis)->Arg(360)->Arg(4096)->Arg(32767)->Unit(benchmark::kMillisecond);

// The schedule's rows as one fprintf each, with CR LF written in the format:
// no worksheet block, no graph, no headings, no flush to disk.
bool write_rows_bare(const LoanWorksheet& ws, const char* name) {
    std::FILE* file = std::fopen(name, "w");
    if (file == nullptr) return false;
    float balance = ws.amount_financed;
    for (int k = 1; k <= ws.term_months; ++k) {
        AmortizationRow row = amortization_row(balance, ws.annual_rate, ws.monthly_payment);
        balance = row.balance;
        YearMonth due = decode_month_index(static_cast<MonthIndex>(ws.first_payment + (k - 1)));
        std::fprintf(file, "     %4d-[%c]  %2d-1-%2d  %10.2f   %10.2f   %10.2f   %10.2f \r\n", k,
                     k <= ws.payments_paid ? 'X' : ' ', due.month, due.year,
                     static_cast<double>(ws.monthly_payment), static_cast<double>(row.principal),
                     static_cast<double>(row.interest), static_cast<double>(row.balance));
    }
    return std::fclose(file) == 0;
}

double cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void BM_SaveAgainstBareLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const LoanWorksheet ws = loan_of(32767);
    std::string folder;
    if (!make_scratch(folder)) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::string saved = folder + "/longest";
    const std::string bare = folder + "/bare";
    std::vector<double> save_ms;
    std::vector<double> bare_ms;
    std::vector<double> save_cpu;
    std::vector<double> bare_cpu;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        double cpu_start = cpu_ms();
        bool ok = save_analysis_as(analysis_of(ws), saved.c_str(), DATE) == FILE_DONE;
        Clock::time_point between = Clock::now();
        double cpu_between = cpu_ms();
        ok = write_rows_bare(ws, bare.c_str()) && ok;
        Clock::time_point end = Clock::now();
        double cpu_end = cpu_ms();
        if (!ok) {
            state.SkipWithError("a write failed");
            break;
        }
        save_ms.push_back(std::chrono::duration<double, std::milli>(between - start).count());
        bare_ms.push_back(std::chrono::duration<double, std::milli>(end - between).count());
        save_cpu.push_back(cpu_between - cpu_start);
        bare_cpu.push_back(cpu_end - cpu_between);
    }
    report_medians(state, "save", "bare", save_ms, bare_ms, save_cpu, bare_cpu);
    state.counters["file_bytes"] = file_bytes(saved);
    state.counters["bare_bytes"] = file_bytes(bare);
    std::remove(bare.c_str());
    remove_scratch(folder, saved);
}
BENCHMARK(BM_SaveAgainstBareLoop)->Unit(benchmark::kMillisecond);

// The keys of the run as a user types them: the new loan of 32,755 months
// from January of year 1, saved as "longest", then a confirmed exit.
bool write_longest_script(const std::string& script) {
    return write_file(script, new_loan_keys("32755", "longest"));
}

void BM_WholeRunAgainstBareLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // The same loan as typed: first payment 1-0001 and 32,755 months, the
    // last month the calendar holds.
    LoanWorksheet ws = loan_of(32755);
    ws.first_payment = 13;
    std::string folder;
    if (!make_scratch(folder)) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::string script = folder + "/script";
    const std::string saved = folder + "/longest";
    const std::string bare = folder + "/bare";
    if (!write_longest_script(script)) {
        state.SkipWithError("cannot write the script");
        return;
    }
    std::vector<double> whole_ms;
    std::vector<double> bare_ms;
    std::vector<double> whole_cpu;
    std::vector<double> bare_cpu;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        double cpu_start = children_cpu_ms();
        bool ok = run_program(folder, script);
        Clock::time_point between = Clock::now();
        double cpu_between = cpu_ms();
        ok = write_rows_bare(ws, bare.c_str()) && ok;
        Clock::time_point end = Clock::now();
        double cpu_end = cpu_ms();
        if (!ok) {
            state.SkipWithError("a run failed");
            break;
        }
        whole_ms.push_back(std::chrono::duration<double, std::milli>(between - start).count());
        bare_ms.push_back(std::chrono::duration<double, std::milli>(end - between).count());
        whole_cpu.push_back(children_cpu_ms() - cpu_start);
        bare_cpu.push_back(cpu_end - cpu_between);
    }
    report_medians(state, "whole", "bare", whole_ms, bare_ms, whole_cpu, bare_cpu);
    state.counters["file_bytes"] = file_bytes(saved);
    state.counters["bare_bytes"] = file_bytes(bare);
    std::remove(bare.c_str());
    std::remove(script.c_str());
    remove_scratch(folder, saved);
}
BENCHMARK(BM_WholeRunAgainstBareLoop)->Unit(benchmark::kMillisecond)->Iterations(15);

std::string file_text(const std::string& name) {
    std::string text;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return text;
    char buffer[65536];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, count);
    std::fclose(file);
    return text;
}

// The floor in a process of its own: `bytes` under a temporary name, on
// disk, renamed over `name`, the rename on disk too.
bool run_floor(const std::string& folder, const std::string& name, const std::string& bytes) {
    pid_t pid = fork();
    if (pid == 0) {
        const std::string temporary = name + ".floor";
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) _exit(1);
        for (std::size_t done = 0; done < bytes.size();) {
            ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
            if (count <= 0) _exit(1);
            done += static_cast<std::size_t>(count);
        }
        if (fsync(fd) != 0 || close(fd) != 0) _exit(1);
        if (std::rename(temporary.c_str(), name.c_str()) != 0) _exit(1);
        int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || fsync(dir) != 0) _exit(1);
        _exit(0);
    }
    return ended_well(pid);
}

// The floor as a process started by exec: the bytes of `source` under a
// temporary name, on disk, renamed over `name`, the rename on disk too.
bool run_floor_program(const std::string& folder, const std::string& source,
                       const std::string& name) {
    pid_t pid = fork();
    if (pid == 0) {
        execl(SAVE_FLOOR_BINARY, "save_floor", source.c_str(), name.c_str(), folder.c_str(),
              nullptr);
        _exit(127);
    }
    return ended_well(pid);
}

void BM_WholeRunAgainstFloor(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::string folder;
    if (!make_scratch(folder)) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::string script = folder + "/script";
    const std::string saved = folder + "/longest";
    const std::string floor = folder + "/floor";
    if (!write_longest_script(script)) {
        state.SkipWithError("cannot write the script");
        return;
    }
    // The bytes the floor writes are the program's own save.
    if (!run_program(folder, script)) {
        state.SkipWithError("the first run failed");
        return;
    }
    const std::string bytes = file_text(saved);
    // The exec'd floor's source, written once and then held in the page cache.
    const std::string source = folder + "/source";
    const std::string fork_floor = folder + "/fork-floor";
    if (!write_file(source, bytes)) {
        state.SkipWithError("cannot write the floor's source");
        return;
    }
    std::vector<double> whole_ms;
    std::vector<double> floor_ms;
    std::vector<double> fork_floor_ms;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        bool ok = run_program(folder, script);
        Clock::time_point after_program = Clock::now();
        ok = run_floor_program(folder, source, floor) && ok;
        Clock::time_point after_floor = Clock::now();
        ok = run_floor(folder, fork_floor, bytes) && ok;
        Clock::time_point end = Clock::now();
        if (!ok) {
            state.SkipWithError("a run failed");
            break;
        }
        auto ms = [](Clock::duration span) {
            return std::chrono::duration<double, std::milli>(span).count();
        };
        whole_ms.push_back(ms(after_program - start));
        floor_ms.push_back(ms(after_floor - after_program));
        fork_floor_ms.push_back(ms(end - after_floor));
    }
    if (!whole_ms.empty()) {
        double whole = median_of(whole_ms);
        double least = median_of(floor_ms);
        double forked = median_of(fork_floor_ms);
        state.counters["whole_ms"] = whole;
        state.counters["floor_ms"] = least;
        state.counters["whole_per_floor"] = whole / least;
        state.counters["fork_floor_ms"] = forked;
        state.counters["whole_per_fork_floor"] = whole / forked;
    }
    state.counters["file_bytes"] = file_bytes(saved);
    state.counters["same_bytes"] =
        file_text(floor) == bytes && file_text(fork_floor) == bytes ? 1 : 0;
    std::remove(floor.c_str());
    std::remove(fork_floor.c_str());
    std::remove(source.c_str());
    std::remove(script.c_str());
    remove_scratch(folder, saved);
}
BENCHMARK(BM_WholeRunAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
