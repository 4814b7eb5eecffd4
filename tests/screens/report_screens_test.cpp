// The report screens as a user sees them: the real program under a
// pseudo-terminal. Help needs no loan; the schedule and the graph need one,
// typed through the new-loan prompts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/screen.h"
#include "model/clock.h"
#include "reports/amortization.h"
#include "reports/graph.h"
#include "reports/report_capture.h"
#include "screens/amortization_screen.h"
#include "screens/graph_screen.h"
#include "screens/help.h"
#include "support/screen_rows.h"
#include "terminal_session.h"

namespace {

using namespace report_test;

const std::string COMMAND_PROMPT =
    "     [a]mortize,[c]hange,[e]xit,[g]raph,[h]elp,[n]ewloan,[r]ead,[s]ave: ";

// Lines of file text as the terminal shows them: tabs to the next stop of eight.
std::string expand_tabs(const std::string& line) {
    std::string out;
    for (char ch : line) {
        if (ch == '\t') {
            do out += ' ';
            while (out.size() % 8 != 0);
        } else {
            out += ch;
        }
    }
    return out;
}

bool on_main_screen(const TerminalSession& term) {
    return term.row(2) == padded(std::string("     ") + std::string(BANNER_LINE, 70)) &&
           term.row(23) == padded(COMMAND_PROMPT) && term.cursor_row() == 23 &&
           term.cursor_column() == 73;
}

void quit_reports(TerminalSession& term) {
    term.press("e");
    term.press("y\r");
    EXPECT_EQ(term.wait_exit(), 0);
}

void expect_help_page(const TerminalSession& term, int page) {
    SCOPED_TRACE("help page " + std::to_string(page));
    EXPECT_EQ(term.row(1), padded(""));
    for (int n = 1; n <= HELP_LINES_PER_PAGE; ++n) {
        EXPECT_EQ(term.row(n + 1), padded("     " + shown(HELP_PAGES[page - 1][n - 1])))
            << "line " << n;
    }
    EXPECT_EQ(term.row(23), padded(HELP_PROMPT));
    EXPECT_EQ(term.row(24), padded(""));
    EXPECT_EQ(term.row(25), padded(""));
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), static_cast<int>(std::strlen(HELP_PROMPT)) + 1);
}

// The five pages of the worksheet, then the plan's page, which page 5's
// prompt leads to; after it any reply ends help.
TEST(HelpScreen, FivePagesThePlansPageThenTheMainScreen) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("h");
    for (int page = 1; page <= HELP_PAGE_COUNT; ++page) {
        expect_help_page(term, page);
        term.press(page == HELP_PAGE_COUNT ? "0\r" : "\r");
    }
    EXPECT_TRUE(on_main_screen(term)) << term.screen_text();
    quit_reports(term);
}

// The plan's page and the costs' after it, as a user who never read the
// manual finds them.
TEST(HelpScreen, ThePlansPageNamesKeyP) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("h");
    for (int page = 1; page <= HELP_WORKSHEET_PAGES; ++page) term.press("\r");
    EXPECT_EQ(term.row_text(4),
              "     Help                                                   Prepayment Plan");
    EXPECT_EQ(term.row_text(6), "     o Prepayment plan:");
    EXPECT_EQ(term.row_text(8).substr(0, 45), "     Key p on the main screen opens the plan:");
    term.press("\r");
    EXPECT_EQ(term.row_text(4),
              "     Help                                                      Rate Changes");
    term.press("\r");
    EXPECT_EQ(term.row_text(4),
              "     Help                                                        Loan Costs");
    EXPECT_EQ(term.row_text(6), "     o Loan costs:");
    EXPECT_EQ(term.row_text(8).substr(0, 46), "     Key m on the main screen opens the costs:");
    // Then the comparison's page names key v.
    term.press("\r");
    EXPECT_EQ(term.row_text(4),
              "     Help                                                Loans Side by Side");
    EXPECT_EQ(term.row_text(8).substr(0, 41), "     Key v on the main screen sets the wo");
    term.press("\r");
    EXPECT_TRUE(on_main_screen(term)) << term.screen_text();
    quit_reports(term);
}

TEST(HelpScreen, ZeroLeavesEarly) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("h");
    term.press(" 0\r");  // a blank before the 0: not a 0 reply
    expect_help_page(term, 2);
    term.press("0 and more\r");
    EXPECT_TRUE(on_main_screen(term)) << term.screen_text();
    quit_reports(term);
}

TEST(HelpScreen, EndOfInputRunsToTheLastPage) {
    std::string output;
    ASSERT_EQ(run_with_piped_input("h", &output), 0);
    EXPECT_EQ(count_of(output, HELP_PROMPT), static_cast<std::size_t>(HELP_PAGE_COUNT));
    std::size_t at = 0;
    for (int page = 1; page <= 5; ++page) {
        at = output.find("Page " + std::to_string(page) + " of 5", at);
        ASSERT_NE(at, std::string::npos) << "page " << page;
    }
    at = output.find("Prepayment Plan", at);
    ASSERT_NE(at, std::string::npos);
    at = output.find("Rate Changes", at);
    ASSERT_NE(at, std::string::npos);
    at = output.find("Loan Costs", at);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(output.find("Loans Side by Side", at), std::string::npos);
    // Help has ended: the main screen is drawn again after the last page.
    EXPECT_NE(output.find(COMMAND_PROMPT, output.rfind(HELP_PROMPT)), std::string::npos);
}

