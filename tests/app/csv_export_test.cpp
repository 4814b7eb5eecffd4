// The schedule exported as CSV from an analysis file holds, row for row, the
// values of the schedule printed in that same file.
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "calc/recalculate.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "program_run.h"
#include "screens/file_commands.h"
#include "support/captured_text.h"
#include "support/entered_loan.h"
#include "support/scratch_folder.h"

namespace {

using test_support::crlf_lines;
using test_support::read_all;
using test_support::ScratchFolder;

// A thirty-year loan entered as the field editor would enter it, with a year
// of payments made.
LoanWorksheet thirty_year_loan() {
    return test_support::entered_loan("house", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 3},
                                                {FIELD_PURCHASE_PRICE, 250000},
                                                {FIELD_DOWN_PAYMENT, 50000},
                                                {FIELD_TERM_MONTHS, 360},
                                                {FIELD_ANNUAL_RATE, 6.5f},
                                                {FIELD_PAYMENTS_PAID, 12}});
}

// A printed row, "   12-[X]   2-1-2028      1264.14 ...", as the CSV record
// of the same values: "12,2028-02-01,1264.14,...".
bool printed_row_as_csv(const std::string& line, std::string* record) {
    // In "   12-[X]" the match is at index 5, so the closing bracket is at open + 3 and the due
    // date follows from open + 4. The mark between the brackets may be any character. The length
    // test comes before the index so that a short line is refused.
    std::size_t open = line.find("-[");
    if (open == std::string::npos || line.size() < open + 4 || line[open + 3] != ']') return false;
    int number = 0;
    if (std::sscanf(line.c_str(), "%d", &number) != 1) return false;
    std::istringstream rest(line.substr(open + 4));
    std::string due, payment, principal, interest, balance;
    if (!(rest >> due >> payment >> principal >> interest >> balance)) return false;
    int month = 0;
    int year = 0;
    // The literal -1- takes only due dates on the first of the month: "2-1-2028" gives month 2 and
    // year 2028, written below as 2028-02-01. The amounts stay as text, so the comparison is digit
    // for digit, without rounding.
    if (std::sscanf(due.c_str(), "%d-1-%d", &month, &year) != 2) return false;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-01", year, month);
    *record = std::to_string(number) + "," + date + "," + payment + "," + principal + "," +
              interest + "," + balance;
    return true;
}

TEST(CsvExport, EveryRowIsThePrintedScheduleRowOfTheSameFile) {
    ScratchFolder folder;
    ASSERT_EQ(
        save_analysis_as(analysis_of(thirty_year_loan()), (folder / "house").c_str(), today()),
        FILE_DONE);
    std::vector<std::string> printed;
    for (const std::string& line : crlf_lines(read_all(folder / "house"))) {
        std::string record;
        if (printed_row_as_csv(line, &record)) printed.push_back(record);
    }
    ASSERT_EQ(printed.size(), 360u);

    app_test::ProgramRun run = app_test::run_program({"--csv", folder / "house"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Every record ends in CR LF, the last one too.
    ASSERT_GE(run.out.size(), 2u);
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "\r\n");
    std::vector<std::string> records = crlf_lines(run.out);
    ASSERT_EQ(records.size(), 361u);
    EXPECT_EQ(records[0], "payment,due_date,monthly_payment,principal,interest,balance");
    for (std::size_t k = 1; k <= 360; ++k) {
        EXPECT_EQ(records[k], printed[k - 1]) << "payment " << k;
        EXPECT_EQ(records[k].find('\n'), std::string::npos);
    }
}

}  // namespace

