// The recalculation's cost: its longest case, where every loop runs its full
// 32767 steps, and the everyday loan of twelve payments.
#include <benchmark/benchmark.h>

#include <cmath>

#include "calc/loan_math.h"
#include "calc/recalculate.h"

namespace {

// 32767 months from the first MonthIndex month to the last, every payment
// made, the balloon due at the end, and a typed payment a hair above the
// month's interest on a balance so large that the payment count runs to the
// step limit without finishing. 3,000,000 is about the largest amount whose
// 32767 payments still fit the total's column.
LoanWorksheet longest_loan() {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    ws.first_payment = 1;
    ws.interest_year = 1000;
    ws.purchase_price = 3e6f;
    ws.annual_rate = 12.0f;
    ws.term_months = 32767;
    // The set-up's loans are ones the recalculation takes.
    static_cast<void>(recalculate(ws, FIELD_PURCHASE_PRICE));
    static_cast<void>(recalculate(ws, FIELD_TERM_MONTHS));
    ws.payments_paid = ws.term_months;
    ws.balloon_years = ws.term_years;
    static_cast<void>(recalculate(ws, FIELD_BALLOON_YEARS));
    ws.monthly_payment = std::nextafter(
        static_cast<float>(month_interest(ws.amount_financed, ws.annual_rate)), 1e38f);
    return ws;
}

void BM_RecalculateLongestLoan(benchmark::State& state) {
    const LoanWorksheet start = longest_loan();
    {
        LoanWorksheet check = start;
        if (!recalculate(check, FIELD_MONTHLY_PAYMENT) || check.term_months != 32767 ||
            check.last_payment != 32767) {
            state.SkipWithError("the longest loan did not come out as expected");
            return;
        }
    }
    for (auto _ : state) {
        LoanWorksheet ws = start;
        benchmark::DoNotOptimize(recalculate(ws, FIELD_MONTHLY_PAYMENT));
        benchmark::DoNotOptimize(ws);
    }
}
BENCHMARK(BM_RecalculateLongestLoan)->Unit(benchmark::kMicrosecond);

// The same with one payment still to make and a remaining payment a hair
// above its month's interest: the remaining-payment count runs to the step
// limit as well, after the walk it depends on.
void BM_RecalculateLongestLoanWithRemainingCount(benchmark::State& state) {
    LoanWorksheet start = longest_loan();
    start.payments_paid = static_cast<std::int16_t>(start.term_months - 1);
    start.remaining_payment = std::nextafter(
        static_cast<float>(month_interest(start.amount_financed, start.annual_rate)), 1e38f);
    start.remaining_payments = 1;
    {
        LoanWorksheet check = start;
        if (!recalculate(check, FIELD_MONTHLY_PAYMENT) || check.remaining_payment <= 0 ||
            check.remaining_payments != 1) {
            state.SkipWithError("the remaining-payment count did not reach the step limit");
            return;
        }
    }
    for (auto _ : state) {
        LoanWorksheet ws = start;
        benchmark::DoNotOptimize(recalculate(ws, FIELD_MONTHLY_PAYMENT));
        benchmark::DoNotOptimize(ws);
    }
}
BENCHMARK(BM_RecalculateLongestLoanWithRemainingCount)->Unit(benchmark::kMicrosecond);

void BM_RecalculateTwelvePayments(benchmark::State& state) {
    LoanWorksheet start{};
    reset_worksheet(start);
    start.purchase_price = 12000.0f;
    start.down_payment = 2000.0f;
    start.term_months = 12;
    start.annual_rate = 12.0f;
    start.first_payment = 2024 * 12 + 1;
    start.interest_year = 2024;
    static_cast<void>(recalculate(start, FIELD_DOWN_PAYMENT));  // a loan the recalculation takes
    for (auto _ : state) {
        LoanWorksheet ws = start;
        benchmark::DoNotOptimize(recalculate(ws, FIELD_TERM_MONTHS));
        benchmark::DoNotOptimize(ws);
    }
}
BENCHMARK(BM_RecalculateTwelvePayments)->Unit(benchmark::kMicrosecond);

}  // namespace
