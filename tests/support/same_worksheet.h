// Compares two worksheets member by member, exactly, naming the member that
// differs.
#pragma once

#include <gtest/gtest.h>

#include "model/worksheet.h"

namespace test_support {

inline void expect_same_worksheet(const LoanWorksheet& actual, const LoanWorksheet& expected) {
    EXPECT_STREQ(actual.title, expected.title);
#define TEST_SUPPORT_SAME(member) EXPECT_EQ(actual.member, expected.member) << #member
    TEST_SUPPORT_SAME(first_payment);
    TEST_SUPPORT_SAME(purchase_price);
    TEST_SUPPORT_SAME(down_payment);
    TEST_SUPPORT_SAME(term_months);
    TEST_SUPPORT_SAME(annual_rate);
    TEST_SUPPORT_SAME(balloon_years);
    TEST_SUPPORT_SAME(payments_paid);
    TEST_SUPPORT_SAME(remaining_payment);
    TEST_SUPPORT_SAME(interest_year);
    TEST_SUPPORT_SAME(last_payment);
    TEST_SUPPORT_SAME(amount_financed);
    TEST_SUPPORT_SAME(percent_down);
    TEST_SUPPORT_SAME(term_years);
    TEST_SUPPORT_SAME(monthly_payment);
    TEST_SUPPORT_SAME(balloon_balance);
    TEST_SUPPORT_SAME(remaining_balance);
    TEST_SUPPORT_SAME(remaining_payments);
    TEST_SUPPORT_SAME(interest_paid);
    TEST_SUPPORT_SAME(total_loan_cost);
    TEST_SUPPORT_SAME(total_interest);
    TEST_SUPPORT_SAME(total_investment);
#undef TEST_SUPPORT_SAME
}

}  // namespace test_support
