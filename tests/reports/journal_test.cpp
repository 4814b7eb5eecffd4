// The journal's names: the title made an account part, and what each tool
// takes as an account or a commodity; and the day after a date.
#include "reports/journal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Separators are dropped and the word after each begins with a capital, if its first character is
// an ASCII letter: "my-2nd car" gives My, 2nd and Car, while "été" stays as it is. The byte cases
// are split into two literals because b is a hex digit and would otherwise be read as part of the
// escape before it.
TEST(JournalNames, TheTitleAsAnAccountPart) {
    const struct {
        const char* title;
        const char* part;
    } cases[] = {
        {"house", "House"},
        {"my loan", "MyLoan"},
        {"my-2nd car", "My2ndCar"},
        {"2027", "2027"},
        {"", ""},
        {"-- ;;", ""},
        {"Café noir", "CaféNoir"},
        {"été", "été"},
        {"a\xe2\x80\xae"
         "b",
         "AB"},  // a direction control separates words
        {"a\xc2\xa0"
         "b",
         "AB"},  // so does a no-break space
        {"a\xff"
         "b",
         "AB"},  // and a byte that is no UTF-8
        {"x_y.z", "XYZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(title_account_part(c.title), c.part);
        const std::string account = default_loan_account(c.title);
        // A title that leaves nothing must not add an empty part, so the account then ends at
        // Loan, without a trailing colon.
        EXPECT_EQ(account, std::string(c.part).empty() ? "Liabilities:Loan"
                                                       : std::string("Liabilities:Loan:") + c.part);
        // The title's part stands third in the account, where Beancount also takes a digit or a
        // letter beyond ASCII first. That is why "2027" and "été" pass in all three formats.
        for (JournalFormat format : {JOURNAL_HLEDGER, JOURNAL_LEDGER, JOURNAL_BEANCOUNT}) {
            EXPECT_EQ(check_account_name(format, account), JOURNAL_NAME_TAKEN) << format;
        }
    }
    // Every default is taken by every tool.
    for (const JournalRoleEntry& role : JOURNAL_ROLES) {
        for (JournalFormat format : {JOURNAL_HLEDGER, JOURNAL_LEDGER, JOURNAL_BEANCOUNT}) {
            EXPECT_EQ(check_account_name(format, role.default_account), JOURNAL_NAME_TAKEN);
        }
    }
    for (const JournalFormatEntry& entry : JOURNAL_FORMATS) {
        // The entry's position in the table is its format, so the table must keep the order of the
        // enum. The loop variable has to be a reference: the address of a copy would give no valid
        // index.
        const auto format = static_cast<JournalFormat>(&entry - JOURNAL_FORMATS);
        EXPECT_EQ(check_commodity(format, entry.default_commodity), JOURNAL_NAME_TAKEN);
    }
}

// One problem is reported for each name, so the order of the checks shows. "Assets:My Bank" gives
// Beancount's refusal as blanks, not as a wrong character in a part. hledger takes that same name,
// since a single blank inside a part is allowed there; two in a row are refused, as they end an
// account name in a journal. The root's spelling matters to Beancount alone: "assets:bank" passes
// for hledger.
TEST(JournalNames, WhatEachToolRefuses) {
    const struct {
        JournalFormat format;
        const char* name;
        JournalNameProblem problem;
    } cases[] = {
        {JOURNAL_HLEDGER, "Assets:My Bank", JOURNAL_NAME_TAKEN},
        {JOURNAL_HLEDGER, "assets:bank", JOURNAL_NAME_TAKEN},
        {JOURNAL_HLEDGER, "", JOURNAL_NAME_EMPTY_PART},
        {JOURNAL_HLEDGER, "Assets:", JOURNAL_NAME_EMPTY_PART},
        {JOURNAL_HLEDGER, ":Assets", JOURNAL_NAME_EMPTY_PART},
        {JOURNAL_HLEDGER, "Assets: Bank", JOURNAL_NAME_BLANKS},
        {JOURNAL_HLEDGER, "Assets:Bank ", JOURNAL_NAME_BLANKS},
        {JOURNAL_HLEDGER, "Assets:A  B", JOURNAL_NAME_BLANKS},
        {JOURNAL_HLEDGER,
         "Assets:A\xc2\xa0"
         "B",
         JOURNAL_NAME_BLANKS},
        {JOURNAL_HLEDGER, "Assets:A\tB", JOURNAL_NAME_NOT_SHOWN},
        {JOURNAL_HLEDGER, "Assets:A\xff", JOURNAL_NAME_NOT_SHOWN},
        {JOURNAL_HLEDGER, "Assets:A\xe2\x80\xae", JOURNAL_NAME_NOT_SHOWN},
        {JOURNAL_LEDGER, "(Assets:Bank)", JOURNAL_NAME_SYNTAX},
        {JOURNAL_LEDGER, "Assets:Bank=1", JOURNAL_NAME_SYNTAX},
        {JOURNAL_LEDGER, "*Assets", JOURNAL_NAME_SYNTAX},
        {JOURNAL_BEANCOUNT, "Assets:Bank", JOURNAL_NAME_TAKEN},
        {JOURNAL_BEANCOUNT, "Assets:2027:été", JOURNAL_NAME_TAKEN},
        {JOURNAL_BEANCOUNT, "Assets:A-", JOURNAL_NAME_TAKEN},
        {JOURNAL_BEANCOUNT, "Assets", JOURNAL_NAME_ONE_PART},
        {JOURNAL_BEANCOUNT, "Bank:Current", JOURNAL_NAME_ROOT},
        {JOURNAL_BEANCOUNT, "assets:Bank", JOURNAL_NAME_ROOT},
        {JOURNAL_BEANCOUNT, "Assets:bank", JOURNAL_NAME_PART_START},
        {JOURNAL_BEANCOUNT, "Assets:-A", JOURNAL_NAME_PART_START},
        // Beyond ASCII first only from the third part on: the second must
        // begin with a capital its check knows.
        {JOURNAL_BEANCOUNT, "Assets:Été", JOURNAL_NAME_PART_START},
        {JOURNAL_BEANCOUNT, "Assets:A_B", JOURNAL_NAME_PART_CHARACTER},
        {JOURNAL_BEANCOUNT, "Assets:My Bank", JOURNAL_NAME_BLANKS},
        {JOURNAL_BEANCOUNT, "Assets::Bank", JOURNAL_NAME_EMPTY_PART},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check_account_name(c.format, c.name), c.problem) << c.format;
    }
}

