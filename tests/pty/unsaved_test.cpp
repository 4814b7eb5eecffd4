// Unsaved changes: the warning below the exit confirmation and the last line
// of the closing notice, after a save, after a change and after a read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "support/scratch_folder.h"
#include "support/screen_rows.h"
#include "support/sessions.h"
#include "terminal_session.h"

namespace {

using test_support::in_folder;
using test_support::padded;
using test_support::ScratchFolder;

constexpr char WARNING[] = "     The worksheet has changes that are not saved.";
constexpr char UNSAVED_LINE[] = " Your worksheet is not saved automatically; use [s]ave next time.";

// `e`: the confirmation on row 23 with the cursor after it, and row 24.
void expect_confirmation(const TerminalSession& term, bool warned) {
    EXPECT_EQ(term.row(22), padded(""));
    EXPECT_EQ(term.row(23),
              padded("     Press [y]es and [Enter] to comfirm exiting tallyvista program:"));
    EXPECT_EQ(term.row(24), padded(warned ? WARNING : ""));
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 69);
}

// Confirms the exit and gives the last line of the closing notice.
std::string closing_line(TerminalSession& term) {
    term.type("y\r");
    int status = term.wait_exit();
    EXPECT_TRUE(WIFEXITED(status));
    std::string last;
    for (int r = 2; r <= 25; ++r) {
        if (term.row_text(r).rfind(" Your ", 0) == 0) last = term.row_text(r);
    }
    return last;
}

struct UnsavedCase {
    const char* name;
    const char* keys;  // typed on the first screen, one press each
    bool warned;
    std::string last_line;
};

TEST(UnsavedChanges, WarningAndClosingNotice) {
    const UnsavedCase cases[] = {
        {"fresh worksheet", "", false, UNSAVED_LINE},
        {"marker moves only", "ff4", false, UNSAVED_LINE},
        {"refused entry", "ffc|abc\r", false, UNSAVED_LINE},
        {"a change", "ffc|300000\r", true, UNSAVED_LINE},
        {"a save", "ffc|300000\r|s|Car\r", false, " Your analysis is saved in Car."},
        {"a save, then a marker move", "ffc|300000\r|s|Car\r|f", false,
         " Your analysis is saved in Car."},
        {"a save, then a change", "ffc|300000\r|s|Car\r|fc|50000\r", true, UNSAVED_LINE},
        {"a change put back", "ffc|300000\r|s|Car\r|c|1\r|c|300000\r", false,
         " Your analysis is saved in Car."},
        {"a save, then a new title", "ffc|300000\r|s|Car\r|bbc|Boat\r", true, UNSAVED_LINE},
    };
    for (const UnsavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        TerminalSession term(in_folder(folder));
        ASSERT_TRUE(term.settle());
        // Keys are pressed one by one; a reply after '|' as one line.
        std::string keys = c.keys;
        std::size_t at = 0;
        while (at < keys.size()) {
            std::size_t bar = keys.find('|', at);
            std::string part =
                keys.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
            if (!part.empty() && part.back() == '\r') {
                term.press(part);
            } else {
                for (char key : part) term.press(std::string(1, key));
            }
            at = bar == std::string::npos ? keys.size() : bar + 1;
        }
        term.press("e");
        expect_confirmation(term, c.warned);
        EXPECT_EQ(closing_line(term), c.last_line);
    }
}

// A declined exit goes back to the main screen, without the warning.
TEST(UnsavedChanges, DeclinedExitTakesTheWarningAway) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("c");
    term.press("Car\r");
    term.press("e");
    expect_confirmation(term, true);
    term.press("n\r");
    EXPECT_EQ(term.row(24), padded(test_support::PLAN_HINT_ROW));
    EXPECT_EQ(term.row(23).substr(0, 16), "     [a]mortize,");
}

// A read leaves the worksheet as the file holds it: unchanged until a change.
TEST(UnsavedChanges, AfterARead) {
    ScratchFolder folder;
    {
        TerminalSession term(in_folder(folder));
        ASSERT_TRUE(term.settle());
        term.press("ff");
        term.press("c");
        term.press("300000\r");
        term.press("s");
        term.press("Car\r");
        term.press("e");
        EXPECT_EQ(closing_line(term), " Your analysis is saved in Car.");
    }
    for (bool change : {false, true}) {
        SCOPED_TRACE(change ? "read, then a change" : "read");
        TerminalSession term(in_folder(folder));
        ASSERT_TRUE(term.settle());
        term.press("r");
        term.press("Car\r");
        ASSERT_EQ(term.row(8).substr(0, 38), "     Purchase Price     [ ]  300000.00");
        if (change) {
            term.press("ffc");
            term.press("250000\r");
        }
        term.press("e");
        expect_confirmation(term, change);
        EXPECT_EQ(closing_line(term), change ? UNSAVED_LINE : " Your analysis is saved in Car.");
    }
}

// A file cut short is read as far as it goes, but it does not hold the
// worksheet read: the exit warns, and the closing notice names no file.
TEST(UnsavedChanges, AfterReadingACutFile) {
    ScratchFolder folder;
    const std::string whole = test_support::read_all(std::string(TALLYVISTA_SOURCE_DIR) +
                                                     "/tests/file/worksheet_block.txt");
    std::size_t cut_at = 0;
    for (int line = 0; line < 20; ++line) cut_at = whole.find('\n', cut_at) + 1;
    test_support::write_all(folder / "Car", whole.substr(0, cut_at));
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press("r");
    term.press("Car\r");
    term.press("e");
    expect_confirmation(term, true);
    EXPECT_EQ(closing_line(term), UNSAVED_LINE);
}

// A name given at the start that cannot be read is part of the start: its
// title is no change.
TEST(UnsavedChanges, StartWithANameNotFound) {
    ScratchFolder folder;
    TerminalSession::Options options = in_folder(folder);
    options.arguments = {"nofile"};
    TerminalSession term(options);
    ASSERT_TRUE(term.settle());
    term.press("\r");
    ASSERT_EQ(term.row(4).substr(0, 38), "     Analysis Title     [X]     nofile");
    term.press("e");
    expect_confirmation(term, false);
    EXPECT_EQ(closing_line(term), UNSAVED_LINE);
}

}  // namespace
