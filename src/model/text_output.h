// Formatted text for a destination that is either the console or an analysis
// file. Files keep CR LF line ends; the console's own output processing turns
// a line end into CR LF already.
#pragma once

#include <cstdio>

// The stream the screens are drawn to: standard output, or the buffer of the
// program's own screen while the terminal layer keeps one.
std::FILE* console_stream();
// Set by the terminal layer; null gives standard output again.
void set_console_stream(std::FILE* stream);

// True when dest is the console: reports clear the screen and prompt only there.
inline bool is_console(std::FILE* dest) { return dest == console_stream(); }

void write_text(std::FILE* dest, const char* format, ...) __attribute__((format(printf, 2, 3)));
