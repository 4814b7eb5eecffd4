// Number formatting: the input is a buffer size and a run of 32-bit
// patterns. Each pattern goes through the program's conversions as a float
// widened to double and as an int, and a schedule row is built from them;
// the formatter must give what snprintf gives, byte for byte, also when the
// buffer cuts the text short.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/number_format.h"

namespace {

constexpr std::size_t TEXT_CAPACITY = 512;

std::uint32_t word_at(const std::uint8_t* data) {
    std::uint32_t word = 0;
    std::memcpy(&word, data, sizeof word);
    return word;
}

template <typename... Args>
void check_same(std::size_t capacity, const char* format, Args... args) {
    char mine[TEXT_CAPACITY];
    char theirs[TEXT_CAPACITY];
    int mine_length = format_text(mine, capacity, format, args...);
    int their_length = std::snprintf(theirs, capacity, format, args...);
    if (mine_length != their_length) std::abort();
    if (capacity == 0) return;
    std::size_t stored = static_cast<std::size_t>(their_length) < capacity
                             ? static_cast<std::size_t>(their_length) + 1
                             : capacity;
    if (std::memcmp(mine, theirs, stored) != 0) std::abort();
}

void check_pattern(std::size_t capacity, std::uint32_t bits, std::uint32_t other) {
    double value = static_cast<double>(std::bit_cast<float>(bits));
    double next = static_cast<double>(std::bit_cast<float>(other));
    int count = std::bit_cast<std::int32_t>(bits);
    check_same(capacity, "%10.2f|%12.2f|%.2f|%-10.2f", value, value, value, value);
    check_same(capacity, "%d|%2d|%02d|%4d|%7d|%c", count, count, count, count, count, count);
    check_same(capacity, "     %4d-[%c]  %2d-1-%2d  %10.2f   %10.2f   %10.2f   %10.2f \n",
               static_cast<int>(bits % 32768), (bits & 1) != 0 ? 'X' : ' ',
               static_cast<int>(other % 12 + 1), std::bit_cast<std::int32_t>(other) % 100000, value,
               next, value - next, value + next);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Mostly the whole text fits; now and then the buffer is cut short.
    std::size_t capacity = data[0] < 192 ? TEXT_CAPACITY : data[0] - 192;
    const std::uint8_t* words = data + 1;
    std::size_t word_count = (size - 1) / 4;
    for (std::size_t i = 0; i < word_count; ++i) {
        std::uint32_t other = word_at(words + 4 * ((i + 1) % word_count));
        check_pattern(capacity, word_at(words + 4 * i), other);
    }
    // What is left over is a title, as "%10s" shows it.
    char title[8] = {};
    std::memcpy(title, words + 4 * word_count, (size - 1) % 4);
    check_same(capacity, "Analysis Title     [ ] %10s|%s|%-10s", title, title, title);
    return 0;
}
