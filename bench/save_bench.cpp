// Saving an analysis: the longest schedule the worksheet can hold (32767
// monthly payments, 575 printed pages) against an everyday 360-month loan.
// The schedule is written row by row as it is computed, so neither the time
// per row nor the memory may grow with the term. peak_rss_kb is the
// process's peak resident size so far: run one case per process
// (--benchmark_filter=BM_SaveAnalysis/32767) to compare the terms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "file/analysis_writer.h"
#include "model/clock.h"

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
        benchmark::DoNotOptimize(write_analysis(ws, sink, DATE));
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
    const char* base = std::getenv("TMPDIR");
    std::string folder =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tallyvista-bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const std::string name = folder + "/longest";
    for (auto _ : state) {
        if (save_analysis_as(ws, name.c_str(), DATE) != FILE_DONE) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    std::FILE* saved = std::fopen(name.c_str(), "r");
    if (saved != nullptr) {
        std::fseek(saved, 0, SEEK_END);
        state.counters["file_bytes"] = static_cast<double>(std::ftell(saved));
        std::fclose(saved);
    }
    std::remove(name.c_str());
    rmdir(folder.c_str());
    report_peak_memory(state);
}
BENCHMARK(BM_SaveAnalysis)->Arg(360)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
