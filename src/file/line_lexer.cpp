#include "file/line_lexer.h"

#include <cstring>

#include "model/number_scan.h"

bool read_file_line(std::FILE* source, char* buffer, std::size_t capacity, std::size_t* consumed) {
    std::size_t length = 0;
    bool any = false;
    bool unusable = capacity == 0;
    bool held_cr = false;  // a CR that did not fit: harmless if the line ends right after it
    std::size_t scanned = 0;
    int ch;
    while ((ch = getc_unlocked(source)) != EOF) {
        any = true;
        if (ch == '\n') break;
        if (++scanned > FILE_LINE_SCAN_LIMIT) {
            // Endless input without line ends (a device such as /dev/zero)
            // must not hold the program: the rest counts as the next line.
            unusable = true;
            break;
        }
        if (held_cr || ch == '\0') unusable = true;  // a NUL would hide what follows it
        if (length + 1 < capacity) {
            buffer[length++] = static_cast<char>(ch);
        } else if (ch == '\r') {
            held_cr = true;
        } else {
            unusable = true;
        }
    }
    if (consumed != nullptr) *consumed += scanned + (ch == '\n' ? 1 : 0);
    if (capacity == 0) return any;
    if (length > 0 && buffer[length - 1] == '\r') --length;
    buffer[unusable ? 0 : length] = '\0';
    return any;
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
