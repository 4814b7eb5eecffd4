// Runs the real program with arguments, its standard input empty and its two
// output streams caught apart, as a shell would run it in a script.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/captured_text.h"

namespace app_test {

struct ProgramRun {
    int status;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// The line that follows every complaint about the arguments.
constexpr char TRY_HELP[] = "Try 'tallyvista --help' for more information.\n";

// A run and what it should give back.
struct ExpectedRun {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
};

// Runs the program with its standard input empty and its output streams on
// `out_fd` (closed where it is -1) and `err_fd`; gives its exit status, or -1.
// The program's argument vector for execv; it points into `arguments`.
inline std::vector<char*> program_argv(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("tallyvista"));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

inline int exit_status_of(const std::vector<std::string>& arguments,
                          const std::string& working_directory, int out_fd, int err_fd) {
    std::vector<char*> argv = program_argv(arguments);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int in_fd = open("/dev/null", O_RDONLY);
        dup2(in_fd, 0);
        if (out_fd < 0) {
            close(1);  // as a shell's >&- leaves it
        } else {
            dup2(out_fd, 1);
        }
        dup2(err_fd, 2);
        if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) _exit(127);
        execv(TALLYVISTA_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return -1;
}

// `stdout_path` empty: standard output is caught; otherwise it is that file
// (/dev/full for a write error).
inline ProgramRun run_program(const std::vector<std::string>& arguments,
                              const std::string& working_directory = "",
                              const std::string& stdout_path = "") {
    ProgramRun run{-1, "", ""};
    run.err = test_support::capture_file([&](std::FILE* err) {
        if (stdout_path.empty()) {
            run.out = test_support::capture_file([&](std::FILE* out) {
                run.status = exit_status_of(arguments, working_directory, fileno(out), fileno(err));
            });
            return;
        }
        int out_fd = open(stdout_path.c_str(), O_WRONLY);
        if (out_fd < 0) return;
        run.status = exit_status_of(arguments, working_directory, out_fd, fileno(err));
        close(out_fd);
    });
    return run;
}

// Runs each in `working_directory` and holds its status and both streams to
// the ones expected.
inline void expect_runs(const std::vector<ExpectedRun>& runs,
                        const std::string& working_directory) {
    for (const ExpectedRun& expected : runs) {
        std::string trace;
        for (const std::string& argument : expected.arguments) trace += " " + argument;
        SCOPED_TRACE(trace);
        const ProgramRun run = run_program(expected.arguments, working_directory);
        EXPECT_EQ(run.status, expected.status);
        EXPECT_EQ(run.out, expected.out);
        EXPECT_EQ(run.err, expected.err);
    }
}

}  // namespace app_test
