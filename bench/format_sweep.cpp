// Sweeps every 32-bit pattern through the conversions the program prints
// with and compares the formatter with snprintf byte for byte: each float bit
// pattern, widened to double, through "%10.2f", "%12.2f", "%.2f" and
// "%-10.2f"; each 32-bit int through "%d", "%2d", "%02d", "%4d", "%7d" and
// "%c". One format holds all conversions of a kind, so a pattern costs one
// call of each side while every conversion still sees every value. After
// them come the fields written alone, as the schedule's rows write them:
// put_fixed_field at widths 10 and 12, put_money_field (the float itself)
// at 10 and 4, put_integer_field at 2, 4 and 7, each
// against the same conversion of snprintf (a field the quick path leaves to
// the general one is written by format_text, as its callers do).
//
// Usage: format_sweep [floats|ints|all] [THREADS] [FIRST LAST]
// FIRST and LAST (as strtoul reads them, e.g. 0x80000000 0xffffffff) bound the
// patterns swept, both included, so a sweep of hours can be run in parts.
// Prints progress to stderr and a summary to stdout; exits 1 on any difference.
// Not part of the tests: the float sweep takes hours of one core.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "model/number_format.h"

namespace {

constexpr const char* FLOAT_FORMAT = "%10.2f|%12.2f|%.2f|%-10.2f|";
constexpr const char* INT_FORMAT = "%d|%2d|%02d|%4d|%7d|%c|";
constexpr const char* FLOAT_FIELDS = "%10.2f|%12.2f|%10.2f|%4.2f";
constexpr const char* INT_FIELDS = "%2d|%4d|%7d";
constexpr int FLOAT_FIELD_WIDTHS[] = {10, 12};
constexpr int MONEY_FIELD_WIDTHS[] = {10, 4};
constexpr int INT_FIELD_WIDTHS[] = {2, 4, 7};

constexpr std::uint64_t PATTERN_LAST = 0xffffffff;
constexpr std::uint64_t BLOCK = std::uint64_t{1} << 20;
constexpr std::uint64_t BLOCKS_PER_REPORT = 256;  // progress every 2^28 patterns
constexpr int DIFFERENCES_SHOWN = 20;

enum SweepKind : std::int16_t { SWEEP_FLOATS, SWEEP_INTS };

struct Sweep {
    SweepKind kind;
    std::uint64_t first;
    std::uint64_t end;  // one past the last pattern
    std::atomic<std::uint64_t> next_block{0};
    std::atomic<std::uint64_t> blocks_done{0};
    std::atomic<std::uint64_t> differences{0};
    std::mutex report;
    std::chrono::steady_clock::time_point start;
};

// The fields written alone after `length` characters of `out`, '|' between
// them; the whole length.
template <typename Value, std::size_t N>
int append_fields(char* out, int length, const int (&widths)[N], Value value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out[length++] = '|';
        char field[FIELD_ROOM];
        char* end = nullptr;
        if constexpr (std::is_same_v<Value, float>) {
            end = put_money_field(field, value, widths[i]);
            if (end == nullptr) {
                length += format_text(out + length, FIELD_ROOM, "%*.2f", widths[i],
                                      static_cast<double>(value));
                continue;
            }
        } else if constexpr (std::is_same_v<Value, double>) {
            end = put_fixed_field(field, value, widths[i], 2);
            if (end == nullptr) {
                length += format_text(out + length, FIELD_ROOM, "%*.2f", widths[i], value);
                continue;
            }
        } else {
            end = put_integer_field(field, value, widths[i]);
            if (end == nullptr) {
                length += format_text(out + length, FIELD_ROOM, "%*d", widths[i], value);
                continue;
            }
        }
        std::memcpy(out + length, field, static_cast<std::size_t>(end - field));
        length += static_cast<int>(end - field);
    }
    out[length] = '\0';
    return length;
}

int format_pattern(char* out, std::size_t capacity, SweepKind kind, std::uint32_t bits, bool mine) {
    if (kind == SWEEP_FLOATS) {
        double value = static_cast<double>(std::bit_cast<float>(bits));
        if (!mine) {
            int length = std::snprintf(out, capacity, FLOAT_FORMAT, value, value, value, value);
            return length + std::snprintf(out + length, capacity - static_cast<std::size_t>(length),
                                          FLOAT_FIELDS, value, value, value, value);
        }
        int length = format_text(out, capacity, FLOAT_FORMAT, value, value, value, value);
        length = append_fields(out, length, FLOAT_FIELD_WIDTHS, value);
        out[length++] = '|';
        return append_fields(out, length, MONEY_FIELD_WIDTHS, std::bit_cast<float>(bits));
    }
    int value = std::bit_cast<std::int32_t>(bits);
    if (!mine) {
        int length =
            std::snprintf(out, capacity, INT_FORMAT, value, value, value, value, value, value);
        return length + std::snprintf(out + length, capacity - static_cast<std::size_t>(length),
                                      INT_FIELDS, value, value, value);
    }
    int length = format_text(out, capacity, INT_FORMAT, value, value, value, value, value, value);
    return append_fields(out, length, INT_FIELD_WIDTHS, value);
}

