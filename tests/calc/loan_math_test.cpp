#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "calc/loan_math.h"

namespace {

TEST(MonthInterest, StaysInExtendedPrecision) {
    // 8.333… is no float: the field editor compares a payment with it unrounded.
    const long double interest = month_interest(1000.0f, 10.0f);
    EXPECT_NE(interest, static_cast<long double>(static_cast<float>(interest)));
    EXPECT_GT(interest, 8.3333333L);
    EXPECT_LT(interest, 8.3333334L);
    // Where every step is exact, so is the interest.
    EXPECT_EQ(month_interest(2400.0f, 50.0f), 100.0L);
    EXPECT_EQ(month_interest(10000.0f, 0.0f), 0.0L);
}

TEST(MonthlyStep, StoresOnlyTheNewBalance) {
    const float payment = 888.4879150390625f;
    float balance = 10000.0f;
    const float expected[] = {9211.51171875f, 8415.138671875f, 7610.80224609375f};
    for (float want : expected) {
        balance = monthly_step(balance, payment, 12.0f);
        EXPECT_EQ(balance, want);
    }
}

TEST(PaymentCount, CountsWholePayments) {
    struct Case {
        float balance;
        float payment;
        float rate;
        bool made;
        int count;
    };
    const Case cases[] = {
        {7610.80224609375f, 1000.0f, 12.0f, true, 7},
        {10000.0f, 1500.0f, 0.0f, true, 6},   // the rest of 1000 is below the payment
        {1000.0f, 1000.0f, 0.0f, true, 1},    // a balance equal to the payment takes one more step
        {999.0f, 1000.0f, 0.0f, true, 0},     // already below one payment
        {10000.0f, 100.0f, 12.0f, false, 0},  // not above the month's interest
        {0.0f, 100.0f, 12.0f, false, 0},      // nothing to repay
        {-5.0f, 100.0f, 0.0f, false, 0},
        {32767.0f, 1.0f, 0.0f, true, 32767},  // the longest count there is
        {32768.0f, 1.0f, 0.0f, false, 0},     // one step more than a count can hold
        {1e10f, 100.0f, 0.0f, false, 0},  // payment below half the float spacing: no step lowers it
    };
    for (const Case& c : cases) {
        std::int16_t count = -7;
        EXPECT_EQ(payment_count(c.balance, c.payment, c.rate, count), c.made)
            << c.balance << " " << c.payment;
        EXPECT_EQ(count, c.made ? c.count : -7) << c.balance << " " << c.payment;
    }
}

TEST(PaymentCount, EndsWhenThePaymentBarelyExceedsTheInterest) {
    // On a balance of 1e30 the smallest float above the month's interest
    // repays less than half a float spacing a month: the stored balance never
    // falls, and only the step limit ends the count.
    const float balance = 1e30f;
    const float payment = std::nextafter(static_cast<float>(month_interest(balance, 12.0f)), 1e38f);
    ASSERT_LT(month_interest(balance, 12.0f), payment);
    ASSERT_EQ(monthly_step(balance, payment, 12.0f), balance);
    std::int16_t count = 5;
    EXPECT_FALSE(payment_count(balance, payment, 12.0f, count));
    EXPECT_EQ(count, 5);
}

TEST(AnnuityPayment, RepaysTheAmountOverTheTerm) {
    struct Case {
        float amount;
        float rate;
        float months;
        float payment;
    };
    const Case cases[] = {
        {10000.0f, 12.0f, 12.0f, 888.4879150390625f},
        {10000.0f, 12.0f, 11.0f, 964.540771484375f},
        {10000.0f, 12.0f, 10.0f, 1055.82080078125f},
        // A rate whose monthly part vanishes beside 1 in double precision
        // leaves the base at 1: repaid in equal parts instead of dividing by 0.
        {10000.0f, 1e-14f, 12.0f, 833.3333129882812f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(annuity_payment(c.amount, c.rate, c.months), c.payment)
            << c.rate << " " << c.months;
    }
}

// The amortization schedule steps its balance with the stored interest; a
// payment below the stored interest on the amount would let that balance grow
// without bound at high rates.
TEST(AnnuityPayment, NeverBelowTheStoredInterestOnTheAmount) {
    for (float amount : {1.0f, 10000.0f, 123456.79f, 1e30f}) {
        for (float rate : {0.01f, 12.0f, 999.0f, 1e5f, 5e6f, 1e9f}) {
            for (float months : {1.0f, 12.0f, 360.0f, 32767.0f}) {
                const float payment = annuity_payment(amount, rate, months);
                EXPECT_GE(payment, static_cast<float>(month_interest(amount, rate)))
                    << amount << " " << rate << " " << months;
            }
        }
    }
}

}  // namespace
