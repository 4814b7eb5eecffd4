// The plan screen as a user sees it: the 30-year loan with an extra each
// month, what it saves, its schedule pages, its balance chart, and the saved
// plan's CSV against the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"
#include "support/screen_rows.h"
#include "support/sessions.h"
#include "terminal_session.h"

namespace {

using test_support::in_folder;
using test_support::ScratchFolder;
using test_support::THIRTY_YEAR_LOAN;

// On the plan screen: 200 extra each month from payment 1.
constexpr char EXTRA_200[] = "pc200\r";

const std::string RULE = "     " + std::string(70, '-');

TEST(PlanScreen, ShowsWhatTwoHundredEachMonthSaves) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press(EXTRA_200);
    EXPECT_EQ(term.row_text(2),
              "     Tallyvista 1.1                       Copyright (c) Tallyvista Software");
    EXPECT_EQ(term.row_text(3), RULE);
    EXPECT_EQ(term.row_text(4),
              "     Prepayment Plan            Worked    Monthly Payment        1264.14");
    EXPECT_EQ(term.row_text(5),
              "     Arithmetic    [ ] unrounded    Extra payments and what they save");
    EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]     200.00  from payment [ ]     1");
    EXPECT_EQ(term.row_text(7), "     Yearly Extra  [ ]       0.00  in month     [ ]    12");
    EXPECT_EQ(term.row_text(8),
              "     Once 1 [ ]       0.00 at [ ]     1  Once 2 [ ]       0.00 at [ ]     1");
    EXPECT_EQ(term.row_text(12),
              "                           Today's Rate    With Extras     Difference");
    EXPECT_EQ(term.row_text(13),
              "     Number of Payments             360            250           -110");
    EXPECT_EQ(term.row_text(14),
              "     Last Payment Date       12-01-2056     10-01-2047    -110 months");
    // The sums of the schedule's printed columns, and their differences.
    EXPECT_EQ(term.row_text(15),
              "     Total Interest           255089.06      165012.22      -90076.84");
    EXPECT_EQ(term.row_text(16),
              "     Total Extras                  0.00       49800.00       49800.00");
    EXPECT_EQ(term.row_text(17),
              "     Total Paid               455090.40      365013.16      -90077.24");
    EXPECT_EQ(term.row_text(18),
              "     Balance Left                  0.23           0.00          -0.23");
    EXPECT_EQ(term.row_text(19),
              "     Payments Saved                 110    Interest Saved       90076.84");
    EXPECT_EQ(term.row_text(20),
              "     Unrounded, as the worksheet computes it; main screen totals may differ.");
    EXPECT_EQ(term.row_text(21), RULE);
    EXPECT_EQ(term.row_text(22),
              "     [p]lan: arrow keys or space move the marker to the value to change.");
    EXPECT_EQ(term.row_text(23),
              "     [a]mortize,[c]hange,[g]raph,[h]elp,[r]ates,[Enter] or [0] return:");
    EXPECT_EQ(term.row_text(24), "");
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 72);
    EXPECT_TRUE(term.cursor_visible());

    // Enter goes back to the worksheet, whose figures are untouched; p shows
    // the plan again as it was left.
    term.press("\r");
    EXPECT_EQ(term.row_text(4).rfind("     Analysis Title     [X]     Worked", 0), 0u)
        << term.row_text(4);
    term.press("p");
    EXPECT_EQ(term.row_text(19),
              "     Payments Saved                 110    Interest Saved       90076.84");
}

