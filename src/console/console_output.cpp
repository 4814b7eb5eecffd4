/*
 * Looks the stream up anew on each write, so output follows frames_console() as its answer
 * changes.
 */
#include "console/console_output.h"

#include <cstdarg>

#include "console/terminal_frames.h"

std::FILE* console_stream() {
    std::FILE* screen = frames_console();
    return screen != nullptr ? screen : stdout;
}

TextSink console_sink() { return {console_stream(), LineEnds::AS_IS}; }

void console_write(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    write_text_v(console_sink(), format, args);
    va_end(args);
}

void console_put(std::string_view text) {
    // Written by length: the view need not end in a zero byte.
    std::fwrite(text.data(), 1, text.size(), console_stream());
}
