#include "console/keys.h"

namespace {

enum DecoderState : std::uint8_t {
    GROUND = 0,
    AFTER_ESCAPE,  // ESC
    CONTROL_SEQ,   // ESC [ parameters... final
    LINUX_FKEY,    // ESC [ [ letter (Linux console F1..F5)
    SINGLE_SHIFT,  // ESC O [parameters] final
};

std::int16_t arrow_digit(unsigned char final_byte) {
    switch (final_byte) {
        case 'A':
            return '8';
        case 'B':
            return '2';
        case 'C':
            return '6';
        case 'D':
            return '4';
        default:
            return KEY_IGNORED;
    }
}

std::int16_t finish(KeyDecoder& decoder, std::int16_t key) {
    decoder.state = GROUND;
    decoder.has_parameters = false;
    return key;
}

// A byte within a sequence after its introducer: parameter bytes go on, a
// final byte ends it. Only a bare arrow is a command; with modifiers it is
// not. A control byte or a byte above 127 cannot continue a sequence: what
// was read is dropped, and the byte with it.
std::int16_t sequence_byte(KeyDecoder& decoder, unsigned char byte) {
    if (byte >= 0x20 && byte <= 0x3f) {
        decoder.has_parameters = true;
        return KEY_PENDING;
    }
    if (byte >= 0x40 && byte <= 0x7e) {
        return finish(decoder, decoder.has_parameters ? KEY_IGNORED : arrow_digit(byte));
    }
    return finish(decoder, KEY_IGNORED);
}

}  // namespace

std::int16_t decode_key_byte(KeyDecoder& decoder, unsigned char byte) {
    switch (decoder.state) {
        case GROUND:
            if (byte == 0x1b) {
                decoder.state = AFTER_ESCAPE;
                return KEY_PENDING;
            }
            if (byte == '\r' || byte == '\n') return KEY_ENTER;
            return static_cast<std::int16_t>(static_cast<signed char>(byte));

        case AFTER_ESCAPE:
            if (byte == '[') {
                decoder.state = CONTROL_SEQ;
                return KEY_PENDING;
            }
            if (byte == 'O') {
                decoder.state = SINGLE_SHIFT;
                return KEY_PENDING;
            }
            if (byte == 0x1b) {
                // The first Escape stood alone; the second may begin a sequence.
                return KEY_IGNORED;
            }
            // Alt with a key: both bytes belong to one key press.
            return finish(decoder, KEY_IGNORED);

        case CONTROL_SEQ:
            if (byte == '[' && !decoder.has_parameters) {
                decoder.state = LINUX_FKEY;
                return KEY_PENDING;
            }
            return sequence_byte(decoder, byte);

        case LINUX_FKEY:
            return finish(decoder, KEY_IGNORED);

        case SINGLE_SHIFT:
            return sequence_byte(decoder, byte);
    }
    return finish(decoder, KEY_IGNORED);
}

std::int16_t decode_key_timeout(KeyDecoder& decoder) { return finish(decoder, KEY_IGNORED); }
