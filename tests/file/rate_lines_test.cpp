// The plan's rate changes and payment rule in an analysis file: saved among
// the saved values and read back exactly, shown on the plan's page, and a
// saved line the plan cannot take named as a line not read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc/rate_changes.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file/plan_block.h"
#include "file_test_support.h"
#include "support/entered_loan.h"

namespace {

using namespace file_test;

// The fixture's loan of 12 payments at 12 %, 3 made, its payment kept at
// changes to rates two decimals do not show, one of them 0 %.
PrepaymentPlan rates_plan(const LoanWorksheet& ws) {
    PrepaymentPlan plan = no_plan(ws);
    plan.payment_rule = PAYMENT_KEPT;
    plan.rate_changes[0] = {4, 7.1875f};
    plan.rate_changes[1] = {6, 0.0f};
    plan.rate_changes[2] = {11, 13.3333f};
    return plan;
}

Analysis read_rates_back(const std::string& path, ReadReport* report = nullptr) {
    Analysis analysis = analysis_of(fixture_loan());
    reset_worksheet(analysis.ws);
    EXPECT_EQ(read_analysis_named(analysis, path.c_str(), report), FILE_DONE);
    return analysis;
}

TEST(RateLines, RoundTripExactly) {
    const LoanWorksheet ws = fixture_loan();
    const Analysis saved = {ws, rates_plan(ws)};
    ASSERT_EQ(check_rate_changes(saved).problem, RATE_PROBLEM_NONE);
    ScratchFolder folder;
    ASSERT_EQ(save_analysis_as(saved, (folder / "loan").c_str(), FIXED_DATE), FILE_DONE);
    const std::string text = read_all(folder / "loan");
    EXPECT_NE(text.find("     At a rate change    2\r\n"), std::string::npos);
    EXPECT_NE(text.find("     Change 1 at payment 4 7.1875\r\n"), std::string::npos);
    EXPECT_NE(text.find("     Change 3 at payment 11 13.3332996\r\n"), std::string::npos);
    EXPECT_NE(text.find("     Change 2 at payment [ ]     6 rate [ ]       0.00"),
              std::string::npos);
    for (const std::string& line : crlf_lines(text)) EXPECT_LE(line.size(), 80u) << line;
    const Analysis back = read_rates_back(folder / "loan");
    EXPECT_TRUE(same_analysis(back, saved));
    EXPECT_EQ(back.plan.payment_rule, PAYMENT_KEPT);
    for (int i = 0; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
        EXPECT_EQ(back.plan.rate_changes[i].payment, saved.plan.rate_changes[i].payment) << i;
        if (rate_change_is_set(saved.plan.rate_changes[i])) {
            EXPECT_EQ(back.plan.rate_changes[i].annual_rate, saved.plan.rate_changes[i].annual_rate)
                << i;
        }
    }
    // Without a rate change not one line of the file speaks of rates.
    PrepaymentPlan extras = no_plan(ws);
    extras.monthly_extra = 50;
    ASSERT_EQ(save_analysis_as({ws, extras}, (folder / "plain").c_str(), FIXED_DATE), FILE_DONE);
    const std::string plain = read_all(folder / "plain");
    EXPECT_EQ(plain.find("rate change"), std::string::npos);
    EXPECT_EQ(plain.find("Change 1"), std::string::npos);
    EXPECT_EQ(plain.find("annual_rate"), std::string::npos);
}

// A saved line of a rate change or of the rule that the plan screen would
// refuse typed is named as not read; the rest of the plan stands.
TEST(RateLines, LinesNotTakenAreNamed) {
    const LoanWorksheet ws = fixture_loan();
    ScratchFolder folder;
    ASSERT_EQ(save_analysis_as({ws, rates_plan(ws)}, (folder / "loan").c_str(), FIXED_DATE),
              FILE_DONE);
    const std::string text = read_all(folder / "loan");
    const std::string first = "Change 1 at payment 4 7.1875";
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        // The first line not read: its label, its text and why.
        const char* label;
        const char* named;
        NotTakenReason reason;
        int changes;  // the rate changes read
        int notes = 1;
    };
    const Case cases[] = {
        // The plan's page then shows a change no saved line gives.
        {"a rate that is no number", first, "Change 1 at payment 4 7x", "",
         "Change 1 at payment 4 7x", NOT_TAKEN_NOT_A_SAVED_VALUE, 2, 2},
        {"a payment number before 2", first, "Change 1 at payment 1 7.1875", "Change 1 at payment",
         "1 7.1875", NOT_TAKEN_REFUSED, 2},
        {"two changes at one payment", first, "Change 1 at payment 6 7.1875", "Change 2 at payment",
         "6 0", NOT_TAKEN_REFUSED, 2},
        {"a kept payment below the interest", first, "Change 1 at payment 4 500",
         "Change 1 at payment", "4 500", NOT_TAKEN_REFUSED, 2},
        {"a rate the Annual Rate field refuses as too wide", first, "Change 1 at payment 4 9999999",
         "Change 1 at payment", "4 9999999", NOT_TAKEN_REFUSED, 2},
        {"a rule that is neither", "At a rate change    2", "At a rate change    3",
         "At a rate change", "3", NOT_TAKEN_REFUSED, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_all(folder / "edited", replaced(text, c.from, c.to));
        ReadReport report;
        const Analysis back = read_rates_back(folder / "edited", &report);
        ASSERT_EQ(report.kept, c.notes);
        if (c.notes > 1) {
            EXPECT_EQ(report.items[1].reason, NOT_TAKEN_SAVED_LINE_MISSING);
        }
        const NotTaken& item = report.items[0];
        EXPECT_STREQ(item.label != nullptr ? item.label : "", c.label);
        EXPECT_STREQ(item.text, c.named);
        EXPECT_EQ(item.reason, c.reason);
        EXPECT_GT(item.line, 23);  // among the saved values, after the worksheet block
        int changes = 0;
        for (const RateChange& change : back.plan.rate_changes) {
            changes += rate_change_is_set(change) ? 1 : 0;
        }
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(check_rate_changes(back).problem, RATE_PROBLEM_NONE);
    }
}

// A file's changes out of payment order are read as the plan they make as a
// whole: with the payment kept, 8.5 % from payment 61 is covered once 3 %
// from payment 13 has lowered the balance, whichever line comes first.
TEST(RateLines, ChangesOutOfOrderAreReadAsOneWhole) {
    const LoanWorksheet ws =
        test_support::entered_loan("house", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                             {FIELD_PURCHASE_PRICE, 250000},
                                             {FIELD_DOWN_PAYMENT, 50000},
                                             {FIELD_TERM_MONTHS, 360},
                                             {FIELD_ANNUAL_RATE, 6.5f}});
    PrepaymentPlan plan = no_plan(ws);
    plan.payment_rule = PAYMENT_KEPT;
    plan.rate_changes[0] = {13, 3.0f};
    plan.rate_changes[1] = {61, 8.5f};
    ScratchFolder folder;
    ASSERT_EQ(save_analysis_as({ws, plan}, (folder / "house").c_str(), FIXED_DATE), FILE_DONE);
    std::string text = read_all(folder / "house");
    text = replaced(text, "Change 1 at payment 13 3\r\n", "Change 1 at payment 61 8.5\r\n");
    text = replaced(text, "Change 2 at payment 61 8.5\r\n", "Change 2 at payment 13 3\r\n");
    write_all(folder / "swapped", text);
    ReadReport report;
    Analysis back = analysis_of(ws);
    ASSERT_EQ(read_analysis_named(back, (folder / "swapped").c_str(), &report), FILE_DONE);
    EXPECT_EQ(report.total, 0);
    EXPECT_EQ(back.plan.rate_changes[0].payment, 13);
    EXPECT_EQ(back.plan.rate_changes[0].annual_rate, 3.0f);
    EXPECT_EQ(back.plan.rate_changes[1].payment, 61);
    EXPECT_EQ(back.plan.rate_changes[1].annual_rate, 8.5f);
}

