#include "file/line_lexer.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/number_scan.h"

namespace {

// Reads more of the stream after what is held, the line under way moved to
// the front. False when nothing more came.
bool fill_block(LineSource& source) {
    if (source.at_end) return false;
    const std::size_t held = source.end - source.begin;
    if (source.begin > 0) std::memmove(source.block, source.block + source.begin, held);
    source.begin = 0;
    source.end = held;
    // Whole pages asked for: stdio then reads them straight into the block,
    // in one call, rather than a last page through its own buffer.
    constexpr std::size_t PAGE = 4096;
    const std::size_t room = LINE_BLOCK_SIZE - held;
    const std::size_t wanted = room > PAGE ? room - room % PAGE : room;
    const std::size_t count = std::fread(source.block + held, 1, wanted, source.stream);
    source.end += count;
    if (count == 0) source.at_end = true;
    return count > 0;
}

// Gives the characters [begin, stop) of the block as the line, ended by a
// line end when `ended`: its CR dropped, NUL-terminated in place.
void give_line(LineSource& source, std::size_t stop, bool ended, FileLine& line) {
    char* text = source.block + source.begin;
    std::size_t length = stop - source.begin;
    source.consumed += length + (ended ? 1 : 0);
    source.begin = stop + (ended ? 1 : 0);
    if (length > 0 && text[length - 1] == '\r') --length;
    text[length] = '\0';
    line.text = text;
    line.length = length;
    line.too_long = false;
    line.ended = ended;
}

// A line that does not end within a block: its first characters are kept,
// the rest is read to its line end, or to FILE_LINE_SCAN_LIMIT characters,
// after which the rest counts as the next line (endless input without line
// ends, such as a device, must not hold the program).
void give_long_line(LineSource& source, FileLine& line) {
    const std::size_t kept = FILE_LINE_CAPACITY - 1;
    std::memcpy(source.long_line, source.block + source.begin, kept);
    source.long_line[kept] = '\0';
    std::size_t scanned = 0;
    bool ended = false;
    while (source.begin < source.end || fill_block(source)) {
        const std::size_t room = FILE_LINE_SCAN_LIMIT + 1 - scanned;
        const std::size_t held = source.end - source.begin;
        const std::size_t looked = held < room ? held : room;
        const char* at = source.block + source.begin;
        const auto* found = static_cast<const char*>(std::memchr(at, '\n', looked));
        const std::size_t taken = found != nullptr ? static_cast<std::size_t>(found - at) : looked;
        scanned += taken;
        source.begin += taken;
        source.consumed += taken;
        if (found != nullptr) {
            ++source.begin;
            ++source.consumed;
            ended = true;
            break;
        }
        if (scanned > FILE_LINE_SCAN_LIMIT) break;
    }
    line.text = source.long_line;
    line.length = kept;
    line.too_long = true;
    line.ended = ended;
}

}  // namespace

void start_lines(LineSource& source, std::FILE* stream) {
    source.stream = stream;
    source.begin = 0;
    source.end = 0;
    source.at_end = false;
    source.consumed = 0;
}

bool next_line(LineSource& source, FileLine& line) {
    std::size_t searched = source.begin;
    for (;;) {
        const char* at = source.block + searched;
        const auto* found = static_cast<const char*>(std::memchr(at, '\n', source.end - searched));
        if (found != nullptr) {
            give_line(source, static_cast<std::size_t>(found - source.block), true, line);
            return true;
        }
        const std::size_t held = source.end - source.begin;
        if (held == LINE_BLOCK_SIZE) {
            give_long_line(source, line);
            return true;
        }
        searched = held;  // where the search goes on once the line is moved to the front
        if (!fill_block(source)) {
            if (held == 0) return false;
            give_line(source, source.end, false, line);
            return true;
        }
    }
}

namespace {

// True when [at, end) holds white space only.
bool only_blanks(const char* at, const char* end) {
    while (at < end && is_scan_space(*at)) ++at;
    return at == end;
}

}  // namespace