void show_difference(Sweep& sweep, std::uint32_t bits, const char* mine, int mine_length,
                     const char* theirs, int their_length) {
    std::uint64_t count = ++sweep.differences;
    if (count > DIFFERENCES_SHOWN) return;
    std::lock_guard<std::mutex> hold(sweep.report);
    std::printf("DIFFERENCE 0x%08x\n  mine   (%d) [%s]\n  printf (%d) [%s]\n", bits, mine_length,
                mine, their_length, theirs);
    std::fflush(stdout);
}

void sweep_blocks(Sweep& sweep) {
    // Room for the widest float in all eight fields: 8 x 42 characters, and
    // for a field's room past the text.
    char mine[1024];
    char theirs[1024];
    for (;;) {
        std::uint64_t block_first = sweep.first + sweep.next_block++ * BLOCK;
        if (block_first >= sweep.end) return;
        std::uint64_t block_end = std::min(block_first + BLOCK, sweep.end);
        for (std::uint64_t pattern = block_first; pattern < block_end; ++pattern) {
            std::uint32_t bits = static_cast<std::uint32_t>(pattern);
            int mine_length = format_pattern(mine, sizeof mine, sweep.kind, bits, true);
            int their_length = format_pattern(theirs, sizeof theirs, sweep.kind, bits, false);
            // %c of a zero byte writes a NUL, so the lengths decide how much to compare.
            std::size_t compared = static_cast<std::size_t>(mine_length) + 1;
            if (compared > sizeof mine) compared = sizeof mine;
            if (mine_length != their_length || std::memcmp(mine, theirs, compared) != 0) {
                show_difference(sweep, bits, mine, mine_length, theirs, their_length);
            }
        }
        std::uint64_t done = ++sweep.blocks_done;
        if (done % BLOCKS_PER_REPORT == 0) {
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - sweep.start)
                    .count();
            std::lock_guard<std::mutex> hold(sweep.report);
            std::fprintf(stderr, "%s: %llu of %llu patterns, %.0f s\n",
                         sweep.kind == SWEEP_FLOATS ? "floats" : "ints",
                         static_cast<unsigned long long>(done * BLOCK),
                         static_cast<unsigned long long>(sweep.end - sweep.first), seconds);
        }
    }
}

bool run_sweep(SweepKind kind, int threads, std::uint64_t first, std::uint64_t last) {
    Sweep sweep;
    sweep.kind = kind;
    sweep.first = first;
    sweep.end = last + 1;
    sweep.start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) workers.emplace_back(sweep_blocks, std::ref(sweep));
    for (std::thread& worker : workers) worker.join();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sweep.start).count();
    std::printf(
        "%s: %llu patterns, 0x%08llx to 0x%08llx, through \"%s%s\": %llu differences, %.0f s on %d "
        "thread%s\n",
        kind == SWEEP_FLOATS ? "floats" : "ints",
        static_cast<unsigned long long>(sweep.end - first), static_cast<unsigned long long>(first),
        static_cast<unsigned long long>(last), kind == SWEEP_FLOATS ? FLOAT_FORMAT : INT_FORMAT,
        kind == SWEEP_FLOATS ? FLOAT_FIELDS : INT_FIELDS,
        static_cast<unsigned long long>(sweep.differences.load()), seconds, threads,
        threads == 1 ? "" : "s");
    std::fflush(stdout);
    return sweep.differences.load() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* what = argc > 1 ? argv[1] : "all";
    int threads = argc > 2 ? std::atoi(argv[2]) : 1;
    std::uint64_t first = argc > 4 ? std::strtoull(argv[3], nullptr, 0) : 0;
    std::uint64_t last = argc > 4 ? std::strtoull(argv[4], nullptr, 0) : PATTERN_LAST;
    bool floats = std::strcmp(what, "floats") == 0 || std::strcmp(what, "all") == 0;
    bool ints = std::strcmp(what, "ints") == 0 || std::strcmp(what, "all") == 0;
    if ((!floats && !ints) || threads < 1 || argc == 4 || argc > 5 || first > last ||
        last > PATTERN_LAST) {
        std::fprintf(stderr, "usage: %s [floats|ints|all] [THREADS] [FIRST LAST]\n", argv[0]);
        return 2;
    }
    bool same = true;
    if (floats) same = run_sweep(SWEEP_FLOATS, threads, first, last) && same;
    if (ints) same = run_sweep(SWEEP_INTS, threads, first, last) && same;
    return same ? 0 : 1;
}
