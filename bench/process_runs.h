// What the benchmarks that start the program as a user runs it share: a
// scratch folder, a run of the binary with a script on standard input, the
// CPU time of the runs and the median of the timings.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A scratch folder under TMPDIR, removed with what it holds by remove_scratch.
inline bool make_scratch(std::string& folder) {
    const char* base = std::getenv("TMPDIR");
    folder =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tallyvista-bench-XXXXXX";
    return mkdtemp(folder.data()) != nullptr;
}

inline void remove_scratch(const std::string& folder, const std::string& name) {
    std::remove(name.c_str());
    rmdir(folder.c_str());
}

inline double file_bytes(const std::string& name) {
    std::FILE* saved = std::fopen(name.c_str(), "r");
    if (saved == nullptr) return 0;
    std::fseek(saved, 0, SEEK_END);
    double bytes = static_cast<double>(std::ftell(saved));
    std::fclose(saved);
    return bytes;
}

inline double median_of(std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    std::size_t half = times.size() / 2;
    return times.size() % 2 == 1 ? times[half] : (times[half - 1] + times[half]) / 2;
}

// User and system time of every child waited for so far.
inline double children_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Writes `text` into the file `name`.
inline bool write_script(const std::string& name, const char* text) {
    std::FILE* keys = std::fopen(name.c_str(), "w");
    if (keys == nullptr) return false;
    std::fputs(text, keys);
    return std::fclose(keys) == 0;
}

// The binary in `folder` with `script` as its input, `argument` (when not
// null) on its command line, and its screen discarded. True when it ended
// with status 0.
inline bool run_program(const std::string& folder, const std::string& script,
                        const char* argument = nullptr) {
    pid_t pid = fork();
    if (pid == 0) {
        int input = open(script.c_str(), O_RDONLY);
        int output = open("/dev/null", O_WRONLY);
        if (input < 0 || output < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(input, 0);
        dup2(output, 1);
        dup2(output, 2);
        execl(TALLYVISTA_BINARY, "tallyvista", argument, nullptr);
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
