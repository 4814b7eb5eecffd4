// The save and read commands as a user meets them on a real terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "calc/recalculate.h"
#include "file/analysis_writer.h"
#include "file/file_test_support.h"
#include "file/saved_values.h"
#include "support/direction_controls.h"
#include "support/screen_rows.h"
#include "support/sessions.h"
#include "support/worksheets.h"
#include "terminal_session.h"

namespace {

using namespace file_test;
using test_support::in_folder;
using test_support::padded;
using test_support::quit;
using test_support::row_with;

TEST(FileCommands, PromptsStandOnRow23WithTheCurrentTitle) {
    struct Case {
        const char* key;
        const char* prompt;
    };
    const Case cases[] = {
        {"s", "     Enter analysis file to save (10 char max) (Devoziro) :"},
        {"R", "     Enter analysis file to read (10 char max) (Devoziro) :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ScratchFolder folder;
        TerminalSession term(in_folder(folder));
        ASSERT_TRUE(term.settle());
        term.press(c.key);
        EXPECT_EQ(term.row(22), padded(""));
        EXPECT_EQ(term.row(23), padded(c.prompt));
        EXPECT_EQ(term.cursor_row(), 23);
        EXPECT_EQ(term.cursor_column(), 61);
        term.press("\r");
        if (row_with(term, "%ERROR") != 0) term.press("\r");  // nothing to read yet
        quit(term);
    }
}

TEST(FileCommands, EmptyOrBlankReplySavesUnderTheTitle) {
    for (const char* reply : {"\r", " other\r"}) {
        SCOPED_TRACE(reply);
        ScratchFolder folder;
        TerminalSession term(in_folder(folder));
        ASSERT_TRUE(term.settle());
        term.press("s");
        term.press(reply);
        EXPECT_EQ(term.row(4).substr(0, 38), "     Analysis Title     [X]   Devoziro");
        EXPECT_EQ(term.row(23).substr(0, 10), "     [a]mo");  // straight back, no message
        quit(term);
        EXPECT_EQ(folder.entries(), std::set<std::string>{"Devoziro"});
        // Nothing financed yet: the block, then the saved values.
        EXPECT_EQ(crlf_lines(read_all(folder / "Devoziro")).size(), 23u + SAVED_VALUES_LINES);
    }
}

// A save that worked says so on row 24, below the command prompt, with the
// name as the other messages show it; the next key takes the note away.
TEST(FileCommands, ASaveSaysWhereItSavedUntilTheNextKey) {
    struct Case {
        const char* reply;
        const char* name;
    };
    const Case cases[] = {
        {"car\r", "car"},         {"\r", "Devoziro"},         {" other\r", "Devoziro"},
        {"my loan\r", "my loan"}, {"Crédit€€\r", "Crédit€€"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        ScratchFolder folder;
        TerminalSession term(in_folder(folder));
        ASSERT_TRUE(term.settle());
        term.press("s");
        term.press(c.reply);
        EXPECT_EQ(term.row_text(24), std::string("     Saved in ") + c.name);
        EXPECT_EQ(term.row(23).substr(0, 10), "     [a]mo");
        EXPECT_EQ(term.cursor_row(), 23);
        EXPECT_EQ(term.cursor_column(), 73);
        EXPECT_TRUE(term.cursor_visible());
        EXPECT_EQ(folder.entries(), std::set<std::string>{c.name});

        const std::vector<std::string> rest = test_support::screen_rows(term, 1, 23);
        term.press("x");  // a key without meaning: the note gives way to the plan's hint
        EXPECT_EQ(term.row(24), padded(test_support::PLAN_HINT_ROW));
        EXPECT_EQ(test_support::screen_rows(term, 1, 23), rest);
        quit(term);
    }
}

// The file is named by the title's UTF-8 bytes.
TEST(FileCommands, SavesUnderAUtf8Name) {
    ScratchFolder folder;
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press("s");
    term.press("Crédit€€\r");
    const std::string shown = "     Analysis Title     [X]   Crédit€€    Insufficient Data";
    EXPECT_EQ(term.row_text(4).substr(0, shown.size()), shown);
    quit(term);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"Crédit€€"});
    std::vector<std::string> lines = crlf_lines(read_all(folder / "Crédit€€"));
    ASSERT_GE(lines.size(), 5u);
    const std::string saved = "     Analysis Title     [ ]   Crédit€€    Date of Analysis";
    EXPECT_EQ(lines[4].substr(0, saved.size()), saved);
}

// Six e's, each with a combining acute: six characters as the user sees
// them, so the name is taken, though it holds twelve code points.
TEST(FileCommands, SavesUnderANameOfDecomposedCharacters) {
    std::string name;
    for (int i = 0; i < 6; ++i) name += "e\xcc\x81";
    ScratchFolder folder;
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press("s");
    term.press(name + "\r");
    EXPECT_EQ(row_with(term, "%ERROR"), 0) << term.screen_text();
    quit(term);
    EXPECT_EQ(folder.entries(), std::set<std::string>{name});
}

// A direction control in a name, given at the start or typed at a prompt,
// shows as '?' in the echo and the message, as a control character does,
// and cannot become the title; the terminal is never sent its bytes.
TEST(FileCommands, DirectionControlsInANameAreNeverShownRaw) {
    for (const test_support::DirectionControl& c : test_support::DIRECTION_CONTROLS) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("ab") + c.utf8 + "c";
        ScratchFolder folder;
        TerminalSession term(in_folder(folder, {name}));
        ASSERT_TRUE(term.settle());
        int prompt_row = row_with(term, "Enter analysis file to read");
        ASSERT_GT(prompt_row, 0) << term.screen_text();
        EXPECT_EQ(term.row(prompt_row),
                  padded("     Enter analysis file to read (10 char max) (Devoziro) : ab?c"));
        EXPECT_EQ(term.row(row_with(term, "%ERROR")), padded(" %ERROR : Cannot open ab?c"));
        term.press("\r");

        // Typed, the line editor shows it as a character that cannot be shown.
        term.press("s");
        term.press(name + "\r");
        prompt_row = row_with(term, "Enter analysis file to save");
        ASSERT_GT(prompt_row, 0) << term.screen_text();
        EXPECT_EQ(term.row_text(prompt_row),
                  "     Enter analysis file to save (10 char max) (Devoziro) : ab\uFFFDc");
        EXPECT_EQ(term.row(row_with(term, "%ERROR")), padded(" %ERROR : Cannot open ab?c "));
        term.press("\r");

        term.press("c");  // the marker starts on the title
        term.press(name + "\r");
        EXPECT_EQ(term.row(24), padded("     Only printable characters can make a title"));
        EXPECT_EQ(term.row(4).substr(0, 38), "     Analysis Title     [X]   Devoziro");
        quit(term);
        EXPECT_EQ(term.raw_output().find(c.utf8), std::string::npos);
        EXPECT_TRUE(folder.entries().empty());
    }
}

