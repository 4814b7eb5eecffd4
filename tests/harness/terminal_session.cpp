/*
 * Starts the tallyvista binary on a pseudo-terminal, sends it keystrokes and feeds its output to a
 * libvterm screen that tests can query. The constructor forks and sets up the emulator; from then
 * on pump() alone reads the master, copying each chunk to both raw_ and the emulator. The screen
 * readers look only at the emulator, so settle() or wait_exit() has to bring it up to date first.
 * Whether the program waits, runs or is stopped is read from Linux's /proc. A separate function
 * runs the same binary over plain pipes, sharing only the exec step.
 */
#include "terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/utf8_encoding.h"

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll() takes a negative timeout as "wait forever".
int remaining_ms(Clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// `user` is the session's props_, registered in the constructor. Returning 1 accepts the property;
// 0 would tell libvterm it was refused.
int on_settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* props = static_cast<TerminalProps*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) props->cursor_visible = value->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) props->alternate_screen = value->boolean;
    return 1;
}

VTermScreenCallbacks make_callbacks() {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = on_settermprop;
    return callbacks;
}

// libvterm keeps a pointer to this table, not a copy, so it has to outlive every session.
const VTermScreenCallbacks SCREEN_CALLBACKS = make_callbacks();

// The parent under job control: puts the program in the foreground process
// group of its own and ends the way the program ended.
[[noreturn]] void run_job_control_parent(const TerminalSession::Options& options);

// Runs in a forked child and never returns. Failures leave through _exit(), so the test process's
// exit handlers do not run a second time in the child.
[[noreturn]] void exec_program(const TerminalSession::Options& options) {
    const std::string& working_directory = options.working_directory;
    const std::vector<std::string>& arguments = options.arguments;
    if (!working_directory.empty() && chdir(working_directory.c_str()) != 0) _exit(127);
    // putenv() stores the pointer itself, so the strings in `options` must stay alive until
    // execv().
    for (const std::string& pair : options.extra_env) putenv(const_cast<char*>(pair.c_str()));
    // A crash a test provokes leaves no core file behind.
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // Only the three standard descriptors go with it, whatever runs the tests.
    close_range(3, ~0U, 0);
    // Ignored signals stay ignored across exec, whereas handlers would be reset.
    for (int signal_number : options.ignored_signals) signal(signal_number, SIG_IGN);
    for (const auto& [resource, value] : options.limits) {
        rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
        setrlimit(resource, &limit);
    }
    // Comes after extra_env and overwrites, so a TERM given there has no effect.
    setenv("TERM", "xterm", 1);
    // Sanitizer runs: a finding must fail the test, not just print.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("tallyvista"));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(TALLYVISTA_BINARY, argv.data());
    _exit(127);
}

}  // namespace

TerminalSession::TerminalSession() : TerminalSession(Options{}) {}

TerminalSession::TerminalSession(const Options& options)
    : rows_(options.rows), columns_(options.columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    // The line discipline's defaults, as a fresh terminal window has them.
    termios modes{};
    cfmakeraw(&modes);
    modes.c_iflag = ICRNL | IXON | IUTF8;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_cflag = CS8 | CREAD | B38400;
    modes.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
    modes.c_cc[VINTR] = 3;
    modes.c_cc[VQUIT] = 28;
    modes.c_cc[VERASE] = 127;
    modes.c_cc[VKILL] = 21;
    modes.c_cc[VEOF] = 4;
    modes.c_cc[VSUSP] = 26;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    original_modes_ = modes;

    std::fflush(nullptr);
    // The child gets the slave side as its three standard descriptors and controlling terminal;
    // the parent keeps the master.
    pid_ = forkpty(&master_, nullptr, &modes, &size);
    if (pid_ == 0) {
        if (options.job_control) run_job_control_parent(options);
        exec_program(options);
    }
    if (pid_ < 0) {
        std::perror("forkpty");
        std::abort();
    }
    // Non-blocking, so that pump() can read until nothing is left and type() can turn to reading
    // when the terminal takes no more input.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    program_pid_ = pid_;
    if (options.job_control) {
        // Here pid_ is the job-control parent and the program is its child. The kernel's list of
        // children stays empty until that second fork, so it is polled every millisecond for up to
        // ten seconds.
        auto deadline = Clock::now() + std::chrono::seconds(10);
        program_pid_ = -1;
        while (program_pid_ <= 0 && Clock::now() < deadline) {
            std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" +
                                   std::to_string(pid_) + "/children");
            if (!(children >> program_pid_)) usleep(1000);
        }
    }

    vt_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // Without this libvterm refuses the switch to the alternate screen, and
    // props_.alternate_screen would stay false.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &SCREEN_CALLBACKS, &props_);
    vterm_screen_reset(screen_, 1);
    // Goes to the emulator only, so raw_ holds just the program's own output. It also bypasses the
    // line discipline: a line end needs "\r\n" to return to the first column.
    if (!options.earlier_output.empty())
        vterm_input_write(vt_, options.earlier_output.data(), options.earlier_output.size());
}

