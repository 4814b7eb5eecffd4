// The plan block of an analysis file: written only for a set plan, read
// back exactly, and a hand-edited value taken only where the plan screen
// would take it typed.
#include "file/plan_block.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file_test_support.h"

namespace {

using namespace file_test;

// The fixture's loan of 12 payments, 3 already made, with a plan in every
// part; the amounts are floats that two decimals do not show exactly.
PrepaymentPlan full_plan(const LoanWorksheet& ws) {
    PrepaymentPlan plan = no_plan(ws);
    plan.monthly_extra = 100.004f;
    plan.start_payment = 5;
    plan.yearly_extra = 1234.5671f;
    plan.yearly_month = 6;
    for (int i = 0; i < PLAN_ONE_TIME_CAPACITY; ++i) {
        plan.one_time[i] = {0.001f * static_cast<float>(i + 1), static_cast<std::int16_t>(i + 4)};
    }
    plan.one_time[7] = {9999999.0f, 12};
    return plan;
}

void expect_same_plan(const PrepaymentPlan& read, const PrepaymentPlan& saved) {
    EXPECT_EQ(read.monthly_extra, saved.monthly_extra);
    EXPECT_EQ(read.start_payment, saved.start_payment);
    EXPECT_EQ(read.yearly_extra, saved.yearly_extra);
    EXPECT_EQ(read.yearly_month, saved.yearly_month);
    for (int i = 0; i < PLAN_ONE_TIME_CAPACITY; ++i) {
        EXPECT_EQ(read.one_time[i].amount, saved.one_time[i].amount) << "one-time " << i + 1;
        EXPECT_EQ(read.one_time[i].payment, saved.one_time[i].payment) << "one-time " << i + 1;
    }
}

// Reads `path` into a fresh worksheet; the plan read is returned.
PrepaymentPlan read_plan_of(const std::string& path, LoanWorksheet& read) {
    reset_worksheet(read);
    std::strcpy(read.title, "Devoziro");
    Analysis analysis{read, no_plan(read)};
    analysis.plan.monthly_extra = -1;  // must be replaced by what the file gives
    EXPECT_EQ(read_analysis_named(analysis, path.c_str()), FILE_DONE);
    read = analysis.ws;
    return analysis.plan;
}

TEST(PlanBlock, FileWithoutAPlanIsUnchangedByteForByte) {
    const LoanWorksheet ws = fixture_loan();
    const PrepaymentPlan none = no_plan(ws);
    const std::string without = analysis_text(ws);
    const std::string with_none = capture_file([&](std::FILE* file) {
        EXPECT_TRUE(write_analysis({ws, none}, file, FIXED_DATE));
    });
    EXPECT_EQ(with_none, without);
    EXPECT_EQ(without.find("Prepayment Plan"), std::string::npos);
}

TEST(PlanBlock, RoundTripsWithAndWithoutAPlan) {
    const LoanWorksheet ws = fixture_loan();
    struct Case {
        const char* what;
        PrepaymentPlan plan;
    };
    const Case cases[] = {
        {"no plan", no_plan(ws)},
        {"every part, amounts beyond two decimals", full_plan(ws)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        ASSERT_EQ(save_analysis_as({ws, c.plan}, (folder / "loan").c_str(), FIXED_DATE), FILE_DONE);
        // Amounts in full precision still leave every line within 80 columns.
        for (const std::string& line : crlf_lines(read_all(folder / "loan"))) {
            EXPECT_LE(line.size(), 80u) << line;
        }
        LoanWorksheet read{};
        const PrepaymentPlan plan = read_plan_of(folder / "loan", read);
        expect_same_plan(plan, c.plan);
        EXPECT_EQ(plan_is_set(plan), plan_is_set(c.plan));
        // The worksheet reads as it would without the block.
        LoanWorksheet plain{};
        reset_worksheet(plain);
        std::strcpy(plain.title, "Devoziro");
        ASSERT_EQ(read_worksheet_named(plain, (folder / "loan").c_str()), FILE_DONE);
        EXPECT_EQ(std::memcmp(&plain, &read, sizeof read), 0);
    }
}

// The amounts in full precision among the saved values; the block's page:
// heading, values, the figures, then schedule pages of the plan with the
// extra in its own column, every line within 80 columns.
TEST(PlanBlock, IsPrintableAndFitsEightyColumns) {
    const LoanWorksheet ws = fixture_loan();
    PrepaymentPlan plan = no_plan(ws);
    plan.monthly_extra = 500;
    const std::string text = capture_file([&](std::FILE* file) {
        EXPECT_TRUE(write_analysis({ws, plan}, file, FIXED_DATE));
    });
    const std::string end = "     End of Saved Values\r\n";
    const std::size_t block_at = text.find(end) + end.size();
    const std::vector<std::string> saved = crlf_lines(text.substr(0, block_at));
    const std::vector<std::string> amounts(saved.end() - 11, saved.end() - 1);
    EXPECT_EQ(amounts, (std::vector<std::string>{
                           "     Monthly Extra       500", "     Yearly Extra        0",
                           "     Once 1              0", "     Once 2              0",
                           "     Once 3              0", "     Once 4              0",
                           "     Once 5              0", "     Once 6              0",
                           "     Once 7              0", "     Once 8              0"}));
    const std::vector<std::string> lines = crlf_lines(text.substr(block_at));
    ASSERT_GE(lines.size(), 30u);
    EXPECT_EQ(lines[0], "\f");
    EXPECT_EQ(lines[4], "     Prepayment Plan            Worked    Monthly Payment         888.49");
    EXPECT_EQ(lines[5], "     Arithmetic    [ ] unrounded    Extra payments and what they save");
    EXPECT_EQ(lines[6], "     Monthly Extra [ ]     500.00  from payment [ ]     4");
    EXPECT_EQ(lines[12], "");
    // The balloon after half a year ends both columns with payment 6.
    EXPECT_EQ(lines[14], "     Number of Payments               6              6              0");
    EXPECT_EQ(lines[19].substr(0, 25), "     Balloon at 6        ");
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 80u) << line;
        for (char ch : line) EXPECT_TRUE(ch == '\f' || (ch >= ' ' && ch <= '~')) << line;
    }
    // Payment 4 is the first with the extra.
    bool found = false;
    for (const std::string& line : lines) {
        if (line.rfind("        4-[ ]", 0) == 0) {
            found = true;
            EXPECT_EQ(line.substr(35, 10), "    500.00") << line;
        }
    }
    EXPECT_TRUE(found);
}

