/*
 * Checks the amortization schedule from the arithmetic of a single row up to whole console and
 * printed runs. Most tests build a loan with schedule_loan, send it to the console or to a file,
 * and pick the payment rows out of the captured text with rows_of. Console runs take scripted
 * replies, so the tests can also count how often the schedule stopped to ask. Both outputs are
 * expected to carry the same rows and differ in page length, page start and line ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc/schedule.h"
#include "console/screen.h"
#include "reports/amortization.h"
#include "reports/report_capture.h"
#include "screens/amortization_screen.h"

namespace {

using namespace report_test;

// Sets the payment as given and recalculates nothing, so a test may pair a payment and a term that
// do not pay the loan off exactly. Fields not named here keep their reset values.
LoanWorksheet schedule_loan(float amount, float rate, float payment, std::int16_t months,
                            MonthIndex first_payment) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    ws.amount_financed = amount;
    ws.annual_rate = rate;
    ws.monthly_payment = payment;
    ws.term_months = months;
    ws.first_payment = first_payment;
    return ws;
}

// A month index is year * 12 + month with months from 1, here 23939. December therefore leaves
// remainder 0: 1994 * 12 + 12 equals 1995 * 12, yet it must print as 12-1-1994.
constexpr MonthIndex NOVEMBER_1994 = 1994 * 12 + 11;

// Tells payment rows from headings, rules and prompts. The heading "Paid-[X]" also has its dash at
// index 9, so only the digit required before the dash keeps it out.
bool is_row(const std::string& line) {
    // The payment number ends in column 9 (it widens to the right from 10000 on).
    std::size_t dash = line.find("-[");
    return line.size() > 10 && line.compare(0, 5, "     ") == 0 && dash != std::string::npos &&
           dash >= 9 && line[dash - 1] >= '0' && line[dash - 1] <= '9';
}

// The rows come back without line ends, which lets printed text with CR LF and console text with
// LF be compared directly.
std::vector<std::string> rows_of(const std::string& text) {
    std::vector<std::string> rows;
    for (const std::string& line : split_lines(text)) {
        if (is_row(line)) rows.push_back(line);
    }
    return rows;
}

std::vector<std::string> printed_rows(const LoanWorksheet& ws) {
    return rows_of(capture_file([&](std::FILE* f) {
        write_amortization(analysis_of(ws), {f, LineEnds::CR_LF});
    }));
}

// An empty reply list is allowed: the prompts then get -1, end of input, each time.
ConsoleRun console_schedule(const LoanWorksheet& ws, std::vector<std::int16_t> replies) {
    return run_on_console(std::move(replies), [&](const ReplySource& next_reply) {
        show_amortization(analysis_of(ws), next_reply);
    });
}

// Feeds each balance into the next row, so exact float values show where rounding happens. In the
// second row 15.100006 at 1 % a month gives 0.151 interest and 499.849 principal; the rest would
// be about -484.75 and is stored as 0.
TEST(AmortizationRow, StoresInterestThenPrincipalThenBalance) {
    // 510 at 12 %: the month's interest 5.1 is stored as a float before the
    // principal is formed from it, and that principal is stored before the
    // balance.
    AmortizationRow row = amortization_row(510.0f, 12.0f, 500.0f);
    EXPECT_EQ(row.interest, 5.099999904632568f);
    EXPECT_EQ(row.principal, 494.8999938964844f);
    EXPECT_EQ(row.balance, 15.100006103515625f);

    AmortizationRow last = amortization_row(row.balance, 12.0f, 500.0f);
    EXPECT_EQ(last.interest, 0.15100006759166718f);
    EXPECT_EQ(last.principal, 499.8489990234375f);
    EXPECT_EQ(last.balance, 0.0f);  // the negative rest is cleared

    AmortizationRow paid_off = amortization_row(0.0f, 12.0f, 500.0f);
    EXPECT_EQ(paid_off.interest, 0.0f);
    EXPECT_EQ(paid_off.principal, 500.0f);
    EXPECT_EQ(paid_off.balance, 0.0f);

    // A payment below the month's interest lets the balance grow; only a
    // balance below zero is touched.
    AmortizationRow growing = amortization_row(10000.0f, 12.0f, 50.0f);
    // The month's interest is 100, so a payment of 50 gives a principal of 50 - 100 = -50, which
    // is added to the balance.
    EXPECT_EQ(growing.principal, -50.0f);
    EXPECT_EQ(growing.balance, 10050.0f);
}

struct RowCase {
    const char* name;
    float amount;
    float rate;
    float payment;
    std::int16_t months;
    std::vector<std::string> rows;  // the first rows as printed
};

// GoogleTest finds this by argument type and prints the case by name in its messages.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class AmortizationRows : public ::testing::TestWithParam<RowCase> {};

// The row count must equal the term even when the loan is paid off earlier. Only the leading rows
// listed in the case are compared, so a case may list fewer rows than its term but not more.
TEST_P(AmortizationRows, PrintedAsTheScheduleComputesThem) {
    const RowCase& c = GetParam();
    LoanWorksheet ws = schedule_loan(c.amount, c.rate, c.payment, c.months, NOVEMBER_1994);
    std::vector<std::string> rows = printed_rows(ws);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.months));
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(rows[i], c.rows[i]) << "row " << i + 1;
}

// The mortgage's first interest is 120000 * 8 % / 12 = 800.00, leaving 80.52 of principal. Its
// third balance prints as 119756.83 although 119838.42 - 81.60 is 119756.82: the balance is
// carried unrounded and rounded only for print. The second loan is paid off in row 3, and its last
// two rows still show full payments.
INSTANTIATE_TEST_SUITE_P(
    Examples, AmortizationRows,
    ::testing::Values(
        RowCase{"Mortgage",
                120000.0f,
                8.0f,
                880.52f,
                360,
                {"        1-[ ]  11-1-1994      880.52        80.52       800.00    119919.48 ",
                 "        2-[ ]  12-1-1994      880.52        81.06       799.46    119838.42 ",
                 "        3-[ ]   1-1-1995      880.52        81.60       798.92    119756.83 "}},
        RowCase{"ClampedAndPaidOff",
                1000.0f,
                12.0f,
                500.0f,
                5,
                {"        1-[ ]  11-1-1994      500.00       490.00        10.00       510.00 ",
                 "        2-[ ]  12-1-1994      500.00       494.90         5.10        15.10 ",
                 "        3-[ ]   1-1-1995      500.00       499.85         0.15         0.00 ",
                 "        4-[ ]   2-1-1995      500.00       500.00         0.00         0.00 ",
                 "        5-[ ]   3-1-1995      500.00       500.00         0.00         0.00 "}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// The mark follows payments_paid alone: rows 1 to 12 get an X, rows 13 to 20 do not.
TEST(Amortization, PaidMarkOnThePaymentsMade) {
    LoanWorksheet ws = schedule_loan(10000.0f, 12.0f, 888.4879150390625f, 20, NOVEMBER_1994);
    ws.payments_paid = 12;
    std::vector<std::string> rows = printed_rows(ws);
    ASSERT_EQ(rows.size(), 20u);
    for (int k = 1; k <= 20; ++k) {
        // Index 9 holds the dash for payment numbers of up to four digits, so a fixed substring
        // works for these 20 rows.
        EXPECT_EQ(rows[k - 1].substr(9, 3), k <= 12 ? "-[X" : "-[ ") << "row " << k;
    }
    ws.payments_paid = 0;
    for (const std::string& row : printed_rows(ws)) EXPECT_EQ(row.substr(10, 3), "[ ]");
}

// One console page and one printed page of the same four-payment loan, byte for byte.
TEST(Amortization, PageLayouts) {
    LoanWorksheet ws = schedule_loan(1000.0f, 12.0f, 500.0f, 4, NOVEMBER_1994);
    const std::string body =
        std::string("     ") + RULE_LINE +
        "     Payment    Payment      Monthly    Principal     Interest    Remaining\n"
        "     Paid-[X]   Due Date     Payment    Paid          Paid        Balance\n"
        "     " +
        RULE_LINE +
        "        1-[ ]  11-1-1994      500.00       490.00        10.00       510.00 \n"
        "        2-[ ]  12-1-1994      500.00       494.90         5.10        15.10 \n"
        "        3-[ ]   1-1-1995      500.00       499.85         0.15         0.00 \n"
        "        4-[ ]   2-1-1995      500.00       500.00         0.00         0.00 \n"
        "     " +
        RULE_LINE;

    ConsoleRun run = console_schedule(ws, {'\n'});
    EXPECT_EQ(run.text, std::string(CLEAR_SEQUENCE) + "\n     " + BANNER_LINE + body + "     " +
                            "Press [Enter] to continue or press [0] and [Enter] to quit: ");
    // The prompt is asked even after the only page.
    EXPECT_EQ(run.replies_taken, 1u);

    std::string printed = capture_file([&](std::FILE* f) {
        write_amortization(analysis_of(ws), {f, LineEnds::CR_LF});
    });
    EXPECT_EQ(lf_only(printed), std::string("\f\n\n     ") + BANNER_LINE + body);
    EXPECT_EQ(count_of(printed, "\n"), count_of(printed, "\r\n"));  // every line end is CR LF
}

// Expected page counts for one term, with the rows on the last page of each output. A console page
// holds 15 rows and a printed page 57.
struct PageCase {
    std::int16_t months;
    std::size_t console_pages;
    std::size_t printed_pages;
    std::size_t last_screen_rows;
    std::size_t last_printed_rows;
};

// Named by the term: Months15, MonthsMinus3.
std::string page_case_name(const PageCase& c) {
    // GoogleTest does not accept a minus sign in a test name, so a negative term is spelled out.
    return "Months" +
           (c.months < 0 ? "Minus" + std::to_string(-c.months) : std::to_string(c.months));
}

void PrintTo(const PageCase& c, std::ostream* os) { *os << page_case_name(c); }

class AmortizationPages : public ::testing::TestWithParam<PageCase> {};

// Counts pages by the marks that begin them, the clear sequence on the console and the form feed
// in print, and measures only the last page in detail.
TEST_P(AmortizationPages, CountsRowsPerPage) {
    const PageCase& c = GetParam();
    LoanWorksheet ws = schedule_loan(100000.0f, 7.5f, 700.0f, c.months, NOVEMBER_1994);

    // Enter after every page: each prompt is answered once, the last one too.
    ConsoleRun run = console_schedule(ws, std::vector<std::int16_t>(c.console_pages, '\n'));
    const std::string& shown = run.text;
    EXPECT_EQ(count_of(shown, CLEAR_SEQUENCE), c.console_pages);
    EXPECT_EQ(count_of(shown, AMORT_PROMPT), c.console_pages);
    EXPECT_EQ(run.replies_taken, c.console_pages);
    EXPECT_EQ(rows_of(shown).size(), static_cast<std::size_t>(c.months < 0 ? 0 : c.months));
    // Without a page, rfind would return npos and substr would throw, so terms of zero or less
    // stop at the counts above.
    if (c.console_pages > 0) {
        std::string last_page = shown.substr(shown.rfind(CLEAR_SEQUENCE));
        EXPECT_EQ(rows_of(last_page).size(), c.last_screen_rows);
        // The eight other lines are the blank one, the banner, three rules, two headings and the
        // prompt.
        EXPECT_EQ(split_lines(last_page).size(), 8 + c.last_screen_rows);  // prompt line included
    }

    std::string printed = capture_file([&](std::FILE* f) {
        write_amortization(analysis_of(ws), {f, LineEnds::CR_LF});
    });
    EXPECT_EQ(count_of(printed, "\f\r\n\r\n     Tallyvista 1.1"), c.printed_pages);
    // Equal to the count above, so a form feed occurs only in front of a page heading and none
    // trails the last page.
    EXPECT_EQ(count_of(printed, "\f"), c.printed_pages);
    if (c.printed_pages > 0) {
        std::string last_page = printed.substr(printed.rfind('\f'));
        EXPECT_EQ(rows_of(last_page).size(), c.last_printed_rows);
        // Also eight lines besides the rows: print has no prompt but a second blank line at the
        // top.
        EXPECT_EQ(split_lines(last_page).size(), 8 + c.last_printed_rows);
    }
}

// The terms lie on both sides of each page limit: 15 and 16 for the console, 57 and 58 for print.
// For 360 payments the console needs 24 full pages, and print six full pages (342 rows) and one of
// 18. Zero and negative terms give no page and no prompt.
INSTANTIATE_TEST_SUITE_P(Terms, AmortizationPages,
                         ::testing::Values(PageCase{15, 1, 1, 15, 15}, PageCase{16, 2, 1, 1, 16},
                                           PageCase{57, 4, 1, 12, 57}, PageCase{58, 4, 2, 13, 1},
                                           PageCase{360, 24, 7, 15, 18}, PageCase{0, 0, 0, 0, 0},
                                           PageCase{-3, 0, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             return page_case_name(info.param);
                         });

// Only a zero ends the schedule. Four replies with the zero last give four pages, 60 rows, since
// the page already on the screen is complete before its prompt.
TEST(Amortization, ReplyBeginningWithZeroEndsAfterThePage) {
    LoanWorksheet ws = schedule_loan(120000.0f, 8.0f, 880.52f, 360, NOVEMBER_1994);

    ConsoleRun run = console_schedule(ws, {'0'});
    EXPECT_EQ(count_of(run.text, AMORT_PROMPT), 1u);
    EXPECT_EQ(rows_of(run.text).size(), 15u);
    EXPECT_EQ(run.replies_taken, 1u);

    // Anything else, an empty reply and end of input included, shows the next page.
    std::string shown = console_schedule(ws, {'\n', 'x', ' ', '0'}).text;
    EXPECT_EQ(count_of(shown, AMORT_PROMPT), 4u);
    std::vector<std::string> rows = rows_of(shown);
    ASSERT_EQ(rows.size(), 60u);
    EXPECT_EQ(rows.back().substr(5, 4), "  60");

    // With no replies at all the schedule must still run to its end, 24 pages, rather than stop or
    // wait.
    shown = console_schedule(ws, {}).text;
    EXPECT_EQ(count_of(shown, AMORT_PROMPT), 24u);
    EXPECT_EQ(rows_of(shown).size(), 360u);
}

// A 16-bit counter stepped past 32767 would wrap, and a loop testing it against the term might
// never end. At rate 0 with payments of 1, the balance after payment n is simply 32767 - n.
TEST(Amortization, LongestTermNeitherWrapsNorStopsShort) {
    // 32767 payments from the first month of year 0: the last is due in
    // month 32767, the end of the 16-bit range.
    LoanWorksheet ws = schedule_loan(32767.0f, 0.0f, 1.0f, 32767, 1);

    std::vector<std::string> rows = printed_rows(ws);
    ASSERT_EQ(rows.size(), 32767u);
    // Payment 9999 falls in month 9999 = 833 * 12 + 3, March of year 833.
    EXPECT_EQ(rows[9998],
              "     9999-[ ]   3-1-833        1.00         1.00         0.00     22768.00 ");
    // The fifth digit pushes the dash and everything after it one column to the right.
    EXPECT_EQ(rows[9999],
              "     10000-[ ]   4-1-833        1.00         1.00         0.00     22767.00 ");
    EXPECT_EQ(rows.back(),
              "     32767-[ ]   7-1-2730        1.00         1.00         0.00         0.00 ");
    std::string printed = capture_file([&](std::FILE* f) {
        write_amortization(analysis_of(ws), {f, LineEnds::CR_LF});
    });
    EXPECT_EQ(count_of(printed, "\f"), 575u);  // 574 full pages and one of 49 rows

    std::string shown = console_schedule(ws, {}).text;
    // 2184 full pages hold 32760 rows, and one more page holds the last 7.
    EXPECT_EQ(count_of(shown, AMORT_PROMPT), 2185u);
    EXPECT_EQ(rows_of(shown).size(), 32767u);
}

// Prints twice and then shows on the console, so a balance or row number kept between calls would
// change the later rows.
TEST(Amortization, SameRowsOnEveryCall) {
    LoanWorksheet ws = schedule_loan(120000.0f, 8.0f, 880.52f, 360, NOVEMBER_1994);
    std::vector<std::string> first = printed_rows(ws);
    EXPECT_EQ(printed_rows(ws), first);
    EXPECT_EQ(rows_of(console_schedule(ws, {}).text), first);
}

}  // namespace