TerminalSession::~TerminalSession() {
    // Once reaped, the pid may belong to another process, so it is signalled only while exited_ is
    // false. The blocking reap leaves no zombie.
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        reap(true);
    }
    if (master_ >= 0) close(master_);
    if (vt_ != nullptr) vterm_free(vt_);
}

void TerminalSession::type(std::string_view bytes) {
    std::size_t done = 0;
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (done < bytes.size() && Clock::now() < deadline) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else {
            pump(5);  // the program may be blocked writing: read its output
        }
    }
}

// Waits up to timeout_ms for the first bytes, then takes whatever is there without waiting again.
// After the program has gone, read() fails at once and the result is false, which ends the
// draining loops in settle() and wait_exit().
bool TerminalSession::pump(int timeout_ms) {
    if (master_ < 0) return false;
    pollfd wait{master_, POLLIN, 0};
    if (poll(&wait, 1, timeout_ms) <= 0) return false;
    char buffer[8192];
    bool any = false;
    for (;;) {
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN, or EIO once the program has gone
        any = true;
        raw_.append(buffer, static_cast<std::size_t>(n));
        vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
    }
    return any;
}

bool TerminalSession::waiting_for_input() const {
    // Blocked in poll() or ppoll() without a timeout: the wait for a key or a line.
    std::ifstream file("/proc/" + std::to_string(program_pid_) + "/syscall");
    // The call's number, then its arguments; "running" when in none.
    long number = -1;
    std::string fds, count, timeout;
    // The word "running" does not parse as a number, so it ends here as "not waiting".
    if (!(file >> number >> fds >> count >> timeout)) return false;
    // The third argument is the timeout. An endless wait is -1, shown as 32 or 64 one-bits
    // depending on how the caller widened it; for ppoll() it is a null pointer.
    if (number == SYS_poll) return timeout == "0xffffffff" || timeout == "0xffffffffffffffff";
    if (number == SYS_ppoll) return timeout == "0x0";
    if (number == SYS_read) return fds == "0x0";
    return false;
}

// The kernel hands out a wait status once, so it is kept in status_ and later calls do nothing.
void TerminalSession::reap(bool block) {
    if (exited_ || pid_ <= 0) return;
    int status = 0;
    pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (done == pid_) {
        exited_ = true;
        status_ = status;
    }
}

bool TerminalSession::settle(int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < deadline) {
        pump(0);
        reap(false);
        if (exited_) {
            // Output can still sit in the terminal after the exit; read until 20 ms pass with
            // nothing new.
            while (pump(20)) {
            }
            return true;
        }
        if (waiting_for_input()) {
            // Drain what is still in the terminal; settled when nothing more
            // came and the program still waits.
            if (!pump(20) && waiting_for_input()) return true;
            continue;
        }
        pump(5);
    }
    return false;
}

void TerminalSession::resize(int rows, int columns) {
    // Output already written was drawn for the old size, so it is interpreted before the emulator
    // changes. The ioctl comes last because it raises SIGWINCH, and the redraw must meet an
    // emulator of the new size.
    pump(0);
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
}

int TerminalSession::wait_exit(int timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!exited_ && Clock::now() < deadline) {
        pump(10);
        reap(false);
    }
    while (pump(20)) {
    }
    // This is the raw wait status: exit code 3 comes back as 768, to be decoded with WEXITSTATUS.
    return exited_ ? status_ : -1;
}

std::string TerminalSession::row(int r) const {
    std::string text;
    for (int c = 1; c <= columns_; ++c) text += cell(r, c);
    return text;
}

char TerminalSession::cell(int r, int c) const {
    VTermScreenCell screen_cell{};
    VTermPos pos{r - 1, c - 1};
    if (!vterm_screen_get_cell(screen_, pos, &screen_cell)) return ' ';
    uint32_t ch = screen_cell.chars[0];
    if (ch == 0) return ' ';
    return ch < 128 ? static_cast<char>(ch) : '?';
}

std::string TerminalSession::screen_text() const {
    std::string text;
    for (int r = 1; r <= rows_; ++r) {
        text += row(r);
        text += '\n';
    }
    return text;
}

