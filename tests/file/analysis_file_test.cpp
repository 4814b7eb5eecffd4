// What a save writes, and that a saved analysis reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/recalculate.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file/saved_values.h"
#include "file_test_support.h"
#include "model/worksheet.h"
#include "support/entered_loan.h"

namespace {

using namespace file_test;

const std::string RULE = "     " + std::string(70, '-');
const std::string BANNER =
    "     Tallyvista 1.1                       Copyright (c) Tallyvista Software";

TEST(WorksheetBlock, MatchesTheFixtureByteForByte) {
    LoanWorksheet ws = fixture_loan();
    std::string block = capture_file([&](std::FILE* file) {
        write_worksheet_block(ws, {file, LineEnds::CR_LF}, FIXED_DATE);
    });
    EXPECT_EQ(block, fixture("worksheet_block.txt"));

    // Every line ends with CR LF; no bare LF or CR anywhere.
    std::string without_crlf = block;
    for (std::size_t at; (at = without_crlf.find("\r\n")) != std::string::npos;)
        without_crlf.erase(at, 2);
    EXPECT_EQ(without_crlf.find_first_of("\r\n"), std::string::npos);

    std::vector<std::string> lines = crlf_lines(block);
    ASSERT_EQ(lines.size(), 23u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int number = static_cast<int>(i) + 1;
        std::size_t expected = 75;
        if (lines[i].empty()) continue;
        if (number == 5) expected = 77;  // the date with the full year
        if (number == 21) expected = 42;
        EXPECT_EQ(lines[i].size(), expected) << "line " << number;
    }
    const int empty_lines[] = {1, 2, 6, 8, 11, 15, 19, 23};
    for (int number : empty_lines) EXPECT_EQ(lines[number - 1], "") << "line " << number;
}

// A title stands right-aligned in ten columns, whatever its bytes.
TEST(WorksheetBlock, TitleIsAlignedByItsWidth) {
    struct Case {
        const char* title;
        const char* line;
    };
    const Case cases[] = {
        {"Déjà vu", "     Analysis Title     [ ]    Déjà vu    Date of Analysis"},
        {"日本語", "     Analysis Title     [ ]     日本語    Date of Analysis"},
    };
    for (const Case& c : cases) {
        LoanWorksheet ws = fixture_loan();
        std::strcpy(ws.title, c.title);
        std::vector<std::string> lines = crlf_lines(capture_file([&](std::FILE* file) {
            write_worksheet_block(ws, {file, LineEnds::CR_LF}, FIXED_DATE);
        }));
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines[4].substr(0, std::strlen(c.line)), c.line);
    }
}

TEST(WorksheetBlock, WholeFileBeginsWithTheBlock) {
    LoanWorksheet ws = fixture_loan();
    std::string block = fixture("worksheet_block.txt");
    EXPECT_EQ(analysis_text(ws).substr(0, block.size()), block);
}

// The three shapes of a file. The block alone passes as long as the block is
// right; the other two need the graph and the schedule written into files.
// Every file ends with the saved values: an empty line, the heading, one line
// per value and the closing line.
void expect_saved_values_at(const std::vector<std::string>& lines, std::size_t start) {
    ASSERT_EQ(lines.size(), start + SAVED_VALUES_LINES);
    EXPECT_EQ(lines[start], "");
    EXPECT_EQ(lines[start + 1], "     Saved Values (full precision)");
    EXPECT_EQ(lines[start + 2].rfind("     First Payment Date  ", 0), 0u) << lines[start + 2];
    EXPECT_EQ(lines.back(), "     End of Saved Values");
}

TEST(FileShapes, NothingFinancedGivesTheBlockAlone) {
    LoanWorksheet ws = fixture_loan();
    ws.amount_financed = 0;  // a payment alone does not bring graph or schedule
    std::string text = analysis_text(ws);
    std::vector<std::string> lines = crlf_lines(text);
    EXPECT_EQ(lines[22], "");  // line 23 ends the block
    expect_saved_values_at(lines, 23);
}

void expect_graph_after_block(const std::vector<std::string>& lines) {
    ASSERT_GE(lines.size(), 46u);
    EXPECT_EQ(lines[23], "");
    EXPECT_EQ(lines[24], "");
    EXPECT_EQ(lines[25], BANNER);
    EXPECT_EQ(lines[26], RULE);
    EXPECT_EQ(lines[27].rfind("     Analysis Title :     Worked", 0), 0u) << lines[27];
    EXPECT_EQ(lines[29].rfind("     Purchase Price   |X", 0), 0u) << lines[29];
    EXPECT_EQ(lines[45], RULE);
}

TEST(FileShapes, FinancedWithoutPaymentGivesBlockAndGraph) {
    LoanWorksheet ws = fixture_loan();
    ws.monthly_payment = 0;
    std::vector<std::string> lines = crlf_lines(analysis_text(ws));
    expect_saved_values_at(lines, 46);
    expect_graph_after_block(lines);
    for (const std::string& line : lines) EXPECT_EQ(line.find('\f'), std::string::npos);
    // The graph heading carries the file's own date of analysis.
    ASSERT_GE(lines.size(), 29u);
    EXPECT_NE(lines[4].find("12-20-2026"), std::string::npos) << lines[4];
    EXPECT_NE(lines[27].find("Expenditure Comparisons  12-20-2026"), std::string::npos)
        << lines[27];
}

