/*
 * Each scan works on a local position and assigns its outputs only after everything has converted,
 * so a refusal changes nothing for the caller. The date scan combines two integer scans around a
 * hyphen.
 */
#include "entry/number_scan.h"

#include <cmath>
#include <cstdlib>

namespace {

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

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
    // Cannot exceed 32768 * 10 + 9 = 327689, so even a 32-bit long holds it.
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
    // "5-2024" gives 5 and 2024, but "5 -2024" is refused because the character after the month is
    // a blank. Neither number is range-checked as a date here.
    if (!scan_int16(at, scanned_month) || *at != '-') return false;
    ++at;
    if (!scan_int16(at, scanned_year)) return false;
    month = scanned_month;
    year = scanned_year;
    text = at;
    return true;
}
