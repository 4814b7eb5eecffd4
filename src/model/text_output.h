// Formatted text for the console, an analysis file or a CSV, all through the
// program's own formatter. Analysis files keep CR LF line ends; the console's
// own output processing turns a line end into CR LF already, and the CSV
// writes its CR LF itself. No line is ever cut, however long.
#pragma once

#include <cstdio>

#include <string_view>

// The stream the screens are drawn to: standard output, or the buffer of the
// program's own screen while the terminal layer keeps one.
std::FILE* console_stream();
// Set by the terminal layer; null gives standard output again.
void set_console_stream(std::FILE* stream);

// Formatted text to the console stream, as it is.
void console_write(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text to the console stream as it is, never read as a format.
void console_put(std::string_view text);

// True when dest is the console: reports clear the screen and prompt only there.
inline bool is_console(std::FILE* dest) { return dest == console_stream(); }

// Formatted text to the console as it is, or to an analysis file with every
// line end as CR LF.
void write_text(std::FILE* dest, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formatted text to any stream as it is, line ends included.
void write_text_as_is(std::FILE* dest, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
