// `tallyvista NAME` on a real terminal: the run starts as if `r`, NAME and
// Enter had been typed on the first screen.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calc/recalculate.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "screens/file_commands.h"
#include "support/scratch_folder.h"
#include "support/screen_rows.h"
#include "support/sessions.h"
#include "terminal_session.h"

namespace {

using test_support::in_folder;
using test_support::padded;
using test_support::quit;
using test_support::row_with;
using test_support::ScratchFolder;

// Both sessions must already have settled, since nothing here waits or presses a key. EXPECT
// rather than ASSERT lets one failure list each of the 25 rows that differs, along with the
// cursor.
void expect_same_screen(const TerminalSession& started, const TerminalSession& typed) {
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(started.row(r), typed.row(r)) << "row " << r;
    EXPECT_EQ(started.cursor_row(), typed.cursor_row());
    EXPECT_EQ(started.cursor_column(), typed.cursor_column());
    EXPECT_EQ(started.cursor_visible(), typed.cursor_visible());
}

// The same screens as in a run where the reply was typed at the `r` prompt.
std::unique_ptr<TerminalSession> typed_counterpart(const ScratchFolder& folder,
                                                   const std::string& reply) {
    // Started without a name, so the reply can be typed on the first screen.
    auto term = std::make_unique<TerminalSession>(in_folder(folder));
    // A fatal ASSERT needs a function returning void, so a failed settle is recorded here and the
    // session is still returned.
    EXPECT_TRUE(term->settle());
    term->press("r");
    term->press(reply + "\r");
    return term;
}

TEST(OpenAtStart, ReadsTheAnalysisAndShowsItUnderItsName) {
    ScratchFolder folder;
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "car");
    // Months are counted as year * 12 + month, with January as 1: 2027 * 12 + 3 = 24327 is the
    // 3-01-2027 expected below.
    ws.first_payment = 2027 * 12 + 3;
    // Each value set is followed by a recalculation naming its field. The derived figures checked
    // below build up this way: 25000 - 5000 leaves 20000 financed, and 60 payments from March 2027
    // end in February 2032.
    EXPECT_TRUE(recalculate(ws, FIELD_FIRST_PAYMENT));
    ws.purchase_price = 25000;
    EXPECT_TRUE(recalculate(ws, FIELD_PURCHASE_PRICE));
    ws.down_payment = 5000;
    EXPECT_TRUE(recalculate(ws, FIELD_DOWN_PAYMENT));
    ws.term_months = 60;
    EXPECT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
    ws.annual_rate = 6.5f;
    EXPECT_TRUE(recalculate(ws, FIELD_ANNUAL_RATE));
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "car").c_str(), today()), FILE_DONE);

    TerminalSession term(in_folder(folder, {"car"}));
    ASSERT_TRUE(term.settle());
    // The 38 columns are 28 of label and mark plus the title, right-aligned in 10; the rest of the
    // row is left to the comparison with the typed run.
    EXPECT_EQ(term.row(4).substr(0, 38), "     Analysis Title     [X]        car");
    EXPECT_EQ(term.row(6), padded("     First Payment Date [ ]  3-01-2027    "
                                  "Last Payment Date  [ ]  2-01-2032"));
    EXPECT_EQ(term.row(8), padded("     Purchase Price     [ ]   25000.00    "
                                  "Amount Financed    [ ]   20000.00"));
    EXPECT_EQ(term.row(12), padded("     Annual Rate (%)    [ ]       6.50    "
                                   "Monthly Payment    [ ]     391.32"));
    std::unique_ptr<TerminalSession> typed = typed_counterpart(folder, "car");
    expect_same_screen(term, *typed);
    quit(term);
    quit(*typed);
}

// A name that cannot be read: the message of the `r` command, held until
// Enter, and the title that command leaves.
TEST(OpenAtStart, ShowsTheOpenErrorUntilEnter) {
    struct Case {
        std::string name;
        std::string message;
        std::string title_after;
    };
    // The second name has 11 characters, one over the limit. The third is cut in its message to 37
    // letters and three dots, 40 columns in all.
    const Case cases[] = {
        {"missing", " %ERROR : Cannot open missing", "missing"},
        // Longer than a title: refused, as when typed.
        {"elevenchars", " %ERROR : elevenchars is longer than 10 characters", "Devoziro"},
        // Wider than its row: shown as typed, its end after '<', and cut in the message.
        {std::string(200, 'w'),
         " %ERROR : " + std::string(37, 'w') + "... is longer than 10 characters", "Devoziro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        // A new, empty folder for each case, so no file called "missing" can be found.
        ScratchFolder folder;
        TerminalSession term(in_folder(folder, {c.name}));
        ASSERT_TRUE(term.settle());
        int message_row = row_with(term, "%ERROR");
        // Rows count from 1 and 0 means not found, so the row checks below need this to hold.
        ASSERT_GT(message_row, 0) << term.screen_text();
        EXPECT_EQ(term.row(message_row), padded(c.message));
        EXPECT_EQ(term.row(message_row + 1),
                  padded("     Press [Enter] to return to main screen..."));
        EXPECT_EQ(term.cursor_row(), message_row + 1);
        // Compared before Enter is pressed, while both runs still hold the message.
        std::unique_ptr<TerminalSession> typed = typed_counterpart(folder, c.name);
        expect_same_screen(term, *typed);

        term.press("\r");
        EXPECT_EQ(row_with(term, "%ERROR"), 0);
        // Padded on the left to 10 columns: "missing" gets 3 spaces. A title_after longer than 10
        // would wrap the unsigned subtraction.
        EXPECT_EQ(term.row(4).substr(0, 38), "     Analysis Title     [X] " +
                                                 std::string(10 - c.title_after.size(), ' ') +
                                                 c.title_after);
        quit(term);
        // This run is still waiting at its own message, which Enter must dismiss before quitting.
        typed->press("\r");
        quit(*typed);
    }
}

}  // namespace
