#include "model/number_format.h"

#include <algorithm>
#include <bit>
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
struct FormatBuffer {
    char* out;
    std::size_t room;  // characters that fit before the NUL
    std::size_t length;
    // Room after the text may be written over: only where the caller says
    // so, as vsnprintf leaves the bytes past its text as they were.
    bool may_overrun = false;
};

// What fits of a piece of `count` characters.
std::size_t fitting(const FormatBuffer& sink, std::size_t count) {
    if (sink.length >= sink.room) return 0;
    std::size_t left = sink.room - sink.length;
    return count < left ? count : left;
}

void put_run(FormatBuffer& sink, const char* text, std::size_t count) {
    std::size_t stored = fitting(sink, count);
    if (stored > 0) std::memcpy(sink.out + sink.length, text, stored);
    sink.length += count;
}

void put_fill(FormatBuffer& sink, char ch, std::size_t count) {
    std::size_t stored = fitting(sink, count);
    if (stored > 0) std::memset(sink.out + sink.length, ch, stored);
    sink.length += count;
}

// A field that does not fit whole: what fits of it, and its full length counted.
void put_field_cut(FormatBuffer& sink, const char* text, std::size_t count, std::size_t pad,
                   bool left) {
    if (!left) put_fill(sink, ' ', pad);
    put_run(sink, text, count);
    if (left) put_fill(sink, ' ', pad);
}

