// Where a report's page prompts get their replies: read_reply on the console,
// a scripted answer in tests. A callable, so that a source carries its own
// state (a script and how far it has been read) instead of a global.
#pragma once

#include <cstdint>
#include <functional>

// Returns the first character of one reply: '\n' for an empty line, -1 at end of input.
using ReplySource = std::function<std::int16_t()>;
