// The console: the stream every screen is drawn to, and the text written
// there as it is.
#pragma once

#include <string_view>

#include "model/text_output.h"

// Standard output, or the buffer of the program's own screen while the
// terminal keeps one (see terminal_frames.h).
std::FILE* console_stream();

// The console as a writer's destination: its line ends as they are, for the
// terminal's output processing turns each into CR LF.
TextSink console_sink();

// Formatted text to the console stream, as it is.
void console_write(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text to the console stream as it is, never read as a format.
void console_put(std::string_view text);
