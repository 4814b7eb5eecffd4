#include "model/number_format.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Beyond these a field is left to vsnprintf; no format of the program comes near.
constexpr int WIDTH_MAX = 4096;
constexpr int PRECISION_MAX = 64;

// Room for the widest fixed-point double: a sign, 309 integer digits, the
// point and PRECISION_MAX decimals.
constexpr std::size_t NUMBER_CAPACITY = 400;

// The text so far: what fits is stored, all of it is counted.
struct TextSink {
    char* out;
    std::size_t room;  // characters that fit before the NUL
    std::size_t length;
};

// What fits of a piece of `count` characters.
std::size_t fitting(const TextSink& sink, std::size_t count) {
    if (sink.length >= sink.room) return 0;
    std::size_t left = sink.room - sink.length;
    return count < left ? count : left;
}

void put_run(TextSink& sink, const char* text, std::size_t count) {
    std::size_t stored = fitting(sink, count);
    if (stored > 0) std::memcpy(sink.out + sink.length, text, stored);
    sink.length += count;
}

void put_fill(TextSink& sink, char ch, std::size_t count) {
    std::size_t stored = fitting(sink, count);
    if (stored > 0) std::memset(sink.out + sink.length, ch, stored);
    sink.length += count;
}

// A field that does not fit whole: what fits of it, and its full length counted.
void put_field_cut(TextSink& sink, const char* text, std::size_t count, std::size_t pad,
                   bool left) {
    if (!left) put_fill(sink, ' ', pad);
    put_run(sink, text, count);
    if (left) put_fill(sink, ' ', pad);
}

// `text` in a field of `width` characters: blanks before it, or after it
// when left-justified. Kept small so that it is inlined where the fields
// are written: the whole field nearly always fits and takes two copies.
inline void put_field(TextSink& sink, const char* text, std::size_t count, int width, bool left) {
    std::size_t field = static_cast<std::size_t>(width);
    std::size_t pad = field > count ? field - count : 0;
    if (pad + count == 0) return;
    if (sink.length + pad + count > sink.room) {
        put_field_cut(sink, text, count, pad, left);
        return;
    }
    char* at = sink.out + sink.length;
    std::memset(left ? at + count : at, ' ', pad);
    std::memcpy(left ? at : at + pad, text, count);
    sink.length += pad + count;
}

void put_integer(TextSink& sink, int value, int width, bool left, bool zero) {
    char digits[16];
    std::size_t count =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    std::size_t field = static_cast<std::size_t>(width);
    if (zero && !left && field > count) {
        // Zeros go between the sign and the digits.
        std::size_t sign = value < 0 ? 1 : 0;
        put_run(sink, digits, sign);
        put_fill(sink, '0', field - count);
        put_run(sink, digits + sign, count - sign);
        return;
    }
    put_field(sink, digits, count, width, left);
}

