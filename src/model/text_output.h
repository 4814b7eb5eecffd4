// Formatted text for a screen, an analysis file or a CSV, all through the
// program's own formatter. No line is ever cut, however long.
#pragma once

#include <cstdarg>
#include <cstdio>

// How the lines of a text end where it is written. Analysis files keep CR LF
// line ends; a terminal's own output processing turns a line end into CR LF
// already, and the CSV writes its CR LF itself.
enum class LineEnds : bool { AS_IS, CR_LF };

// Where a writer writes: the stream and the line ends it takes there, both
// chosen by the writer's caller.
struct TextSink {
    std::FILE* stream;
    LineEnds ends;
};

// Formatted text to `dest`, every line end as its line ends say.
void write_text(TextSink dest, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The same with the arguments in a va_list.
void write_text_v(TextSink dest, const char* format, std::va_list args);
