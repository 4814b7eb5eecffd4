#include "model/text_output.h"

#include <cstdarg>
#include <cstring>

#include "model/number_format.h"

namespace {

std::FILE* g_console = nullptr;

}  // namespace

std::FILE* console_stream() { return g_console != nullptr ? g_console : stdout; }

void set_console_stream(std::FILE* stream) { g_console = stream; }

void write_text(std::FILE* dest, const char* format, ...) {
    // Large enough for any line the program writes: the widest float printed
    // with two decimals takes 42 characters.
    char text[1024];
    std::va_list args;
    va_start(args, format);
    int length = vformat_text(text, sizeof text, format, args);
    va_end(args);
    if (length < 0) {
        return;  // cannot happen with the program's own formats
    }
    bool whole = static_cast<std::size_t>(length) < sizeof text;
    if (is_console(dest)) {
        if (whole) {
            std::fwrite(text, 1, static_cast<std::size_t>(length), dest);
        } else {
            // The console was never cut short: a longer text goes out as printf gives it.
            va_start(args, format);
            std::vfprintf(dest, format, args);
            va_end(args);
        }
        return;
    }
    // Every line end becomes CR LF, and the line goes out in one write into
    // the stream's buffer.
    std::size_t used = whole ? static_cast<std::size_t>(length) : sizeof text - 1;
    char lines[2 * sizeof text];
    std::size_t filled = 0;
    const char* piece = text;
    const char* end = text + used;
    while (piece < end) {
        const char* line_end = static_cast<const char*>(std::memchr(piece, '\n', end - piece));
        std::size_t count =
            static_cast<std::size_t>((line_end == nullptr ? end : line_end) - piece);
        std::memcpy(lines + filled, piece, count);
        filled += count;
        if (line_end == nullptr) break;
        lines[filled++] = '\r';
        lines[filled++] = '\n';
        piece = line_end + 1;
    }
    std::fwrite(lines, 1, filled, dest);
}
