// The loan's costs in an analysis file: saved only when set, read back
// exactly, a bad line named as other lines are, and a file without costs as
// it was.
#include "file/cost_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file_test_support.h"

namespace {

using namespace file_test;

// Every value set, the floats beyond what two or three decimals show.
LoanCosts every_cost() {
    LoanCosts costs;
    // NamesABadLineAsOtherLinesAre looks for these values as the file prints them, so changing the
    // points, fees, closing date or day count here means changing its cases too.
    costs.property_tax = 2473.5601f;
    costs.insurance = 1200.125f;
    costs.dues = 45.5f;
    costs.mortgage_insurance = 0.61f;
    costs.points = 0.125f;
    costs.fees = 1999.99f;
    // The order is month, day, year, saved as 12-17-2023; FIXED_DATE is written year first.
    costs.closing = {12, 17, 2023};
    costs.day_count = DAY_COUNT_360;
    return costs;
}

// Takes a whole analysis where analysis_text takes a worksheet, so costs and a plan can reach the
// file. The date is fixed, so the text depends on the analysis alone.
std::string costs_file_text(const Analysis& analysis) {
    return capture_file(
        [&](std::FILE* file) { EXPECT_TRUE(write_analysis(analysis, file, FIXED_DATE)); });
}

// Reads into a freshly reset worksheet, so what comes back is from the text and not left over from
// the loan that was saved. The text must yield at least one value, or the expectation on the count
// fails.
Analysis read_costs_back(const std::string& text, ReadReport* report = nullptr) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "Devoziro");
    Analysis analysis = analysis_of(ws);
    // A file without costs has to clear it as well: a reader that left the costs alone would
    // return 7 here, and costs_are_set would be true.
    analysis.costs.fees = 7;  // must be replaced by what the file gives
    std::FILE* source = stream_holding(text);
    EXPECT_GT(read_analysis_from(analysis, source, report), 0);
    std::fclose(source);
    return analysis;
}

TEST(CostBlock, FileWithoutCostsIsUnchangedByteForByte) {
    const LoanWorksheet ws = fixture_loan();
    const std::string text = costs_file_text(analysis_of(ws));
    EXPECT_EQ(text, analysis_text(ws));
    EXPECT_EQ(text.find("Loan Costs"), std::string::npos);
    EXPECT_FALSE(costs_are_set(read_costs_back(text).costs));
}

