// The one owner of the terminal: its modes, standard output, the signals
// that must put the terminal back, and every read from standard input.
//
// When standard output is a terminal the program runs on a screen of its
// own, the terminal's alternate screen: everything written to the console
// stream is read into a screen model, and before every wait the terminal
// gets only what changed, in one write. A resize or a return from Ctrl-Z draws the screen
// again from the model; a terminal smaller than 80 x 24 shows what it lacks
// instead. Output to anything else is written as it is.
//
// Keys are read in key mode (no echo, no line buffering). Typed lines are
// edited by the program in key mode on its own screen; otherwise they are
// read in line mode (the user's own canonical, echoing modes). When standard
// input is not a terminal no mode is touched and keys and lines are read from
// the stream in order.
#pragma once

#include <cstddef>

// Sets up buffering, saves the terminal's modes and installs the signal
// handlers. Call once, before anything is drawn. False, with the reason on
// standard error, when the signals cannot be watched: the terminal is then
// untouched and the program must end.
[[nodiscard]] bool terminal_start();

// Leaves the program's own screen for good: the terminal shows its own
// screen again as it was before the start, and later output goes straight
// to it. False when there was no screen of its own to leave.
bool terminal_leave_full_screen();

// The terminal's screen is unknown (another program wrote to it, or a file
// was saved to the terminal itself): the next frame clears it and draws
// every cell again from what the program has drawn.
void terminal_repaint_whole();

// Leaves the program's screen, puts the saved modes back and shows the
// cursor. Safe to call more than once. A signal recorded and not yet acted
// on then ends the program by itself.
void terminal_finish();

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
