#include "model/text_output.h"

#include <cstdarg>
#include <cstring>

void write_text(std::FILE* dest, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    if (is_console(dest)) {
        std::vfprintf(dest, format, args);
        va_end(args);
        return;
    }
    // Large enough for any line the program writes: the widest float printed
    // with two decimals takes 42 characters.
    char text[1024];
    int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0) {
        return;  // cannot happen with the program's own formats
    }
    std::size_t used = static_cast<std::size_t>(length) < sizeof text
                           ? static_cast<std::size_t>(length)
                           : sizeof text - 1;
    const char* piece = text;
    const char* end = text + used;
    while (piece < end) {
        const char* line_end = static_cast<const char*>(std::memchr(piece, '\n', end - piece));
        if (line_end == nullptr) {
            std::fwrite(piece, 1, end - piece, dest);
            break;
        }
        std::fwrite(piece, 1, line_end - piece, dest);
        std::fputs("\r\n", dest);
        piece = line_end + 1;
    }
}
