// Starting the program under the terminal harness in a test's own folder,
// typing the loan the plan's tests start from, finding what it shows, and
// ending it as a user would.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include "support/scratch_folder.h"
#include "terminal_session.h"

namespace test_support {

// The program started in `folder`, with `arguments` on its command line.
inline TerminalSession::Options in_folder(const ScratchFolder& folder,
                                          std::vector<std::string> arguments = {}) {
    TerminalSession::Options options;
    options.working_directory = folder.path();
    options.arguments = std::move(arguments);
    return options;
}

// The 30-year loan of 250,000 with 20 % down at 6.5 % from January 2027,
// typed through the new-loan prompts: a payment of 1264.14, and 1083.33 of
// interest in its first month.
inline constexpr char THIRTY_YEAR_LOAN[] = "nWorked\r1-2027\r250000\r50000\r360\r6.5\r";

// The row that holds `text`, or 0.
inline int row_with(const TerminalSession& term, const std::string& text) {
    for (int r = 1; r <= 25; ++r) {
        if (term.row(r).find(text) != std::string::npos) return r;
    }
    return 0;
}

// `e` and a confirmed exit: the program ends with status 0.
inline void quit(TerminalSession& term) {
    term.press("e");
    term.type("y\r");
    int status = term.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace test_support
