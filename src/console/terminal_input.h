// Reads from standard input: keys one byte at a time, and typed lines,
// each after the terminal has been brought in step with what was drawn.
#pragma once

#include <cstddef>

// Results of terminal_read_byte besides a byte 0..255.
constexpr int INPUT_END = -1;      // end of input, or the terminal hung up
constexpr int INPUT_TIMEOUT = -2;  // nothing arrived within the wait
constexpr int INPUT_RESUMED = -3;  // the program was stopped and has been continued

// Waits for one byte of key input, in key mode, after flushing standard output.
// timeout_ms < 0 waits without limit. The wait blocks in the kernel.
int terminal_read_key_byte(int timeout_ms);

// Reads one typed line, after flushing standard output. Stores
// at most capacity - 1 characters and a terminator, without the line end;
// characters beyond that are read and dropped and *too_long is set. Returns
// false at end of input before any character.
bool terminal_read_line(char* buffer, std::size_t capacity, bool* too_long);
