// The terminal as a whole: the start and the end, and what a recorded signal
// asks of the modes and the frames together.
#include "console/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/terminal_frames.h"
#include "console/terminal_modes.h"
#include "model/notices.h"

namespace {

// Ctrl-Z: the shell gets its own screen and modes back while the program
// is stopped; once continued the program's screen is drawn again whole.
void stop_and_continue() {
    TerminalMode mode = terminal_mode();
    frames_suspend();
    restore_terminal_modes();
    stop_for_job_control();
    reenter_terminal_mode(mode == TerminalMode::UNTOUCHED ? TerminalMode::KEY : mode);
    frames_resume();
}

}  // namespace

bool terminal_start() {
    // Before anything else: without the pipe no signal could put the
    // terminal back, so the terminal is not touched at all.
    if (!signals_prepare()) {
        std::fprintf(stderr, SIGNAL_PIPE_FAILED, std::strerror(errno));
        return false;
    }
    modes_and_signals_start();
    frames_start();
    std::atexit(terminal_finish);
    return true;
}

bool terminal_leave_full_screen() { return frames_leave_for_good(); }

void terminal_repaint_whole() { frames_forget_shown(); }

void terminal_finish() {
    if (!terminal_release()) return;
    frames_finish();
    restore_terminal_modes();
    // A signal that came after the last wait still ends the program, by itself.
    signals_deliver(signals_finish());
}

bool terminal_act_on_signals() {
    bool resumed = false;
    for (int signal_number; (signal_number = take_recorded_signal()) != 0;) {
        switch (signal_number) {
            case SIGTSTP:
                stop_and_continue();
                resumed = true;
                break;
            case SIGCONT:
                // Also after a stop from outside: whatever the shell wrote
                // meanwhile is drawn over.
                reenter_terminal_mode(terminal_mode() == TerminalMode::UNTOUCHED ? TerminalMode::KEY
                                                                                 : terminal_mode());
                frames_forget_shown();
                resumed = true;
                break;
            case SIGWINCH:
                frames_resized();
                break;
            default:
                if (is_ending_signal(signal_number)) terminal_end_by_signal(signal_number);
                break;
        }
    }
    return resumed;
}

void terminal_end_by_signal(int signal_number) {
    if (terminal_release()) {
        frames_finish();
        restore_terminal_modes();
        int earlier = signals_finish();
        signals_deliver(earlier != 0 ? earlier : signal_number);
    }
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    std::_Exit(128 + signal_number);
}
