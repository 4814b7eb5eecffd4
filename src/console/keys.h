// Key decoding: terminal bytes in, command key codes out. No terminal I/O here;
// the wait that tells a lone Escape from the start of a sequence is the
// caller's, who calls decode_key_timeout when it expires.
#pragma once

#include <cstdint>

// The lower-case letter o: no command, and the loop's "do not redraw" mark.
constexpr std::int16_t KEY_IGNORED = 'o';
constexpr std::int16_t KEY_ENTER = 13;
constexpr std::int16_t KEY_REPAINT = 0x0c;  // Ctrl-L, as full-screen programs have it
// Codes no byte can produce.
constexpr std::int16_t KEY_PENDING = 0x200;       // inside an escape sequence
constexpr std::int16_t KEY_END_OF_INPUT = 0x100;  // input closed
constexpr std::int16_t KEY_RESUMED = 0x101;       // back from a stop: repaint

// How long a lone Escape waits for the rest of a sequence.
constexpr int ESCAPE_TIMEOUT_MS = 25;

struct KeyDecoder {
    std::uint8_t state = 0;
    bool has_parameters = false;
};

// Feeds one byte. Returns KEY_PENDING while a sequence is incomplete, else the
// key code: arrows as '8' '2' '6' '4', every other sequence KEY_IGNORED, CR
// and LF as KEY_ENTER, bytes 128..255 as negative codes that match no command.
std::int16_t decode_key_byte(KeyDecoder& decoder, unsigned char byte);

// The wait after a pending byte ran out: a lone Escape or a cut-off sequence.
std::int16_t decode_key_timeout(KeyDecoder& decoder);

inline bool key_sequence_pending(const KeyDecoder& decoder) { return decoder.state != 0; }