TEST(FileShapes, FullAnalysisGivesBlockGraphAndSchedulePages) {
    LoanWorksheet ws = fixture_loan();
    ws.term_months = 120;  // pages of 57, 57 and 6 payments
    std::vector<std::string> lines = crlf_lines(analysis_text(ws));
    expect_graph_after_block(lines);
    // Each page: form feed, empty line, banner, rule, two headings, rule, rows, rule.
    const std::size_t schedule_end = 46u + (8 + 57) * 2 + (8 + 6);
    expect_saved_values_at(lines, schedule_end);
    const std::size_t page_starts[] = {46, 46 + 65, 46 + 130};
    for (std::size_t start : page_starts) {
        EXPECT_EQ(lines[start], "\f") << "line " << start + 1;
        EXPECT_EQ(lines[start + 1], "");
        EXPECT_EQ(lines[start + 2], BANNER);
    }
    EXPECT_EQ(lines[53].rfind("        1-[X]   1-1-2024", 0), 0u) << lines[53];
    EXPECT_EQ(lines[schedule_end - 1], RULE);
    std::size_t form_feeds = 0;
    for (const std::string& line : lines) form_feeds += line.find('\f') != std::string::npos;
    EXPECT_EQ(form_feeds, 3u);
}

// A loan entered field by field, each value followed by its recalculation as
// the editor does it, so the saved worksheet is one the program can hold.
LoanWorksheet entered_loan(const InputValues& v) {
    return test_support::entered_loan("Entered", {{FIELD_FIRST_PAYMENT, v.first_payment},
                                                  {FIELD_PURCHASE_PRICE, v.purchase_price},
                                                  {FIELD_DOWN_PAYMENT, v.down_payment},
                                                  {FIELD_TERM_MONTHS, v.term_months},
                                                  {FIELD_ANNUAL_RATE, v.annual_rate},
                                                  {FIELD_BALLOON_YEARS, v.balloon_years},
                                                  {FIELD_PAYMENTS_PAID, v.payments_paid},
                                                  {FIELD_REMAINING_PAYMENT, v.remaining_payment},
                                                  {FIELD_INTEREST_YEAR, v.interest_year}});
}

TEST(RoundTrip, SavedValuesReadBackExactly) {
    struct Case {
        const char* what;
        InputValues entered;
        InputValues read_back;
    };
    const Case cases[] = {
        {"small loan",
         {24289, 12000, 2000, 12, 12, 0.5f, 3, 1000, 2024},
         {24289, 12000, 2000, 12, 12, 0.5f, 3, 1000, 2024}},
        {"the largest purchase price",
         {24313, 9999999, 0, 360, 6.25f, 0, 0, 0, 2026},
         {24313, 9999999, 0, 360, 6.25f, 0, 0, 0, 2026}},
        {"first payment year of three digits",
         {999 * 12 + 5, 5000, 500, 24, 5, 0, 0, 0, 999},
         {999 * 12 + 5, 5000, 500, 24, 5, 0, 0, 0, 999}},
        {"zero rate",
         {24289, 10000, 0, 12, 0, 0, 2, 0, 2024},
         {24289, 10000, 0, 12, 0, 0, 2, 0, 2024}},
        {"values with more than two decimals",
         {24289, 1234.567f, 99.994f, 36, 7.1875f, 0.75f, 0, 0, 2024},
         {24289, 1234.567f, 99.994f, 36, 7.1875f, 0.75f, 0, 0, 2024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        LoanWorksheet saved = entered_loan(c.entered);
        ASSERT_EQ(save_analysis_as(analysis_of(saved), (folder / "loan").c_str(), FIXED_DATE),
                  FILE_DONE);

        LoanWorksheet read{};
        reset_worksheet(read);
        std::strcpy(read.title, "Devoziro");
        ASSERT_EQ(read_worksheet_named(read, (folder / "loan").c_str()), FILE_DONE);
        expect_input_values(read, c.read_back);
        EXPECT_STREQ(read.title, "Devoziro");  // the title is never read from the file
    }
}

TEST(RoundTrip, ThreeDigitYearIsWrittenInFourColumns) {
    LoanWorksheet ws = fixture_loan();
    ws.first_payment = 999 * 12 + 5;
    ws.last_payment = 999 * 12 + 16;
    ws.interest_year = 999;
    std::vector<std::string> lines = crlf_lines(analysis_text(ws));
    EXPECT_EQ(lines[6],
              "     First Payment Date [ ]  5-01- 999    Last Payment Date  [ ]  4-01-1000");
    EXPECT_EQ(lines[17].substr(0, 38), "     Interest Loan Year [ ]        999");
}

}  // namespace
