#include "model/number_format.h"

#include <charconv>
#include <climits>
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

// Characters of a piece of `count` that still fit.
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

// `text` in a field of `width` characters: blanks before it, or after it
// when left-justified.
void put_field(TextSink& sink, const char* text, std::size_t count, int width, bool left) {
    std::size_t field = static_cast<std::size_t>(width);
    std::size_t pad = field > count ? field - count : 0;
    if (!left) put_fill(sink, ' ', pad);
    put_run(sink, text, count);
    if (left) put_fill(sink, ' ', pad);
}

struct ConversionSpec {
    bool left;
    bool zero;
    int width;
    int precision;  // -1 when none is given
    char conversion;
};

// Reads the conversion that follows a '%'. False for anything outside the
// understood set, which the caller then leaves to vsnprintf.
bool parse_spec(const char*& at, ConversionSpec& spec) {
    spec = {false, false, 0, -1, '\0'};
    for (;; ++at) {
        if (*at == '-') {
            spec.left = true;
        } else if (*at == '0') {
            spec.zero = true;
        } else {
            break;
        }
    }
    for (; *at >= '0' && *at <= '9'; ++at) {
        spec.width = spec.width * 10 + (*at - '0');
        if (spec.width > WIDTH_MAX) return false;
    }
    if (*at == '.') {
        spec.precision = 0;
        for (++at; *at >= '0' && *at <= '9'; ++at) {
            spec.precision = spec.precision * 10 + (*at - '0');
            if (spec.precision > PRECISION_MAX) return false;
        }
    }
    spec.conversion = *at;
    switch (spec.conversion) {
        case '%':
            return !spec.left && !spec.zero && spec.width == 0 && spec.precision < 0;
        case 'd':
            return spec.precision < 0;
        case 'f':
            // A zero-filled fixed-point field pads infinities with blanks: not worth it.
            return !spec.zero;
        case 's':
        case 'c':
            return !spec.zero && spec.precision < 0;
        default:
            return false;
    }
}

void put_integer(TextSink& sink, int value, const ConversionSpec& spec) {
    char digits[16];
    std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    std::size_t count = static_cast<std::size_t>(result.ptr - digits);
    std::size_t field = static_cast<std::size_t>(spec.width);
    if (spec.zero && !spec.left && field > count) {
        // Zeros go between the sign and the digits.
        std::size_t sign = value < 0 ? 1 : 0;
        put_run(sink, digits, sign);
        put_fill(sink, '0', field - count);
        put_run(sink, digits + sign, count - sign);
        return;
    }
    put_field(sink, digits, count, spec.width, spec.left);
}

// False when the number does not fit its buffer, so the caller falls back.
bool put_fixed(TextSink& sink, double value, const ConversionSpec& spec) {
    char number[NUMBER_CAPACITY];
    int precision = spec.precision < 0 ? 6 : spec.precision;
    // With a precision to_chars rounds exactly as printf does in the C
    // locale, ties included, and writes "-0.00", "inf" and "nan" alike.
    std::to_chars_result result =
        std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc{}) return false;
    put_field(sink, number, static_cast<std::size_t>(result.ptr - number), spec.width, spec.left);
    return true;
}

// Formats the whole text; false as soon as something is outside the understood set.
bool format_directly(TextSink& sink, const char* format, std::va_list args) {
    const char* at = format;
    while (*at != '\0') {
        const char* literal = at;
        while (*at != '%' && *at != '\0') ++at;
        put_run(sink, literal, static_cast<std::size_t>(at - literal));
        if (*at == '\0') break;
        ++at;
        ConversionSpec spec;
        if (!parse_spec(at, spec)) return false;
        ++at;
        switch (spec.conversion) {
            case '%':
                put_run(sink, "%", 1);
                break;
            case 'd':
                put_integer(sink, va_arg(args, int), spec);
                break;
            case 'f':
                if (!put_fixed(sink, va_arg(args, double), spec)) return false;
                break;
            case 's': {
                const char* text = va_arg(args, const char*);
                if (text == nullptr) return false;  // printf's own stand-in text
                put_field(sink, text, std::strlen(text), spec.width, spec.left);
                break;
            }
            case 'c': {
                char ch = static_cast<char>(static_cast<unsigned char>(va_arg(args, int)));
                put_field(sink, &ch, 1, spec.width, spec.left);
                break;
            }
            default:
                return false;
        }
    }
    return true;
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