TEST(CostBlock, RoundTripsEachValueAloneAndAllTogether) {
    const LoanWorksheet ws = fixture_loan();
    const LoanCosts all = every_cost();
    std::vector<LoanCosts> cases = {all};
    for (CostFieldId field = 0; field < COST_FIELD_COUNT; ++field) {
        // Starts with nothing set, so each case after the first holds a single cost, and a mix-up
        // between two fields shows when it is read back.
        LoanCosts one;
        const FieldValue value = cost_field_value(all, field);
        // A refused value would leave this case without its cost and prove nothing, so the test
        // stops there.
        ASSERT_EQ(apply_cost_value(one, ws, field, value, COST_SAVED), REFUSAL_NONE);
        cases.push_back(one);
    }
    for (const LoanCosts& costs : cases) {
        Analysis analysis = analysis_of(ws);
        analysis.costs = costs;
        const std::string text = costs_file_text(analysis);
        ReadReport report;
        const Analysis read = read_costs_back(text, &report);
        EXPECT_EQ(report.total, 0);
        // Also checks the costs that were not saved: in a case without fees, the 7 put in before
        // the read must be gone.
        EXPECT_TRUE(same_costs(read.costs, costs));
        // The worksheet reads as it would without them.
        EXPECT_TRUE(same_worksheet(read.ws, read_costs_back(analysis_text(ws)).ws));
        // Every line of the printout within 80 columns.
        for (const std::string& line : crlf_lines(text)) EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST(CostBlock, SavesOnlyTheValuesSetAndPrintsThePage) {
    const LoanWorksheet ws = fixture_loan();
    Analysis analysis = analysis_of(ws);
    analysis.costs.mortgage_insurance = 0.61f;
    analysis.costs.closing = {12, 17, 2023};
    const std::string text = costs_file_text(analysis);
    const std::string end = "     End of Saved Values\r\n";
    const std::size_t end_at = text.find(end);
    ASSERT_NE(end_at, std::string::npos);
    // The text stops just before the closing line, so the last two lines are the last two saved
    // values.
    const std::vector<std::string> saved = crlf_lines(text.substr(0, end_at));
    // Nine significant digits bring a float back exactly: 0.61f is really 0.6100000143..., hence
    // 0.610000014.
    EXPECT_EQ(std::vector<std::string>(saved.end() - 2, saved.end()),
              (std::vector<std::string>{"     Mortgage Ins. (%)   0.610000014",
                                        "     Closing Date        12-17-2023"}));
    // The page follows the saved values: a form feed, the banner, the heading.
    const std::string page = text.substr(end_at + end.size());
    EXPECT_EQ(page.substr(0, 3), "\f\r\n");
    EXPECT_NE(page.find("\r\n     Loan Costs "), std::string::npos);
    EXPECT_NE(page.find("     Annual Percentage Rate"), std::string::npos);
    // A plan's block still comes last, after the costs page.
    analysis.plan.monthly_extra = 50;
    const std::string with_plan = costs_file_text(analysis);
    EXPECT_LT(with_plan.find("Loan Costs"), with_plan.find("Prepayment Plan"));
    // The reader has to get past the costs page to find the plan, and neither may disturb the
    // other.
    const Analysis read = read_costs_back(with_plan);
    EXPECT_TRUE(same_costs(read.costs, analysis.costs));
    EXPECT_EQ(read.plan.monthly_extra, 50);
}

TEST(CostBlock, NamesABadLineAsOtherLinesAre) {
    const LoanWorksheet ws = fixture_loan();
    Analysis analysis = analysis_of(ws);
    analysis.costs = every_cost();
    const std::string text = costs_file_text(analysis);
    struct Case {
        const char* from;
        const char* to;
        const char* label;
        NotTakenReason reason;
        const char* text;
    };
    // Text that does not have the form of its field is not a number: abc, or a date with slashes.
    // Text that converts but breaks the field's rule is refused: 2-30-2023 has the form of a date,
    // but February has no day 30. The fees are sought as 1999.98999 because that is 1999.99f in
    // nine digits.
    const Case cases[] = {
        {"Points (%)          0.125", "Points (%)          abc", "Points (%)",
         NOT_TAKEN_NOT_A_NUMBER, "abc"},
        {"Points (%)          0.125", "Points (%)          101", "Points (%)", NOT_TAKEN_REFUSED,
         "101"},
        {"Closing Date        12-17-2023", "Closing Date        2-30-2023", "Closing Date",
         NOT_TAKEN_REFUSED, "2-30-2023"},
        {"Closing Date        12-17-2023", "Closing Date        12/17/2023", "Closing Date",
         NOT_TAKEN_NOT_A_NUMBER, "12/17/2023"},
        {"Days in a Year      360", "Days in a Year      364", "Days in a Year", NOT_TAKEN_REFUSED,
         "364"},
        {"Other Charges       1999.98999", "Other Charges       -1", "Other Charges",
         NOT_TAKEN_REFUSED, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // The first match is the one replaced, and the saved values come before the costs page, so
        // the edit lands on the line the reader takes the value from.
        const std::string edited = replaced(text, c.from, c.to);
        ASSERT_NE(edited, text);
        ReadReport report;
        const Analysis read = read_costs_back(edited, &report);
        // Exactly one, so the damage neither spreads to neighbouring lines nor goes unreported;
        // items[0] is valid only after this.
        ASSERT_EQ(report.total, 1);
        const NotTaken& named = report.items[0];
        EXPECT_STREQ(named.label, c.label);
        EXPECT_EQ(named.reason, c.reason);
        EXPECT_STREQ(named.text, c.text);
        // The worksheet block fills the first 23 lines, so a saved value must be named further
        // down.
        EXPECT_GT(named.line, 23);
        // The other values are read all the same.
        EXPECT_EQ(read.costs.property_tax, analysis.costs.property_tax);
    }
}

TEST(CostBlock, FileCutBeforeOrInsideThePageIsNamed) {
    const LoanWorksheet ws = fixture_loan();
    Analysis analysis = analysis_of(ws);
    analysis.costs.fees = 100;
    const std::string text = costs_file_text(analysis);
    const std::string end = "     End of Saved Values\r\n";
    // The first byte after the closing line, where a file with neither costs nor plan would end.
    const std::size_t page_at = text.find(end) + end.size();
    struct Case {
        const char* what;
        std::size_t length;
        FileCut cut;
    };
    // In the first case the text ends as a whole file without costs does, yet the saved fees call
    // for a page, so it counts as cut. A form feed and banner without the heading still count as
    // before the costs; once the heading is there, the cut is inside them.
    const Case cases[] = {
        {"right after the saved values", page_at, CUT_BEFORE_COSTS},
        {"after the page's banner", text.find("Loan Costs"), CUT_BEFORE_COSTS},
        {"inside the page", text.find("Annual Percentage Rate"), CUT_IN_COSTS},
        {"whole", text.size(), FILE_WHOLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* source = stream_holding(text.substr(0, c.length));
        // Parsed without applying anything to a worksheet, since the kind of cut is all this test
        // compares.
        const AnalysisRecord record = parse_analysis(source);
        std::fclose(source);
        EXPECT_EQ(record.cut, c.cut);
    }
}

}  // namespace