// The marker moves over the values as on the worksheet; a value typed goes
// through the worksheet's checks, and one refused changes nothing.
TEST(PlanScreen, ChangesGoThroughTheFieldChecks) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press(EXTRA_200);
    term.press(" ");  // to the start payment
    EXPECT_EQ(term.row_text(6), "     Monthly Extra [ ]     200.00  from payment [X]     1");
    term.press("c");
    EXPECT_EQ(term.row_text(23),
              "     Enter first payment with the monthly and yearly extras (1) :");
    term.press("361\r");  // beyond the term
    EXPECT_EQ(term.row_text(6), "     Monthly Extra [ ]     200.00  from payment [X]     1");
    EXPECT_EQ(term.row_text(24), "     The payment number must be 1 to 360.");
    term.press("c13\r");
    EXPECT_EQ(term.row_text(6), "     Monthly Extra [ ]     200.00  from payment [X]    13");
    term.press("4");  // back to the amount
    term.press("cx\r");
    EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]     200.00  from payment [ ]    13");
    // The refusal says why on row 24, as on the worksheet, until the next key.
    EXPECT_EQ(term.row_text(24), "     Not a number: x");
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 72);
    term.press("8");
    EXPECT_EQ(term.row_text(24), "");
    term.press("2");
    term.press("c1,500\r");
    EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]    1500.00  from payment [ ]    13");
    term.press("22");  // down two rows: the first one-time extra
    EXPECT_EQ(term.row_text(8),
              "     Once 1 [X]       0.00 at [ ]     1  Once 2 [ ]       0.00 at [ ]     1");
    term.press("c5000\r6c360\r");
    EXPECT_EQ(term.row_text(8),
              "     Once 1 [ ]    5000.00 at [X]   360  Once 2 [ ]       0.00 at [ ]     1");
    // A new loan clears the plan, and row 24 says so until the next key.
    term.press("\r");
    term.press(THIRTY_YEAR_LOAN);
    EXPECT_EQ(term.row_text(24), "     The prepayment plan was cleared for the new loan");
    term.press(" ");
    EXPECT_EQ(term.row_text(24), test_support::PLAN_HINT_ROW);
    term.press("p");
    EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]       0.00  from payment [ ]     1");
    EXPECT_EQ(term.row_text(19),
              "     Payments Saved                   0    Interest Saved           0.00");
    // A new loan without a plan says nothing of one.
    term.press("\r");
    term.press(THIRTY_YEAR_LOAN);
    EXPECT_EQ(term.row_text(24), test_support::PLAN_HINT_ROW);
}

// A shorter term leaves the plan as typed: a payment number beyond it shows
// as not applying and pays nothing, and it comes back as the term grows.
TEST(PlanScreen, AShorterTermLeavesThePlanAsTyped) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press("p22 c300\r");  // one-time extra 1 at payment 300
    term.press("4c1000\r\r");
    // The term in months: the marker's field after the down payment.
    term.press("    c120\r");
    term.press("p");
    EXPECT_EQ(term.row_text(5),
              "     Arithmetic    [ ] unrounded    * beyond the term of 120: not paid");
    EXPECT_EQ(term.row_text(8),
              "     Once 1 [ ]    1000.00 at [ ]   300* Once 2 [ ]       0.00 at [ ]     1");
    EXPECT_EQ(term.row_text(16),
              "     Total Extras                  0.00           0.00           0.00");
    term.press("\rc360\rp");
    EXPECT_EQ(term.row_text(5),
              "     Arithmetic    [ ] unrounded    Extra payments and what they save");
    EXPECT_EQ(term.row_text(8),
              "     Once 1 [ ]    1000.00 at [ ]   300  Once 2 [ ]       0.00 at [ ]     1");
    EXPECT_EQ(term.row_text(16),
              "     Total Extras                  0.00        1000.00        1000.00");
}

// A read takes the file's plan, or none; the plan options start the
// worksheet with theirs in place of the file's.
TEST(PlanScreen, ReadTakesTheFilesPlanOrNone) {
    ScratchFolder folder;
    {
        TerminalSession term(in_folder(folder));
        ASSERT_TRUE(term.settle());
        term.press(THIRTY_YEAR_LOAN);
        term.press(EXTRA_200);
        term.press("\rs\r");                  // saved as Worked, with the plan
        term.press("nPlain\r\r\r\r\r\rs\r");  // the same loan as Plain, no plan
        term.press("p");
        EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]       0.00  from payment [ ]     1");
        term.press("c50\r\rrWorked\rp");
        EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]     200.00  from payment [ ]     1");
        term.press("\rrPlain\rp");
        EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]       0.00  from payment [ ]     1");
        term.press("\rrMissing\r\rp");  // a failed read leaves the plan as it was
        EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]       0.00  from payment [ ]     1");
        term.press("\rey\r");
        term.wait_exit();
    }
    TerminalSession term(in_folder(folder, {"Worked", "--once", "1000@400", "--extra", "50@2"}));
    ASSERT_TRUE(term.settle());
    term.press("p");
    EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]      50.00  from payment [ ]     2");
    // A payment number beyond the loan read is taken as given, and shown so.
    EXPECT_EQ(term.row_text(8),
              "     Once 1 [ ]    1000.00 at [ ]   400* Once 2 [ ]       0.00 at [ ]     1");
}