// What each case's folder holds: a copy of a program, an empty file and a
// FIFO that no one writes or reads.
void fill_folder(const ScratchFolder& folder) {
    write_all(folder / "ls", read_all("/bin/ls"));
    write_all(folder / "empty", "");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
    // An analysis with a second link, and a letter where its backup would go.
    write_all(folder / "linked", fixture("worksheet_block.txt"));
    ASSERT_EQ(link((folder / "linked").c_str(), (folder / "twin").c_str()), 0);
    write_all(folder / "linked~", "a letter\n");
    write_all(folder / "locked", fixture("worksheet_block.txt"));
}

TEST(FileCommands, FailuresAreShownUntilEnter) {
    struct Case {
        const char* key;
        const char* reply;
        const char* message;
        const char* title_after;
    };
    const Case cases[] = {
        {"s", "none/loan", " %ERROR : Cannot open none/loan ", "none/loan"},
        {"s", "/dev/full", " %ERROR : Cannot write /dev/full", "/dev/full"},
        {"s", "elevenchars", " %ERROR : elevenchars is longer than 10 characters", "Devoziro"},
        {"s", "ls", " %ERROR : ls is not an analysis file; it was not replaced", "ls"},
        {"s", "pipe", " %ERROR : Cannot open pipe ", "pipe"},
        {"s", "linked", " %ERROR : linked not written: its backup linked~ holds other data",
         "linked"},
        {"s", "locked", " %ERROR : locked is being saved by another program; nothing was written",
         "locked"},
        {"r", "missing", " %ERROR : Cannot open missing", "missing"},
        {"r", "elevenchars", " %ERROR : elevenchars is longer than 10 characters", "Devoziro"},
        {"r", "ls", " %ERROR : ls is not an analysis file", "Devoziro"},
        {"r", "empty", " %ERROR : empty is not an analysis file", "Devoziro"},
        {"r", "pipe", " %ERROR : Cannot open pipe", "pipe"},
        {"r", "/dev/zero", " %ERROR : Cannot open /dev/zero", "/dev/zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.reply);
        ScratchFolder folder;
        fill_folder(folder);
        const std::set<std::string> before = folder.entries();
        // Another save of "locked" under way.
        const int held = open((folder / "locked").c_str(), O_RDONLY);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        TerminalSession term(in_folder(folder));
        ASSERT_TRUE(term.settle());
        term.press(c.key);
        term.press(std::string(c.reply) + "\r");
        int message_row = row_with(term, "%ERROR");
        close(held);
        ASSERT_GT(message_row, 0) << term.screen_text();
        EXPECT_EQ(term.row(message_row), padded(c.message));
        EXPECT_EQ(term.row(message_row + 1),
                  padded("     Press [Enter] to return to main screen..."));
        EXPECT_EQ(term.cursor_row(), message_row + 1);

        term.press("\r");
        EXPECT_EQ(row_with(term, "%ERROR"), 0);
        // No note of a save that failed: the plan's hint stands there.
        EXPECT_EQ(term.row(24), padded(test_support::PLAN_HINT_ROW));
        EXPECT_EQ(term.row(4).substr(0, 38), "     Analysis Title     [X] " +
                                                 std::string(10 - std::strlen(c.title_after), ' ') +
                                                 c.title_after);
        quit(term);
        EXPECT_EQ(folder.entries(), before);
        EXPECT_EQ(read_all(folder / "ls"), read_all("/bin/ls"));
        EXPECT_EQ(read_all(folder / "empty"), "");
        EXPECT_EQ(read_all(folder / "twin"), fixture("worksheet_block.txt"));
        EXPECT_EQ(read_all(folder / "locked"), fixture("worksheet_block.txt"));
    }
}

// Another user's link in a folder anyone may write to with the sticky bit is
// not followed: the message names the link, and nothing is written.
TEST(FileCommands, AnotherUsersLinkInASharedFolderIsNamed) {
    if (geteuid() != 0) GTEST_SKIP() << "a link of another owner takes root";
    ScratchFolder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 01777), 0);
    ASSERT_EQ(symlink("target", (folder / "planted").c_str()), 0);
    ASSERT_EQ(lchown((folder / "planted").c_str(), 65534, 65534), 0);
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press("s");
    term.press("planted\r");
    int message_row = row_with(term, "%ERROR");
    ASSERT_GT(message_row, 0) << term.screen_text();
    EXPECT_EQ(term.row(message_row),
              padded(" %ERROR : planted: another user's link, not followed"));
    term.press("\r");
    quit(term);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"planted"}));
}

