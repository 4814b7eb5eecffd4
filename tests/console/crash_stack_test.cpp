// A crash by stack overflow still reaches the crash handler, which puts the
// terminal back: the handler runs on a stack of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "console/terminal_modes.h"

namespace {

volatile int g_deep_enough = 0;  // never set: the recursion ends by the overflow

int overflow(int depth) {
    volatile char room[1024];
    room[0] = static_cast<char>(depth);
    if (g_deep_enough != 0) return room[0];
    return overflow(depth + 1) + room[0];
}

// What the crash handler hands the signal on to: proof that it ran.
constexpr int HANDED_ON = 42;
void handed_on(int /*signal_number*/) { _exit(HANDED_ON); }

TEST(CrashHandler, RunsAfterAStackOverflow) {
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGSEGV, handed_on);
        if (!signals_prepare()) _exit(1);
        modes_and_signals_start();
        _exit(overflow(0) == 0 ? 2 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), HANDED_ON);
}

}  // namespace
