/*
 * Reads one key or one line per call; the decoder is local, so no half-read sequence carries over.
 */
#include "console/input.h"

#include "console/terminal.h"
#include "console/terminal_input.h"

std::int16_t read_command_key() {
    KeyDecoder decoder;
    for (;;) {
        // Only a begun sequence has the 25 ms limit, after which a lone Escape gives KEY_IGNORED.
        int byte = terminal_read_key_byte(key_sequence_pending(decoder) ? ESCAPE_TIMEOUT_MS : -1);
        if (byte == INPUT_TIMEOUT) return decode_key_timeout(decoder);
        if (byte == INPUT_END) {
            if (key_sequence_pending(decoder)) return decode_key_timeout(decoder);
            return KEY_END_OF_INPUT;
        }
        if (byte == INPUT_RESUMED) return KEY_RESUMED;
        std::int16_t key = decode_key_byte(decoder, static_cast<unsigned char>(byte));
        if (key != KEY_PENDING) return key;
    }
}

std::int16_t read_reply() {
    char first[2];
    bool too_long = false;
    if (!terminal_read_line(first, sizeof first, &too_long)) return -1;
    if (first[0] == '\0' && !too_long) return '\n';
    // Without the unsigned step, byte 0xFF could become -1, the mark for end of input.
    return static_cast<std::int16_t>(static_cast<unsigned char>(first[0]));
}
