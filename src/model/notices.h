// The program's texts about the terminal it runs on, apart from the
// worksheet's own screens.
#pragma once

// Shown instead of the screen while the terminal is smaller than the screens
// need: what it needs (columns, rows), then what it has. One line where both
// fit, else two.
constexpr char SIZE_NOTICE_NEEDS[] = "Tallyvista needs a terminal of at least %dx%d;";
constexpr char SIZE_NOTICE_HAS[] = "this one is %dx%d.";

// The signals cannot be watched, so the terminal could not be put back: the
// program does not start. Followed by the system's reason.
constexpr char SIGNAL_PIPE_FAILED[] = "tallyvista: cannot watch for signals: %s\n";