// A copy of a program read with `r` and then saved over with `s`, under its
// own name and then with Enter under the title: it is never taken for an
// analysis and never replaced by one.
TEST(FileCommands, ProgramSurvivesReadAndSave) {
    ScratchFolder folder;
    const std::string program = read_all("/bin/ls");
    write_all(folder / "ls", program);
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    const char* read_message = " %ERROR : ls is not an analysis file";
    const char* save_message = " %ERROR : ls is not an analysis file; it was not replaced";
    const char* steps[][3] = {
        {"r", "ls\r", read_message},
        {"s", "ls\r", save_message},
        {"s", "\r", save_message},  // the refused save left the name as the title
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step[0] << " " << step[1]);
        term.press(step[0]);
        term.press(step[1]);
        int message_row = row_with(term, "%ERROR");
        ASSERT_GT(message_row, 0) << term.screen_text();
        EXPECT_EQ(term.row(message_row), padded(step[2]));
        term.press("\r");
        EXPECT_EQ(read_all(folder / "ls"), program);
    }
    quit(term);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"ls"});
    EXPECT_EQ(read_all(folder / "ls"), program);
}

// Saved with `s`, read with `r` in a new run: the same worksheet on the
// screen, and saved again the same file.
TEST(FileCommands, ReadShowsTheSavedWorksheetAndSavesItAgain) {
    ScratchFolder folder;
    // The worked loan as the editor leaves it, then three payments made.
    LoanWorksheet ws = test_support::worked_loan();
    std::strcpy(ws.title, "loan");
    ws.payments_paid = 3;
    EXPECT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "loan").c_str(), today()), FILE_DONE);
    const std::string saved = read_all(folder / "loan");
    const std::vector<std::string> lines = crlf_lines(saved);

    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press("r");
    term.press("loan\r");
    EXPECT_EQ(term.row(4).substr(0, 38), "     Analysis Title     [X]       loan");
    // The value rows of the screen are the file's lines 6 to 20; row 20
    // adds the mode frame to line 21.
    for (int r = 5; r <= 19; ++r) EXPECT_EQ(term.row(r), padded(lines[r])) << "row " << r;
    EXPECT_EQ(term.row(20).substr(0, 42), lines[20]);

    // Saved again under its own name: the same file but for the date.
    term.press("s");
    term.press("\r");
    quit(term);
    std::vector<std::string> again = crlf_lines(read_all(folder / "loan"));
    ASSERT_EQ(again.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("Analysis Title") != std::string::npos) {
            EXPECT_EQ(again[i].substr(0, 38), lines[i].substr(0, 38)) << "line " << i + 1;
        } else {
            EXPECT_EQ(again[i], lines[i]) << "line " << i + 1;
        }
    }
}

}  // namespace