std::string TerminalSession::row_text(int r) const {
    std::string text;
    for (int c = 1; c <= columns_; ++c) {
        VTermScreenCell screen_cell{};
        if (!vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &screen_cell)) break;
        if (screen_cell.chars[0] == 0) {
            text += ' ';
            continue;
        }
        if (screen_cell.chars[0] == UINT32_MAX) continue;  // the right half of a wide character
        // A cell may hold a base character and its combining marks; the list ends at a zero or at
        // the array's end.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && screen_cell.chars[i] != 0; ++i) {
            test_support::append_utf8(text, screen_cell.chars[i]);
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

int TerminalSession::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

int TerminalSession::cursor_column() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

termios TerminalSession::modes() const {
    termios current{};
    // On Linux, asking the master returns the slave's settings, the ones the program changes.
    tcgetattr(master_, &current);
    return current;
}

// Reaches the program alone, while a typed Ctrl-C goes to the whole foreground group.
void TerminalSession::send_signal(int signal_number) { kill(program_pid_, signal_number); }

char TerminalSession::process_state() const {
    std::ifstream file("/proc/" + std::to_string(program_pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name in parentheses may itself contain ')' or spaces, so the last ')' counts: in "12 (a)
    // b) S 1" the state is two characters after it.
    std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

namespace {

void run_job_control_parent(const TerminalSession::Options& options) {
    pid_t program = fork();
    if (program == 0) {
        setpgid(0, 0);
        exec_program(options);
    }
    // Parent and child both set the group, so it exists before tcsetpgrp() whichever runs first.
    setpgid(program, program);
    // Set after the fork, so the program does not inherit the ignored signal.
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(0, program);
    int status = 0;
    // Without WUNTRACED this returns only when the program ends, so a Ctrl-Z stop leaves the
    // parent waiting.
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    // Dying of the same signal gives the session the program's own kind of wait status. The
    // default action is restored first, since an ignored signal would not kill.
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

}  // namespace

std::string TerminalSession::device_name() const {
    const char* name = ptsname(master_);
    return name != nullptr ? name : "";
}

long TerminalSession::blocked_call() const {
    std::ifstream file("/proc/" + std::to_string(program_pid_) + "/syscall");
    long number = -1;
    // A failed parse may store 0, itself a valid call number, so the stream is tested and not the
    // value.
    return file >> number ? number : -1;
}

void TerminalSession::hang_up() {
    // Nothing can be read after the close, so pending output is collected first. The -1 then makes
    // pump() return at once and keeps the destructor from closing again.
    pump(0);
    close(master_);
    master_ = -1;
}

// Writing and reading alternate in one loop, because sending all input first could deadlock with
// both pipes full. Returns the raw wait status, or -1 if a pipe cannot be made or time runs out.
int run_with_piped_input(std::string_view input, std::string* output,
                         const std::string& working_directory, int timeout_ms) {
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return -1;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        dup2(from_child[1], 2);
        close(to_child[0]);
        close(to_child[1]);
        close(from_child[0]);
        close(from_child[1]);
        TerminalSession::Options options;
        options.working_directory = working_directory;
        exec_program(options);
    }
    // The parent must drop its copy of the output's write end, or read() would never report the
    // end of output.
    close(to_child[0]);
    close(from_child[1]);
    fcntl(from_child[0], F_SETFL, fcntl(from_child[0], F_GETFL) | O_NONBLOCK);
    fcntl(to_child[1], F_SETFL, fcntl(to_child[1], F_GETFL) | O_NONBLOCK);
    // A program that ends before taking all its input must not end the test:
    // the write fails with EPIPE instead. Put back as it was once writing is over.
    struct sigaction ignore_pipe {};
    ignore_pipe.sa_handler = SIG_IGN;
    sigemptyset(&ignore_pipe.sa_mask);
    struct sigaction saved_pipe {};
    // Done after the fork, so the program does not start with SIGPIPE ignored.
    sigaction(SIGPIPE, &ignore_pipe, &saved_pipe);

    output->clear();
    std::size_t written = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    bool input_open = true;
    bool output_open = true;
    while (output_open && Clock::now() < deadline) {
        // Closing the pipe is how the program sees end of input; with empty input this happens on
        // the first turn.
        if (input_open && written == input.size()) {
            close(to_child[1]);
            input_open = false;
        }
        // poll() skips a negative descriptor, so the closed input needs no separate case.
        pollfd waits[2] = {{from_child[0], POLLIN, 0}, {input_open ? to_child[1] : -1, POLLOUT, 0}};
        poll(waits, 2, std::min(remaining_ms(deadline), 100));
        if (input_open && (waits[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(to_child[1], input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN) written = input.size();
        }
        char buffer[8192];
        ssize_t n;
        while ((n = read(from_child[0], buffer, sizeof buffer)) > 0)
            output->append(buffer, static_cast<std::size_t>(n));
        // Zero means every write end is closed; -1 only means nothing is there yet.
        if (n == 0) output_open = false;
    }
    if (input_open) close(to_child[1]);
    sigaction(SIGPIPE, &saved_pipe, nullptr);
    close(from_child[0]);
    int status = 0;
    // Output still open means the deadline passed, so the program is killed and reaped.
    if (output_open) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    waitpid(pid, &status, 0);
    return status;
}
