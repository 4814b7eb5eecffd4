#include "model/number_scan.h"

#include <cmath>
#include <cstdlib>

namespace {

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

bool is_letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// The digits from `at` on, up to the first other character.
std::size_t digit_run(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && is_digit(text[end])) ++end;
    return end - at;
}

// Length of the grouped whole part that starts at `start` (a run of digits
// followed by a comma), or 0 when its commas do not group it in threes. The
// first group has one to three digits and no leading zero; each later group
// has exactly three; a digit or a comma right after the last group spoils it.
// A run after a decimal point, an exponent's e or a hex x is no whole part.
std::size_t grouped_whole_part(std::string_view text, std::size_t start) {
    if (start > 0) {
        char before = text[start - 1];
        if (before == '.' || is_letter(before)) return 0;
    }
    std::size_t first = digit_run(text, start);
    if (first < 1 || first > 3 || text[start] == '0') return 0;
    std::size_t at = start + first;
    while (at < text.size() && text[at] == ',') {
        if (digit_run(text, at + 1) != 3) return 0;
        at += 4;
    }
    if (at < text.size() && is_digit(text[at])) return 0;
    return at - start;
}

}  // namespace

bool is_scan_space(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool scan_int16(const char*& text, std::int16_t& value) {
    const char* at = text;
    while (is_scan_space(*at)) ++at;
    bool negative = *at == '-';
    if (*at == '-' || *at == '+') ++at;
    if (!is_digit(*at)) return false;
    long magnitude = 0;
    for (; is_digit(*at); ++at) {
        // Once past every 16-bit value, further digits only keep it there.
        if (magnitude <= -static_cast<long>(INT16_MIN)) magnitude = magnitude * 10 + (*at - '0');
    }
    long number = negative ? -magnitude : magnitude;
    if (number < INT16_MIN || number > INT16_MAX) return false;
    value = static_cast<std::int16_t>(number);
    text = at;
    return true;
}

bool scan_float(const char*& text, float& value) {
    char* end = nullptr;
    float number = std::strtof(text, &end);
    if (end == text || !std::isfinite(number)) return false;
    value = number;
    text = end;
    return true;
}

bool scan_month_year(const char*& text, std::int16_t& month, std::int16_t& year) {
    const char* at = text;
    std::int16_t scanned_month = 0;
    std::int16_t scanned_year = 0;
    if (!scan_int16(at, scanned_month) || *at != '-') return false;
    ++at;
    if (!scan_int16(at, scanned_year)) return false;
    month = scanned_month;
    year = scanned_year;
    text = at;
    return true;
}

std::ptrdiff_t drop_digit_grouping(std::string_view typed, char* out, std::size_t capacity) {
    std::size_t length = 0;
    auto put = [&](char ch) {
        if (length + 1 >= capacity) return false;
        out[length++] = ch;
        return true;
    };
    std::size_t at = 0;
    while (at < typed.size()) {
        char ch = typed[at];
        if (ch == ',') return -1;  // a comma that groups nothing
        std::size_t run =
            is_digit(ch) && (at == 0 || !is_digit(typed[at - 1])) ? digit_run(typed, at) : 0;
        if (run > 0 && at + run < typed.size() && typed[at + run] == ',') {
            std::size_t whole = grouped_whole_part(typed, at);
            if (whole == 0) return -1;
            for (std::size_t i = at; i < at + whole; ++i) {
                if (typed[i] != ',' && !put(typed[i])) return -1;
            }
            at += whole;
            continue;
        }
        if (!put(ch)) return -1;
        ++at;
    }
    if (capacity == 0) return -1;
    out[length] = '\0';
    return static_cast<std::ptrdiff_t>(length);
}
