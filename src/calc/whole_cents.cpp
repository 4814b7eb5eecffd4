#include "calc/whole_cents.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

using Wide = unsigned __int128;

constexpr int FLOAT_FRACTION_BITS = 23;
constexpr std::uint32_t FLOAT_FRACTION_MASK = (1u << FLOAT_FRACTION_BITS) - 1;
constexpr std::uint32_t FLOAT_EXPONENT_MASK = 0xFF;
// A float is its 24-bit significand times 2^(biased exponent - 150); a
// subnormal's times 2^-149.
constexpr int FLOAT_SCALE_BIAS = 150;
constexpr int SUBNORMAL_SCALE = -149;

// A rate of significand × 10^exponent with the exponent below -30 is under
// 10^9 × 10^-31 percent, a monthly rate under 10^-25. The month's interest on any 64-bit balance
// (under 10^19 cents) is then below half a cent, and the annuity payment on a
// balance up to CENTS_LIMIT over n months lies above balance ÷ n by less than
// balance × 2 × monthly rate < 10^-8 cent, which is less than any distance from
// balance ÷ n to a half cent it is not equal to (at least 1 ÷ 2n > 10^-5 cent).
// Such a rate thus gives every cent that 0 % gives, and its powers of ten need
// not be formed.
constexpr int SMALLEST_EXPONENT = -30;

