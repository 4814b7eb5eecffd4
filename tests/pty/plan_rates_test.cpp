// The plan screen's rates page as a user sees it: the worked loan with the
// rate going to 8 % from payment 61, re-amortized and with the payment kept,
// a change refused with its reason, and the plan's schedule with its rates.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/scratch_folder.h"
#include "support/sessions.h"
#include "terminal_session.h"

namespace {

constexpr char WORKED_LOAN_TYPED[] = "nWorked\r1-2027\r250000\r50000\r360\r6.5\r";

void dump_rows(const TerminalSession& term) {
    for (int r = 1; r <= 24; ++r) std::printf("%2d|%s|\n", r, term.row_text(r).c_str());
    std::printf("cursor %d %d\n", term.cursor_row(), term.cursor_column());
}

TEST(PlanRates, Dump) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(WORKED_LOAN_TYPED);
    term.press("pr");
    dump_rows(term);
    term.press(" c61\r c8\r");
    dump_rows(term);
    term.press("8c2\r");
    dump_rows(term);
    term.press("2c9\r");
    dump_rows(term);
    term.press("a");
    dump_rows(term);
    term.press("\r\r\r\r0\r");
    term.press("g");
    dump_rows(term);
}

}  // namespace
