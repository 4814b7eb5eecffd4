#include "console/terminal.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "console/line_editor.h"
#include "console/screen_model.h"

namespace {

constexpr int INPUT_FD = 0;
constexpr int OUTPUT_FD = 1;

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
const char ENTER_ALTERNATE_SCREEN[] = "\x1b[?1049h";
// The cursor is shown first: leaving restores the cursor's place, not whether it shows.
const char LEAVE_ALTERNATE_SCREEN[] = "\x1b[?25h\x1b[?1049l";

// ------------------------------------------------------------ the screen

// When standard output is a terminal the program has a screen of its own:
// the terminal's alternate screen, drawn from a model. Standard output is
// then a buffer in memory; at every wait its bytes are read into the model
// and the terminal gets only what changed, in one write.
bool g_own_screen = false;
volatile std::sig_atomic_t g_in_alternate_screen = 0;  // read by the crash handler
std::FILE* g_terminal_stream = nullptr;                // the real standard output
char* g_output_bytes = nullptr;                        // what the program wrote since the last wait
std::size_t g_output_size = 0;

ScreenModel g_screen;
ScreenGrid g_shown;  // what the terminal shows
TerminalCursor g_cursor;
bool g_shown_known = false;  // false: the next frame clears and draws everything
bool g_too_small = false;
// The next write to the terminal: what has to go ahead of the frame
// (entering the alternate screen, the notice of a terminal too small), then
// the frame, all in one write.
std::string g_frame;

void write_to_terminal(const char* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t done = write(OUTPUT_FD, bytes, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;  // the terminal has gone: nothing more to show
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
}

// Reads what the program wrote since the last call into the model. False
// when it wrote nothing.
bool read_program_output() {
    std::fflush(stdout);
    if (g_output_size == 0) return false;
    feed_screen(g_screen, std::string_view(g_output_bytes, g_output_size));
    fseeko(stdout, 0, SEEK_SET);
    std::fflush(stdout);
    return true;
}

// Brings the terminal in step with what the program has drawn: one write of
// the cells that changed, or of the whole screen when the terminal's is unknown.
void show_frame() {
    if (!g_own_screen) {
        std::fflush(stdout);
        return;
    }
    bool needed = read_program_output() || !g_shown_known;
    if (needed && !g_too_small && g_in_alternate_screen) {
        if (g_shown_known) {
            append_screen_frame(g_screen, g_shown, g_cursor, g_frame);
        } else {
            append_screen_repaint(g_screen, g_shown, g_cursor, g_frame);
            g_shown_known = true;
        }
    }
    write_to_terminal(g_frame.data(), g_frame.size());
    g_frame.clear();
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
    g_shown_known = false;
    g_too_small = rows < SCREEN_MIN_ROWS || columns < SCREEN_MIN_COLUMNS;
    if (!g_too_small) {
        resize_screen(g_screen, rows, columns);
        return;
    }
    char needs[64];
    char has[64];
    int needs_length =
        std::snprintf(needs, sizeof needs, "Tallyvista needs a terminal of at least %dx%d;",
                      SCREEN_MIN_COLUMNS, SCREEN_MIN_ROWS);
    int has_length = std::snprintf(has, sizeof has, "this one is %dx%d.", columns, rows);
    if (needs_length < 0 || has_length < 0) return;
    g_frame += "\x1b[?25l\x1b[H\x1b[2J";
    g_frame += needs;
    // One line where it fits, else broken where the sentence allows.
    g_frame += needs_length + 1 + has_length <= columns ? " " : "\r\n";
    g_frame += has;
}

void enter_alternate_screen() {
    g_frame += ENTER_ALTERNATE_SCREEN;
    g_in_alternate_screen = 1;
    take_terminal_size();
}

void leave_alternate_screen() {
    if (!g_in_alternate_screen) return;
    read_program_output();  // the model stays whole for the return
    g_frame += LEAVE_ALTERNATE_SCREEN;
    write_to_terminal(g_frame.data(), g_frame.size());
    g_frame.clear();
    g_in_alternate_screen = 0;
}

void start_own_screen() {
    if (!isatty(OUTPUT_FD)) return;
    std::FILE* frames = open_memstream(&g_output_bytes, &g_output_size);
    if (frames == nullptr) return;
    g_terminal_stream = stdout;
    // The C library's stdout is an ordinary variable: every printf of the
    // program now writes into the model's buffer.
    stdout = frames;
    g_own_screen = true;
    resize_screen(g_screen, SCREEN_MIN_ROWS, SCREEN_MIN_COLUMNS);
    enter_alternate_screen();
}

// ------------------------------------------------------------ signals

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
    ssize_t ignored =
        g_in_alternate_screen
            ? write(OUTPUT_FD, LEAVE_ALTERNATE_SCREEN, sizeof LEAVE_ALTERNATE_SCREEN - 1)
            : write(STDOUT_FILENO, SHOW_CURSOR, sizeof SHOW_CURSOR - 1);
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

void restore_modes() {
    if (g_is_terminal && g_mode != Mode::UNTOUCHED) tcsetattr(INPUT_FD, TCSANOW, &g_saved_modes);
    g_mode = Mode::UNTOUCHED;
}

// Ctrl-Z: the shell gets its own screen and modes back while the program
// is stopped; once continued the program's screen is drawn again whole.
void stop_and_continue() {
    Mode mode = g_mode;
    if (g_own_screen) {
        leave_alternate_screen();
    } else {
        std::fputs(SHOW_CURSOR, stdout);
        std::fflush(stdout);
    }
    restore_modes();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    // Continued.
    install_handler(SIGTSTP, record_signal, 0);
    reenter_mode(mode == Mode::UNTOUCHED ? Mode::KEY : mode);
    if (g_own_screen) enter_alternate_screen();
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
                case SIGTSTP:
                    stop_and_continue();
                    resumed = true;
                    break;
                case SIGCONT:
                    // Also after a stop from outside: whatever the shell
                    // wrote meanwhile is drawn over.
                    reenter_mode(g_mode == Mode::UNTOUCHED ? Mode::KEY : g_mode);
                    g_shown_known = false;
                    resumed = true;
                    break;
                case SIGWINCH:
                    if (g_own_screen && g_in_alternate_screen) take_terminal_size();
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

// Shows what the program has drawn, then waits until input or a signal
// arrives and reads what is there.
Fill fill_input(int timeout_ms) {
    if (g_input_ended) return Fill::ENDED;
    for (;;) {
        bool resumed = handle_recorded_signals();
        show_frame();
        if (resumed) return Fill::RESUMED;
        pollfd waits[2] = {{INPUT_FD, POLLIN, 0}, {g_signal_pipe[0], POLLIN, 0}};
        int ready = poll(waits, 2, timeout_ms);
        if (ready < 0) {
            if (errno == EINTR) continue;
            g_input_ended = true;
            return Fill::ENDED;
        }
        if (waits[1].revents & POLLIN) continue;
        if (ready == 0) return Fill::TIMEOUT;
        if (waits[0].revents & POLLNVAL) {
            g_input_ended = true;
            return Fill::ENDED;
        }
        ssize_t count = read(INPUT_FD, g_input, sizeof g_input);
        if (count > 0) {
            // Keys typed while the terminal is too small do nothing.
            if (g_too_small) continue;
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

LineKeys own_line_keys() {
    LineKeys keys;
    keys.erase = g_saved_modes.c_cc[VERASE];
    keys.word_erase = g_saved_modes.c_cc[VWERASE];
    keys.kill = g_saved_modes.c_cc[VKILL];
    keys.end = g_saved_modes.c_cc[VEOF];
    return keys;
}

// A typed line on the program's own screen: read key by key and edited by
// the program, so the screen model holds the text typed so far.
bool read_edited_line(char* buffer, std::size_t capacity, bool* too_long) {
    static LineEditor editor;
    static std::string echo;
    editor.length = 0;
    editor.keys = own_line_keys();
    editor.sequence = KeyDecoder{};
    bool ended = false;
    for (;;) {
        int byte = terminal_read_key_byte(line_sequence_pending(editor) ? ESCAPE_TIMEOUT_MS : -1);
        if (byte == INPUT_RESUMED) continue;
        if (byte == INPUT_TIMEOUT) {
            end_line_sequence(editor);
            continue;
        }
        if (byte == INPUT_END) {
            ended = editor.length == 0;
            break;
        }
        echo.clear();
        LineStep step = edit_line(editor, static_cast<unsigned char>(byte), echo);
        std::fwrite(echo.data(), 1, echo.size(), stdout);
        if (step == LINE_ENTERED) break;
        if (step == LINE_END_OF_INPUT) {
            ended = true;
            break;
        }
    }
    std::size_t kept = capacity > 0 && editor.length > capacity - 1 ? capacity - 1 : editor.length;
    if (capacity > 0) {
        std::memcpy(buffer, editor.text, kept);
        buffer[kept] = '\0';
    }
    *too_long = kept < editor.length;
    return !ended;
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
    start_own_screen();

    install_handler(SIGINT, record_signal, 0);
    install_handler(SIGTERM, record_signal, 0);
    install_handler(SIGHUP, record_signal, 0);
    install_handler(SIGTSTP, record_signal, 0);
    install_handler(SIGCONT, record_signal, 0);
    install_handler(SIGWINCH, record_signal, 0);
    for (std::size_t i = 0; i < sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0]; ++i) {
        sigaction(CRASH_SIGNALS[i], nullptr, &g_crash_previous[i]);
        install_handler(CRASH_SIGNALS[i], restore_after_crash, SA_RESETHAND | SA_NODEFER);
    }
    std::atexit(terminal_finish);
}

bool terminal_leave_full_screen() {
    if (!g_own_screen) return false;
    leave_alternate_screen();
    std::fclose(stdout);
    std::free(g_output_bytes);
    g_output_bytes = nullptr;
    g_output_size = 0;
    stdout = g_terminal_stream;
    g_own_screen = false;
    return true;
}

void terminal_finish() {
    if (!g_started) return;
    if (!terminal_leave_full_screen()) std::fputs(SHOW_CURSOR, stdout);
    std::fflush(stdout);
    restore_modes();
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
    *too_long = false;
    if (g_is_terminal && g_own_screen) return read_edited_line(buffer, capacity, too_long);
    // Line mode first, then the flush of the prompt: a reply typed the moment
    // the prompt shows is already echoed and edited by the terminal.
    set_mode(Mode::LINE);
    std::size_t length = 0;
    bool any = false;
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
