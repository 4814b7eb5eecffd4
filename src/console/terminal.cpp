#include "console/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int INPUT_FD = 0;

enum class Mode { UNTOUCHED, KEY, LINE };

bool g_started = false;
bool g_is_terminal = false;
termios g_saved_modes{};
Mode g_mode = Mode::UNTOUCHED;
bool g_input_ended = false;  // sticky for streams; a terminal may give more after Ctrl-D

// Signals are only recorded here, through a pipe that the waits watch, and
// acted on where the program waits for input.
int g_signal_pipe[2] = {-1, -1};

unsigned char g_input[4096];
std::size_t g_input_head = 0;
std::size_t g_input_tail = 0;

const char SHOW_CURSOR[] = "\x1b[?25h";

void record_signal(int signal_number) {
    int saved_errno = errno;
    unsigned char byte = static_cast<unsigned char>(signal_number);
    ssize_t ignored = write(g_signal_pipe[1], &byte, 1);
    (void)ignored;
    errno = saved_errno;
}

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_crash_previous[sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]];

// Only for a crash: the program cannot go on, so the terminal is put back
// with raw calls that are safe inside a signal handler, then the signal goes
// to whoever handled it before (the default action, or a sanitizer's report).
void restore_after_crash(int signal_number) {
    if (g_is_terminal) tcsetattr(INPUT_FD, TCSANOW, &g_saved_modes);
    ssize_t ignored = write(STDOUT_FILENO, SHOW_CURSOR, sizeof SHOW_CURSOR - 1);
    (void)ignored;
    for (std::size_t i = 0; i < sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]; ++i) {
        if (CRASH_SIGNALS[i] == signal_number)
            sigaction(signal_number, &g_crash_previous[i], nullptr);
    }
    raise(signal_number);
}

void install_handler(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
}

