#include "console/terminal_modes.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "console/terminal_frames.h"

namespace {

constexpr int INPUT_FD = 0;

// What the program does with a signal.
enum class SignalRole {
    ENDS,         // recorded; the program puts the terminal back and ends by it
    CRASH,        // the program cannot go on: put back from inside the handler
    WRITE_ERROR,  // ignored, so that the write that caused it fails instead
    EVENT,        // recorded and acted on: a stop, a continue, a resize
};

struct SignalUse {
    int signal_number;
    SignalRole role;
};

// Every signal whose default action ends the process, besides the real-time
// ones, and the three the screen follows.
constexpr SignalUse SIGNAL_USES[] = {
    {SIGHUP, SignalRole::ENDS},         {SIGINT, SignalRole::ENDS},
    {SIGQUIT, SignalRole::ENDS},        {SIGILL, SignalRole::CRASH},
    {SIGTRAP, SignalRole::CRASH},       {SIGABRT, SignalRole::CRASH},
    {SIGBUS, SignalRole::CRASH},        {SIGFPE, SignalRole::CRASH},
    {SIGUSR1, SignalRole::ENDS},        {SIGSEGV, SignalRole::CRASH},
    {SIGUSR2, SignalRole::ENDS},        {SIGPIPE, SignalRole::WRITE_ERROR},
    {SIGALRM, SignalRole::ENDS},        {SIGTERM, SignalRole::ENDS},
    {SIGSTKFLT, SignalRole::ENDS},      {SIGXCPU, SignalRole::ENDS},
    {SIGXFSZ, SignalRole::WRITE_ERROR}, {SIGVTALRM, SignalRole::ENDS},
    {SIGPROF, SignalRole::ENDS},        {SIGIO, SignalRole::ENDS},
    {SIGPWR, SignalRole::ENDS},         {SIGSYS, SignalRole::CRASH},
    {SIGTSTP, SignalRole::EVENT},       {SIGCONT, SignalRole::EVENT},
    {SIGWINCH, SignalRole::EVENT},
};

// The terminal's modes: those the user had, and which the program has set.
struct TerminalModes {
    bool is_terminal = false;
    termios saved_modes{};
    TerminalMode mode = TerminalMode::UNTOUCHED;
};

// The signals: only recorded here, and acted on where the program waits.
struct SignalState {
    int signal_pipe[2] = {-1, -1};
    bool installed[NSIG] = {};
    struct sigaction at_start[NSIG] = {};
    bool ignored[NSIG] = {};
    // An ending signal recorded and not yet acted on: a second one while the
    // program cannot reach a wait (a write to a reader that never reads)
    // ends it from the handler.
    volatile std::sig_atomic_t ending = 0;
    // The signal mask before the handled signals were blocked for the end.
    sigset_t blocked_before{};
    // The handlers are in place and the terminal is the program's to give back.
    bool taken = false;
};

TerminalModes g_modes;
SignalState g_signals;

bool ends_process(int signal_number) {
    if (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX) return true;
    for (const SignalUse& use : SIGNAL_USES) {
        if (use.signal_number == signal_number) return use.role == SignalRole::ENDS;
    }
    return false;
}

// Puts the terminal back with raw calls that are safe inside a handler.
void restore_in_handler() {
    if (g_modes.is_terminal) tcsetattr(INPUT_FD, TCSANOW, &g_modes.saved_modes);
    frames_restore_in_handler();
}

// Inside the handler: the signal's earlier disposition back, then the signal
// again, delivered once the handler returns, or at once where it does not
// block itself.
void hand_on(int signal_number) {
    sigaction(signal_number, &g_signals.at_start[signal_number], nullptr);
    raise(signal_number);
}

void record_signal(int signal_number) {
    if (ends_process(signal_number)) {
        if (g_signals.ending != 0) {
            restore_in_handler();
            struct sigaction fallback = {};
            fallback.sa_handler = SIG_DFL;
            sigemptyset(&fallback.sa_mask);
            sigaction(signal_number, &fallback, nullptr);
            raise(signal_number);
            return;
        }
        g_signals.ending = signal_number;
    }
    int saved_errno = errno;
    unsigned char byte = static_cast<unsigned char>(signal_number);
    ssize_t ignored = write(g_signals.signal_pipe[1], &byte, 1);
    (void)ignored;
    errno = saved_errno;
}

// A crash: the program cannot go on, so the terminal is put back here, then
// the signal goes to whoever handled it before (the default action, or a
// sanitizer's report).
void restore_after_crash(int signal_number) {
    restore_in_handler();
    hand_on(signal_number);
}

void install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
}

