// Files cut short and lines that cannot be read whole: each is named, first
// for a cut, and what the file still holds is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "calc/prepayment_plan.h"
#include "file/analysis_reader.h"
#include "file_test_support.h"
#include "model/banner.h"
#include "support/same_worksheet.h"

namespace cut_file {
namespace {

using namespace file_test;
using test_support::expect_same_worksheet;

// A rate the block prints as 7.19: read from the saved values it is 7.1875.
LoanWorksheet rate_loan() {
    return typed_worksheet(fixture_loan(), {{FIELD_ANNUAL_RATE, "7.1875"}});
}

PrepaymentPlan some_plan(const LoanWorksheet& ws) {
    PrepaymentPlan plan = no_plan(ws);
    plan.monthly_extra = 100.004f;
    plan.start_payment = 5;
    return plan;
}

std::string without_crs(const std::string& text) {
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out),
                 [](char ch) { return ch != '\r'; });
    return out;
}

// Where line `number` (from 1) of `text` ends, after its line end.
std::size_t after_line(const std::string& text, int number) {
    std::size_t at = 0;
    for (int i = 0; i < number; ++i) at = text.find('\n', at) + 1;
    return at;
}

// Lines in `text`, a last one without its line end included.
int lines_in(std::string_view text) {
    const auto ends = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

struct Read {
    LoanWorksheet ws;
    ReadReport report;
};

Read read_of(std::string_view text) {
    Read read{fixture_loan(), {}};
    std::FILE* file = stream_holding(std::string(text));
    static_cast<void>(read_worksheet_from(read.ws, file, &read.report));
    std::fclose(file);
    return read;
}

TEST(CutFile, AWholeFileNamesNoCut) {
    const LoanWorksheet ws = rate_loan();
    const std::string without = analysis_text(ws);
    const std::string with = capture_file([&](std::FILE* file) {
        EXPECT_TRUE(write_analysis({ws, some_plan(ws)}, file, FIXED_DATE));
    });
    const LoanWorksheet nothing_financed =
        typed_worksheet(fixture_loan(), {{FIELD_DOWN_PAYMENT, "12000"}});
    for (const std::string& whole : {without, with, without_crs(without), without_crs(with),
                                     analysis_text(nothing_financed)}) {
        const Read read = read_of(whole);
        EXPECT_EQ(read.report.total, 0);
    }
    expect_same_worksheet(read_of(without).ws, ws);
}

// Cut anywhere the writer does not end a file, the read names the cut, on
// the file's last line, before anything else; the values before the cut
// are taken, the saved rate where the cut follows it.
TEST(CutFile, EachCutIsNamedFirstAndWhatComesBeforeItIsRead) {
    const LoanWorksheet ws = rate_loan();
    const std::string without = analysis_text(ws);
    const std::string with = capture_file([&](std::FILE* file) {
        EXPECT_TRUE(write_analysis({ws, some_plan(ws)}, file, FIXED_DATE));
    });
    const std::size_t saved_values = without.find("Saved Values");
    const std::size_t saved_rate = without.find("\n", without.find("Annual Rate", saved_values));
    const std::size_t saved_end = with.find("\n", with.find("End of Saved Values")) + 1;
    const std::size_t plan_page = with.find("\f", saved_end);
    const float printed = 7.19f;
    const float exact = 7.1875f;
    const float unread = fixture_loan().annual_rate;
    struct Cut {
        const char* what;
        const std::string* text;
        std::size_t length;
        FileCut cut;
        float rate;
    };
    const Cut cuts[] = {
        {"in the worksheet block's first lines", &without, 300, CUT_IN_BLOCK, unread},
        {"after the value lines, inside the block", &without, after_line(without, 20), CUT_IN_BLOCK,
         printed},
        {"in the graph", &without, after_line(without, 30), CUT_BEFORE_SAVED_VALUES, printed},
        {"in the schedule", &without, saved_values - 200, CUT_BEFORE_SAVED_VALUES, printed},
        {"right before the saved values' heading", &without, saved_values - 5,
         CUT_BEFORE_SAVED_VALUES, printed},
        {"inside the saved values, before the rate", &without, saved_values + 100,
         CUT_IN_SAVED_VALUES, printed},
        {"inside the saved values, after the rate", &without, saved_rate + 1, CUT_IN_SAVED_VALUES,
         exact},
        {"before the end line's last letter", &without, without.size() - 3, CUT_IN_SAVED_VALUES,
         exact},
        {"before the last line end", &without, without.size() - 1, CUT_IN_LINE, exact},
        {"right after the saved values of a plan", &with, saved_end, CUT_BEFORE_PLAN, exact},
        {"on the plan's first page", &with, plan_page + 400, CUT_IN_PLAN, exact},
        {"in the plan's schedule", &with, with.size() - 300, CUT_IN_PLAN, exact},
        {"before the plan's last line end", &with, with.size() - 2, CUT_IN_LINE, exact},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        const std::string_view text = std::string_view(*cut.text).substr(0, cut.length);
        const Read read = read_of(text);
        ASSERT_GT(read.report.kept, 0);
        const NotTaken& first = read.report.items[0];
        EXPECT_EQ(first.reason, NOT_TAKEN_CUT_SHORT);
        EXPECT_EQ(first.cut, cut.cut);
        EXPECT_EQ(first.line, lines_in(text));
        EXPECT_TRUE(report_names_cut(read.report));
        EXPECT_EQ(read.ws.annual_rate, cut.rate);
    }
}

// A saved line that cannot be read whole is named with the reason, and the
// printed value stands in for it; every other saved value is taken.
TEST(DamagedLine, ASavedLineThatCannotBeReadWholeIsNamed) {
    const LoanWorksheet ws = rate_loan();
    const std::string text = analysis_text(ws);
    const std::size_t rate_at = text.find("     Annual Rate (%)", text.find("Saved Values"));
    const std::size_t rate_end = text.find("\r\n", rate_at);
    const int rate_line = lines_in(std::string_view(text).substr(0, rate_at)) + 1;
    const std::string rate_line_text = text.substr(rate_at, rate_end - rate_at);
    struct Damage {
        const char* what;
        std::string line;
        NotTakenReason reason;
    };
    const Damage damages[] = {
        {"a NUL after the value", rate_line_text + std::string(1, '\0'), NOT_TAKEN_HOLDS_NUL},
        {"a NUL inside the label", "     Annual" + std::string(1, '\0') + " Rate (%)     7.1875",
         NOT_TAKEN_HOLDS_NUL},
        {"5,000 trailing blanks", rate_line_text + std::string(5000, ' '), NOT_TAKEN_TOO_LONG},
        {"a 64 KB line of garbage", std::string(65536, 'g'), NOT_TAKEN_TOO_LONG},
        {"garbage past a block", "     Annual Rate (%)     7.1875" + std::string(70000, '#'),
         NOT_TAKEN_TOO_LONG},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string damaged = text;
        damaged.replace(rate_at, rate_end - rate_at, damage.line);
        const Read read = read_of(damaged);
        ASSERT_EQ(read.report.total, 1);
        EXPECT_EQ(read.report.items[0].reason, damage.reason);
        EXPECT_EQ(read.report.items[0].line, rate_line);
        EXPECT_EQ(read.ws.annual_rate, 7.19f);
        EXPECT_EQ(read.ws.purchase_price, ws.purchase_price);
        EXPECT_EQ(read.ws.balloon_years, ws.balloon_years);
    }
}

// A cut stays named first beside a damaged line before it, in a file with a
// plan as in one without.
TEST(DamagedLine, ACutIsNamedBeforeADamagedLine) {
    const LoanWorksheet ws = rate_loan();
    const std::string with = capture_file([&](std::FILE* file) {
        EXPECT_TRUE(write_analysis({ws, some_plan(ws)}, file, FIXED_DATE));
    });
    for (const std::string& whole : {analysis_text(ws), with}) {
        std::string damaged = whole;
        const std::size_t rate_at = damaged.find("Annual Rate (%)", damaged.find("Saved Values"));
        damaged.insert(rate_at, 1, '\0');
        const std::string_view text = std::string_view(damaged).substr(0, damaged.size() - 3);
        const Read read = read_of(text);
        ASSERT_GE(read.report.kept, 2);
        EXPECT_TRUE(report_names_cut(read.report));
        EXPECT_EQ(read.report.items[0].line, lines_in(text));
        EXPECT_EQ(read.report.items[1].reason, NOT_TAKEN_HOLDS_NUL);
    }
}

}  // namespace
}  // namespace cut_file