namespace {

// A value of the file that the reader does not take is named on row 24 of the
// main screen after the read, the cursor where the main screen leaves it; the
// line goes with the next key.
TEST(FileCommands, ReadNamesTheValueNotTakenOnRow24) {
    ScratchFolder folder;
    std::string text = fixture("worksheet_block.txt");
    const std::string year = "Interest Loan Year [ ]       2024";
    text.replace(text.find(year), year.size(), "Interest Loan Year [ ]       2099");
    write_all(folder / "edited", text);
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press("r");
    term.press("edited\r");
    EXPECT_EQ(term.row(4).substr(0, 38), "     Analysis Title     [X]     edited");
    EXPECT_EQ(term.row(24),
              padded("     Line 18 not read: Interest Loan Year 2099 is not allowed"));
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
    term.press(" ");  // a marker step draws nothing else
    EXPECT_EQ(term.row(24), padded(test_support::PLAN_HINT_ROW));
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
    quit(term);
}

}  // namespace

namespace {

// A file cut short is named on row 24 after the read, which takes what the
// file holds; where the backup a save in place keeps beside it is whole, the
// read names that backup and the reply that reads it, also for a file cut
// before its first value or left empty, from which nothing is read.
TEST(FileCommands, ReadNamesACutAndTheWholeCopyBesideIt) {
    const std::string whole = fixture("worksheet_block.txt");
    std::size_t cut_at = 0;
    for (int line = 0; line < 20; ++line) cut_at = whole.find('\n', cut_at) + 1;
    const std::string copy_row = " car is incomplete; the analysis saved before is in car~";
    struct Case {
        const char* what;
        std::size_t length;  // of the cut file
        bool copy;
        std::string rate_row;
        std::string row24;
    };
    const Case cases[] = {
        {"alone", cut_at, false, "     Annual Rate (%)    [ ]      12.00",
         "     Line 20: the file ends inside its worksheet block"},
        {"beside a whole copy", cut_at, true, "     Annual Rate (%)    [ ]      12.00",
         "     car is incomplete; the analysis saved before is in car~"},
        {"cut before its first value", 250, true, "     Annual Rate (%)    [ ]       0.00",
         test_support::PLAN_HINT_ROW},
        {"empty", 0, true, "     Annual Rate (%)    [ ]       0.00", test_support::PLAN_HINT_ROW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        write_all(folder / "car", whole.substr(0, c.length));
        if (c.copy) write_all(folder / "car~", whole);
        TerminalSession term(in_folder(folder));
        ASSERT_TRUE(term.settle());
        term.press("r");
        term.press("car\r");
        if (c.copy) {
            const int row = row_with(term, "incomplete");
            ASSERT_GT(row, 0);
            EXPECT_EQ(term.row(row), padded(copy_row));
            EXPECT_EQ(term.row(row + 1), padded(" Press r and type car~ to read it."));
            term.press("\r");
        }
        EXPECT_EQ(term.row(4).substr(0, 38), "     Analysis Title     [X]        car");
        EXPECT_EQ(term.row(12).substr(0, 38), c.rate_row);
        EXPECT_EQ(term.row(24), padded(c.row24));
        quit(term);
    }
}

}  // namespace