// A hand edit of a value line counts where the plan screen would take the
// value typed; otherwise that value is as in no plan, and the rest stand.
TEST(PlanBlock, HandEditedValuesPassTheScreensChecks) {
    const LoanWorksheet ws = fixture_loan();
    PrepaymentPlan plan = no_plan(ws);
    plan.monthly_extra = 200;
    plan.start_payment = 5;
    plan.yearly_extra = 50;
    plan.one_time[0] = {1000, 7};
    const std::string text = capture_file([&](std::FILE* file) {
        EXPECT_TRUE(write_analysis({ws, plan}, file, FIXED_DATE));
    });
    const std::string monthly = "Monthly Extra [ ]     200.00  from payment [ ]     5";
    const std::string yearly = "Yearly Extra  [ ]      50.00  in month     [ ]    12";
    const std::string once = "Once 1 [ ]    1000.00 at [ ]     7";
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        PrepaymentPlan expected;
    };
    PrepaymentPlan edited = plan;
    edited.monthly_extra = 300;
    PrepaymentPlan grouped = plan;
    grouped.one_time[0].amount = 2500;
    PrepaymentPlan no_monthly = plan;
    no_monthly.monthly_extra = 0;
    PrepaymentPlan default_start = plan;
    default_start.start_payment = no_plan(ws).start_payment;
    PrepaymentPlan default_month = plan;
    default_month.yearly_month = 12;
    PrepaymentPlan no_once = plan;
    no_once.one_time[0].amount = 0;
    PrepaymentPlan default_once = plan;
    default_once.one_time[0].payment = no_plan(ws).one_time[0].payment;
    PrepaymentPlan beyond_start = plan;
    beyond_start.start_payment = 13;
    PrepaymentPlan beyond_once = plan;
    beyond_once.one_time[0].payment = 9999;
    const Case cases[] = {
        {"a new amount", monthly, "Monthly Extra [ ]     300.00  from payment [ ]     5", edited},
        {"a saved amount that the value line does not show", "Monthly Extra       200",
         "Monthly Extra       200.5", plan},
        {"a saved amount that is no number", "Yearly Extra        50", "Yearly Extra        5x0",
         plan},
        {"grouped digits", once, "Once 1 [ ]    2,500.00 at [ ]     7", grouped},
        {"a negative amount", monthly, "Monthly Extra [ ]    -200.00  from payment [ ]     5",
         no_monthly},
        {"an amount too wide", monthly, "Monthly Extra [ ] 10000000.00  from payment [ ]     5",
         no_monthly},
        {"a comma that groups nothing", monthly,
         "Monthly Extra [ ]     20,0.00  from payment [ ]     5", no_monthly},
        {"a payment beyond the term, as a shorter term leaves it", monthly,
         "Monthly Extra [ ]     200.00  from payment [ ]    13", beyond_start},
        {"a payment number with a fraction", monthly,
         "Monthly Extra [ ]     200.00  from payment [ ]   1.5", default_start},
        {"an amount with letters after it", monthly,
         "Monthly Extra [ ]      12abc  from payment [ ]     5", no_monthly},
        {"payment 0", monthly, "Monthly Extra [ ]     200.00  from payment [ ]     0",
         default_start},
        {"month 13", yearly, "Yearly Extra  [ ]      50.00  in month     [ ]    13", default_month},
        {"an amount that is no number", once, "Once 1 [ ]    1000.0x at [ ]     7", no_once},
        {"a one-time payment beyond the term", once, "Once 1 [ ]    1000.00 at [ ]  9999",
         beyond_once},
        {"a one-time payment beyond any term", once, "Once 1 [ ]    1000.00 at [ ] 99999",
         default_once},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        write_all(folder / "loan", replaced(text, c.from, c.to));
        LoanWorksheet read{};
        expect_same_plan(read_plan_of(folder / "loan", read), c.expected);
    }
}