// A setting the plan's page shows whose saved line is missing is named by
// the page's line: the plan read goes without it.
TEST(RateLines, AMissingSavedLineIsNamedWhereThePageShowsIt) {
    const LoanWorksheet ws = fixture_loan();
    PrepaymentPlan plan = rates_plan(ws);
    plan.arithmetic = PLAN_WHOLE_CENTS;
    const Analysis saved = {ws, plan};
    ASSERT_EQ(check_rate_changes(saved).problem, RATE_PROBLEM_NONE);
    ScratchFolder folder;
    ASSERT_EQ(save_analysis_as(saved, (folder / "loan").c_str(), FIXED_DATE), FILE_DONE);
    const std::string text = read_all(folder / "loan");
    struct Case {
        const char* missing;  // the saved line taken out
        const char* label;
        const char* page_line;  // the page's line that shows the setting
    };
    const Case cases[] = {
        {"     Change 1 at payment 4 7.1875\r\n", "Change 1 at payment",
         "     Change 1 at payment [ ]     4"},
        {"     At a rate change    2\r\n", "At a rate change", "     At a rate change [ ]"},
        {"     Arithmetic          cents\r\n", "Arithmetic", "     Arithmetic    [ ] whole cents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_all(folder / "edited", replaced(text, c.missing, ""));
        const std::string edited = read_all(folder / "edited");
        const std::size_t shown_at = edited.find(c.page_line);
        ASSERT_NE(shown_at, std::string::npos);
        int page_line = 1;
        for (std::size_t i = 0; i < shown_at; ++i) page_line += edited[i] == '\n' ? 1 : 0;
        ReadReport report;
        static_cast<void>(read_rates_back(folder / "edited", &report));
        bool named = false;
        for (int i = 0; i < report.kept; ++i) {
            const NotTaken& item = report.items[i];
            named = named || (item.reason == NOT_TAKEN_SAVED_LINE_MISSING &&
                              std::strcmp(item.label, c.label) == 0 && item.line == page_line);
        }
        EXPECT_TRUE(named);
    }
}

}  // namespace