// Takes a signal over, keeping what it had for the end; one ignored at the
// start stays ignored, unless the screen must follow it.
void take_over(int signal_number, SignalRole role) {
    struct sigaction& before = g_signals.at_start[signal_number];
    if (sigaction(signal_number, nullptr, &before) != 0) return;
    g_signals.ignored[signal_number] = before.sa_handler == SIG_IGN;
    // The screen follows a resize and a continue whatever was set for them;
    // a stop ignored at the start stays ignored, so Ctrl-Z does nothing.
    const bool followed = role == SignalRole::EVENT && signal_number != SIGTSTP;
    if (g_signals.ignored[signal_number] && !followed) return;
    g_signals.installed[signal_number] = true;
    switch (role) {
        case SignalRole::ENDS:
        case SignalRole::EVENT:
            // Restarted: a write to a slow reader goes on after a resize.
            install(signal_number, record_signal, SA_RESTART);
            break;
        case SignalRole::CRASH:
            // On a stack of its own: a crash by stack overflow has none left.
            install(signal_number, restore_after_crash, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
            break;
        case SignalRole::WRITE_ERROR:
            install(signal_number, SIG_IGN, 0);
            break;
    }
}

termios key_modes() {
    termios modes = g_modes.saved_modes;
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    modes.c_lflag |= ISIG;
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    modes.c_oflag |= OPOST | ONLCR;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

termios line_modes() {
    termios modes = g_modes.saved_modes;
    modes.c_lflag |= ICANON | ECHO | ISIG;
    modes.c_iflag |= ICRNL;
    modes.c_oflag |= OPOST | ONLCR;
    return modes;
}

sigset_t installed_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int s = 1; s < NSIG; ++s) {
        if (g_signals.installed[s]) sigaddset(&set, s);
    }
    return set;
}

// The crash handler's own stack, set up once.
alignas(16) char g_crash_stack[std::size_t{64} * 1024];

void set_crash_stack() {
    stack_t stack = {};
    stack.ss_sp = g_crash_stack;
    stack.ss_size = sizeof g_crash_stack;
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);
}

}  // namespace

bool signals_prepare() {
    if (pipe(g_signals.signal_pipe) != 0) return false;
    for (int fd : g_signals.signal_pipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

void modes_and_signals_start() {
    set_crash_stack();
    g_modes.is_terminal = isatty(INPUT_FD) && tcgetattr(INPUT_FD, &g_modes.saved_modes) == 0;
    for (const SignalUse& use : SIGNAL_USES) take_over(use.signal_number, use.role);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) take_over(s, SignalRole::ENDS);
    g_signals.taken = true;
}

bool terminal_release() {
    if (!g_signals.taken) return false;
    g_signals.taken = false;
    return true;
}

bool input_is_terminal() { return g_modes.is_terminal; }

const termios& saved_terminal_modes() { return g_modes.saved_modes; }

TerminalMode terminal_mode() { return g_modes.mode; }

void set_terminal_mode(TerminalMode mode) {
    if (!g_modes.is_terminal || g_modes.mode == mode) return;
    termios modes = mode == TerminalMode::KEY ? key_modes() : line_modes();
    if (tcsetattr(INPUT_FD, TCSANOW, &modes) == 0) g_modes.mode = mode;
}

void reenter_terminal_mode(TerminalMode mode) {
    g_modes.mode = TerminalMode::UNTOUCHED;
    set_terminal_mode(mode);
}

void restore_terminal_modes() {
    if (g_modes.is_terminal && g_modes.mode != TerminalMode::UNTOUCHED)
        tcsetattr(INPUT_FD, TCSANOW, &g_modes.saved_modes);
    g_modes.mode = TerminalMode::UNTOUCHED;
}

int signal_wait_fd() { return g_signals.signal_pipe[0]; }

int take_recorded_signal() {
    unsigned char byte = 0;
    for (;;) {
        ssize_t count = read(g_signals.signal_pipe[0], &byte, 1);
        if (count == 1) return byte;
        if (count < 0 && errno == EINTR) continue;
        return 0;
    }
}

bool is_ending_signal(int signal_number) { return ends_process(signal_number); }

bool ignored_at_start(int signal_number) {
    return signal_number > 0 && signal_number < NSIG && g_signals.ignored[signal_number];
}

void stop_for_job_control() {
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    // Continued.
    install(SIGTSTP, record_signal, SA_RESTART);
}

int signals_finish() {
    sigset_t handled = installed_set();
    sigprocmask(SIG_BLOCK, &handled, &g_signals.blocked_before);
    int first = 0;
    for (int recorded; (recorded = take_recorded_signal()) != 0;) {
        if (first == 0 && ends_process(recorded)) first = recorded;
    }
    if (first == 0 && g_signals.ending != 0) first = g_signals.ending;
    for (int s = 1; s < NSIG; ++s) {
        if (g_signals.installed[s]) sigaction(s, &g_signals.at_start[s], nullptr);
        g_signals.installed[s] = false;
    }
    return first;
}

void signals_deliver(int signal_number) {
    if (signal_number != 0) {
        signal(signal_number, SIG_DFL);
        raise(signal_number);
        sigdelset(&g_signals.blocked_before, signal_number);
    }
    sigprocmask(SIG_SETMASK, &g_signals.blocked_before, nullptr);
    if (signal_number != 0) std::_Exit(128 + signal_number);
}