// Whole cents on the plan screen: both columns, the schedule and the figures
// in cents, the last payment settling the loan; the worksheet stays as it is.
TEST(PlanScreen, WholeCents) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    const std::vector<std::string> main_screen = test_support::screen_rows(term, 1, 23);
    term.press(EXTRA_200);
    term.press("8");  // up to the arithmetic
    EXPECT_EQ(term.row_text(5),
              "     Arithmetic    [X] unrounded    Extra payments and what they save");
    term.press("c");
    EXPECT_EQ(term.row_text(23),
              "     Enter u for unrounded or c for whole cents, to the cent (u) :");
    term.press("cents!\r");
    EXPECT_EQ(term.row_text(24), "     Type u for unrounded or c for whole cents, to the cent.");
    term.press("cc\r");
    EXPECT_EQ(term.row_text(5),
              "     Arithmetic    [X] whole cents  Extra payments and what they save");
    EXPECT_EQ(term.row_text(13),
              "     Number of Payments             360            250           -110");
    EXPECT_EQ(term.row_text(15),
              "     Total Interest           255085.82      165011.16      -90074.66");
    EXPECT_EQ(term.row_text(16),
              "     Total Extras                  0.00       49800.00       49800.00");
    EXPECT_EQ(term.row_text(17),
              "     Total Paid               455085.82      365011.16      -90074.66");
    EXPECT_EQ(term.row_text(18),
              "     Paid in Last Month         1259.56         440.30        -819.26");
    EXPECT_EQ(term.row_text(19),
              "     Payments Saved                 110    Interest Saved       90074.66");
    EXPECT_EQ(term.row_text(20),
              "     To the cent, as a lender keeps it: interest rounded monthly, 0.00 left.");
    // The schedule's last page: the last payment settles the loan.
    term.press("a");
    for (int page = 1; page < 17; ++page) term.press("\r");
    EXPECT_EQ(term.row_text(7 + 249 % 15),
              "      250-[ ] 10-1-2047     440.30       0.00     437.93       2.37       0.00");
    term.press("\r\r");
    EXPECT_EQ(test_support::screen_rows(term, 1, 23), main_screen);
}

// A plan line of a file that cannot be taken is named on row 24, as a
// worksheet line is; the rest of the plan is still read.
TEST(PlanScreen, ABadPlanLineIsNamedOnRow24) {
    ScratchFolder folder;
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press("p22c1000\r");  // one-time extra 1
    term.press("\rs\r");
    std::string text = test_support::read_all(folder / "Worked");
    const std::string from = "Monthly Extra [ ]       0.00  from payment [ ]     1";
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "Monthly Extra [ ]       0.00  from payment [ ]   999");
    const std::string once = "Once 2 [ ]       0.00 at [ ]     1";
    const std::size_t once_at = text.find(once);
    ASSERT_NE(once_at, std::string::npos);
    text.replace(once_at, once.size(), "Once 2 [ ]      12abc at [ ]     1");
    test_support::write_all(folder / "Worked", text);
    const int line =
        1 + static_cast<int>(std::count(text.begin(),
                                        text.begin() + static_cast<std::ptrdiff_t>(once_at), '\n'));
    term.press("rWorked\r");
    EXPECT_EQ(term.row_text(24),
              "     Line " + std::to_string(line) + " not read: Once 2 12abc is not a number");
    term.press("p");
    // 999, beyond the term, reads back as saved and shows as not applying;
    // the one-time extra stands.
    EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]       0.00  from payment [ ]   999*");
    EXPECT_EQ(term.row_text(8),
              "     Once 1 [ ]    1000.00 at [ ]     1  Once 2 [ ]       0.00 at [ ]     1");
}

// With nothing financed there is nothing to plan: row 24 says so, and the
// main screen stays.
TEST(PlanScreen, NothingToPlan) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    const std::vector<std::string> before = test_support::screen_rows(term, 1, 23);
    term.press("p");
    EXPECT_EQ(test_support::screen_rows(term, 1, 23), before);
    EXPECT_EQ(term.row_text(24), "     Nothing to plan yet: n starts a new loan");
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
}

// A plan changed since the last save is unsaved work, as a changed worksheet is.
TEST(PlanScreen, AChangedPlanIsUnsavedWork) {
    ScratchFolder folder;
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press("s\r");
    term.press("e");
    EXPECT_EQ(term.row_text(24), "");
    term.press("n\r");  // not confirmed: back to the worksheet
    term.press(EXTRA_200);
    term.press("\re");
    EXPECT_EQ(term.row_text(24), "     The worksheet has changes that are not saved.");
    term.press("n\rs\re");
    EXPECT_EQ(term.row_text(24), "");
}

