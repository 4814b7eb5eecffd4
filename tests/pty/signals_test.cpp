// Every way out puts the terminal back as it was, and waiting costs nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"
#include "support/sessions.h"
#include "terminal_session.h"

namespace {

void expect_modes_restored(const TerminalSession& term) {
    termios after = term.modes();
    const termios& before = term.original_modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_TRUE(term.cursor_visible());
}

// Everything the terminal had before the program started, back after it ended.
void expect_terminal_as_before(const TerminalSession& term) {
    expect_modes_restored(term);
    termios after = term.modes();
    const termios& before = term.original_modes();
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    for (int i = 0; i < NCCS; ++i) EXPECT_EQ(after.c_cc[i], before.c_cc[i]) << "c_cc " << i;
    EXPECT_FALSE(term.alternate_screen());
}

// `e` and a confirmed exit: the program ends by itself with status 0.
void exit_confirmed(TerminalSession& term) {
    term.press("e");
    term.type("y\r");
    int status = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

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

// Every signal whose default action ends the process, sent from outside.
// The crash signals go through the handler that puts the terminal back from
// inside; the rest are acted on where the program waits.
const int ENDING_SIGNALS[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,    SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGPROF, SIGVTALRM, SIGIO,  SIGPWR,  SIGSYS,
};

// A sanitizer's own report of a crash signal ends the program with a status
// instead of the signal: the signal is what is under test here.
std::vector<std::string> plain_crash_env() {
    const char* earlier = std::getenv("ASAN_OPTIONS");
    std::string options = earlier != nullptr ? std::string(earlier) + ":" : "";
    return {"ASAN_OPTIONS=" + options + "handle_segv=0:handle_sigbus=0:handle_sigfpe=0"};
}

TEST(Signals, EverySignalThatEndsTheProgramLeavesTheTerminalAsItWas) {
    std::vector<int> signals(std::begin(ENDING_SIGNALS), std::end(ENDING_SIGNALS));
    for (int rt : {SIGRTMIN, SIGRTMIN + 7, SIGRTMAX}) signals.push_back(rt);
    // On the main screen in key mode, and at a prompt.
    for (const char* keys : {"", "e"}) {
        for (int signal_number : signals) {
            SCOPED_TRACE(std::string(strsignal(signal_number)) + " after '" + keys + "'");
            TerminalSession::Options options;
            options.extra_env = plain_crash_env();
            TerminalSession term(options);
            ASSERT_TRUE(term.settle());
            ASSERT_TRUE(term.alternate_screen());
            term.press(keys);
            term.send_signal(signal_number);
            int status = term.wait_exit();
            ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
            EXPECT_EQ(WTERMSIG(status), signal_number);
            expect_terminal_as_before(term);
        }
    }
}

// A closed pipe and a file size limit are write errors in the worksheet: the
// write fails and the program says so.
TEST(Signals, PipeAndFileSizeSignalsDoNotEndTheWorksheet) {
    for (int signal_number : {SIGPIPE, SIGXFSZ}) {
        SCOPED_TRACE(strsignal(signal_number));
        TerminalSession term;
        ASSERT_TRUE(term.settle());
        term.send_signal(signal_number);
        ASSERT_TRUE(term.settle());
        EXPECT_FALSE(term.exited());
        EXPECT_EQ(term.row(4).substr(0, 30), "     Analysis Title     [X]   ");
        exit_confirmed(term);
    }
}

// Under nohup, or a shell's trap '' SIG: the program goes on.
TEST(Signals, ASignalIgnoredAtTheStartStaysIgnored) {
    for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1}) {
        SCOPED_TRACE(strsignal(signal_number));
        TerminalSession::Options options;
        options.ignored_signals = {signal_number};
        TerminalSession term(options);
        ASSERT_TRUE(term.settle());
        term.send_signal(signal_number);
        ASSERT_TRUE(term.settle());
        EXPECT_FALSE(term.exited());
        exit_confirmed(term);
    }
}

// A stop ignored at the start, as `sleep` under a shell's trap '' TSTP: Ctrl-Z
// does nothing, and the worksheet goes on.
TEST(Signals, AnIgnoredStopStaysIgnored) {
    TerminalSession::Options options;
    options.ignored_signals = {SIGTSTP};
    TerminalSession term(options);
    ASSERT_TRUE(term.settle());
    term.type("\x1a");
    ASSERT_TRUE(term.settle());
    term.send_signal(SIGTSTP);
    ASSERT_TRUE(term.settle());
    EXPECT_FALSE(term.exited());
    EXPECT_EQ(term.row(4).substr(0, 30), "     Analysis Title     [X]   ");
    exit_confirmed(term);
}

// Without a descriptor for the signals' pipe nothing could put the terminal
// back: the program says so and ends before touching it.
TEST(Signals, NoRoomForTheSignalPipeEndsBeforeTheTerminalIsTouched) {
    TerminalSession::Options options;
    options.limits = {{RLIMIT_NOFILE, 4}};
    TerminalSession term(options);
    int status = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(term.raw_output(), "tallyvista: cannot watch for signals: Too many open files\r\n");
    expect_terminal_as_before(term);
}