// The loan typed at the new-loan prompts: 12000 with 2000 down at 12 % from
// January 2024, over `months`. Needs the field editor and the recalculation.
void type_loan(TerminalSession& term, const char* months) {
    term.press("n");
    term.press("\r");  // the title stays Devoziro
    term.press("1-2024\r");
    term.press("12000\r");
    term.press("2000\r");
    term.press(std::string(months) + "\r");
    term.press("12\r");
}

void expect_schedule_frame(const TerminalSession& term, int rows) {
    EXPECT_EQ(term.row(1), padded(""));
    EXPECT_EQ(term.row(2), padded(std::string("     ") + std::string(BANNER_LINE, 70)));
    EXPECT_EQ(term.row(3), padded(std::string("     ") + std::string(RULE_LINE, 70)));
    EXPECT_EQ(
        term.row(4),
        padded("     Payment    Payment      Monthly    Principal     Interest    Remaining"));
    EXPECT_EQ(term.row(5),
              padded("     Paid-[X]   Due Date     Payment    Paid          Paid        Balance"));
    EXPECT_EQ(term.row(6), padded(std::string("     ") + std::string(RULE_LINE, 70)));
    EXPECT_EQ(term.row(7 + rows), padded(std::string("     ") + std::string(RULE_LINE, 70)));
    EXPECT_EQ(term.row(8 + rows), padded(std::string("     ") + AMORT_PROMPT));
    EXPECT_EQ(term.cursor_row(), 8 + rows);
    EXPECT_EQ(term.cursor_column(), 6 + static_cast<int>(std::strlen(AMORT_PROMPT)));
}

TEST(ScheduleScreen, PagesFifteenRowsAndLeavesOnZero) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    type_loan(term, "20");
    ASSERT_EQ(term.row(11).substr(0, 38), "     Loan Term (Months) [ ]      20.00")
        << term.screen_text();

    term.press("a");
    expect_schedule_frame(term, 15);
    // The first month's interest on 10000 at 12 % is 100.00.
    EXPECT_EQ(term.row(7).substr(0, 26), "        1-[ ]   1-1-2024  ");
    EXPECT_EQ(term.row(7).substr(52, 10), "    100.00");  // the interest column
    EXPECT_EQ(term.row(18).substr(0, 25), "       12-[ ]  12-1-2024 ");
    EXPECT_EQ(term.row(21).substr(0, 25), "       15-[ ]   3-1-2025 ");
    term.press("0 and more\r");
    EXPECT_TRUE(on_main_screen(term)) << term.screen_text();

    term.press("a");
    term.press("\r");
    expect_schedule_frame(term, 5);
    EXPECT_EQ(term.row(7).substr(0, 25), "       16-[ ]   4-1-2025 ");
    EXPECT_EQ(term.row(11).substr(0, 25), "       20-[ ]   8-1-2025 ");
    EXPECT_EQ(term.row(11).substr(65, 10), "      0.00");  // the balance column
    term.press("\r");
    EXPECT_TRUE(on_main_screen(term)) << term.screen_text();
    quit_reports(term);
}

TEST(GraphScreen, ShowsWhatTheFileHolds) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    type_loan(term, "12");
    ASSERT_EQ(term.row(12).substr(0, 75),
              "     Annual Rate (%)    [ ]      12.00    Monthly Payment    [ ]     888.49")
        << term.screen_text();

    CalendarDate before = today();
    term.press("g");
    CalendarDate after = today();

    // The same worksheet, as the recalculation leaves it, drawn into a file.
    const LoanWorksheet ws = worked_loan();
    auto file_lines = [&](const CalendarDate& date) {
        return split_lines(capture_file([&](std::FILE* f) {
            write_graph(ws, {f, LineEnds::CR_LF}, date);
        }));
    };
    std::vector<std::string> lines = file_lines(before);
    if (term.row(4) != padded(lines[4])) lines = file_lines(after);  // drawn across midnight
    ASSERT_EQ(lines.size(), 23u);

    EXPECT_EQ(term.row(1), padded(""));
    for (int n = 2; n <= 22; ++n) {
        EXPECT_EQ(term.row(n), padded(expand_tabs(lines[n]))) << "row " << n;
    }
    EXPECT_EQ(term.row(23), padded("     Press [Enter] to return to main screen... "));
    EXPECT_EQ(term.row(6).substr(0, 63), "     Purchase Price   |" + std::string(40, 'X'));
    term.press("\r");
    EXPECT_TRUE(on_main_screen(term)) << term.screen_text();
    quit_reports(term);
}

}  // namespace
