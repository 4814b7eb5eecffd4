// Formatted text for a destination that is either the console or an analysis
// file. Files keep CR LF line ends; the console's own output processing turns
// a line end into CR LF already.
#pragma once

#include <cstdio>

// True when dest is standard output: reports clear the screen and prompt only there.
inline bool is_console(std::FILE* dest) { return dest == stdout; }

void write_text(std::FILE* dest, const char* format, ...) __attribute__((format(printf, 2, 3)));
