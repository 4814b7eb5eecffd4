// Line input: the input buffer, the wait that fills it, and the two ways a
// typed line is read.
#include "console/terminal_input.h"

#include <poll.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "console/console_output.h"
#include "console/line_editor.h"
#include "console/screen_model.h"
#include "console/terminal.h"
#include "console/terminal_frames.h"
#include "console/terminal_modes.h"

namespace {

constexpr int INPUT_FD = 0;
constexpr unsigned char REPAINT_KEY = 0x0c;  // Ctrl-L

struct InputState {
    unsigned char bytes[4096];
    std::size_t head = 0;
    std::size_t tail = 0;
    bool ended = false;  // sticky for streams; a terminal may give more after Ctrl-D
    // The line being edited on the program's own screen, and its echo.
    LineEditor editor;
    std::string echo;
};

InputState g_input;

enum class Fill { DATA, ENDED, TIMEOUT, RESUMED };

// Shows what the program has drawn, then waits until input or a signal
// arrives and reads what is there.
Fill fill_input(int timeout_ms) {
    if (g_input.ended) return Fill::ENDED;
    for (;;) {
        bool resumed = terminal_act_on_signals();
        show_frame();
        // Nothing reads the output any more: the program ends as the write's
        // signal would have ended it.
        if (frames_output_closed() && !ignored_at_start(SIGPIPE)) terminal_end_by_signal(SIGPIPE);
        if (resumed) return Fill::RESUMED;
        pollfd waits[2] = {{INPUT_FD, POLLIN, 0}, {signal_wait_fd(), POLLIN, 0}};
        int ready = poll(waits, 2, timeout_ms);
        if (ready < 0) {
            if (errno == EINTR) continue;
            g_input.ended = true;
            return Fill::ENDED;
        }
        if (waits[1].revents & POLLIN) continue;
        if (ready == 0) return Fill::TIMEOUT;
        if (waits[0].revents & POLLNVAL) {
            g_input.ended = true;
            return Fill::ENDED;
        }
        ssize_t count = read(INPUT_FD, g_input.bytes, sizeof g_input.bytes);
        if (count > 0) {
            // Keys typed while the terminal is too small do nothing.
            if (frames_too_small()) continue;
            g_input.head = 0;
            g_input.tail = static_cast<std::size_t>(count);
            return Fill::DATA;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // End of a stream, or a terminal that has hung up (EIO). A terminal
        // that only saw Ctrl-D at the start of a line goes on afterwards.
        if (!input_is_terminal() || count < 0) g_input.ended = true;
        return Fill::ENDED;
    }
}

LineKeys own_line_keys() {
    const termios& modes = saved_terminal_modes();
    LineKeys keys;
    keys.erase = modes.c_cc[VERASE];
    keys.word_erase = modes.c_cc[VWERASE];
    keys.kill = modes.c_cc[VKILL];
    keys.end = modes.c_cc[VEOF];
    return keys;
}

// A typed line on the program's own screen: read key by key and edited by
// the program, so the screen model holds the text typed so far.
bool read_edited_line(char* buffer, std::size_t capacity, bool* too_long) {
    LineEditor& editor = g_input.editor;
    // The reply keeps to the prompt's row, within the 80 columns the screens
    // are laid out for.
    begin_line(editor, own_line_keys(), LineRoom{frames_cursor_column(), SCREEN_MIN_COLUMNS});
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
        // Ctrl-L repaints the whole screen, prompt and reply so far, as it
        // does on the main screen; it is no part of the reply.
        if (byte == REPAINT_KEY && !line_sequence_pending(editor)) {
            frames_forget_shown();
            continue;
        }
        g_input.echo.clear();
        LineStep step = edit_line(editor, static_cast<unsigned char>(byte), g_input.echo);
        console_put(g_input.echo);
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

int terminal_read_key_byte(int timeout_ms) {
    set_terminal_mode(TerminalMode::KEY);
    if (g_input.head == g_input.tail) {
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
    return g_input.bytes[g_input.head++];
}

bool terminal_read_line(char* buffer, std::size_t capacity, bool* too_long) {
    *too_long = false;
    if (input_is_terminal() && frames_own_screen())
        return read_edited_line(buffer, capacity, too_long);
    // Line mode first, then the flush of the prompt: a reply typed the moment
    // the prompt shows is already echoed and edited by the terminal.
    set_terminal_mode(TerminalMode::LINE);
    std::size_t length = 0;
    bool any = false;
    for (;;) {
        if (g_input.head == g_input.tail) {
            Fill fill = fill_input(-1);
            if (fill == Fill::RESUMED) continue;
            if (fill != Fill::DATA) break;
        }
        unsigned char byte = g_input.bytes[g_input.head++];
        any = true;
        if (byte == '\n') break;
        // On a terminal a carriage return ends the line too: a reply typed
        // before the prompt came up arrived in key mode, where Enter is not
        // turned into a line end. From a stream it is the CR of a CR LF.
        if (byte == '\r' && input_is_terminal()) break;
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