// SIGTERM while the program writes its last screen, after the last key was
// read: it still ends the program, by SIGTERM.
TEST(Signals, ASignalAfterTheLastKeyStillEndsTheProgram) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("e");
    // A background job fills the terminal's output, so that the program's
    // next write waits.
    int device = open(term.device_name().c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    ASSERT_GE(device, 0);
    // The terminal moves what it buffered on a little later: full once a
    // pause makes no more room.
    std::string noise(512, 'z');
    for (bool room = true; room;) {
        room = false;
        while (write(device, noise.data(), noise.size()) > 0) room = true;
        usleep(50000);
    }
    close(device);
    term.type("y\r");
    for (int i = 0; i < 2000 && term.blocked_call() != SYS_write; ++i) usleep(1000);
    ASSERT_EQ(term.blocked_call(), SYS_write);
    term.send_signal(SIGTERM);
    int status = term.wait_exit();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    expect_terminal_as_before(term);
}

// A schedule of 30,000 months, about 2.6 MB saved.
constexpr char LONGEST_LOAN[] = "n\r1-100\r12000\r2000\r30000\r6\r";
constexpr char SHORT_LOAN[] = "n\r1-2024\r12000\r2000\r12\r12\r";

// Over the file size limit the save fails as any write would: the old file
// stays as it was, and no temporary file is left.
TEST(Signals, ASaveOverTheFileSizeLimitIsAWriteError) {
    test_support::ScratchFolder folder;
    TerminalSession::Options options;
    options.working_directory = folder.path();
    options.limits = {{RLIMIT_FSIZE, 256 * 1024}};
    TerminalSession term(options);
    ASSERT_TRUE(term.settle());
    term.press(SHORT_LOAN);
    term.press("sbig\r");
    const std::string before = test_support::read_all(folder / "big");
    ASSERT_FALSE(before.empty());
    term.press(LONGEST_LOAN);
    term.press("s\r");
    EXPECT_NE(term.screen_text().find("%ERROR : Cannot write big"), std::string::npos)
        << term.screen_text();
    EXPECT_FALSE(term.exited());
    EXPECT_EQ(test_support::read_all(folder / "big"), before);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"big"});
    term.press("\r");
    exit_confirmed(term);
}

// Resizes while a save goes into a FIFO that is read slowly: every write goes
// on after each signal, and every byte arrives.
TEST(Signals, ResizesDuringASaveToASlowFifoLoseNothing) {
    test_support::ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder / "ff").c_str(), 0600), 0);
    TerminalSession term(test_support::in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press(LONGEST_LOAN);
    term.press("sfg\r");
    const std::size_t expected = test_support::read_all(folder / "fg").size();
    ASSERT_GT(expected, 1000000u);

    int fifo = open((folder / "ff").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    std::atomic<bool> done{false};
    std::size_t received = 0;
    std::thread reader([&] {
        char buffer[4096];
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < give_up) {
            pollfd wait{fifo, POLLIN, 0};
            poll(&wait, 1, 10);
            ssize_t n = read(fifo, buffer, sizeof buffer);
            if (n > 0) {
                received += static_cast<std::size_t>(n);
                usleep(200);
            } else if (n == 0 && received > 0) {
                break;  // the writer closed it
            } else {
                usleep(1000);
            }
        }
        done = true;
    });
    term.type("sff\r");
    while (!done) {
        term.send_signal(SIGWINCH);
        term.settle(1);
    }
    reader.join();
    close(fifo);
    ASSERT_TRUE(term.settle());
    EXPECT_EQ(received, expected);
    EXPECT_EQ(term.screen_text().find("Cannot write"), std::string::npos) << term.screen_text();
}

// A save into a FIFO that nobody reads waits in its write, where no recorded
// signal is acted on: a second SIGTERM ends the program from its handler,
// with the terminal put back all the same.
TEST(Signals, ASecondSignalEndsAProgramStuckInAWrite) {
    test_support::ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder / "ff").c_str(), 0600), 0);
    TerminalSession term(test_support::in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press(LONGEST_LOAN);
    int fifo = open((folder / "ff").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    term.type("sff\r");
    for (int i = 0; i < 5000 && term.blocked_call() != SYS_write; ++i) usleep(1000);
    ASSERT_EQ(term.blocked_call(), SYS_write);
    term.send_signal(SIGTERM);
    usleep(100000);
    EXPECT_EQ(term.blocked_call(), SYS_write) << "the first signal waits for the write";
    term.send_signal(SIGTERM);
    int status = term.wait_exit();
    close(fifo);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    expect_terminal_as_before(term);
}

// `tallyvista --csv NAME | head -1`: no terminal is touched, and a closed pipe
// ends the export silently, by SIGPIPE, as it ends any filter.
TEST(Signals, TheScheduleExportEndsByAClosedPipe) {
    test_support::ScratchFolder folder;
    std::string shown;
    ASSERT_EQ(
        run_with_piped_input("n\n1-100\n12000\n2000\n30000\n6\nsbig\ney\n", &shown, folder.path()),
        0);
    int out[2];
    int err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        signal(SIGPIPE, SIG_DFL);
        std::string name = folder / "big";
        execl(TALLYVISTA_BINARY, "tallyvista", "--csv", name.c_str(), nullptr);
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    char first[64];
    ASSERT_GT(read(out[0], first, sizeof first), 0);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    char errors[256];
    ssize_t error_bytes = read(err[0], errors, sizeof errors);
    close(err[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    EXPECT_EQ(error_bytes, 0);
}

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

TEST(Signals, WaitingForAKeyUsesNoProcessorTime) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    long before = cpu_ticks(term.pid());
    usleep(300000);
    EXPECT_EQ(cpu_ticks(term.pid()), before);
    EXPECT_FALSE(term.exited());
}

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
    for (int i = 0; i < 1000 && term.process_state() != 'T'; ++i) usleep(2000);
    ASSERT_EQ(term.process_state(), 'T');
    term.settle(200);
    expect_modes_restored(term);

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

    exit_confirmed(term);
}

}  // namespace