// Decimals the short conversion below takes: a float's 24 significant bits
// times 10^8 (27 bits) still fit a double's 53, so the scaled value is exact.
constexpr int SHORT_PRECISION_MAX = 8;
constexpr double SCALE[SHORT_PRECISION_MAX + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
// "00" to "99", two digits at a time.
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
// From here on every double is a whole number.
constexpr double WHOLE_FROM = 0x1p52;
constexpr double UNITS_BELOW = 0x1p63;

// The money path: a value that is a float, as every figure of the worksheet
// is, with few decimals. Scaled exactly, rounded to the nearest whole number
// with ties to even (as printf rounds the exact value in the C locale), and
// written as digits. False for anything else, which goes to to_chars.
bool put_short_fixed(TextSink& sink, double value, int width, bool left, int precision) {
    double magnitude = value < 0 ? -value : value;
    if (precision > SHORT_PRECISION_MAX || !(magnitude <= FLT_MAX) ||
        static_cast<double>(static_cast<float>(value)) != value) {
        return false;
    }
    double scaled = magnitude * SCALE[precision];
    // Adding and taking away 2^52 rounds in the current mode, to nearest.
    double whole = scaled < WHOLE_FROM ? (scaled + WHOLE_FROM) - WHOLE_FROM : scaled;
    if (whole >= UNITS_BELOW) return false;
    auto units = static_cast<std::uint64_t>(whole);
    char number[32];
    char* end = number + sizeof number;
    char* at = end;
    int decimals = precision;
    for (; decimals >= 2; decimals -= 2) {
        at -= 2;
        std::memcpy(at, DIGIT_PAIRS + 2 * (units % 100), 2);
        units /= 100;
    }
    if (decimals == 1) {
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (precision > 0) *--at = '.';
    while (units >= 100) {
        at -= 2;
        std::memcpy(at, DIGIT_PAIRS + 2 * (units % 100), 2);
        units /= 100;
    }
    if (units >= 10) {
        at -= 2;
        std::memcpy(at, DIGIT_PAIRS + 2 * units, 2);
    } else {
        *--at = static_cast<char>('0' + units);
    }
    if (std::signbit(value)) *--at = '-';  // "-0.00" as printf writes it
    put_field(sink, at, static_cast<std::size_t>(end - at), width, left);
    return true;
}

// False when the number does not fit its buffer, so the caller falls back.
bool put_fixed(TextSink& sink, double value, int width, bool left, int precision) {
    if (put_short_fixed(sink, value, width, left, precision)) return true;
    char number[NUMBER_CAPACITY];
    // With a precision to_chars rounds exactly as printf does in the C
    // locale, ties included, and writes "-0.00", "inf" and "nan" alike.
    std::to_chars_result result =
        std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc{}) return false;
    put_field(sink, number, static_cast<std::size_t>(result.ptr - number), width, left);
    return true;
}

// Formats the whole text; false as soon as a conversion is outside the
// understood set. The conversion's parts are read into locals as they come,
// which keeps this loop, run for every line written, short.
bool format_directly(TextSink& sink, const char* format, std::va_list args) {
    const char* at = format;
    for (;;) {
        const char* literal = at;
        while (*at != '%' && *at != '\0') ++at;
        if (at != literal) put_run(sink, literal, static_cast<std::size_t>(at - literal));
        if (*at == '\0') return true;
        ++at;
        bool left = false;
        bool zero = false;
        for (;; ++at) {
            if (*at == '-') {
                left = true;
            } else if (*at == '0') {
                zero = true;
            } else {
                break;
            }
        }
        int width = 0;
        for (; *at >= '0' && *at <= '9'; ++at) {
            width = width * 10 + (*at - '0');
            if (width > WIDTH_MAX) return false;
        }
        int precision = -1;  // none given
        if (*at == '.') {
            precision = 0;
            for (++at; *at >= '0' && *at <= '9'; ++at) {
                precision = precision * 10 + (*at - '0');
                if (precision > PRECISION_MAX) return false;
            }
        }
        switch (*at++) {
            case 'f':
                // A zero-filled fixed-point field pads infinities with blanks: not worth it.
                if (zero) return false;
                if (!put_fixed(sink, va_arg(args, double), width, left,
                               precision < 0 ? 6 : precision)) {
                    return false;
                }
                break;
            case 'd':
                if (precision >= 0) return false;
                put_integer(sink, va_arg(args, int), width, left, zero);
                break;
            case 's': {
                if (zero || precision >= 0) return false;
                const char* text = va_arg(args, const char*);
                if (text == nullptr) return false;  // printf's own stand-in text
                put_field(sink, text, std::strlen(text), width, left);
                break;
            }
            case 'c': {
                if (zero || precision >= 0) return false;
                char ch = static_cast<char>(static_cast<unsigned char>(va_arg(args, int)));
                put_field(sink, &ch, 1, width, left);
                break;
            }
            case '%':
                if (left || zero || width != 0 || precision >= 0) return false;
                put_run(sink, "%", 1);
                break;
            default:
                return false;
        }
    }
}

}  // namespace

int vformat_text(char* out, std::size_t capacity, const char* format, std::va_list args) {
    std::va_list again;
    va_copy(again, args);
    TextSink sink{out, capacity > 0 ? capacity - 1 : 0, 0};
    if (!format_directly(sink, format, args) || sink.length > INT_MAX) {
        int length = std::vsnprintf(out, capacity, format, again);
        va_end(again);
        return length;
    }
    va_end(again);
    if (capacity > 0) out[sink.length < sink.room ? sink.length : sink.room] = '\0';
    return static_cast<int>(sink.length);
}

int format_text(char* out, std::size_t capacity, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    int length = vformat_text(out, capacity, format, args);
    va_end(args);
    return length;
}
