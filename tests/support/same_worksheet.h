// Compares two worksheets member by member, exactly, naming the member that
// differs.
#pragma once

#include <gtest/gtest.h>

#include "model/worksheet.h"

namespace test_support {

inline void expect_same_worksheet(const LoanWorksheet& actual, const LoanWorksheet& expected) {
    EXPECT_STREQ(actual.title, expected.title);
    for (const CountMember& count : COUNT_MEMBERS)
        EXPECT_EQ(actual.*count.member, expected.*count.member) << count.name;
    for (const FloatMember& value : FLOAT_MEMBERS)
        EXPECT_EQ(actual.*value.member, expected.*value.member) << value.name;
}

}  // namespace test_support