namespace cut_file {
namespace {

// A schedule that ends after one of its pages, short of the term the block
// gives, is named as cut, with the term; one that reaches the term ends as
// a file saved before the saved values existed.
TEST(CutFile, ACutAfterASchedulePageIsToldByTheTerm) {
    const LoanWorksheet ws = typed_worksheet(rate_loan(), {{FIELD_TERM_MONTHS, "120"}});
    const std::string whole = analysis_text(ws);
    const std::string rule = "     " + std::string(RULE_LINE, sizeof RULE_LINE - 2) + "\r\n";
    const std::size_t first_page = whole.find("\f");
    const std::size_t second_page = whole.find("\f", first_page + 1);
    struct Case {
        const char* what;
        std::size_t length;
        bool named;
    };
    const Case cases[] = {
        {"after the first page", second_page, true},
        {"after the second page", whole.find("\f", second_page + 1), true},
        {"after the last page", whole.find("\r\n     Saved Values"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string_view text = std::string_view(whole).substr(0, c.length);
        ASSERT_TRUE(text.substr(text.size() - rule.size()) == rule);
        const Read read = read_of(text);
        if (!c.named) {
            EXPECT_EQ(read.report.total, 0);
            continue;
        }
        ASSERT_TRUE(report_names_cut(read.report));
        EXPECT_EQ(read.report.items[0].cut, CUT_IN_SCHEDULE);
        EXPECT_EQ(read.report.items[0].term, 120);
        EXPECT_EQ(read.report.items[0].line, lines_in(text));
    }
}

// A saved values' heading with a NUL in it or too long to read whole is
// named, and the values under it are read all the same.
TEST(DamagedLine, ADamagedHeadingIsNamedAndItsValuesRead) {
    const std::string text = analysis_text(rate_loan());
    const std::size_t heading_at = text.find("     Saved Values");
    const int heading_line = lines_in(std::string_view(text).substr(0, heading_at)) + 1;
    const std::string heading = "     Saved Values (full precision)";
    struct Damage {
        const char* what;
        std::string line;
        NotTakenReason reason;
    };
    const Damage damages[] = {
        {"a NUL inside", "     Saved" + std::string(1, '\0') + " Values (full precision)",
         NOT_TAKEN_HOLDS_NUL},
        {"a NUL after it", heading + std::string(1, '\0'), NOT_TAKEN_HOLDS_NUL},
        {"5,000 blanks after it", heading + std::string(5000, ' '), NOT_TAKEN_TOO_LONG},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string damaged = text;
        damaged.replace(heading_at, heading.size(), damage.line);
        const Read read = read_of(damaged);
        ASSERT_EQ(read.report.total, 1);
        EXPECT_EQ(read.report.items[0].reason, damage.reason);
        EXPECT_EQ(read.report.items[0].line, heading_line);
        EXPECT_EQ(read.ws.annual_rate, 7.1875f);
    }
}

// Saved values past the reader's search limit are named, not taken for
// absent.
TEST(CutFile, SavedValuesBeyondTheSearchLimitAreNamed) {
    const std::string text = analysis_text(rate_loan());
    const std::size_t saved_at = text.find("\r\n     Saved Values");
    std::string filler;
    const std::string row(78, '=');
    while (filler.size() <= SAVED_VALUES_SEARCH_LIMIT) filler += row + "\r\n";
    const std::string past = text.substr(0, saved_at) + filler + text.substr(saved_at);
    const Read read = read_of(past);
    ASSERT_GE(read.report.kept, 1);
    EXPECT_EQ(read.report.items[read.report.kept - 1].reason, NOT_TAKEN_BEYOND_LIMIT);
    EXPECT_EQ(read.ws.annual_rate, 7.19f);
}

}  // namespace
}  // namespace cut_file
