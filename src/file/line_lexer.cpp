#include "file/line_lexer.h"

#include <cstring>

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
    const std::size_t count =
        std::fread(source.block + held, 1, LINE_BLOCK_SIZE - held, source.stream);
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
