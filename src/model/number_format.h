// Formatted text without printf's floating-point path: the same characters
// std::vsnprintf gives in the C locale, with money and other fixed-point
// values converted by std::to_chars.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Formats like std::vsnprintf: at most capacity - 1 characters and a NUL go
// into `out`, and the result is the length of the whole text.
//
// Understood directly: literal text, "%%", and the conversions d, f, s and c
// with the flag '-' (all four) or '0' (d only), a field width, and a
// precision for f. Any other conversion, flag, length or a null string makes
// the whole text go through std::vsnprintf instead, so nothing is ever
// printed differently.
int vformat_text(char* out, std::size_t capacity, const char* format, std::va_list args);

int format_text(char* out, std::size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// An amount of whole cents as "%.2f" shows cents / 100, formed from the
// integer alone: "-90076.95", "0.00", "0.07". Returns the length, as
// format_text does.
int format_cents(char* out, std::size_t capacity, std::int64_t cents);

// An annual rate as the shortest decimal that reads back as the float, with
// at least two decimals: 6.50, 6.875, 7.1875. Where that is wider than
// `width` (0 for no limit), as many decimals as fit, at least two, rounded as
// "%.*f" rounds. Returns the length, as format_text does.
int format_rate(char* out, std::size_t capacity, float rate, int width = 0);

// One field alone, right-aligned, as "%*.*f" and "%*d" write it with a
// width of at most 32, for text written at a rate where reading a format is
// most of the work. `at` has FIELD_ROOM bytes of room, all of which may be
// written; gives the end of the field, or null when it needs the general
// path (a width beyond 32, a field longer than the room).
constexpr std::size_t FIELD_ROOM = 64;
char* put_fixed_field(char* at, double value, int width, int precision);
char* put_integer_field(char* at, int value, int width);
// "%*.2f" of a float, as put_fixed_field writes it, for the amounts of a
// schedule's rows.
char* put_money_field(char* at, float value, int width);