// For hledger and Ledger the cases take letters and currency signs and refuse digits, blanks and
// quotes. Beancount wants 2 to 24 characters, a capital first and a capital or digit last: A to X
// is 24 letters and passes, A to Y is 25 and does not.
TEST(JournalNames, Commodities) {
    const struct {
        JournalFormat format;
        const char* commodity;
        bool taken;
    } cases[] = {
        {JOURNAL_HLEDGER, "$", true},
        {JOURNAL_HLEDGER, "EUR", true},
        {JOURNAL_LEDGER, "US$", true},
        {JOURNAL_LEDGER, "€", true},
        {JOURNAL_HLEDGER, "", false},
        {JOURNAL_HLEDGER, "EUR2", false},
        {JOURNAL_LEDGER, "E R", false},
        {JOURNAL_LEDGER, "\"EUR\"", false},
        {JOURNAL_BEANCOUNT, "USD", true},
        {JOURNAL_BEANCOUNT, "X1", true},
        {JOURNAL_BEANCOUNT, "A'B", true},
        {JOURNAL_BEANCOUNT, "X", false},
        {JOURNAL_BEANCOUNT, "$", false},
        {JOURNAL_BEANCOUNT, "usd", false},
        {JOURNAL_BEANCOUNT, "1A", false},
        {JOURNAL_BEANCOUNT, "AB-", false},
        {JOURNAL_BEANCOUNT, "ABCDEFGHIJKLMNOPQRSTUVWX", true},
        {JOURNAL_BEANCOUNT, "ABCDEFGHIJKLMNOPQRSTUVWXY", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commodity);
        // Only taken or refused is compared, so a refusal may change its reason without failing
        // here.
        EXPECT_EQ(check_commodity(c.format, c.commodity) == JOURNAL_NAME_TAKEN, c.taken)
            << c.format;
    }
}

// The February cases cover the whole leap year rule: 2028 divides by 4 and has a 29th, 2100
// divides by 100 but not by 400 and has none, 2000 divides by 400 and has one. December 31 carries
// into the year as well as the month, and year 0 is counted like the others.
TEST(JournalDates, TheDayAfter) {
    const struct {
        JournalDate date;
        JournalDate after;
    } cases[] = {
        {{2027, 1, 1}, {2027, 1, 2}},   {{2027, 1, 31}, {2027, 2, 1}},
        {{2027, 2, 28}, {2027, 3, 1}},  {{2028, 2, 28}, {2028, 2, 29}},
        {{2028, 2, 29}, {2028, 3, 1}},  {{2100, 2, 28}, {2100, 3, 1}},
        {{2000, 2, 28}, {2000, 2, 29}}, {{2027, 12, 31}, {2028, 1, 1}},
        {{0, 12, 1}, {0, 12, 2}},       {{2027, 4, 30}, {2027, 5, 1}},
    };
    for (const auto& c : cases) {
        const JournalDate after = next_day(c.date);
        // Compared field by field, so a failure tells which of the three went wrong.
        EXPECT_EQ(after.year, c.after.year);
        EXPECT_EQ(after.month, c.after.month);
        EXPECT_EQ(after.day, c.after.day);
    }
}

}  // namespace