// A file saved while the amounts stood in lines of their own after the
// value rows reads them back exactly; a line of them cut short gives its
// amounts as the value rows show them.
TEST(PlanBlock, FilesWithExactValuesLinesStillReadExactly) {
    const std::string text = fixture("plan_exact_values.txt");
    PrepaymentPlan exact{};
    exact.monthly_extra = 123.456f;
    exact.start_payment = 1;
    exact.yearly_extra = 3.333f;
    exact.yearly_month = 12;
    for (OneTimeExtra& once : exact.one_time) once = {0, 1};
    exact.one_time[0] = {45.678f, 5};
    PrepaymentPlan shown = exact;
    shown.monthly_extra = 123.46f;
    shown.yearly_extra = 3.33f;
    shown.one_time[0].amount = 45.68f;
    struct Case {
        const char* what;
        std::string text;
        PrepaymentPlan expected;
    };
    const Case cases[] = {
        {"as saved", text, exact},
        {"a line cut short",
         replaced(text, "Exact Values: 123.456 3.333 45.678 0", "Exact Values: 123.456"), shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        write_all(folder / "loan", c.text);
        LoanWorksheet read{};
        expect_same_plan(read_plan_of(folder / "loan", read), c.expected);
        EXPECT_EQ(read.annual_rate, 7.1875f);
    }
}

// A payment number beyond the term the same file gives reads back as it was
// saved (a term shortened after the plan was typed): it names no row.
TEST(PlanBlock, PaymentsAreCheckedAgainstTheLoanReadFromTheSameFile) {
    const LoanWorksheet ws = fixture_loan();
    PrepaymentPlan plan = no_plan(ws);
    plan.one_time[0] = {100, 12};
    std::string text = capture_file([&](std::FILE* file) {
        EXPECT_TRUE(write_analysis({ws, plan}, file, FIXED_DATE));
    });
    text = replaced(text, "Loan Term (Months) [ ]      12.00", "Loan Term (Months) [ ]      10.00");
    ScratchFolder folder;
    write_all(folder / "loan", text);
    LoanWorksheet read{};
    const PrepaymentPlan got = read_plan_of(folder / "loan", read);
    EXPECT_EQ(read.term_months, 10);
    EXPECT_EQ(got.one_time[0].amount, 100.0f);
    EXPECT_EQ(got.one_time[0].payment, 12);
    EXPECT_TRUE(plan_has_payment_beyond_term(got, read));
}

// The plan is read in the reader's one pass: a pipe, which cannot be read
// twice, gives the plan a file with the same bytes gives.
TEST(PlanBlock, IsReadInTheSamePassFromAPipe) {
    const LoanWorksheet ws = fixture_loan();
    const PrepaymentPlan plan = full_plan(ws);
    const std::string text = capture_file([&](std::FILE* file) {
        EXPECT_TRUE(write_analysis({ws, plan}, file, FIXED_DATE));
    });
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        std::size_t sent = 0;
        while (sent < text.size()) {
            ssize_t n = write(ends[1], text.data() + sent, text.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        close(ends[1]);
    });
    std::FILE* source = fdopen(ends[0], "r");
    ASSERT_NE(source, nullptr);
    const AnalysisRecord record = parse_analysis(source);
    std::fclose(source);
    writer.join();
    LoanWorksheet read{};
    reset_worksheet(read);
    EXPECT_EQ(take_analysis(read, record), 9);
    expect_same_plan(take_plan_block(record.plan, read).plan, plan);
}

TEST(PlanBlock, AFileWithoutABlockReadsAsNoPlan) {
    const LoanWorksheet ws = fixture_loan();
    ScratchFolder folder;
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "loan").c_str(), FIXED_DATE), FILE_DONE);
    LoanWorksheet read{};
    const PrepaymentPlan plan = read_plan_of(folder / "loan", read);
    expect_same_plan(plan, no_plan(read));
}

}  // namespace
