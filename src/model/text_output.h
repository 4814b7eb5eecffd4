// Formatted text for a destination that is either the console or an analysis
// file. Files keep CR LF line ends; the console's own output processing turns
// a line end into CR LF already.
#pragma once

#include <cstddef>
#include <cstdio>

// The stdio buffer of a stream an analysis file is saved through.
constexpr std::size_t FILE_BUFFER_BYTES = std::size_t{64} * 1024;

// True when dest is standard output: reports clear the screen and prompt only there.
inline bool is_console(std::FILE* dest) { return dest == stdout; }

void write_text(std::FILE* dest, const char* format, ...) __attribute__((format(printf, 2, 3)));
