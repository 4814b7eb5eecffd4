// Where a report's page prompts get their replies: read_reply on the console,
// a scripted answer in tests.
#pragma once

#include <cstdint>

// Returns the first character of one reply: '\n' for an empty line, -1 at end of input.
using ReplySource = std::int16_t (*)();