Wide power_of_ten(int exponent) {
    Wide result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

// num ÷ den rounded to the nearest whole number, halves upwards (num >= 0,
// den > 0, both below 2^126).
Wide rounded_quotient(Wide num, Wide den) { return (2 * num + den) / (2 * den); }

// The monthly rate as num ÷ den, or none for a rate whose cents are those of 0 %.
struct MonthRate {
    Wide num;
    Wide den;
    bool none;
};

constexpr int MONTHS_PER_YEAR_TIMES_PERCENT = 1200;

MonthRate month_rate(DecimalRate rate) {
    if (rate.significand <= 0 || rate.exponent < SMALLEST_EXPONENT) return {0, 1, true};
    const auto digits = static_cast<Wide>(rate.significand);
    if (rate.exponent >= 0) {
        return {digits * power_of_ten(rate.exponent), MONTHS_PER_YEAR_TIMES_PERCENT, false};
    }
    return {digits, MONTHS_PER_YEAR_TIMES_PERCENT * power_of_ten(-rate.exponent), false};
}

// 256-bit unsigned numbers, as far as the annuity payment needs them.
struct Wide2 {
    Wide high;
    Wide low;
};

constexpr int HALF_BITS = 64;
constexpr Wide HALF_MASK = (static_cast<Wide>(1) << HALF_BITS) - 1;

Wide2 full_product(Wide x, Wide y) {
    const Wide x0 = x & HALF_MASK;
    const Wide x1 = x >> HALF_BITS;
    const Wide y0 = y & HALF_MASK;
    const Wide y1 = y >> HALF_BITS;
    const Wide low = x0 * y0;
    const Wide middle_a = x1 * y0;
    const Wide middle_b = x0 * y1;
    // The three pieces of weight 2^64, each below 2^64, cannot overflow.
    const Wide carry = (low >> HALF_BITS) + (middle_a & HALF_MASK) + (middle_b & HALF_MASK);
    Wide2 product;
    product.low = (low & HALF_MASK) | (carry << HALF_BITS);
    product.high =
        x1 * y1 + (middle_a >> HALF_BITS) + (middle_b >> HALF_BITS) + (carry >> HALF_BITS);
    return product;
}

bool less_or_equal(const Wide2& a, const Wide2& b) {
    return a.high != b.high ? a.high < b.high : a.low <= b.low;
}

bool equal(const Wide2& a, const Wide2& b) { return a.high == b.high && a.low == b.low; }

// Fixed point with FRACTION_BITS bits after the point. The annuity factor
// below is at most 32,767 < 2^15, so every value fits 127 bits.
constexpr int FRACTION_BITS = 112;
constexpr Wide FRACTION_MASK = (static_cast<Wide>(1) << FRACTION_BITS) - 1;

// x × y in fixed point, rounded down or up.
Wide fixed_product(Wide x, Wide y, bool up) {
    const Wide2 p = full_product(x, y);
    const Wide whole = (p.high << (2 * HALF_BITS - FRACTION_BITS)) | (p.low >> FRACTION_BITS);
    return whole + (up && (p.low & FRACTION_MASK) != 0 ? 1 : 0);
}

// num ÷ den (num < den < 2^126) in fixed point, rounded down or up, one bit at a time.
Wide fixed_quotient(Wide num, Wide den, bool up) {
    Wide quotient = 0;
    Wide rest = num;
    for (int bit = 0; bit < FRACTION_BITS; ++bit) {
        rest <<= 1;
        quotient <<= 1;
        if (rest >= den) {
            rest -= den;
            quotient |= 1;
        }
    }
    return quotient + (up && rest != 0 ? 1 : 0);
}

// The annuity factor v + v^2 + … + v^months (v = 1 ÷ (1 + monthly rate)) in
// fixed point, every step rounded down or every step up, so that the two
// results enclose the exact factor. Built along the bits of `months`: from m
// terms, 2m terms are the m terms plus v^m times them, and m + 1 terms add
// v^(m+1). About 60 steps for 32,767 months.
Wide annuity_factor(Wide v, int months, bool up) {
    int bit = static_cast<int>(std::bit_width(static_cast<unsigned>(months))) - 1;
    Wide factor = v;
    Wide power = v;
    for (--bit; bit >= 0; --bit) {
        factor += fixed_product(power, factor, up);
        power = fixed_product(power, power, up);
        if ((static_cast<unsigned>(months) >> bit) & 1u) {
            power = fixed_product(power, v, up);
            factor += power;
        }
    }
    return factor;
}

// 2 × balance as a fixed-point value: the side of the payment's rounding test
// that does not depend on the factor.
Wide2 twice_in_fixed_point(Cents balance) {
    const Wide twice = 2 * static_cast<Wide>(balance);
    return {twice >> (2 * HALF_BITS - FRACTION_BITS), twice << FRACTION_BITS};
}

// The largest k with balance ÷ factor >= k - ½, that is (2k - 1) × factor <=
// 2 × balance, starting from an estimate within a few of it.
Cents rounded_payment(const Wide2& twice_balance, Wide factor, Cents estimate) {
    auto reaches = [&](Cents k) {
        if (k <= 0) return true;
        // Formed in 128 bits: a payment may come near 2^63 cents.
        return less_or_equal(full_product(2 * static_cast<Wide>(k) - 1, factor), twice_balance);
    };
    Cents k = estimate < 0 ? 0 : estimate;
    while (!reaches(k)) --k;
    while (reaches(k + 1)) ++k;
    return k;
}

// n-th power of x when it is at most `limit`; false when it is above.
bool bounded_power(Wide x, int n, Wide limit, Wide& power) {
    power = 1;
    for (int i = 0; i < n; ++i) {
        if (power > limit / x) return false;
        power *= x;
    }
    return true;
}

Wide common_divisor(Wide a, Wide b) {
    while (b != 0) {
        const Wide rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

// True when the exact payment is k - ½ cent. With 1 + monthly rate = a ÷ b in
// lowest terms the payment is balance × a^n × (a - b) ÷ (b × (a^n - b^n)).
// a^n shares no factor with b × (a^n - b^n), so a tie 2 × payment = 2k - 1
// needs a^n to divide 2k - 1: otherwise there is none, and where there is,
// every number of the exact test fits 256 bits.
bool payment_is_half(Cents balance, const MonthRate& rate, int months, Cents k) {
    const Wide g = common_divisor(rate.den + rate.num, rate.den);
    const Wide a = (rate.den + rate.num) / g;
    const Wide b = rate.den / g;
    const Wide odd = 2 * static_cast<Wide>(k) - 1;
    Wide a_power = 0;
    Wide b_power = 0;
    if (!bounded_power(a, months, odd, a_power)) return false;
    bounded_power(b, months, odd, b_power);
    const Wide2 left = full_product(2 * static_cast<Wide>(balance) * (a - b), a_power);
    const Wide2 right = full_product(odd * b, a_power - b_power);
    return equal(left, right);
}

}  // namespace

bool cents_of_amount(float amount, Cents& cents) {
    if (!std::isfinite(amount)) return false;
    const auto bits = std::bit_cast<std::uint32_t>(amount);
    const std::uint32_t biased = (bits >> FLOAT_FRACTION_BITS) & FLOAT_EXPONENT_MASK;
    std::uint64_t significand = bits & FLOAT_FRACTION_MASK;
    int scale = SUBNORMAL_SCALE;
    if (biased != 0) {
        significand |= 1u << FLOAT_FRACTION_BITS;
        scale = static_cast<int>(biased) - FLOAT_SCALE_BIAS;
    }
    // The value times 100, exactly, is hundredths × 2^scale; hundredths < 2^31.
    const std::uint64_t hundredths = significand * 100;
    std::uint64_t magnitude = 0;
    if (scale >= 0) {
        // Beyond 2^40 the shifted value passes 2^63 whatever the significand.
        if (scale > 40 || (static_cast<Wide>(hundredths) << scale) > INT64_MAX) return false;
        magnitude = hundredths << scale;
    } else if (-scale < 64) {
        // Round the exact value to a whole number of cents, halves to even.
        const int shift = -scale;
        const std::uint64_t rest = hundredths & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        magnitude = hundredths >> shift;
        if (rest > half || (rest == half && (magnitude & 1u) != 0)) ++magnitude;
    }
    // A shift of 64 or more leaves a value below 2^31 ÷ 2^64, far below half a cent.
    const auto value = static_cast<Cents>(magnitude);
    cents = (bits >> 31) != 0 ? -value : value;
    return true;
}

Cents cents_shown(float amount) {
    Cents cents = 0;
    static_cast<void>(cents_of_amount(amount, cents));
    return cents;
}

bool decimal_rate(float annual_rate, DecimalRate& rate) {
    if (!std::isfinite(annual_rate) || annual_rate < 0 || annual_rate > CENTS_RATE_LIMIT) {
        return false;
    }
    if (annual_rate == 0) {
        rate = {0, 0};
        return true;
    }
    // The shortest digits that read back as the float, in the form d.ddde±xx.
    char text[32];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, annual_rate, std::chars_format::scientific);
    std::int64_t significand = 0;
    int decimals = 0;
    bool after_point = false;
    const char* at = text;
    for (; at < written.ptr && *at != 'e'; ++at) {
        if (*at == '.') {
            after_point = true;
            continue;
        }
        significand = significand * 10 + (*at - '0');
        if (after_point) ++decimals;
    }
    int exponent = 0;
    // Past the 'e': a sign, then the digits; from_chars takes no '+'.
    if (at + 1 < written.ptr && at[1] == '+') ++at;
    std::from_chars(at + 1, written.ptr, exponent);
    rate = {significand, exponent - decimals};
    return true;
}

bool same_rate(DecimalRate a, DecimalRate b) {
    return a.significand == b.significand && (a.significand == 0 || a.exponent == b.exponent);
}

Cents month_interest_cents(Cents balance, DecimalRate rate) {
    const MonthRate monthly = month_rate(rate);
    if (monthly.none) return 0;
    // |balance| < 2^63 and the rate's digits below 10^9 keep the product
    // below 2^93.
    const Wide magnitude = balance < 0 ? static_cast<Wide>(-(balance + 1)) + 1 : balance;
    const auto interest =
        static_cast<Cents>(rounded_quotient(magnitude * monthly.num, monthly.den));
    return balance < 0 ? -interest : interest;
}

Cents annuity_payment_cents(Cents balance, DecimalRate rate, int months) {
    constexpr int LONGEST_TERM = 32767;
    if (balance <= 0 || balance > CENTS_LIMIT || months < 1 || months > LONGEST_TERM) return 0;
    const MonthRate monthly = month_rate(rate);
    if (monthly.none) {
        return static_cast<Cents>(rounded_quotient(static_cast<Wide>(balance), months));
    }
    // The payment is balance ÷ factor, the factor enclosed by a lower and an
    // upper bound. Each step rounds by 2^-112, v is above 10^-4 (the rate is
    // at most CENTS_RATE_LIMIT), and an error in v grows at most 32,767-fold
    // in its powers, so the bounds lie within a part in 2^75 of each other:
    // on a payment of 10^15 cents (2^50), under 10^-7 cent apart. Both bounds
    // rounding to the same cent prove that cent. They round apart only where the payment lies
    // that close to a half cent: an exact half is then found in integers
    // (rounding up, away from zero); a payment that close to a half cent that
    // is none is taken to the side the middle of the bounds lies on.
    const Wide whole = monthly.den + monthly.num;
    const Wide low_v = fixed_quotient(monthly.den, whole, false);
    const Wide high_v = fixed_quotient(monthly.den, whole, true);
    const Wide low_factor = annuity_factor(low_v, months, false);
    const Wide high_factor = annuity_factor(high_v, months, true);
    const long double factor = std::ldexp(static_cast<long double>(low_factor), -FRACTION_BITS);
    const auto estimate =
        static_cast<Cents>(std::floor(static_cast<long double>(balance) / factor));
    const Wide2 twice_balance = twice_in_fixed_point(balance);
    const Cents low = rounded_payment(twice_balance, high_factor, estimate);
    const Cents high = rounded_payment(twice_balance, low_factor, estimate);
    // The exact payment is above balance × monthly rate, so it rounds to at
    // least the month's interest: where that interest is a half cent and the
    // payment lies closer to it than the bounds can tell, the middle of the
    // bounds may fall a cent below.
    const Cents interest = month_interest_cents(balance, rate);
    Cents payment = low;
    if (low != high && payment_is_half(balance, monthly, months, high)) {
        payment = high;
    } else if (low != high) {
        const Wide middle = low_factor / 2 + high_factor / 2;
        payment = rounded_payment(twice_balance, middle, estimate);
    }
    return payment < interest ? interest : payment;
}

Cents reamortized_payment_cents(Cents balance, DecimalRate rate, int months) {
    const Cents payment = annuity_payment_cents(balance, rate, months);
    const Cents interest = month_interest_cents(balance, rate);
    return payment > interest ? payment : interest + 1;
}

bool payment_covers_interest(Cents balance, DecimalRate rate, Cents payment, Cents& interest) {
    interest = month_interest_cents(balance, rate);
    return payment > interest;
}

bool start_cents_walk(float amount_financed, float annual_rate, float monthly_payment,
                      int term_months, CentsWalk& walk) {
    Cents financed = 0;
    Cents payment = 0;
    DecimalRate rate{};
    if (!cents_of_amount(amount_financed, financed) || !cents_of_amount(monthly_payment, payment) ||
        !decimal_rate(annual_rate, rate)) {
        return false;
    }
    if (financed <= 0 || financed > CENTS_LIMIT || payment <= 0 || payment > CENTS_LIMIT ||
        term_months < 1) {
        return false;
    }
    walk = {financed, 1, term_months, rate, payment, false};
    return true;
}

bool next_cents_row(CentsWalk& walk, const CentsRowInput& input, CentsRow& row) {
    if (walk.ended) return false;
    const int k = walk.next_row;
    if (input.rate_changes && !same_rate(input.new_rate, walk.rate)) {
        walk.rate = input.new_rate;
        if (input.rule == CENTS_REAMORTIZE) {
            // Over the payments that remain of the term, this one included.
            const int remaining = walk.term_months - (k - 1);
            walk.payment =
                reamortized_payment_cents(walk.balance, walk.rate, remaining < 1 ? 1 : remaining);
        }
    }
    const Cents balance = walk.balance;
    row.number = k;
    row.interest = month_interest_cents(balance, walk.rate);
    const Cents principal = walk.payment - row.interest;
    if (principal >= balance || input.settles) {
        // This row pays the loan off: what is owed, and no more.
        row.principal = balance;
        row.payment = balance + row.interest;
        row.extra = 0;
        row.balance = 0;
    } else {
        row.principal = principal;
        row.payment = walk.payment;
        const Cents left = balance - principal;
        row.extra = input.extras < 0 ? 0 : (input.extras > left ? left : input.extras);
        row.balance = left - row.extra;
        if (input.balloon) {
            // The balance still owed falls due with this row.
            row.payment += row.balance;
            row.principal += row.balance;
            row.balance = 0;
        }
    }
    walk.balance = row.balance;
    walk.next_row = k + 1;
    walk.ended = row.balance == 0;
    return true;
}