termios key_modes() {
    termios modes = g_saved_modes;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    modes.c_lflag |= ISIG;
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    modes.c_oflag |= OPOST | ONLCR;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

termios line_modes() {
    termios modes = g_saved_modes;
    modes.c_lflag |= ICANON | ECHO | ISIG;
    modes.c_iflag |= ICRNL;
    modes.c_oflag |= OPOST | ONLCR;
    return modes;
}

void set_mode(Mode mode) {
    if (!g_is_terminal || g_mode == mode) return;
    termios modes = mode == Mode::KEY ? key_modes() : line_modes();
    if (tcsetattr(INPUT_FD, TCSANOW, &modes) == 0) g_mode = mode;
}

void reenter_mode(Mode mode) {
    g_mode = Mode::UNTOUCHED;
    set_mode(mode);
}

// Acts on the signals recorded since the last wait. Returns true when the
// program was stopped and has been continued.
bool handle_recorded_signals() {
    bool resumed = false;
    unsigned char recorded[16];
    ssize_t count;
    while ((count = read(g_signal_pipe[0], recorded, sizeof recorded)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            int signal_number = recorded[i];
            switch (signal_number) {
                case SIGTSTP: {
                    Mode mode = g_mode;
                    terminal_finish();
                    signal(SIGTSTP, SIG_DFL);
                    raise(SIGTSTP);
                    // Continued.
                    install_handler(SIGTSTP, record_signal, 0);
                    g_started = true;
                    reenter_mode(mode == Mode::UNTOUCHED ? Mode::KEY : mode);
                    resumed = true;
                    break;
                }
                case SIGCONT:
                    reenter_mode(g_mode == Mode::UNTOUCHED ? Mode::KEY : g_mode);
                    resumed = true;
                    break;
                default:  // SIGINT, SIGTERM, SIGHUP
                    terminal_finish();
                    signal(signal_number, SIG_DFL);
                    raise(signal_number);
                    std::_Exit(128 + signal_number);
            }
        }
    }
    return resumed;
}

enum class Fill { DATA, ENDED, TIMEOUT, RESUMED };

// Waits until input or a signal arrives and reads what is there.
Fill fill_input(int timeout_ms) {
    if (g_input_ended) return Fill::ENDED;
    std::fflush(stdout);
    for (;;) {
        pollfd waits[2] = {{INPUT_FD, POLLIN, 0}, {g_signal_pipe[0], POLLIN, 0}};
        int ready = poll(waits, 2, timeout_ms);
        if (ready < 0) {
            if (errno == EINTR) continue;
            g_input_ended = true;
            return Fill::ENDED;
        }
        if (waits[1].revents & POLLIN) {
            if (handle_recorded_signals()) return Fill::RESUMED;
            continue;
        }
        if (ready == 0) return Fill::TIMEOUT;
        if (waits[0].revents & POLLNVAL) {
            g_input_ended = true;
            return Fill::ENDED;
        }
        ssize_t count = read(INPUT_FD, g_input, sizeof g_input);
        if (count > 0) {
            g_input_head = 0;
            g_input_tail = static_cast<std::size_t>(count);
            return Fill::DATA;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // End of a stream, or a terminal that has hung up (EIO). A terminal
        // that only saw Ctrl-D at the start of a line goes on afterwards.
        if (!g_is_terminal || count < 0) g_input_ended = true;
        return Fill::ENDED;
    }
}

}  // namespace

void terminal_start() {
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);

    if (pipe(g_signal_pipe) == 0) {
        for (int fd : g_signal_pipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    g_is_terminal = isatty(INPUT_FD) && tcgetattr(INPUT_FD, &g_saved_modes) == 0;
    g_started = true;

    install_handler(SIGINT, record_signal, 0);
    install_handler(SIGTERM, record_signal, 0);
    install_handler(SIGHUP, record_signal, 0);
    install_handler(SIGTSTP, record_signal, 0);
    install_handler(SIGCONT, record_signal, 0);
    for (std::size_t i = 0; i < sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]; ++i) {
        sigaction(CRASH_SIGNALS[i], nullptr, &g_crash_previous[i]);
        install_handler(CRASH_SIGNALS[i], restore_after_crash, SA_RESETHAND | SA_NODEFER);
    }
    std::atexit(terminal_finish);
}

void terminal_finish() {
    if (!g_started) return;
    std::fputs(SHOW_CURSOR, stdout);
    std::fflush(stdout);
    if (g_is_terminal && g_mode != Mode::UNTOUCHED) {
        tcsetattr(INPUT_FD, TCSANOW, &g_saved_modes);
    }
    g_mode = Mode::UNTOUCHED;
    g_started = false;
}

int terminal_read_key_byte(int timeout_ms) {
    set_mode(Mode::KEY);
    if (g_input_head == g_input_tail) {
        switch (fill_input(timeout_ms)) {
            case Fill::DATA:
                break;
            case Fill::ENDED:
                return INPUT_END;
            case Fill::TIMEOUT:
                return INPUT_TIMEOUT;
            case Fill::RESUMED:
                return INPUT_RESUMED;
        }
    }
    return g_input[g_input_head++];
}

bool terminal_read_line(char* buffer, std::size_t capacity, bool* too_long) {
    // Line mode first, then the flush of the prompt: a reply typed the moment
    // the prompt shows is already echoed and edited by the terminal.
    set_mode(Mode::LINE);
    std::size_t length = 0;
    bool any = false;
    *too_long = false;
    for (;;) {
        if (g_input_head == g_input_tail) {
            Fill fill = fill_input(-1);
            if (fill == Fill::RESUMED) continue;
            if (fill != Fill::DATA) break;
        }
        unsigned char byte = g_input[g_input_head++];
        any = true;
        if (byte == '\n') break;
        // On a terminal a carriage return ends the line too: a reply typed
        // before the prompt came up arrived in key mode, where Enter is not
        // turned into a line end. From a stream it is the CR of a CR LF.
        if (byte == '\r' && g_is_terminal) break;
        if (length + 1 < capacity) {
            buffer[length++] = static_cast<char>(byte);
        } else {
            *too_long = true;
        }
    }
    // A CR before the line end comes from a file written with CR LF.
    if (length > 0 && buffer[length - 1] == '\r' && !*too_long) --length;
    if (capacity > 0) buffer[length] = '\0';
    return any;
}
