// Runs the real program with arguments, its standard input empty and its two
// output streams caught apart, as a shell would run it in a script.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace app_test {

struct ProgramRun {
    int status;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

inline std::string whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `stdout_path` empty: standard output is caught; otherwise it is that file
// (/dev/full for a write error).
inline ProgramRun run_program(const std::vector<std::string>& arguments,
                              const std::string& working_directory = "",
                              const std::string& stdout_path = "") {
    char out_name[] = "/tmp/tallyvista-out-XXXXXX";
    char err_name[] = "/tmp/tallyvista-err-XXXXXX";
    int out_fd = stdout_path.empty() ? mkstemp(out_name) : open(stdout_path.c_str(), O_WRONLY);
    int err_fd = mkstemp(err_name);
    ProgramRun run{-1, "", ""};
    if (out_fd < 0 || err_fd < 0) return run;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("tallyvista"));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int in_fd = open("/dev/null", O_RDONLY);
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) _exit(127);
        execv(TALLYVISTA_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    close(out_fd);
    close(err_fd);
    if (stdout_path.empty()) {
        run.out = whole_file(out_name);
        unlink(out_name);
    }
    run.err = whole_file(err_name);
    unlink(err_name);
    return run;
}

}  // namespace app_test
