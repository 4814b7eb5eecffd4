// Runs the real tallyvista binary under a pseudo-terminal of 80 x 25 and reads
// what it shows through libvterm, as a user's terminal would.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

// What the terminal reports besides its cells.
struct TerminalProps {
    bool cursor_visible = true;
    bool alternate_screen = false;
};

class TerminalSession {
public:
    struct Options {
        std::string working_directory;       // empty: the test's own
        std::vector<std::string> extra_env;  // NAME=value pairs
        std::vector<std::string> arguments;  // given to the program after its name
        int rows = 25;
        int columns = 80;
        // Runs the program in a process group of its own under a small
        // job-control parent, as a shell would, so that Ctrl-Z can stop it.
        bool job_control = false;
        // What the terminal shows before the program starts, as a shell
        // would have printed it.
        std::string earlier_output;
        // Signals the program inherits as ignored, as under nohup.
        std::vector<int> ignored_signals;
        // Resource limits the program starts with (RLIMIT_NOFILE...), each
        // as the soft and hard limit.
        std::vector<std::pair<int, long>> limits;
    };

    TerminalSession();
    explicit TerminalSession(const Options& options);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Types bytes as the keyboard would send them.
    void type(std::string_view bytes);

    // Types bytes and waits until the program has finished drawing.
    void press(std::string_view bytes) {
        type(bytes);
        settle();
    }

    // Changes the window's size as a user dragging its corner would: the
    // program is told by SIGWINCH. Call it once the program has settled.
    void resize(int rows, int columns);

    // Waits until the program waits for input with nothing left to show, or
    // has exited. Returns false when the deadline passed first.
    bool settle(int timeout_ms = 10000);

    // Waits for the program to end; returns its wait status, or -1 on timeout.
    int wait_exit(int timeout_ms = 10000);
    bool exited() const { return exited_; }

    // Screen contents, rows and columns counted from 1. A cell never written
    // reads as a blank.
    std::string row(int r) const;
    char cell(int r, int c) const;
    std::string screen_text() const;  // all rows joined with '\n'
    // The row as UTF-8, each wide character once, without trailing blanks.
    std::string row_text(int r) const;
    int cursor_row() const;
    int cursor_column() const;
    bool cursor_visible() const { return props_.cursor_visible; }
    bool alternate_screen() const { return props_.alternate_screen; }

    // The terminal's modes as the program has set them.
    termios modes() const;
    // The modes the terminal had before the program started.
    const termios& original_modes() const { return original_modes_; }

    // The program's process (under job control, not the parent's).
    pid_t pid() const { return program_pid_; }
    void send_signal(int signal_number);
    // The program's state letter from /proc: 'S' sleeping, 'T' stopped...
    char process_state() const;
    // Everything the program wrote, as raw bytes.
    const std::string& raw_output() const { return raw_; }

    // The terminal's device, as a background job would open it to write.
    std::string device_name() const;
    // The number of the system call the program is blocked in, -1 when running.
    long blocked_call() const;

    // Closes the master side: the program sees its terminal hang up.
    void hang_up();

private:
    bool pump(int timeout_ms);  // reads available output; false when nothing came
    bool waiting_for_input() const;
    void reap(bool block);

    int master_ = -1;
    pid_t pid_ = -1;
    pid_t program_pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
    int rows_;
    int columns_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    TerminalProps props_;
    termios original_modes_{};
    std::string raw_;
};

// Runs the binary with `input` on standard input (a pipe) and its output
// captured; returns the exit status and fills *output.
int run_with_piped_input(std::string_view input, std::string* output,
                         const std::string& working_directory = "", int timeout_ms = 20000);
