#include "model/text_output.h"

#include <cstdarg>
#include <cstring>
#include <memory>

#include "model/number_format.h"

namespace {

std::FILE* g_console = nullptr;

}  // namespace

std::FILE* console_stream() { return g_console != nullptr ? g_console : stdout; }

void set_console_stream(std::FILE* stream) { g_console = stream; }

namespace {

// Writes the text to a file with every line end as CR LF, in one write into
// the stream's buffer.
void write_file_lines(std::FILE* dest, const char* text, std::size_t length) {
    char small[2048];
    std::unique_ptr<char[]> large;
    char* lines = small;
    if (2 * length > sizeof small) {
        large = std::make_unique<char[]>(2 * length);
        lines = large.get();
    }
    std::size_t filled = 0;
    const char* piece = text;
    const char* end = text + length;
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

}  // namespace

void write_text(std::FILE* dest, const char* format, ...) {
    // Large enough for nearly every line the program writes; a longer one
    // is formatted again into room of its own, so no line is ever cut.
    char text[1024];
    std::va_list args;
    va_start(args, format);
    int length = vformat_text(text, sizeof text, format, args);
    va_end(args);
    if (length < 0) {
        return;  // cannot happen with the program's own formats
    }
    const char* whole = text;
    std::unique_ptr<char[]> large;
    if (static_cast<std::size_t>(length) >= sizeof text) {
        large = std::make_unique<char[]>(static_cast<std::size_t>(length) + 1);
        va_start(args, format);
        vformat_text(large.get(), static_cast<std::size_t>(length) + 1, format, args);
        va_end(args);
        whole = large.get();
    }
    if (is_console(dest)) {
        std::fwrite(whole, 1, static_cast<std::size_t>(length), dest);
        return;
    }
    write_file_lines(dest, whole, static_cast<std::size_t>(length));
}
