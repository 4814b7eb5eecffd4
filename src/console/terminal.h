// The one owner of the terminal: its modes, standard output, and the
// signals that must put the terminal back. Reads from standard input are
// terminal_input.h's.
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

// Acts on the signals recorded since the last wait: a stop, a continue, a
// resize, or the end. Returns true when the program was stopped and has been
// continued.
bool terminal_act_on_signals();

// Puts the terminal back and ends the program by the signal.
[[noreturn]] void terminal_end_by_signal(int signal_number);
