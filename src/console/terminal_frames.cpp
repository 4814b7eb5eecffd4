#include "console/terminal_frames.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "console/frame_encoder.h"
#include "console/screen_model.h"
#include "console/screen_parser.h"
#include "model/notices.h"
#include "model/number_format.h"

namespace {

constexpr int OUTPUT_FD = 1;

const char SHOW_CURSOR[] = "\x1b[?25h";
const char ENTER_ALTERNATE_SCREEN[] = "\x1b[?1049h";
// The cursor is shown first: leaving restores the cursor's place, not whether it shows.
const char LEAVE_ALTERNATE_SCREEN[] = "\x1b[?25h\x1b[?1049l";

struct FrameState {
    bool own_screen = false;
    volatile std::sig_atomic_t in_alternate_screen = 0;  // read by the signal handlers
    // The console stream while the program has its own screen: a buffer in
    // memory that holds what the program wrote since the last wait.
    std::FILE* console = nullptr;
    char* output_bytes = nullptr;
    std::size_t output_size = 0;
    bool output_closed = false;

    ScreenModel screen;
    ScreenGrid shown;  // what the terminal shows
    TerminalCursor cursor;
    bool shown_known = false;    // false: the next frame clears and draws everything
    bool model_changed = false;  // output was read into the model since the last frame
    bool too_small = false;
    // The next write to the terminal: what has to go ahead of the frame
    // (entering the alternate screen, the notice of a terminal too small),
    // then the frame, all in one write.
    std::string frame;
};

FrameState g_frames;

void write_to_terminal(const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t done = write(OUTPUT_FD, bytes, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;  // the terminal has gone: nothing more to show
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
}

void send_frame() {
    write_to_terminal(g_frames.frame.data(), g_frames.frame.size());
    g_frames.frame.clear();
}

// Reads what the program wrote since the last call into the model.
void read_program_output() {
    std::fflush(g_frames.console);
    if (g_frames.output_size == 0) return;
    feed_screen(g_frames.screen, std::string_view(g_frames.output_bytes, g_frames.output_size));
    fseeko(g_frames.console, 0, SEEK_SET);
    std::fflush(g_frames.console);
    g_frames.model_changed = true;
}

// Takes the terminal's size. Below the size the screens need, the terminal
// shows only what is missing until it is large enough again; the model keeps
// the program's screen meanwhile, to be drawn whole once it fits.
void take_terminal_size() {
    winsize size{};
    int rows = SCREEN_MIN_ROWS;
    int columns = SCREEN_MIN_COLUMNS;
    if (ioctl(OUTPUT_FD, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    }
    g_frames.shown_known = false;
    g_frames.too_small = rows < SCREEN_MIN_ROWS || columns < SCREEN_MIN_COLUMNS;
    if (!g_frames.too_small) {
        resize_screen(g_frames.screen, rows, columns);
        return;
    }
    char needs[64];
    char has[64];
    int needs_length =
        format_text(needs, sizeof needs, SIZE_NOTICE_NEEDS, SCREEN_MIN_COLUMNS, SCREEN_MIN_ROWS);
    int has_length = format_text(has, sizeof has, SIZE_NOTICE_HAS, columns, rows);
    if (needs_length < 0 || has_length < 0) return;
    g_frames.frame += "\x1b[?25l\x1b[H\x1b[2J";
    g_frames.frame += needs;
    // One line where it fits, else broken where the sentence allows.
    g_frames.frame += needs_length + 1 + has_length <= columns ? " " : "\r\n";
    g_frames.frame += has;
}

void enter_alternate_screen() {
    g_frames.frame += ENTER_ALTERNATE_SCREEN;
    g_frames.in_alternate_screen = 1;
    take_terminal_size();
}

void leave_alternate_screen() {
    if (!g_frames.in_alternate_screen) return;
    read_program_output();  // the model stays whole for the return
    g_frames.frame += LEAVE_ALTERNATE_SCREEN;
    send_frame();
    g_frames.in_alternate_screen = 0;
}

}  // namespace

void frames_start() {
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    if (!isatty(OUTPUT_FD)) return;
    g_frames.console = open_memstream(&g_frames.output_bytes, &g_frames.output_size);
    if (g_frames.console == nullptr) return;
    g_frames.own_screen = true;
    resize_screen(g_frames.screen, SCREEN_MIN_ROWS, SCREEN_MIN_COLUMNS);
    enter_alternate_screen();
}

bool frames_own_screen() { return g_frames.own_screen; }

std::FILE* frames_console() { return g_frames.console; }

bool frames_too_small() { return g_frames.too_small; }

bool frames_output_closed() { return g_frames.output_closed; }

void show_frame() {
    if (!g_frames.own_screen) {
        errno = 0;
        if (std::fflush(stdout) != 0 && errno == EPIPE) g_frames.output_closed = true;
        return;
    }
    read_program_output();
    bool needed = g_frames.model_changed || !g_frames.shown_known;
    g_frames.model_changed = false;
    if (needed && !g_frames.too_small && g_frames.in_alternate_screen) {
        if (g_frames.shown_known) {
            append_screen_frame(g_frames.screen, g_frames.shown, g_frames.cursor, g_frames.frame);
        } else {
            append_screen_repaint(g_frames.screen, g_frames.shown, g_frames.cursor, g_frames.frame);
            g_frames.shown_known = true;
        }
    }
    send_frame();
}

int frames_cursor_column() {
    if (!g_frames.own_screen) return 0;
    read_program_output();
    return g_frames.screen.cursor_column;
}

void frames_resized() {
    if (g_frames.own_screen && g_frames.in_alternate_screen) take_terminal_size();
}

void frames_forget_shown() { g_frames.shown_known = false; }

void frames_suspend() {
    if (g_frames.own_screen) {
        leave_alternate_screen();
    } else {
        std::fputs(SHOW_CURSOR, stdout);
        std::fflush(stdout);
    }
}

void frames_resume() {
    if (g_frames.own_screen) enter_alternate_screen();
}

bool frames_leave_for_good() {
    if (!g_frames.own_screen) return false;
    leave_alternate_screen();
    std::fclose(g_frames.console);
    g_frames.console = nullptr;
    std::free(g_frames.output_bytes);
    g_frames.output_bytes = nullptr;
    g_frames.output_size = 0;
    g_frames.own_screen = false;
    return true;
}

void frames_finish() {
    if (!frames_leave_for_good()) std::fputs(SHOW_CURSOR, stdout);
    std::fflush(stdout);
}

void frames_restore_in_handler() {
    ssize_t ignored =
        g_frames.in_alternate_screen
            ? write(OUTPUT_FD, LEAVE_ALTERNATE_SCREEN, sizeof LEAVE_ALTERNATE_SCREEN - 1)
            : write(OUTPUT_FD, SHOW_CURSOR, sizeof SHOW_CURSOR - 1);
    (void)ignored;
    g_frames.in_alternate_screen = 0;
}