std::int32_t pass_lines(LineSource& source, PassedLines kind, std::size_t limit, FileLine& last) {
    if (source.consumed >= limit) return 0;
    const char* const from = source.block + source.begin;
    const char* const stop = source.block + source.end;
    const bool headings = kind == PASS_BUT_HEADINGS;
    const char* at = from;
    const char* after_last = from;  // just after the last line end passed
    const char* last_start = from;  // where the last line passed begins
    std::int32_t passed = 0;
    bool heading_seen = false;
#if defined(__SSE2__)
    // Thirty-two characters at a time: their line ends counted, up to the
    // first line that begins, after white space, with one of 'P' to 'S'
    // (a heading's 'P' or 'S'): that line is next_line's.
    const __m128i line_end = _mm_set1_epi8('\n');
    const __m128i low_bits = _mm_set1_epi8(0x03);
    const __m128i p_to_s = _mm_set1_epi8('S');
    const auto marks = [&](const char* chunk_at, unsigned& letters) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk_at));
        letters = headings ? static_cast<unsigned>(_mm_movemask_epi8(
                                 _mm_cmpeq_epi8(_mm_or_si128(chunk, low_bits), p_to_s)))
                           : 0u;
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, line_end)));
    };
    const auto below = [](unsigned mask, int bit) {
        return bit == 0 ? 0u : mask & ~0u >> (32 - bit);
    };
    for (; stop - at >= 32; at += 32) {
        unsigned letters_low = 0;
        unsigned letters_high = 0;
        unsigned ends = marks(at, letters_low) | marks(at + 16, letters_high) << 16;
        for (unsigned letters = letters_low | letters_high << 16; letters != 0;
             letters &= letters - 1) {
            const int bit = __builtin_ctz(letters);
            const unsigned before = below(ends, bit);
            const char* line = before != 0 ? at + (31 - __builtin_clz(before)) + 1 : after_last;
            if (only_blanks(line, at + bit)) {
                ends = before;
                heading_seen = true;
                break;
            }
        }
        if (ends != 0) {
            const int high = 31 - __builtin_clz(ends);
            const unsigned rest = ends & ~(1u << high);
            last_start = rest != 0 ? at + (31 - __builtin_clz(rest)) + 1 : after_last;
            after_last = at + high + 1;
        }
        for (; ends != 0; ends &= ends - 1) ++passed;
        if (heading_seen) break;
    }
#endif
    for (; !heading_seen && at < stop; ++at) {
        if (*at == '\n') {
            ++passed;
            last_start = after_last;
            after_last = at + 1;
        } else if (headings && (*at == 'S' || *at == 'P') && only_blanks(after_last, at)) {
            heading_seen = true;
        }
    }
    if (passed == 0) return 0;
    // The last line passed, kept for the caller where it may be a rule line
    // (the file's last line closes a page): "" where it begins otherwise.
    const char* last_end = after_last - 1;
    std::size_t length = static_cast<std::size_t>(last_end - last_start);
    if (length > 0 && last_start[length - 1] == '\r') --length;
    const char* first = last_start;
    while (first < last_end && *first == ' ') ++first;
    last.too_long = length >= FILE_LINE_CAPACITY;
    last.length = *first == '-' || is_scan_space(*first) ? length : 0;
    if (last.too_long) last.length = FILE_LINE_CAPACITY - 1;
    std::memcpy(source.long_line, last_start, last.length);
    source.long_line[last.length] = '\0';
    last.text = source.long_line;
    last.ended = true;
    source.consumed += static_cast<std::size_t>(after_last - from);
    source.begin = static_cast<std::size_t>(after_last - source.block);
    return passed;
}

LineDamage line_damage(const FileLine& line) {
    if (line.too_long || line.length >= FILE_LINE_CAPACITY) return LINE_TOO_LONG;
    if (std::memchr(line.text, '\0', line.length) != nullptr) return LINE_HOLDS_NUL;
    return LINE_WHOLE;
}

const char* usable_text(const FileLine& line) {
    return line_damage(line) == LINE_WHOLE ? line.text : "";
}

const char* skip_blanks(const char* at) {
    while (is_scan_space(*at)) ++at;
    return at;
}

const char* token_end(const char* at) {
    while (*at != '\0' && !is_scan_space(*at)) ++at;
    return at;
}

bool match_literal(const char*& text, const char* literal) {
    const char* at = text;
    for (; *literal != '\0'; ++literal) {
        if (is_scan_space(*literal)) {
            at = skip_blanks(at);
        } else if (*at == *literal) {
            ++at;
        } else {
            return false;
        }
    }
    text = at;
    return true;
}

bool match_label(const char*& text, const char* label) {
    const char* at = text;
    if (!match_literal(at, label) || !(is_scan_space(at[-1]) || is_scan_space(*at) || *at == '\0'))
        return false;
    text = at;
    return true;
}

bool is_line(const char* line, const char* text) {
    const char* at = skip_blanks(line);
    const std::size_t length = std::strlen(text);
    return std::strncmp(at, text, length) == 0 && *skip_blanks(at + length) == '\0';
}

bool match_pattern(const char* line, const char* pattern, std::string_view* words, int count) {
    const char* text = line;
    int taken = 0;
    for (; *pattern != '\0'; ++pattern) {
        if (*pattern == ' ') {
            text = skip_blanks(text);
        } else if (*pattern == '#') {
            text = skip_blanks(text);
            const char* start = text;
            text = token_end(text);
            if (text == start || taken == count) return false;
            words[taken++] = std::string_view(start, static_cast<std::size_t>(text - start));
        } else if (*text == *pattern) {
            ++text;
        } else {
            return false;
        }
    }
    return *skip_blanks(text) == '\0' && taken == count;
}

bool convert_word(std::string_view word, ScanForm form, FieldValue& value) {
    char plain[FILE_LINE_CAPACITY];
    const std::ptrdiff_t length = drop_digit_grouping(word, plain, sizeof plain);
    if (length <= 0) return false;
    const char* at = plain;
    const bool scanned = form == SCAN_FLOAT ? scan_float(at, value.x) : scan_int16(at, value.n);
    return scanned && at == plain + length;
}