TEST(PlanScreen, BalanceChartFitsTheScreen) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press(EXTRA_200);
    term.press("g");
    EXPECT_EQ(term.row_text(4),
              "     Balance Owed              * as scheduled   + with the plan   # both");
    // The amount axis: the amount financed at the top, half of it midway.
    EXPECT_EQ(term.row_text(5).substr(0, 18), "    200000 |#####*");
    EXPECT_EQ(term.row_text(13).substr(0, 12), "    100000 |");
    EXPECT_EQ(term.row_text(21), "         0 +" + std::string(64, '-'));
    EXPECT_EQ(term.row_text(22),
              "      Year  2027            2034            2042            2049");
    EXPECT_EQ(term.row_text(23), "     Press [Enter] to return to the plan...");
    for (int r = 5; r <= 20; ++r) {
        const std::string row = term.row_text(r);
        EXPECT_LE(row.size(), 76u) << r;
        EXPECT_EQ(row.substr(10, 2), " |") << r;
    }
    // The plan's balance falls first: its last marks stand left of the
    // schedule's on the lowest row.
    const std::string lowest = term.row_text(20);
    ASSERT_NE(lowest.find('+'), std::string::npos);
    ASSERT_NE(lowest.find('*'), std::string::npos);
    EXPECT_LT(lowest.rfind('+'), lowest.find('*'));
    term.press("\r");
    EXPECT_EQ(term.row_text(23),
              "     [a]mortize,[c]hange,[g]raph,[h]elp,[r]ates,[Enter] or [0] return:");
}

// The fields of one schedule row on the screen: payment, due date, payment,
// extra, principal, interest, balance.
std::vector<std::string> screen_fields(const std::string& row) {
    std::vector<std::string> fields;
    std::istringstream words(row);
    std::string word;
    while (words >> word) fields.push_back(word);
    return fields;
}

// A CSV record of the plan as the screen shows it: "1-[ ]" is payment 1,
// 2027-01-01 is 1-1-2027.
std::string as_screen_row(const std::string& record) {
    std::vector<std::string> fields;
    std::istringstream cells(record);
    std::string cell;
    while (std::getline(cells, cell, ',')) fields.push_back(cell);
    if (fields.size() != 7) return "bad record " + record;
    const int year = std::stoi(fields[1].substr(0, 4));
    const int month = std::stoi(fields[1].substr(5, 2));
    std::string out = fields[0] + "-[ ] " + std::to_string(month) + "-1-" + std::to_string(year);
    for (std::size_t i = 2; i < 7; ++i) out += " " + fields[i];
    return out;
}

std::string joined(const std::vector<std::string>& fields) {
    std::string out;
    for (const std::string& field : fields) out += (out.empty() ? "" : " ") + field;
    return out;
}

TEST(PlanScreen, PagesMatchTheSavedPlansCsv) {
    ScratchFolder folder;
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press(EXTRA_200);
    // Every page of the plan's schedule, 15 rows each, the last one short.
    std::vector<std::string> shown;
    term.press("a");
    EXPECT_EQ(term.row_text(4),
              "     Payment  Payment      Monthly      Extra  Principal   Interest  Remaining");
    EXPECT_EQ(term.row_text(5),
              "     Paid-[X] Due Date     Payment    Payment       Paid       Paid    Balance");
    EXPECT_EQ(term.row_text(23),
              "     Press [Enter] to continue or press [0] and [Enter] to quit:");
    for (int page = 1; page <= 17; ++page) {
        for (int r = 7; r <= 21; ++r) {
            const std::string row = term.row_text(r);
            if (row.empty() || row[5] == '-') break;
            EXPECT_LE(row.size(), 80u);
            shown.push_back(joined(screen_fields(row)));
        }
        term.press("\r");
    }
    ASSERT_EQ(shown.size(), 250u);
    EXPECT_EQ(shown[249], "250-[ ] 10-1-2047 442.30 0.00 439.91 2.38 0.00");
    // Back on the plan screen after the last page; 0 and Enter leave early.
    EXPECT_EQ(term.row_text(23),
              "     [a]mortize,[c]hange,[g]raph,[h]elp,[r]ates,[Enter] or [0] return:");
    term.press("a\r");
    EXPECT_EQ(term.row_text(7).substr(0, 13), "       16-[ ]");
    term.press("0\r");
    EXPECT_EQ(term.row_text(23),
              "     [a]mortize,[c]hange,[g]raph,[h]elp,[r]ates,[Enter] or [0] return:");

    term.press("\rs\r");
    term.press("ey\r");
    term.wait_exit();

    const std::string command =
        "cd '" + folder.path() + "' && " + TALLYVISTA_BINARY + " --csv Worked --plan";
    std::FILE* csv = popen(command.c_str(), "r");
    ASSERT_NE(csv, nullptr);
    std::vector<std::string> records;
    char line[256];
    while (std::fgets(line, sizeof line, csv) != nullptr) {
        std::string record = line;
        while (!record.empty() && (record.back() == '\n' || record.back() == '\r'))
            record.pop_back();
        records.push_back(record);
    }
    EXPECT_EQ(pclose(csv), 0);
    ASSERT_EQ(records.size(), 251u);
    EXPECT_EQ(records[0], "payment,due_date,monthly_payment,extra,principal,interest,balance");
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(as_screen_row(records[i + 1]), shown[i]) << "payment " << i + 1;
    }
}

}  // namespace
