// Numbers as "%d" and "%f" take them from typed or read text, in the C
// locale, refusing what the worksheet cannot hold. Each scan starts at `text`
// and, when it yields its numbers, leaves `text` just after them; otherwise
// it leaves `text` and the values as they were.
#pragma once

#include <cstdint>

// The white space a scan skips before a number: blank, tab, newline,
// vertical tab, form feed and carriage return.
bool is_scan_space(char ch);

// One "%d": white space skipped, an optional sign, digits up to the first
// character that cannot continue them. A number outside 16 bits is no number
// here, where a scan into a 16-bit integer would wrap it.
bool scan_int16(const char*& text, std::int16_t& value);

// One "%f": what the C library reads as a single-precision number, hex forms
// included. inf, nan and values beyond the single-precision range convert,
// but are no value the worksheet can hold.
bool scan_float(const char*& text, float& value);

// "%d-%d" as the editor takes a date: the month, a hyphen right after it,
// then the year, which may have white space before it.
bool scan_month_year(const char*& text, std::int16_t& month, std::int16_t& year);
