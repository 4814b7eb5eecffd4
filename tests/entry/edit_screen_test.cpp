/*
 * Plays loan entries through a terminal session and checks the rows the user sees. Cases share no
 * state: each opens its own session and waits for it to settle before the first key. Where a
 * prompt is checked, the rows above it are recorded just before the command key, since they must
 * stay as they are until the entry is finished. A typed line ends with Enter, and the tests then
 * read the worksheet rows to see whether the value was stored or refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/clock.h"
#include "support/screen_rows.h"
#include "terminal_session.h"

namespace {

using test_support::padded;
using test_support::screen_rows;

// The prompt stands on row 23 from column 6, the cursor right after it, and
// the worksheet above is untouched.
void expect_prompt(const TerminalSession& term, const std::vector<std::string>& above,
                   const std::string& prompt) {
    EXPECT_EQ(screen_rows(term, 1, 21), above);
    EXPECT_EQ(term.row(22), padded(""));
    EXPECT_EQ(term.row(23), padded("     " + prompt));
    EXPECT_EQ(term.cursor_row(), 23);
    // The text starts at column 6 and the trailing blank of the prompt counts: "Enter down payment
    // (0.00) : " has 28 characters, so the cursor stands at 34. The size is in bytes, which fits
    // prompts of plain ASCII.
    EXPECT_EQ(term.cursor_column(), static_cast<int>(6 + prompt.size()));
}

std::string next_month_prompt() {
    // The prompt offers the month after today's, so the expected text follows the clock: from
    // December 2024 it is 1-2025.
    CalendarDate date = today();
    int month = date.month == 12 ? 1 : date.month + 1;
    int year = date.month == 12 ? date.year + 1 : date.year;
    return "Enter first payment date (" + std::to_string(month) + "-" + std::to_string(year) +
           ") : ";
}

struct ChangeCase {
    const char* name;
    const char* moves;    // marker steps to the field
    const char* command;  // Enter, c or C
    std::string prompt;
    const char* typed;  // the line, Enter included
    int row;            // where the result shows
    // Compared only up to its own length, so a case can leave the right half of a row out.
    std::string shown;
};

TEST(ChangeCommand, PromptsOnRow23AndShowsTheResult) {
    // The term of 24 months also sets the years, 24 / 12 = 2.00. Single precision has steps of
    // 0.125 near 1,234,567.891, so the value kept is 1234567.875 and shows as 1234567.88. A price
    // of 12,500,000 would need 11 characters with its two decimals, one more than the column has.
    const ChangeCase cases[] = {
        {"title by Enter", "", "\r", "Enter analysis title (10 char max) (Devoziro) : ", "My Car\r",
         4, "     Analysis Title     [X]     My Car"},
        {"first payment by c", "f", "c", next_month_prompt(), "3-1995\r", 6,
         "     First Payment Date [X]  3-01-1995"},
        // Twelve characters: refused whole, not cut to 12345678901.
        {"price by C", "ff", "C", "Enter purchase price (af + dp) (0.00) : ", "123456789012\r", 8,
         "     Purchase Price     [X]       0.00"},
        {"term by c", "ffff", "c", "Enter the length of loan in months (1) : ", "24\r", 11,
         "     Loan Term (Months) [X]      24.00    Loan Term (Years)  [ ]       2.00"},
        // Grouping commas, beyond the 11 characters of the value itself.
        {"price with grouping", "ff", "c",
         "Enter purchase price (af + dp) (0.00) : ", "1,234,567.891\r", 8,
         "     Purchase Price     [X] 1234567.88    Amount Financed    [ ] 1234567.88"},
        // Too wide for its column: refused, and the row keeps its brackets.
        {"price of 12,500,000", "ff", "c",
         "Enter purchase price (af + dp) (0.00) : ", "12,500,000\r", 8,
         "     Purchase Price     [X]       0.00    Amount Financed    [ ]       0.00"},
        {"rate with a decimal comma", "fffff", "c",
         "Enter annual interest percentage rate (0.00) : ", "6,5\r", 12,
         "     Annual Rate (%)    [X]       0.00"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalSession term;
        ASSERT_TRUE(term.settle());
        for (const char* key = c.moves; *key; ++key) term.press(std::string(1, *key));
        // Recorded only now, because the moves have shifted the X.
        const std::vector<std::string> above = screen_rows(term, 1, 21);
        term.press(c.command);
        expect_prompt(term, above, c.prompt);
        term.press(c.typed);
        EXPECT_EQ(term.row(c.row).substr(0, std::string(c.shown).size()), c.shown);
        // The cursor returns to its resting place after a refused entry just as after a stored
        // one.
        EXPECT_EQ(term.cursor_row(), 23);
        EXPECT_EQ(term.cursor_column(), 73);
    }
}

// The loan of 12000 with 2000 down, 12 months at 12 %, first payment 1-2024,
// typed through the six prompts of a new loan.
void type_worked_loan(TerminalSession& term) {
    const std::vector<std::string> above = screen_rows(term, 1, 21);
    term.press("n");
    expect_prompt(term, above, "Enter analysis title (10 char max) (Devoziro) : ");
    // An empty line keeps the title and still goes on to the next prompt.
    term.press("\r");
    // No redraw between the prompts; each shows the value the steps before left.
    expect_prompt(term, above, next_month_prompt());
    term.press("1-2024\r");
    expect_prompt(term, above, "Enter purchase price (af + dp) (0.00) : ");
    term.press("12000\r");
    expect_prompt(term, above, "Enter down payment (0.00) : ");
    term.press("2000\r");
    expect_prompt(term, above, "Enter the length of loan in months (1) : ");
    term.press("12\r");
    expect_prompt(term, above, "Enter annual interest percentage rate (0.00) : ");
    term.press("12\r");
}

TEST(NewLoan, WorkedLoanShowsPaymentTotalsAndInterest) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    type_worked_loan(term);
    // Only the first 58 characters are compared, which leaves out what follows the label Date of
    // Analysis.
    EXPECT_EQ(term.row(4).substr(0, 58),
              "     Analysis Title     [X]   Devoziro    Date of Analysis");
    // The amount financed is 12000 - 2000 = 10000, and 2000 / 12000 is 16.67 %. At 1 % a month
    // twelve payments come to 888.49 each. The total cost of 10661.86 less 10000 leaves the
    // interest of 661.86, and with the down payment it makes 12661.86. Twelve times the displayed
    // 888.49 would be 10661.88, so the total does not come from the rounded figure.
    const std::pair<int, std::string> rows[] = {
        {6, "     First Payment Date [ ]  1-01-2024    Last Payment Date  [ ] 12-01-2024"},
        {8, "     Purchase Price     [ ]   12000.00    Amount Financed    [ ]   10000.00"},
        {9, "     Down Payment       [ ]    2000.00    Percentage Down    [ ]      16.67"},
        {11, "     Loan Term (Months) [ ]      12.00    Loan Term (Years)  [ ]       1.00"},
        {12, "     Annual Rate (%)    [ ]      12.00    Monthly Payment    [ ]     888.49"},
        {13, "     Balloon (Years)    [ ]       0.00    Balloon Balance              0.00"},
        {15, "     No. Payments Paid  [ ]       0.00    Remaining Balance        10000.00"},
        {17, "     Interest Loan Year [ ]       2024    Interest Paid              661.85"},
        {19, "     Total Loan Cost          10661.86    Total Interest Cost        661.86"},
        {20, "     Total Investment         12661.86    Marker Direction Mode   [forward]"},
    };
    for (const auto& [r, text] : rows) EXPECT_EQ(term.row(r), padded(text)) << "row " << r;
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
}

// The payment shown, counted again, covers one month less: 11 months at a
// higher payment.
TEST(NewLoan, EmptyEntryOnMonthlyPaymentShortensTheTerm) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    type_worked_loan(term);
    term.press("b");  // back from the title to Monthly Payment
    const std::vector<std::string> above = screen_rows(term, 1, 21);
    term.press("\r");
    expect_prompt(term, above, "Enter monthly payment for loan. (888.49) : ");
    term.press("\r");
    // Eleven months are 11 / 12 = 0.92 years and end in November. The payment is worked out anew
    // for the shorter term: 10000 at 1 % a month over 11 payments is 964.54.
    const std::pair<int, std::string> rows[] = {
        {6, "     First Payment Date [ ]  1-01-2024    Last Payment Date  [ ] 11-01-2024"},
        {11, "     Loan Term (Months) [ ]      11.00    Loan Term (Years)  [ ]       0.92"},
        {12, "     Annual Rate (%)    [ ]      12.00    Monthly Payment    [X]     964.54"},
    };
    for (const auto& [r, text] : rows) EXPECT_EQ(term.row(r), padded(text)) << "row " << r;
}

}  // namespace

namespace {

// A typed −0 is stored as 0: the screen shows 0.00, never -0.00.
TEST(ChangeCommand, MinusZeroShowsAsZero) {
    struct MinusZeroCase {
        const char* moves;
        const char* typed;
        int row;
        std::string shown;
    };
    const MinusZeroCase cases[] = {
        {"fffff", "-0\r", 12, "     Annual Rate (%)    [X]       0.00"},
        {"fff", "-0.0\r", 9, "     Down Payment       [X]       0.00"},
        {"ffffff", "-0.00\r", 13, "     Balloon (Years)    [X]       0.00"},
        {"ffffffffffff", "-0\r", 9,
         "     Down Payment       [ ]       0.00    Percentage Down    [X]"},
    };
    for (const MinusZeroCase& c : cases) {
        SCOPED_TRACE(std::string(c.moves) + " " + c.typed);
        TerminalSession term;
        ASSERT_TRUE(term.settle());
        // Twelve moves lead to Percentage Down, which takes no value without a purchase price, so
        // a price of 1000 is entered first. The marker is then on field 2, and ten more moves
        // reach 12.
        if (std::string(c.moves).size() == 12) {
            term.press("ff");
            term.press("c");
            term.press("1000\r");
            for (int i = 0; i < 10; ++i) term.press("f");
        } else {
            for (const char* key = c.moves; *key; ++key) term.press(std::string(1, *key));
        }
        term.press("c");
        term.press(c.typed);
        EXPECT_EQ(term.row(c.row).substr(0, c.shown.size()), c.shown);
        // This covers the whole row, including the percentage that the last case leaves out of
        // shown. It looks at the text because -0 and 0 compare equal as numbers.
        EXPECT_EQ(term.row(c.row).find("-0.00"), std::string::npos);
    }
}

}  // namespace
