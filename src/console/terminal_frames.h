// Frames: what the program writes to the console, and what the terminal is
// sent of it. When standard output is a terminal the program has a screen of
// its own, the terminal's alternate screen: the console stream is then a
// buffer in memory, read at every wait into a screen model, and the terminal
// gets only what changed, in one write. Otherwise the console stream is
// standard output itself.
#pragma once

#include <cstdio>

// Takes the console: the alternate screen when standard output is a terminal.
void frames_start();

// True while the program draws on a screen of its own.
bool frames_own_screen();

// The buffer in memory the program draws its own screen into; null without
// a screen of its own, where the console is standard output.
std::FILE* frames_console();

// True while the terminal is too small to show the screens.
bool frames_too_small();

// Brings the terminal in step with what the program has drawn.
void show_frame();

// The column, counted from 0, where what the program writes next begins on
// its own screen: after a prompt, where the reply starts. 0 without one.
int frames_cursor_column();

// True once a write to standard output (not the program's own screen) failed
// because nothing reads it any more.
bool frames_output_closed();

// The terminal changed its size: the screen is drawn again whole, or the
// notice of a terminal too small is shown.
void frames_resized();

// Whatever the terminal shows now is unknown: the next frame draws it all.
void frames_forget_shown();

// Gives the terminal its own screen back for a while (a stop), and takes
// the program's again; the model stays whole meanwhile.
void frames_suspend();
void frames_resume();

// Leaves the program's own screen for good; later output goes straight to
// the terminal. False when there was none.
bool frames_leave_for_good();

// Leaves the program's own screen, or shows the cursor where there was none,
// and sends what is still buffered.
void frames_finish();

// Inside a signal handler, with raw writes only: the terminal's own screen
// back and the cursor shown.
void frames_restore_in_handler();
