#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"

namespace {

// Feeds the bytes, with a timeout wherever '|' stands, and gives the keys
// that came out.
std::vector<std::int16_t> decode(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<std::int16_t> keys;
    for (char byte : bytes) {
        std::int16_t key =
            byte == '|'
                ? (key_sequence_pending(decoder) ? decode_key_timeout(decoder) : KEY_PENDING)
                : decode_key_byte(decoder, static_cast<unsigned char>(byte));
        if (key != KEY_PENDING) keys.push_back(key);
    }
    return keys;
}

using Keys = std::vector<std::int16_t>;

TEST(KeyDecoder, KeysAndSequences) {
    struct Case {
        const char* bytes;
        Keys keys;
    };
    const Case cases[] = {
        {"c", {'c'}},
        {"\r\n", {KEY_ENTER, KEY_ENTER}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {'8', '2', '6', '4'}},
        {"\x1bOA\x1bOB\x1bOC\x1bOD", {'8', '2', '6', '4'}},
        // Function keys, Home, End, Page Up/Down, Insert, Delete: one ignored key each,
        // and none of their letters or digits taken as a command.
        {"\x1bOP\x1bOS", {KEY_IGNORED, KEY_IGNORED}},
        {"\x1b[11~\x1b[24~", {KEY_IGNORED, KEY_IGNORED}},
        {"\x1b[H\x1b[F\x1b[1~\x1b[4~", {KEY_IGNORED, KEY_IGNORED, KEY_IGNORED, KEY_IGNORED}},
        {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {KEY_IGNORED, KEY_IGNORED, KEY_IGNORED, KEY_IGNORED}},
        {"\x1b[[A\x1b[[E", {KEY_IGNORED, KEY_IGNORED}},  // Linux console F1, F5
        {"\x1b[1;5A\x1b[1;2D", {KEY_IGNORED, KEY_IGNORED}},
        {"\x1bO5P", {KEY_IGNORED}},
        // A lone Escape waits for the timeout; Alt with a key is one key.
        {"\x1b|c", {KEY_IGNORED, 'c'}},
        {"\x1b\x1b[A", {KEY_IGNORED, '8'}},
        {"\x1bs", {KEY_IGNORED}},
        {"\x1b[1|a", {KEY_IGNORED, 'a'}},
        // A byte that cannot continue a sequence ends it and goes with it.
        {"\x1b[\x03"
         "a",
         {KEY_IGNORED, 'a'}},
        // Bytes above 127 come out negative and match no command.
        {"\xc3\xa9", {static_cast<std::int16_t>(-61), static_cast<std::int16_t>(-87)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(std::string(c.bytes));
}

}  // namespace
