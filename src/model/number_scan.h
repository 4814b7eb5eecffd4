// Numbers as "%d" and "%f" take them from typed or read text, in the C
// locale, refusing what the worksheet cannot hold. Each scan starts at `text`
// and, when it yields its numbers, leaves `text` just after them; otherwise
// it leaves `text` and the values as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The editor's form of a typed line, before its numbers are scanned: commas
// that group the whole part of a number in threes ("250,000",
// "1,234,567.89") are dropped. Any other comma ("6,5", "25,00", "1,2345",
// "0,500", one after the decimal point) makes the line no number at all, since
// a scan would stop at it and take another number than the one meant.
// Writes the line without its grouping commas and a terminator into `out`
// and returns its length, or -1 for a line refused or longer than
// capacity - 1. The reader passes each value of a file through here as well.
std::ptrdiff_t drop_digit_grouping(std::string_view typed, char* out, std::size_t capacity);