namespace {

// --csv names every value it does not take on stderr and goes on.
TEST(CsvExport, NamesEachValueNotTakenAndGoesOn) {
    ScratchFolder folder;
    std::string text =
        read_all(std::string(TALLYVISTA_SOURCE_DIR) + "/tests/file/worksheet_block.txt");
    const std::string year = "Interest Loan Year [ ]       2024";
    // If the fixture no longer held this text, find would give npos and replace would throw,
    // failing the test.
    text.replace(text.find(year), year.size(), "Interest Loan Year [ ]       2099");
    const std::string rate = "Annual Rate (%)    [ ]      12.00";
    text.replace(text.find(rate), rate.size(), "Annual Rate (%)    [ ]      twelve");
    test_support::write_all(folder / "edited", text);
    // Running inside the folder lets the file be named "edited", which is how the messages below
    // name it.
    app_test::ProgramRun run = app_test::run_program({"--csv", "edited"}, folder.path());
    EXPECT_EQ(run.status, 0);
    // The messages come in the order of the file's lines, 13 before 18, though the edits were made
    // the other way round.
    EXPECT_EQ(run.err,
              "tallyvista: edited: line 13: Annual Rate (%) twelve is not a number\n"
              "tallyvista: edited: line 18: Interest Loan Year 2099 is not allowed\n");
    // rfind from position 0 can match only at the start, so this tests the prefix: the export
    // still begins with its header.
    EXPECT_EQ(run.out.rfind("payment,due_date,", 0), 0u) << run.out;
}

// A file cut short is named on stderr and its schedule written; where the
// copy a linked save keeps beside it is whole, the read says so instead,
// with status 1 and no schedule: the copy beside a link's target is named
// by its path.
TEST(CsvExport, NamesACutAndTheWholeCopyBesideIt) {
    const std::string whole =
        read_all(std::string(TALLYVISTA_SOURCE_DIR) + "/tests/file/worksheet_block.txt");
    std::size_t cut_at = 0;
    for (int line = 0; line < 20; ++line) cut_at = whole.find('\n', cut_at) + 1;
    const std::string cut = whole.substr(0, cut_at);
    struct Case {
        const char* what;
        const char* copy;  // what stands beside the file read, or null
        bool linked;       // the name read is a link to the file in "real/"
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"alone", nullptr, false, 0,
         "tallyvista: car: line 20: the file ends inside its worksheet block\n"},
        {"beside a copy cut short too", "cut", false, 0,
         "tallyvista: car: line 20: the file ends inside its worksheet block\n"},
        {"beside a whole copy", "whole", false, 1,
         "tallyvista: car is incomplete; the analysis saved before is in car~\n"},
        {"a link beside a whole copy", "whole", true, 1,
         "tallyvista: car is incomplete; the analysis saved before is in REAL/loan~\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        ASSERT_EQ(mkdir((folder / "real").c_str(), 0755), 0);
        const std::string target = c.linked ? folder / "real/loan" : folder / "car";
        test_support::write_all(target, cut);
        if (c.copy != nullptr) {
            test_support::write_all(target + "~", std::string(c.copy) == "whole" ? whole : cut);
        }
        if (c.linked) {
            ASSERT_EQ(symlink("real/loan", (folder / "car").c_str()), 0);
        }
        app_test::ProgramRun run = app_test::run_program({"--csv", "car"}, folder.path());
        EXPECT_EQ(run.status, c.status);
        char real[PATH_MAX];
        ASSERT_NE(realpath((folder / "real").c_str(), real), nullptr);
        std::string err = c.err;
        const std::size_t mark = err.find("REAL");
        if (mark != std::string::npos) err.replace(mark, 4, real);
        EXPECT_EQ(run.err, err);
        EXPECT_EQ(run.out.empty(), c.status != 0) << run.out;
    }
}

// Standard output closed at the start (>&-) is opened on /dev/null so that
// no file takes its place; what went there was written nowhere, and the run
// says so with status 1.
TEST(CsvExport, AClosedStandardOutputIsAWriteError) {
    ScratchFolder folder;
    test_support::write_all(folder / "car", read_all(std::string(TALLYVISTA_SOURCE_DIR) +
                                                     "/tests/file/worksheet_block.txt"));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--csv", "car"}, std::vector<std::string>{"--help"},
          std::vector<std::string>{"--compare", "car", "car"},
          std::vector<std::string>{"--compare", "car", "car", "--csv"}}) {
        SCOPED_TRACE(arguments[0] + " " + std::to_string(arguments.size()));
        int status = -1;
        const std::string err = test_support::capture_file([&](std::FILE* file) {
            status = app_test::exit_status_of(arguments, folder.path(), -1, fileno(file));
        });
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, "tallyvista: write error: Bad file descriptor\n");
    }
}

}  // namespace
