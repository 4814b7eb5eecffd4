// Every way out puts the terminal back as it was, and waiting costs nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "terminal_session.h"

namespace {

// Call this once the program has ended or stopped; while it runs, its own key-reading modes are in
// force and the comparison fails. EXPECT rather than ASSERT lets one failure list all the modes
// left changed.
void expect_modes_restored(const TerminalSession& term) {
    termios after = term.modes();
    const termios& before = term.original_modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_TRUE(term.cursor_visible());
}

// Each signal needs a session of its own, since it ends the program. The wait status must name the
// signal itself: a cleanup that finished with a plain exit would restore the terminal but fail
// WIFSIGNALED.
TEST(Signals, TerminatingSignalsRestoreTheTerminalAndEndWithTheSignal) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal_number));
        TerminalSession term;
        ASSERT_TRUE(term.settle());
        term.press("e");  // in line mode, with the cursor hidden and shown by the prompt
        term.send_signal(signal_number);
        int status = term.wait_exit();
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal_number);
        expect_modes_restored(term);
    }
}

// Sums the user and system time of a process from /proc. The command name, field 2, stands in
// parentheses and may hold spaces or a ')', so counting starts after the last ')': skipping it and
// the blank lands on field 3.
long cpu_ticks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// Compares exact tick counts across 0.3 seconds, so a loop that polls without sleeping would show
// up as added ticks.
TEST(Signals, WaitingForAKeyUsesNoProcessorTime) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    long before = cpu_ticks(term.pid());
    usleep(300000);
    EXPECT_EQ(cpu_ticks(term.pid()), before);
    EXPECT_FALSE(term.exited());
}

// Ending by exit or by signal both pass; only a status of -1, still running, fails.
TEST(Signals, HangUpEndsTheProgram) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.hang_up();
    int status = term.wait_exit(3000);
    ASSERT_NE(status, -1) << "still running after the terminal hung up";
}

}  // namespace

namespace {

TEST(Signals, CtrlZStopsWithTheTerminalRestoredAndResumeRedraws) {
    TerminalSession::Options options;
    options.job_control = true;
    TerminalSession term(options);
    ASSERT_TRUE(term.settle());
    term.press("x");
    term.type("\x1a");
    // Stopping is asynchronous, so the state is polled, for about two seconds at most.
    for (int i = 0; i < 1000 && term.process_state() != 'T'; ++i) usleep(2000);
    ASSERT_EQ(term.process_state(), 'T');
    term.settle(200);
    expect_modes_restored(term);

    // Marks the end of the output so far, so that the clear sequence found below can only come
    // from the resume and not from the first drawing.
    std::size_t before = term.raw_output().size();
    term.send_signal(SIGCONT);
    ASSERT_TRUE(term.settle());
    EXPECT_NE(term.raw_output().find("\x1b[2J", before), std::string::npos) << "not redrawn";
    EXPECT_EQ(term.row(4).substr(0, 30), "     Analysis Title     [X]   ");
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
    termios modes = term.modes();
    EXPECT_FALSE(modes.c_lflag & ICANON);
    EXPECT_FALSE(modes.c_lflag & ECHO);

    term.press("e");
    term.type("y\r");
    int status = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
