/*
 * Checks loan arithmetic done in whole cents and exact decimal rates, from single conversions up
 * to complete schedules. Float amounts become cents as they would print, float rates become a
 * significand and a power of ten, and interest and payments are rounded from exact values.
 * start_cents_walk puts these figures into a CentsWalk, and next_cents_row takes one row after
 * another from it, lowering the balance until the walk is marked ended. The schedule tests drive
 * that loop themselves and decide for each row about extras, rate changes, settling and balloon,
 * first against fixed figures and then over random loans.
 */
#include "calc/whole_cents.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "calc/loan_math.h"
#include "model/number_format.h"

namespace {

// The cents of a printed "%.2f" text.
Cents printed_cents(float value) {
    char text[64];
    format_text(text, sizeof text, "%.2f", static_cast<double>(value));
    Cents cents = 0;
    // Only digits count, so the decimal point drops out: "1264.14" gives 126414. The sign is
    // applied at the end, which turns "-0.00" into plain 0.
    for (const char* at = text; *at != '\0'; ++at) {
        if (*at >= '0' && *at <= '9') cents = cents * 10 + (*at - '0');
    }
    return text[0] == '-' ? -cents : cents;
}

// Each amount is checked twice, against a figure written out here and against the printed text, so
// that a mistake shared by the function and the formatter would still show.
TEST(CentsOfAmount, IsTheAmountAsPrinted) {
    struct Case {
        float amount;
        Cents cents;
    };
    const Case cases[] = {
        {0.0f, 0},
        {-0.0f, 0},    // printed -0.00
        {0.125f, 12},  // an exact half goes to the even cent
        {0.375f, 38},
        {2.675f, 267},  // the float lies below 2.675
        {-2.675f, -267},
        {0.005f, 0},  // 0.004999999888…
        {0.015f, 1},
        {-0.004f, 0},  // printed -0.00
        {1264.14f, 126414},
        {8388607.5f, 838860750},  // the last float with a half
        {9999999.0f, 999999900},
        {10000001.0f, 1000000100},
        {16777215.0f, 1677721500},
        {1e-45f, 0},                     // the smallest subnormal
        {9.2e16f, 9200000336658432000},  // 92000003366584320 exactly
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so that a call that returns true without storing
        // anything fails even where 0 is wanted.
        Cents cents = -1;
        ASSERT_TRUE(cents_of_amount(c.amount, cents)) << c.amount;
        EXPECT_EQ(cents, c.cents) << c.amount;
        EXPECT_EQ(cents, printed_cents(c.amount)) << c.amount;
    }
}

TEST(CentsOfAmount, RefusesWhatHasNoCents) {
    // Besides infinity and NaN, these are amounts whose cents overflow 64 bits: 9.3e16 × 100 is
    // 9.3e18, above the largest Cents of about 9.22e18, while the 9.2e16 accepted above stays just
    // below it.
    const float refused[] = {std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(),
                             FLT_MAX,
                             -FLT_MAX,
                             9.3e16f};
    for (float amount : refused) {
        Cents cents = 7;
        EXPECT_FALSE(cents_of_amount(amount, cents)) << amount;
        // A refusal leaves the caller's variable as it was.
        EXPECT_EQ(cents, 7);
    }
}

TEST(CentsOfAmount, AgreesWithTheFormatterAcrossTheFloats) {
    // Every 997th float from 0 to 10^12, each sign: all exponents, and the
    // halves of every size where there are any.
    const auto last = std::bit_cast<std::uint32_t>(1e12f);
    // The bit patterns of positive floats rise in the same order as their values, so counting
    // through the bits visits small and large amounts alike, about 1.4 million of them. Equal
    // steps in value would nearly skip the small exponents.
    for (std::uint32_t bits = 0; bits <= last; bits += 997) {
        for (std::uint32_t sign : {0u, 0x80000000u}) {
            const auto amount = std::bit_cast<float>(bits | sign);
            Cents cents = 0;
            // ASSERT ends the test at the first mismatch; otherwise one wrong rounding could
            // report itself a million times.
            ASSERT_TRUE(cents_of_amount(amount, cents));
            ASSERT_EQ(cents, printed_cents(amount)) << amount;
        }
    }
}

// A rate is significand × 10^exponent with no trailing zeros in the significand: 7.1875 is 71875 ×
// 10^-4 and 100 is 1 × 10^2. Working from this decimal keeps the float's own error out of the
// interest: 6.3f is really about 6.3000002, but is taken as exactly 63 × 10^-1.
TEST(DecimalRate, IsTheShortestDecimalThatReadsBack) {
    struct Case {
        float rate;
        std::int64_t significand;
        int exponent;
    };
    const Case cases[] = {
        {6.5f, 65, -1},         {7.1875f, 71875, -4},     {6.3f, 63, -1}, {0.0f, 0, 0},
        {-0.0f, 0, 0},          {12.0f, 12, 0},           {100.0f, 1, 2}, {0.05f, 5, -2},
        {1e-35f, 1, -35},       {99999.99f, 9999999, -2}, {1e7f, 1, 7},   {0.1f, 1, -1},
        {123.456f, 123456, -3},
    };
    for (const Case& c : cases) {
        DecimalRate rate{-1, -1};
        ASSERT_TRUE(decimal_rate(c.rate, rate)) << c.rate;
        EXPECT_EQ(rate.significand, c.significand) << c.rate;
        EXPECT_EQ(rate.exponent, c.exponent) << c.rate;
    }
    // 1e7 is still accepted above, so the upper limit lies between it and 1.01e7. Minus zero
    // counts as 0, but a rate below zero is refused.
    const float refused[] = {-0.01f, 1.01e7f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (float value : refused) {
        DecimalRate rate{-1, -1};
        EXPECT_FALSE(decimal_rate(value, rate)) << value;
        // The refused rate must not have been written over the -1 set above.
        EXPECT_EQ(rate.significand, -1);
    }
}

// Converts a rate that the tests expect to be valid. If it is refused, the test is marked failed
// but goes on with a rate of 0.
DecimalRate rate_of(float annual_rate) {
    DecimalRate rate{};
    EXPECT_TRUE(decimal_rate(annual_rate, rate)) << annual_rate;
    return rate;
}

// The interest is balance × rate ÷ 1200, since the rate is in percent a year: 20000000 × 6.5 ÷
// 1200 = 108333.33, so 108333. The largest case multiplies 10^15 by 10^7, which is far beyond 64
// bits although the quotient, about 8.33 × 10^18, still fits. Negative balances round by the same
// rule mirrored, so 10.5 gives 11 and -10.5 gives -11.
TEST(MonthInterestCents, RoundsTheExactInterestHalvesAwayFromZero) {
    struct Case {
        Cents balance;
        float rate;
        Cents interest;
    };
    const Case cases[] = {
        {20000000, 6.5f, 108333},
        {10001619, 6.3f, 52508},  // 525.0849…; the float 6.3000002 would give 525.09
        {2000, 6.3f, 11},         // exactly 10.5 cents
        {-2000, 6.3f, -11},
        {1000, 6.0f, 5},  // exactly 5 cents
        {100, 6.0f, 1},   // exactly half a cent
        {99, 6.0f, 0},
        {100000000, 0.0f, 0},
        {INT64_MAX, 1e-35f, 0},  // far below half a cent
        {INT64_MAX, 1e-30f, 0},
        {1000000000000000, 1e7f, 8333333333333333333},
        {0, 6.5f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(month_interest_cents(c.balance, rate_of(c.rate)), c.interest)
            << c.balance << " at " << c.rate;
    }
}

TEST(AnnuityPaymentCents, IsTheExactPaymentRounded) {
    // Each payment is the exact annuity payment in rational arithmetic,
    // rounded to the cent with halves upwards.
    struct Case {
        Cents balance;
        float rate;
        int months;
        Cents payment;
    };
    // Over one month the payment is the balance with its interest: 100 at 6 % owes 100.5 and
    // rounds to 101. Over two months at 120 %, 10 % a month, 105 × 0.1 × 1.21 ÷ 0.21 is exactly
    // 60.5 and gives 61. At 0 % the balance is divided by the months, so 3 over 2 is 1.5 and gives
    // 2.
    const Case cases[] = {
        {20000000, 6.5f, 360, 126414},
        {18722164, 8.0f, 300, 144501},
        {15000000, 6.3f, 180, 129023},
        {10000000, 0.05f, 32767, 560},
        {100000000, 12.0f, 32767, 1000000},
        {999999999, 0.001f, 32767, 30937},
        {100000000000000, 6.5f, 360, 632068023493},
        {100000000000000, 0.000001f, 32767, 3051892616},
        {1000000000, 1e7f, 1, 8334333333333},
        {CENTS_LIMIT, 1e7f, 1, 8334333333333333333},  // the largest there is
        {CENTS_LIMIT, 1e7f, 2, 8333333453304540244},
        {500000000, 99999.99f, 360, 41666662500},
        {12345678, 7.1875f, 1, 12419623},
        {12345678, 7.1875f, 2, 6228353},
        {1, 6.5f, 360, 0},
        // Exact halves, which no finite precision tells from their neighbours.
        {100, 6.0f, 1, 101},
        {105, 120.0f, 2, 61},
        {2525, 24.0f, 2, 1301},
        {122, 300.0f, 3, 63},
        {1655, 120.0f, 3, 666},
        // A payment within a hair above a half cent of interest: it rounds to
        // that interest, never below it.
        {100050, 12.0f, 32767, 1001},
        {9000050, 12.0f, 19999, 90001},
        // 0 %, and rates too small to change a cent of it.
        {1000000, 0.0f, 12, 83333},
        {1, 0.0f, 2, 1},
        {3, 0.0f, 2, 2},
        {5, 0.0f, 2, 3},
        {5, 1e-35f, 2, 3},
        {7, 1e-35f, 5, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(annuity_payment_cents(c.balance, rate_of(c.rate), c.months), c.payment)
            << c.balance << " at " << c.rate << " over " << c.months;
    }
    // An empty balance, a term of 0 or above 32767, and a balance above CENTS_LIMIT all give 0.
    // The result alone does not tell these from a payment that rounds to 0, such as 1 cent over
    // 360 months above.
    EXPECT_EQ(annuity_payment_cents(0, rate_of(6.5f), 360), 0);
    EXPECT_EQ(annuity_payment_cents(100, rate_of(6.5f), 0), 0);
    EXPECT_EQ(annuity_payment_cents(100, rate_of(6.5f), 32768), 0);
    EXPECT_EQ(annuity_payment_cents(CENTS_LIMIT + 1, rate_of(6.5f), 360), 0);
}

// Over the longest term at 12 % the annuity payment on a balance whose
// interest is a half cent rounds to that interest: worked out at a rate
// change, the payment is a cent above it, so that the balance falls.
TEST(ReamortizedPaymentCents, IsAboveTheMonthsInterest) {
    const DecimalRate rate = rate_of(12.0f);
    for (int i = 0; i < 2000; ++i) {
        // At 1 % a month, 99700 cents bear exactly 997 and 50 cents bear half a cent, so every
        // balance in this loop has interest ending in a half. With i = 1 the balance is 99750 and
        // the interest 997.5, rounded up to 998.
        const Cents balance = 99700 * Cents{i} + 50;
        SCOPED_TRACE(balance);
        const Cents interest = month_interest_cents(balance, rate);
        EXPECT_GE(annuity_payment_cents(balance, rate, 32767), interest);
        // The strict comparison is the point: a payment equal to the interest would leave the
        // balance where it is for good.
        EXPECT_GT(reamortized_payment_cents(balance, rate, 32767), interest);
    }
    // The interest on 100050 is 1000.5, rounded to 1001, so the payment becomes 1002. The next
    // case is already well above its interest of 124814 and keeps the plain annuity payment.
    EXPECT_EQ(reamortized_payment_cents(100050, rate, 32767), 1002);
    EXPECT_EQ(reamortized_payment_cents(18722164, rate_of(8.0f), 300), 144501);
}

TEST(PaymentCoversInterest, NamesThePaymentAndTheInterest) {
    // The worked loan after payment 60 owes 187,221.64.
    Cents interest = 0;
    EXPECT_TRUE(payment_covers_interest(18722164, rate_of(8.0f), 126414, interest));
    EXPECT_EQ(interest, 124814);
    // At 9 % the interest of 140416 is more than the payment of 126414. The interest is handed
    // back on a refusal too, so that the caller can name both figures.
    EXPECT_FALSE(payment_covers_interest(18722164, rate_of(9.0f), 126414, interest));
    EXPECT_EQ(interest, 140416);
    // A payment equal to the interest never lowers the balance.
    EXPECT_FALSE(payment_covers_interest(18722164, rate_of(8.0f), 124814, interest));
}

TEST(StartCentsWalk, TakesTheWorksheetsFiguresAsShown) {
    // The worksheet's payment for 200,000 at 6.5 % over 360 months, shown 1264.14.
    const float payment = annuity_payment(200000.0f, 6.5f, 360.0f);
    // The walk takes the payment in rounded cents, not the float with its further digits, so each
    // row uses the figure the user sees.
    CentsWalk walk{};
    ASSERT_TRUE(start_cents_walk(200000.0f, 6.5f, payment, 360, walk));
    EXPECT_EQ(walk.balance, 20000000);
    EXPECT_EQ(walk.payment, 126414);
    EXPECT_EQ(walk.next_row, 1);
    EXPECT_EQ(walk.term_months, 360);
    EXPECT_TRUE(same_rate(walk.rate, DecimalRate{65, -1}));
    EXPECT_FALSE(walk.ended);

    struct Refused {
        float amount;
        float rate;
        float payment;
        int months;
    };
    // 0.004 is above zero but rounds to no cents, and 2e13 is 2 × 10^15 cents, above CENTS_LIMIT.
    // The others each have one figure that is zero or negative.
    const Refused refused[] = {
        {0.0f, 6.5f, 1264.14f, 360},    {0.004f, 6.5f, 1264.14f, 360},
        {200000.0f, 6.5f, 0.0f, 360},   {200000.0f, -1.0f, 1264.14f, 360},
        {200000.0f, 6.5f, 1264.14f, 0}, {2e13f, 6.5f, 1264.14f, 360},
        {-5.0f, 6.5f, 1264.14f, 360},
    };
    for (const Refused& r : refused) {
        // Filled with sevens so that a refusal that had already begun to store figures would show
        // in the balance.
        CentsWalk untouched{7, 7, 7, {7, 7}, 7, false};
        EXPECT_FALSE(start_cents_walk(r.amount, r.rate, r.payment, r.months, untouched))
            << r.amount << " " << r.rate << " " << r.payment << " " << r.months;
        EXPECT_EQ(untouched.balance, 7);
    }
}

// An extra payment made with one row. Rows count from 1, so the zero-filled entries of a loan
// without extras match no row.
struct CentsExtra {
    int row;
    Cents cents;
};

// A new annual rate, in percent, that applies from the given row on; row 0 again means unused.
struct CentsChange {
    int row;
    float rate;
};

// One loan as the table below states it, in the floats a worksheet would hold, with the extras
// already in cents. The payment is the rounded figure shown on the screen and is not worked out
// from the other members.
struct CentsLoan {
    float amount;
    float rate;
    int term_months;
    float payment;
    Cents monthly_extra;  // with every row
    CentsExtra extras[2];
    CentsChange changes[2];
    CentsRateRule rule;
    int balloon_row;  // 0 for none
};

// The rows of a loan, the caller's part played as a plan would: the term's
// last row settles the loan unless the payment is kept.
std::vector<CentsRow> cents_rows(const CentsLoan& loan) {
    std::vector<CentsRow> rows;
    CentsWalk walk{};
    EXPECT_TRUE(start_cents_walk(loan.amount, loan.rate, loan.payment, loan.term_months, walk));
    CentsRow row{};
    // 40000 is above the longest term of 32767, and none of the table's loans needs more rows. A
    // walk that never ends stops here and is caught by the check of walk.ended below.
    for (int k = 1; k <= 40000; ++k) {
        CentsRowInput input{};
        input.extras = loan.monthly_extra;
        for (const CentsExtra& extra : loan.extras) {
            // Extras for the same row add up, on top of the monthly one.
            if (extra.row == k) input.extras += extra.cents;
        }
        for (const CentsChange& change : loan.changes) {
            if (change.row == k) {
                input.rate_changes = true;
                input.new_rate = rate_of(change.rate);
            }
        }
        input.rule = loan.rule;
        // A kept payment is not settled at the term, so after a rise in the rate the loan may run
        // on: one case below takes 718 rows for a term of 360.
        input.settles = loan.rule == CENTS_REAMORTIZE && k == loan.term_months;
        input.balloon = k == loan.balloon_row;
        // A row is only kept when one was made; after the row that brings the balance to 0 the
        // walk returns false.
        if (!next_cents_row(walk, input, row)) break;
        rows.push_back(row);
    }
    EXPECT_TRUE(walk.ended);
    // Asking again after the end must go on being refused, and must not produce an empty row.
    EXPECT_FALSE(next_cents_row(walk, CentsRowInput{}, row));
    return rows;
}

// What the schedule must come to. The totals cover every row, so an error between the picked rows
// still shows; the picked rows then tell where the figures go wrong.
struct CentsExpected {
    int rows;
    Cents total_payment;  // the payment column; the total paid adds the extras
    Cents total_extra;
    Cents total_interest;
    // In the order number, payment, extra, principal, interest, balance. The worked loan's first
    // row is 126414 − 108333 = 18081 of principal, leaving 20000000 − 18081 = 19981919. Its last
    // row pays the 125277 left and 679 of interest, 125956 in all, instead of the usual payment.
    CentsRow picked[4];  // row 0: none
};

// A loan with its expected figures; the name is printed with each failure, since all cases run in
// one test. An extra is expected only as far as it was used: in the payoff case 10000000 is
// offered at row 6, but the payment alone clears the balance and the extra column shows 0.
struct CentsCase {
    const char* name;
    CentsLoan loan;
    CentsExpected expected;
};

constexpr CentsRateRule REAMORTIZE = CENTS_REAMORTIZE;
constexpr CentsRateRule KEEP = CENTS_KEEP_PAYMENT;

// Expected rows and totals from a spreadsheet's schedule in decimal
// arithmetic: interest ROUND(balance × rate ÷ 1200, 2), principal the payment
// less it, the last row the balance and its interest, a new payment
// ROUND(PMT(rate ÷ 1200, months left, balance), 2).
const CentsCase CENTS_CASES[] = {
    {"worked loan",
     {200000.0f, 6.5f, 360, 1264.14f, 0, {}, {}, REAMORTIZE, 0},
     {360,
      45508582,
      0,
      25508582,
      {{1, 126414, 0, 18081, 108333, 19981919},
       {2, 126414, 0, 18179, 108235, 19963740},
       {359, 126414, 0, 125058, 1356, 125277},
       {360, 125956, 0, 125277, 679, 0}}}},
    {"a rate whose float is not its decimal",
     {150000.0f, 6.3f, 180, 1290.23f, 0, {}, {}, REAMORTIZE, 0},
     {180,
      23224001,
      0,
      8224001,
      {{1, 129023, 0, 50273, 78750, 14949727},
       {2, 129023, 0, 50537, 78486, 14899190},
       {179, 129023, 0, 127680, 1343, 128211},
       {180, 128884, 0, 128211, 673, 0}}}},
    {"a payment rounded down: the last is larger",
     {10000.0f, 8.0f, 12, 869.88f, 0, {}, {}, REAMORTIZE, 0},
     {12,
      1043862,
      0,
      43862,
      {{1, 86988, 0, 80321, 6667, 919679},
       {11, 86988, 0, 85840, 1148, 86418},
       {12, 86994, 0, 86418, 576, 0}}}},
    {"0 %",
     {10000.0f, 0.0f, 12, 833.33f, 0, {}, {}, REAMORTIZE, 0},
     {12,
      1000000,
      0,
      0,
      {{1, 83333, 0, 83333, 0, 916667},
       {11, 83333, 0, 83333, 0, 83337},
       {12, 83337, 0, 83337, 0, 0}}}},
    {"a 1-month term",
     {1000.0f, 12.0f, 1, 1010.0f, 0, {}, {}, REAMORTIZE, 0},
     {1, 101000, 0, 1000, {{1, 101000, 0, 100000, 1000, 0}}}},
    {"a payoff by an extra, limited to the balance",
     {10000.0f, 8.0f, 12, 869.88f, 0, {{3, 500000}, {6, 10000000}}, {}, REAMORTIZE, 0},
     {6,
      521829,
      500000,
      21829,
      {{2, 86988, 0, 80857, 6131, 838822},
       {3, 86988, 500000, 81396, 5592, 257426},
       {6, 86889, 0, 86314, 575, 0}}}},
    {"200 extra a month",
     {200000.0f, 6.5f, 360, 1264.14f, 20000, {}, {}, REAMORTIZE, 0},
     {250,
      31521116,
      4980000,
      16501116,
      {{1, 126414, 20000, 18081, 108333, 19961919},
       {2, 126414, 20000, 18287, 108127, 19923632},
       {249, 126414, 20000, 125389, 1025, 43793},
       {250, 44030, 0, 43793, 237, 0}}}},
    // The new payment is the spreadsheet's PMT at 8 % over 300 months on
    // 187,221.64, the balance after row 60.
    {"re-amortized at 8 % from row 61",
     {200000.0f, 6.5f, 360, 1264.14f, 0, {}, {{61, 8.0f}}, REAMORTIZE, 0},
     {360,
      50934851,
      0,
      30934851,
      {{60, 126414, 0, 24868, 101546, 18722164},
       {61, 144501, 0, 19687, 124814, 18702477},
       {359, 144501, 0, 142595, 1906, 143257},
       {360, 144212, 0, 143257, 955, 0}}}},
    {"two changes, each re-amortized",
     {200000.0f, 6.5f, 360, 1264.14f, 0, {}, {{61, 8.0f}, {121, 5.0f}}, REAMORTIZE, 0},
     {360,
      43617651,
      0,
      23617651,
      {{61, 144501, 0, 19687, 124814, 18702477},
       {120, 144501, 0, 29136, 115365, 17275653},
       {121, 114012, 0, 42030, 71982, 17233623},
       {360, 113883, 0, 113410, 473, 0}}}},
    {"a change to the rate in force changes nothing",
     {200000.0f, 6.5f, 360, 1264.14f, 0, {}, {{61, 6.5f}}, REAMORTIZE, 0},
     {360,
      45508582,
      0,
      25508582,
      {{60, 126414, 0, 24868, 101546, 18722164},
       {61, 126414, 0, 25002, 101412, 18697162},
       {359, 126414, 0, 125058, 1356, 125277},
       {360, 125956, 0, 125277, 679, 0}}}},
    {"the payment kept at 8 % from row 61: rows past the term",
     {200000.0f, 6.5f, 360, 1264.14f, 0, {}, {{61, 8.0f}}, KEEP, 0},
     {718,
      90721945,
      0,
      70721945,
      {{61, 126414, 0, 1600, 124814, 18720564},
       {360, 126414, 0, 11663, 114751, 17200932},
       {717, 126414, 0, 125030, 1384, 82557},
       {718, 83107, 0, 82557, 550, 0}}}},
    // 0 % over 20,000 months, then 12 %: the annuity payment on 90,000.50
    // rounds to its month's interest of 900.01 (a half cent rounded up); the
    // payment worked out is a cent above it, and the balance falls.
    {"re-amortized where the annuity payment rounds to the interest",
     {90005.0f, 0.0f, 20000, 4.50f, 0, {}, {{2, 12.0f}}, REAMORTIZE, 0},
     {1106,
      99407450,
      0,
      90406950,
      {{1, 450, 0, 450, 0, 9000050},
       {2, 90002, 0, 1, 90001, 9000049},
       {1105, 90002, 0, 88672, 1330, 44349},
       {1106, 44792, 0, 44349, 443, 0}}}},
    {"a balloon at row 84",
     {200000.0f, 6.5f, 360, 1264.14f, 0, {}, {}, REAMORTIZE, 84},
     {84,
      28701978,
      0,
      8701978,
      {{83, 126414, 0, 28157, 98257, 18111512}, {84, 18209616, 0, 18111512, 98104, 0}}}},
    {"a balloon at row 84 with 200 extra a month",
     {200000.0f, 6.5f, 360, 1264.14f, 20000, {}, {}, REAMORTIZE, 84},
     {84,
      26581719,
      1680000,
      8261719,
      {{83, 126414, 20000, 39304, 87110, 16022568}, {84, 16089357, 20000, 16002568, 86789, 0}}}},
    {"the longest term",
     {150000.0f, 0.05f, 32767, 8.39f, 0, {}, {}, REAMORTIZE, 0},
     {32767,
      27511083,
      0,
      12511083,
      {{1, 839, 0, 214, 625, 14999786},
       {2, 839, 0, 214, 625, 14999572},
       {32766, 839, 0, 838, 1, 20408},
       {32767, 20409, 0, 20408, 1, 0}}}},
    {"the longest term, paid off early by a payment rounded up",
     {100000.0f, 0.05f, 32767, 5.60f, 0, {}, {}, REAMORTIZE, 0},
     {32708,
      18315973,
      0,
      8315973,
      {{1, 560, 0, 143, 417, 9999857},
       {2, 560, 0, 143, 417, 9999714},
       {32707, 560, 0, 560, 0, 53},
       {32708, 53, 0, 53, 0, 0}}}},
};

// Compares column by column, so that a failure names the figure that is off and not just the row.
void expect_row(const CentsRow& got, const CentsRow& want, const char* name) {
    EXPECT_EQ(got.number, want.number) << name;
    EXPECT_EQ(got.payment, want.payment) << name << " row " << want.number;
    EXPECT_EQ(got.extra, want.extra) << name << " row " << want.number;
    EXPECT_EQ(got.principal, want.principal) << name << " row " << want.number;
    EXPECT_EQ(got.interest, want.interest) << name << " row " << want.number;
    EXPECT_EQ(got.balance, want.balance) << name << " row " << want.number;
}

TEST(CentsSchedule, MatchesTheSpreadsheetsRows) {
    for (const CentsCase& c : CENTS_CASES) {
        const std::vector<CentsRow> rows = cents_rows(c.loan);
        // ASSERT, because the picked rows are looked up by number below and a short schedule would
        // be read past its end.
        ASSERT_EQ(static_cast<int>(rows.size()), c.expected.rows) << c.name;
        Cents payment = 0;
        Cents extra = 0;
        Cents interest = 0;
        for (const CentsRow& row : rows) {
            payment += row.payment;
            extra += row.extra;
            interest += row.interest;
        }
        EXPECT_EQ(payment, c.expected.total_payment) << c.name;
        EXPECT_EQ(extra, c.expected.total_extra) << c.name;
        EXPECT_EQ(interest, c.expected.total_interest) << c.name;
        for (const CentsRow& want : c.expected.picked) {
            if (want.number == 0) continue;
            // Row numbers start at 1 and the vector at 0.
            expect_row(rows[static_cast<std::size_t>(want.number - 1)], want, c.name);
        }
    }
}

// Random loans: amounts up to 10 million, rates to 25 %, terms to 40 years
// and now and then the longest, with extras, balloons and rate changes of
// either rule.
TEST(CentsSchedule, EveryRowAddsUpAndTheLoanEndsAtZero) {
    // A fixed seed, so that a failing loan comes up again on the next run.
    std::mt19937 random(20261229);
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
    };
    auto amount_in = [&](double low, double high) {
        return static_cast<float>(std::uniform_real_distribution<double>(low, high)(random));
    };
    for (int loan = 0; loan < 3000; ++loan) {
        const int term = chance(1) ? 32767 : std::uniform_int_distribution<int>(1, 480)(random);
        const float amount = amount_in(0.01, 1e7);
        const float rate = chance(10) ? 0.0f : amount_in(0.0, 25.0);
        const float payment = rate > 0 ? annuity_payment(amount, rate, static_cast<float>(term))
                                       : amount / static_cast<float>(term);
        const CentsRateRule rule = chance(50) ? CENTS_REAMORTIZE : CENTS_KEEP_PAYMENT;
        // From 2, so that at least one row runs at the first rate, to term + 1, which lies past
        // the last row of an unchanged loan and so must have no effect. 0 matches no row and means
        // no change.
        const int change_row =
            chance(30) ? std::uniform_int_distribution<int>(2, term + 1)(random) : 0;
        const float new_rate = chance(10) ? 0.0f : amount_in(0.0, 25.0);
        const int balloon_row =
            chance(10) ? std::uniform_int_distribution<int>(1, term)(random) : 0;
        const bool extras = chance(30);
        SCOPED_TRACE(testing::Message()
                     << amount << " at " << rate << " over " << term << ", paying " << payment
                     << "; change at " << change_row << " to " << new_rate
                     << (rule == CENTS_KEEP_PAYMENT ? " kept" : "") << ", balloon " << balloon_row);
        CentsWalk walk{};
        // Some small loans cannot be started: 1.00 over 32767 months at 0 % has a payment that
        // rounds to 0 cents. They are passed over, not counted as failures.
        if (!start_cents_walk(amount, rate, payment, term, walk)) continue;
        // The sums are compared with the cents the walk started from; the float amount may have a
        // fraction of a cent that no row ever pays.
        const Cents financed = walk.balance;
        Cents principal_sum = 0;
        Cents extra_sum = 0;
        Cents payment_sum = 0;
        Cents interest_sum = 0;
        CentsRow row{};
        int rows = 0;
        bool changed = false;
        // Leaves room for kept payments that run past even the longest term; a loan still open
        // after 70000 rows fails at the check of walk.ended.
        for (int k = 1; k <= 70000 && !walk.ended; ++k) {
            CentsRowInput input{};
            input.rule = rule;
            // A kept payment runs past the term only once the rate has changed.
            input.settles = k == term && (rule == CENTS_REAMORTIZE || !changed);
            input.balloon = k == balloon_row;
            if (extras && chance(10))
                input.extras = std::uniform_int_distribution<Cents>(0, 100000)(random);
            if (k == change_row) {
                // Set even when the change is then turned down; with rate_changes false the walk
                // is to carry on at its old rate.
                input.new_rate = rate_of(new_rate);
                Cents interest = 0;
                // The caller refuses a kept payment that does not cover the interest.
                input.rate_changes =
                    rule == CENTS_REAMORTIZE ||
                    payment_covers_interest(walk.balance, input.new_rate, walk.payment, interest);
                // Worked out before the row is made, while walk.rate is still the rate in force.
                // It is also set after input.settles, so a change that falls on the term's last
                // row itself still lets that row settle the loan.
                changed = input.rate_changes && !same_rate(input.new_rate, walk.rate);
            }
            // Copied first, because next_cents_row lowers walk.balance.
            const Cents before = walk.balance;
            ASSERT_TRUE(next_cents_row(walk, input, row));
            ++rows;
            ASSERT_EQ(row.number, k);
            // These hold to the cent in every row, including the last one, where the payment
            // differs from the usual: nothing is lost to rounding between principal and interest,
            // and the balance falls by exactly what was paid.
            ASSERT_EQ(row.principal + row.interest, row.payment);
            ASSERT_GE(row.extra, 0);
            ASSERT_GE(row.balance, 0);
            ASSERT_EQ(row.balance, before - row.principal - row.extra);
            ASSERT_EQ(walk.balance, row.balance);
            principal_sum += row.principal;
            extra_sum += row.extra;
            payment_sum += row.payment;
            interest_sum += row.interest;
        }
        ASSERT_TRUE(walk.ended);
        // row still holds the last row made.
        EXPECT_EQ(row.balance, 0);
        // Extras or a payment rounded up may end the loan early, so the term is an upper bound. A
        // kept payment after a rate change has no such bound.
        if (!changed || rule == CENTS_REAMORTIZE) {
            EXPECT_LE(rows, term);
        }
        if (balloon_row > 0) {
            // The balloon clears whatever is left, so no row follows it, though the loan may be
            // paid off before.
            EXPECT_LE(rows, balloon_row);
        }
        // Over the whole loan the principal and the extras return exactly what was financed, and
        // everything paid beyond that is interest.
        EXPECT_EQ(principal_sum + extra_sum, financed);
        EXPECT_EQ(payment_sum + extra_sum, financed + interest_sum);
    }
}

}  // namespace
