// The graph on the console: the file's text between a cleared screen and the prompt.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "reports/graph.h"
#include "reports/report_capture.h"
#include "screens/graph_screen.h"

namespace {

using namespace report_test;

constexpr CalendarDate DRAWN_ON = {2026, 12, 20};

TEST(Graph, ConsoleAndFileShowTheSameText) {
    LoanWorksheet ws = worked_loan();
    std::string printed = lf_only(capture_file([&](std::FILE* f) {
        write_graph(ws, {f, LineEnds::CR_LF}, DRAWN_ON);
    }));
    ConsoleRun run = run_on_console(
        {'x'}, [&](const ReplySource& next_reply) { show_graph(ws, DRAWN_ON, next_reply); });
    const std::string& shown = run.text;
    EXPECT_EQ(run.replies_taken, 1u);

    // The console clears the screen after the first line end and prompts at the end.
    const std::string lead = std::string("\n") + CLEAR_SEQUENCE;
    const std::string prompt = "     Press [Enter] to return to main screen... ";
    ASSERT_EQ(shown.substr(0, lead.size()), lead);
    ASSERT_GE(shown.size(), lead.size() + prompt.size());
    EXPECT_EQ(shown.substr(shown.size() - prompt.size()), prompt);
    std::string shown_body = shown.substr(lead.size(), shown.size() - lead.size() - prompt.size());
    EXPECT_EQ(shown_body,
              printed.substr(1));  // from the line before the banner to the closing rule
}

}  // namespace
