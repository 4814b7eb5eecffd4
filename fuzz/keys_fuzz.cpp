// Key decoder: any byte stream, with timeouts wherever 0xFE meets a pending
// sequence. No command letter may come out of an escape sequence.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    for (std::size_t i = 0; i < size; ++i) {
        bool inside = key_sequence_pending(decoder);
        std::int16_t key;
        if (inside && data[i] == 0xFE) {
            key = decode_key_timeout(decoder);
            if (key != KEY_IGNORED) std::abort();
            continue;
        }
        key = decode_key_byte(decoder, data[i]);
        if (!inside) continue;
        bool arrow = key == '8' || key == '2' || key == '6' || key == '4';
        if (arrow && (data[i] < 'A' || data[i] > 'D')) std::abort();
        if (!arrow && key != KEY_PENDING && key != KEY_IGNORED) std::abort();
    }
    return 0;
}