// `text` in a field of `width` characters: blanks before it, or after it
// when left-justified. Kept small so that it is inlined where the fields
// are written: the whole field nearly always fits and takes two copies.
inline void put_field(FormatBuffer& sink, const char* text, std::size_t count, int width,
                      bool left) {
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

// "00" to "99", two digits at a time.
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of `units` written backwards so that they end at `end`; gives
// where they begin.
inline char* put_digits_before(char* end, std::uint64_t units) {
    char* at = end;
    while (units > UINT32_MAX) {
        at -= 2;
        std::memcpy(at, DIGIT_PAIRS + 2 * (units % 100), 2);
        units /= 100;
    }
    // The rest in 32 bits, where a division by 100 is cheaper.
    auto small = static_cast<std::uint32_t>(units);
    while (small >= 100) {
        at -= 2;
        std::memcpy(at, DIGIT_PAIRS + std::size_t{2} * (small % 100), 2);
        small /= 100;
    }
    if (small >= 10) {
        at -= 2;
        std::memcpy(at, DIGIT_PAIRS + std::size_t{2} * small, 2);
    } else {
        *--at = static_cast<char>('0' + small);
    }
    return at;
}

// A field right-aligned in a scratch of blanks: its text ends QUICK_FIELD
// bytes into the scratch, with QUICK_FIELD bytes after it. A field of up to
// QUICK_FIELD characters then goes into the sink as one move of fixed size,
// with no library call; what the move puts beyond the field is written over
// by what follows, or lies past the text's end.
constexpr std::size_t QUICK_FIELD = 32;

struct FieldScratch {
    char bytes[2 * QUICK_FIELD];
    FieldScratch() { std::memset(bytes, ' ', sizeof bytes); }
    char* end() { return bytes + QUICK_FIELD; }
};

inline void put_right_field(FormatBuffer& sink, const char* end, std::size_t count, int width) {
    std::size_t field =
        static_cast<std::size_t>(width) > count ? static_cast<std::size_t>(width) : count;
    if (sink.may_overrun && field <= QUICK_FIELD && sink.length <= sink.room &&
        sink.room - sink.length >= QUICK_FIELD) {
        std::memcpy(sink.out + sink.length, end - field, QUICK_FIELD);
        sink.length += field;
        return;
    }
    put_field(sink, end - count, count, width, false);
}

void put_integer(FormatBuffer& sink, int value, int width, bool left, bool zero) {
    if (!left && !zero) {
        FieldScratch scratch;
        auto magnitude = static_cast<std::uint64_t>(value < 0 ? -static_cast<std::int64_t>(value)
                                                              : static_cast<std::int64_t>(value));
        char* at = put_digits_before(scratch.end(), magnitude);
        if (value < 0) *--at = '-';
        put_right_field(sink, scratch.end(), static_cast<std::size_t>(scratch.end() - at), width);
        return;
    }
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
// From here on every double is a whole number.
constexpr double WHOLE_FROM = 0x1p52;
constexpr double UNITS_BELOW = 0x1p63;

// The money path: a value that is a float, as every figure of the worksheet
// is, with few decimals; anything else goes to to_chars. Its value in units
// of its last decimal: scaled exactly, rounded to the nearest whole number
// with ties to even (as printf rounds the exact value in the C locale).
// False for a value the path does not take.
bool short_fixed_units(double value, int precision, std::uint64_t* units) {
    double magnitude = value < 0 ? -value : value;
    if (precision > SHORT_PRECISION_MAX || !(magnitude <= FLT_MAX) ||
        static_cast<double>(static_cast<float>(value)) != value) {
        return false;
    }
    double scaled = magnitude * SCALE[precision];
    // Adding and taking away 2^52 rounds in the current mode, to nearest.
    double whole = scaled < WHOLE_FROM ? (scaled + WHOLE_FROM) - WHOLE_FROM : scaled;
    if (whole >= UNITS_BELOW) return false;
    *units = static_cast<std::uint64_t>(whole);
    return true;
}

// The money path's digits, written backwards so that they end at `end`;
// where they begin, or null for a value the path does not take.
char* short_fixed_before(char* end, double value, int precision) {
    std::uint64_t units = 0;
    if (!short_fixed_units(value, precision, &units)) return nullptr;
    char* at = end;
    int decimals = precision;
    if (decimals == 2) {
        // Money: the cents apart, in one step.
        const std::uint64_t cents = units % 100;
        at -= 2;
        std::memcpy(at, DIGIT_PAIRS + 2 * cents, 2);
        units /= 100;
        decimals = 0;
    }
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
    at = put_digits_before(at, units);
    if (std::signbit(value)) *--at = '-';  // "-0.00" as printf writes it
    return at;
}

bool put_short_fixed(FormatBuffer& sink, double value, int width, bool left, int precision) {
    FieldScratch scratch;
    char* end = scratch.end();
    const char* at = short_fixed_before(end, value, precision);
    if (at == nullptr) return false;
    if (left) {
        put_field(sink, at, static_cast<std::size_t>(end - at), width, left);
    } else {
        put_right_field(sink, end, static_cast<std::size_t>(end - at), width);
    }
    return true;
}

// False when the number does not fit its buffer, so the caller falls back.
bool put_fixed(FormatBuffer& sink, double value, int width, bool left, int precision) {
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

// One conversion as the format gives it.
struct Conversion {
    char kind = '\0';  // d, f, s, c or %
    bool left = false;
    bool zero = false;
    int width = 0;
    int precision = -1;  // none given
};

// Reads the conversion after a '%'. Returns where the format goes on, or
// null when the conversion is outside the understood set.
const char* read_conversion(const char* at, Conversion& conversion) {
    conversion = Conversion{};
    for (;; ++at) {
        if (*at == '-') {
            conversion.left = true;
        } else if (*at == '0') {
            conversion.zero = true;
        } else {
            break;
        }
    }
    for (; *at >= '0' && *at <= '9'; ++at) {
        conversion.width = conversion.width * 10 + (*at - '0');
        if (conversion.width > WIDTH_MAX) return nullptr;
    }
    if (*at == '.') {
        conversion.precision = 0;
        for (++at; *at >= '0' && *at <= '9'; ++at) {
            conversion.precision = conversion.precision * 10 + (*at - '0');
            if (conversion.precision > PRECISION_MAX) return nullptr;
        }
    }
    conversion.kind = *at++;
    bool plain = !conversion.zero && conversion.precision < 0;
    switch (conversion.kind) {
        case 'f':
            // A zero-filled fixed-point field pads infinities with blanks: not worth it.
            if (conversion.zero) return nullptr;
            if (conversion.precision < 0) conversion.precision = 6;
            return at;
        case 'd':
            return conversion.precision < 0 ? at : nullptr;
        case 's':
        case 'c':
            return plain ? at : nullptr;
        case '%':
            return plain && !conversion.left && conversion.width == 0 ? at : nullptr;
        default:
            return nullptr;
    }
}

// Writes one conversion with its argument; false when the argument needs
// vsnprintf after all.
inline bool put_conversion(FormatBuffer& sink, const Conversion& conversion, std::va_list* args) {
    switch (conversion.kind) {
        case 'f':
            return put_fixed(sink, va_arg(*args, double), conversion.width, conversion.left,
                             conversion.precision);
        case 'd':
            put_integer(sink, va_arg(*args, int), conversion.width, conversion.left,
                        conversion.zero);
            return true;
        case 's': {
            const char* text = va_arg(*args, const char*);
            if (text == nullptr) return false;  // printf's own stand-in text
            put_field(sink, text, std::strlen(text), conversion.width, conversion.left);
            return true;
        }
        case 'c': {
            char ch = static_cast<char>(static_cast<unsigned char>(va_arg(*args, int)));
            put_field(sink, &ch, 1, conversion.width, conversion.left);
            return true;
        }
        default:
            put_run(sink, "%", 1);
            return true;
    }
}

// Formats the whole text; false as soon as a conversion is outside the
// understood set.
bool format_directly(FormatBuffer& sink, const char* format, std::va_list* args) {
    const char* at = format;
    for (;;) {
        const char* literal = at;
        while (*at != '%' && *at != '\0') ++at;
        if (at != literal) put_run(sink, literal, static_cast<std::size_t>(at - literal));
        if (*at == '\0') return true;
        Conversion conversion;
        at = read_conversion(at + 1, conversion);
        if (at == nullptr || !put_conversion(sink, conversion, args)) return false;
    }
}

// A format read once: the same format, at the same place, comes every row
// of a schedule, and is then written without being read again.
constexpr std::size_t COMPILED_TEXT_MAX = 160;
constexpr std::size_t COMPILED_STEPS_MAX = 16;
constexpr std::size_t COMPILED_SLOTS = 32;

// The literal text before a conversion, or after the last one (kind '\0').
struct Step {
    std::uint16_t literal_begin;
    std::uint16_t literal_length;
    Conversion conversion;
};

struct CompiledFormat {
    const char* key = nullptr;  // the format's address
    std::size_t length = 0;
    // The format's text, to tell the same text from another one written
    // at the same address since.
    char text[COMPILED_TEXT_MAX + 1] = {};
    std::size_t steps = 0;
    Step step[COMPILED_STEPS_MAX];
};

// False when the format cannot be compiled: too long, too many
// conversions, or one outside the understood set.
bool compile_format(CompiledFormat& compiled, const char* format) {
    compiled.key = nullptr;
    std::size_t length = std::strlen(format);
    if (length > COMPILED_TEXT_MAX) return false;
    std::memcpy(compiled.text, format, length + 1);
    compiled.length = length;
    compiled.steps = 0;
    const char* at = compiled.text;
    for (;;) {
        if (compiled.steps == COMPILED_STEPS_MAX) return false;
        Step& step = compiled.step[compiled.steps++];
        const char* literal = at;
        while (*at != '%' && *at != '\0') ++at;
        step.literal_begin = static_cast<std::uint16_t>(literal - compiled.text);
        step.literal_length = static_cast<std::uint16_t>(at - literal);
        step.conversion = Conversion{};
        if (*at == '\0') break;
        at = read_conversion(at + 1, step.conversion);
        if (at == nullptr) return false;
    }
    compiled.key = format;
    return true;
}

thread_local CompiledFormat t_compiled[COMPILED_SLOTS];

// The compiled form of the format, or null when it has none.
const CompiledFormat* compiled_format(const char* format) {
    auto address = reinterpret_cast<std::uintptr_t>(format);
    CompiledFormat& slot = t_compiled[(address >> 3 ^ address >> 9) % COMPILED_SLOTS];
    if (slot.key == format && std::strncmp(slot.text, format, slot.length + 1) == 0) return &slot;
    return compile_format(slot, format) ? &slot : nullptr;
}

bool format_compiled(FormatBuffer& sink, const CompiledFormat& compiled, std::va_list* args) {
    for (std::size_t i = 0; i < compiled.steps; ++i) {
        const Step& step = compiled.step[i];
        if (step.literal_length > 0)
            put_run(sink, compiled.text + step.literal_begin, step.literal_length);
        if (step.conversion.kind != '\0' && !put_conversion(sink, step.conversion, args))
            return false;
    }
    return true;
}

}  // namespace

int vformat_text(char* out, std::size_t capacity, const char* format, std::va_list args) {
    // The conversions read a copy, so that a fallback still has every argument.
    std::va_list work;
    va_copy(work, args);
    FormatBuffer sink{out, capacity > 0 ? capacity - 1 : 0, 0};
    const CompiledFormat* compiled = compiled_format(format);
    bool done = compiled != nullptr ? format_compiled(sink, *compiled, &work)
                                    : format_directly(sink, format, &work);
    va_end(work);
    if (!done || sink.length > INT_MAX) return std::vsnprintf(out, capacity, format, args);
    if (capacity > 0) out[sink.length < sink.room ? sink.length : sink.room] = '\0';
    return static_cast<int>(sink.length);
}

namespace {

constexpr char BLANKS[QUICK_FIELD + 1] = "                                ";
static_assert(sizeof BLANKS == QUICK_FIELD + 1 && BLANKS[QUICK_FIELD - 1] == ' ');

// A number below WORD_DIGITS_BELOW as eight digit characters in one word,
// the first digit in the lowest byte, and how many of them are leading
// zeros (the last digit stands even when it is 0). Each step splits every
// lane of the word in two at once: 10486 / 2^20 and 103 / 2^10 divide by
// 100 and by 10 exactly for lanes below 10^4 and 10^2.
constexpr std::uint32_t WORD_DIGITS_BELOW = 100000000;

struct DigitWord {
    std::uint64_t text;
    int zeros;
};

inline DigitWord digit_word(std::uint32_t units) {
    std::uint64_t lanes = units / 10000 | std::uint64_t{units % 10000} << 32;
    const std::uint64_t hundreds = (lanes * 10486 >> 20) & 0x0000007F0000007FULL;
    lanes = hundreds | (lanes - 100 * hundreds) << 16;
    const std::uint64_t tens = (lanes * 103 >> 10) & 0x000F000F000F000FULL;
    lanes = tens | (lanes - 10 * tens) << 8;
    const int zeros = std::countr_zero(lanes | std::uint64_t{1} << 56) / 8;
    return {lanes + 0x3030303030303030ULL, zeros};
}

// The word's digits without their leading zeros, first in the lowest byte:
// stored as 8 bytes where they begin, the bytes after them are written over.
inline void put_word_digits(char* begin, const DigitWord& word) {
    const std::uint64_t text = word.text >> (8 * word.zeros);
    std::memcpy(begin, &text, sizeof text);
}

constexpr bool WORD_DIGITS = std::endian::native == std::endian::little;

// Money of up to eight whole digits, as nearly every figure is, in cents.
constexpr std::uint64_t MONEY_UNITS_BELOW = std::uint64_t{WORD_DIGITS_BELOW} * 100;

// `units` cents, below MONEY_UNITS_BELOW, in a field of `width` (at most
// QUICK_FIELD): blanks, the sign, the whole part as one word, the point
// and the cents.
[[gnu::always_inline]] inline char* put_money_units(char* at, std::uint64_t units, bool negative,
                                                    int width) {
    static constexpr std::uint64_t CENTS_BELOW[] = {
        0, 0, 0, 0, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    // Below a million the cents are digits of the word too, and no
    // division sets them apart: its last two characters.
    const bool one_word = units < WORD_DIGITS_BELOW;
    const auto whole = static_cast<std::uint32_t>(one_word ? units : units / 100);
    const DigitWord word = digit_word(whole);
    const int whole_zeros = one_word ? (word.zeros < 5 ? word.zeros : 5) : word.zeros;
    const auto digits = static_cast<std::size_t>((one_word ? 6 : 8) - whole_zeros);
    // Where the field ends, from a comparison rather than from the digits
    // counted, where the value fits its width as nearly every one does:
    // the next field need not wait for this one's digits.
    const int room = width - (negative ? 1 : 0);
    char* end = nullptr;
    if (room >= 4 && (room > 10 || units < CENTS_BELOW[room])) [[likely]] {
        end = at + width;
    } else {
        const std::size_t length = digits + 3 + (negative ? 1 : 0);
        end = at +
              (static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) : length);
    }
    // The field is at most QUICK_FIELD; the word's 8 bytes end at most 5
    // past it, within the room.
    std::memcpy(at, BLANKS, QUICK_FIELD);
    put_word_digits(end - 3 - digits, {word.text, whole_zeros});
    end[-3] = '.';
    if (one_word) {
        const auto cents = static_cast<std::uint16_t>(word.text >> 48);
        std::memcpy(end - 2, &cents, 2);
    } else {
        const auto cents = static_cast<std::uint32_t>(units - std::uint64_t{whole} * 100);
        std::memcpy(end - 2, DIGIT_PAIRS + std::size_t{2} * cents, 2);
    }
    if (negative) end[-4 - static_cast<std::ptrdiff_t>(digits)] = '-';  // "-0.00" too
    return end;
}

}  // namespace

char* put_money_field(char* at, float value, int width) {
    // A float's 24 significant bits times 100 (7 bits) fit a double's 53,
    // so the scaled value is exact; adding and taking away 2^52 rounds it
    // to the nearest whole number, ties to even, as printf rounds. A NaN,
    // an infinity or too large a value fails the comparison.
    const double rounded = (std::fabs(static_cast<double>(value)) * 100 + WHOLE_FROM) - WHOLE_FROM;
    if (WORD_DIGITS && width >= 0 && width <= static_cast<int>(QUICK_FIELD) &&
        rounded < static_cast<double>(MONEY_UNITS_BELOW)) {
        return put_money_units(at, static_cast<std::uint64_t>(rounded), std::signbit(value), width);
    }
    return put_fixed_field(at, static_cast<double>(value), width, 2);
}

char* put_fixed_field(char* at, double value, int width, int precision) {
    if (width < 0 || width > static_cast<int>(QUICK_FIELD) || precision < 0) return nullptr;
    std::uint64_t units = 0;
    if (WORD_DIGITS && precision == 2 && short_fixed_units(value, 2, &units) &&
        units < MONEY_UNITS_BELOW) {
        return put_money_units(at, units, std::signbit(value), width);
    }
    FormatBuffer sink{at, FIELD_ROOM, 0, true};
    if (!put_fixed(sink, value, width, false, precision) || sink.length > FIELD_ROOM) {
        return nullptr;
    }
    return at + sink.length;
}

char* put_integer_field(char* at, int value, int width) {
    if (width < 0 || width > static_cast<int>(QUICK_FIELD)) return nullptr;
    if (WORD_DIGITS && value >= 0 && static_cast<std::uint32_t>(value) < WORD_DIGITS_BELOW) {
        const DigitWord word = digit_word(static_cast<std::uint32_t>(value));
        const auto digits = static_cast<std::size_t>(8 - word.zeros);
        const std::size_t field =
            static_cast<std::size_t>(width) > digits ? static_cast<std::size_t>(width) : digits;
        // The word's 8 bytes end at most 8 past a field of QUICK_FIELD.
        std::memcpy(at, BLANKS, QUICK_FIELD);
        put_word_digits(at + field - digits, word);
        return at + field;
    }
    FormatBuffer sink{at, FIELD_ROOM, 0, true};
    put_integer(sink, value, width, false, false);
    return at + sink.length;
}

int format_text(char* out, std::size_t capacity, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    int length = vformat_text(out, capacity, format, args);
    va_end(args);
    return length;
}

int format_cents(char* out, std::size_t capacity, std::int64_t cents) {
    // Unsigned, so that the most negative count has its magnitude too.
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    char digits[32];
    int length = 0;
    std::uint64_t rest = magnitude;
    do {
        digits[length++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 || length < 3);
    char text[40];
    int used = 0;
    if (negative) text[used++] = '-';
    for (int i = length - 1; i >= 0; --i) {
        text[used++] = digits[i];
        if (i == 2) text[used++] = '.';
    }
    text[used] = '\0';
    return format_text(out, capacity, "%s", text);
}

int format_rate(char* out, std::size_t capacity, float rate, int width) {
    constexpr int LEAST_DECIMALS = 2;
    // Room for the widest float in fixed form, its point and two zeros.
    char text[64];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text - 4, rate, std::chars_format::fixed);
    if (written.ec != std::errc{}) {
        return format_text(out, capacity, "%.*f", LEAST_DECIMALS, static_cast<double>(rate));
    }
    char* end = written.ptr;
    const char* point = std::find(text, end, '.');
    if (point == end) *end++ = '.';
    while (end - point - 1 < LEAST_DECIMALS) *end++ = '0';
    *end = '\0';
    const auto length = static_cast<int>(end - text);
    if (width > 0 && length > width) {
        const int decimals = static_cast<int>(end - point - 1) - (length - width);
        return format_text(out, capacity, "%.*f",
                           decimals < LEAST_DECIMALS ? LEAST_DECIMALS : decimals,
                           static_cast<double>(rate));
    }
    return format_text(out, capacity, "%s", text);
}
