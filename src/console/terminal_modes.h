// The terminal's modes, and the signals that must put them back. Signals are
// recorded through a pipe that the waits for input watch, and acted on
// there, where the program can safely draw and end; only a crash puts the
// terminal back from inside its handler.
#pragma once

#include <termios.h>

enum class TerminalMode { UNTOUCHED, KEY, LINE };

// Makes the pipe the signals are recorded in. False, with errno set, when it
// cannot be made: then nothing else may start.
bool signals_prepare();

// Saves the terminal's modes, when standard input is one, and installs the
// handlers: every signal whose default action ends the process, except one
// ignored at the start, which stays ignored.
void modes_and_signals_start();

// True the first time after modes_and_signals_start: the caller then gives
// the terminal back. Every later call, as from a second way out, is false.
bool terminal_release();

bool input_is_terminal();
const termios& saved_terminal_modes();

TerminalMode terminal_mode();
void set_terminal_mode(TerminalMode mode);
// Sets the mode again, whatever the terminal was left in meanwhile.
void reenter_terminal_mode(TerminalMode mode);
// The modes saved at the start, back.
void restore_terminal_modes();

// The descriptor that becomes readable when a signal has been recorded.
int signal_wait_fd();

// The next signal recorded and not yet taken; 0 when none.
int take_recorded_signal();

// True for a signal whose recording means the program must end.
bool is_ending_signal(int signal_number);

// True when the signal was ignored at the start.
bool ignored_at_start(int signal_number);

// Stops the program as Ctrl-Z would without a handler; returns once continued.
void stop_for_job_control();

// Puts the dispositions back as they were at the start. Returns the first
// ending signal recorded and not acted on, 0 when none; until
// signals_deliver is called every signal stays blocked.
int signals_finish();

// Ends the program by the signal with its default action, and unblocks
// what signals_finish blocked. Returns only when the signal number is 0.
void signals_deliver(int signal_number);
