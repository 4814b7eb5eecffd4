// Helpers for running a report in-process: its console output captured from
// standard output, its file output read back, its page prompts answered from
// a script.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/input.h"
#include "support/captured_text.h"
#include "support/worksheets.h"

namespace report_test {

using namespace test_support;

// A help line as it shows: the doubled percent sign of its format printed once.
inline std::string shown(const char* format) {
    std::string text;
    for (const char* p = format; *p != '\0'; ++p) {
        text += *p;
        if (p[0] == '%' && p[1] == '%') ++p;
    }
    return text;
}

// What a report showed on the console, and how many replies it asked for.
struct ConsoleRun {
    std::string text;
    std::size_t replies_taken;
};

// Runs `show` with a reply source that hands out `replies` one by one, then
// -1 (end of input) once they run out.
template <typename Show>
ConsoleRun run_on_console(std::vector<std::int16_t> replies, Show show) {
    std::size_t taken = 0;
    const ReplySource scripted = [&replies, &taken]() -> std::int16_t {
        std::size_t next = taken++;
        return next < replies.size() ? replies[next] : std::int16_t{-1};
    };
    std::string text = capture_stdout([&] { show(scripted); });
    return {std::move(text), taken};
}

constexpr char CLEAR_SEQUENCE[] = "\x1b[H\x1b[2J";

// The schedule's short loan: 1000 at 12 % with 500 a month over four months
// from November 1994.
inline LoanWorksheet short_schedule_loan() {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    ws.amount_financed = 1000.0f;
    ws.annual_rate = 12.0f;
    ws.monthly_payment = 500.0f;
    ws.term_months = 4;
    ws.first_payment = 1994 * 12 + 11;
    return ws;
}

}  // namespace report_test
