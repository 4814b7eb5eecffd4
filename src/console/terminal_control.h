// What the waits for input ask of the terminal as a whole.
#pragma once

// Acts on the signals recorded since the last wait: a stop, a continue, a
// resize, or the end. Returns true when the program was stopped and has been
// continued.
bool terminal_act_on_signals();

// Puts the terminal back and ends the program by the signal.
[[noreturn]] void terminal_end_by_signal(int signal_number);
