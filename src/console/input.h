// The two input operations every screen shares: one command key, and the
// first character of a typed reply.
#pragma once

#include <cstdint>
#include <functional>

#include "console/keys.h"

// Waits for one key press, without echo. Returns its key code (see keys.h),
// KEY_END_OF_INPUT when input has ended, KEY_RESUMED after a stop.
std::int16_t read_command_key();

// Reads one typed line and returns its first character; the rest of the line
// is dropped. An empty line gives '\n', end of input -1.
std::int16_t read_reply();

// Where a prompt gets its reply: read_reply on the console, a scripted
// answer in tests. Returns what read_reply returns. A callable, so that a
// source carries its own state (a script and how far it has been read).
using ReplySource = std::function<std::int16_t()>;
