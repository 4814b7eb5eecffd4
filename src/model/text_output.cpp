#include "model/text_output.h"

#include <cstdarg>
#include <cstring>
#include <memory>

#include "model/number_format.h"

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

// Formats the text and writes it to dest in one write into the stream's
// buffer.
void write_formatted(std::FILE* dest, LineEnds ends, const char* format, std::va_list args) {
    // Large enough for nearly every line the program writes, with room for
    // the CR of each line end; a longer one is formatted again into room of
    // its own, so no line is ever cut.
    char small[1024];
    std::va_list first;
    va_copy(first, args);
    int length = vformat_text(small, sizeof small, format, first);
    va_end(first);
    if (length < 0) {
        return;  // cannot happen with the program's own formats
    }
    auto size = static_cast<std::size_t>(length);
    char* text = small;
    std::size_t capacity = sizeof small;
    std::unique_ptr<char[]> large;
    if (size >= capacity) {
        capacity = size + 2;
        large = std::make_unique<char[]>(capacity);
        text = large.get();
        vformat_text(text, capacity, format, args);
    }
    if (ends == LineEnds::AS_IS) {
        std::fwrite(text, 1, size, dest);
        return;
    }
    // A line that ends the text is its only one nearly always: its CR goes
    // in place.
    const char* first_end = static_cast<const char*>(std::memchr(text, '\n', size));
    if (first_end != nullptr && first_end + 1 == text + size && size + 1 < capacity) {
        text[size - 1] = '\r';
        text[size] = '\n';
        std::fwrite(text, 1, size + 1, dest);
        return;
    }
    write_file_lines(dest, text, size);
}

}  // namespace

void write_text_v(TextSink dest, const char* format, std::va_list args) {
    write_formatted(dest.stream, dest.ends, format, args);
}

void write_text(TextSink dest, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    write_formatted(dest.stream, dest.ends, format, args);
    va_end(args);
}
