// --csv NAME --plan and the plan options, run as a script runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "calc/plan_figures.h"
#include "calc/recalculate.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "model/clock.h"
#include "program_run.h"
#include "support/entered_loan.h"
#include "support/scratch_folder.h"

namespace {

using app_test::expect_runs;
using app_test::ExpectedRun;
using app_test::ProgramRun;
using app_test::run_program;
using app_test::TRY_HELP;
using test_support::ScratchFolder;

constexpr char PLAN_HEADER[] =
    "payment,due_date,monthly_payment,extra,principal,interest,balance\r\n";

// 1000 at 12 % over three months from January 2027, saved with `plan` when given.
void save_car(const std::string& path, bool with_plan) {
    LoanWorksheet ws = test_support::short_car_loan();
    PrepaymentPlan plan = no_plan(ws);
    plan.one_time[0] = {100, 1};
    ASSERT_EQ(save_analysis_as({ws, with_plan ? plan : no_plan(ws)}, path.c_str(), today()),
              FILE_DONE);
}

// The same loan with its first payment made.
void save_car_under_way(const std::string& path) {
    LoanWorksheet ws = test_support::short_car_loan();
    ws.payments_paid = 1;
    ASSERT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
    ASSERT_EQ(save_analysis_as(analysis_of(ws), path.c_str(), today()), FILE_DONE);
}

TEST(PlanExport, StatusAndOutputOfEachForm) {
    ScratchFolder folder;
    save_car(folder / "car", false);
    save_car(folder / "planned", true);
    save_car_under_way(folder / "paid");
    // The zero plan's rows are the schedule's with an extra of 0.
    const std::string zero_rows = std::string(PLAN_HEADER) +
                                  "1,2027-01-01,340.02,0.00,330.02,10.00,669.98\r\n"
                                  "2,2027-02-01,340.02,0.00,333.32,6.70,336.66\r\n"
                                  "3,2027-03-01,340.02,0.00,336.66,3.37,0.00\r\n";
    // The last row pays what is owed: the stored balance and interest,
    // 235.655... + 2.356..., summed and stored.
    const std::string saved_rows = std::string(PLAN_HEADER) +
                                   "1,2027-01-01,340.02,100.00,330.02,10.00,569.98\r\n"
                                   "2,2027-02-01,340.02,0.00,334.32,5.70,235.66\r\n"
                                   "3,2027-03-01,238.01,0.00,235.66,2.36,0.00\r\n";
    const std::vector<ExpectedRun> runs = {
        {{"--csv", "planned", "--plan"}, 0, saved_rows, ""},
        {{"--plan", "--csv=planned"}, 0, saved_rows, ""},
        {{"--csv", "car", "--plan"}, 1, "", "tallyvista: car: no prepayment plan\n"},
        {{"--csv", "car", "--extra", "0"}, 0, zero_rows, ""},
        {{"--csv", "planned", "--extra", "0"}, 0, zero_rows, ""},  // in place of the file's
        {{"--csv", "car", "--once", "100@1", "--plan"}, 0, saved_rows, ""},
        {{"--csv", "car", "--once", "1,00.0@1"},
         2,
         "",
         std::string("tallyvista: invalid amount '1,00.0' for --once\n") + TRY_HELP},
        {{"--csv", "car", "--once", "1@2", "--once", "5@4"},
         2,
         "",
         std::string("tallyvista: payment number 4 for --once is beyond the 3 payments of car\n") +
             TRY_HELP},
        {{"--csv", "car", "--extra", "5@4"},
         2,
         "",
         std::string("tallyvista: payment number 4 for --extra is beyond the 3 payments of car\n") +
             TRY_HELP},
        {{"--csv", "paid", "--once", "5@1"},
         2,
         "",
         std::string("tallyvista: payment number 1 for --once is among the 1 payments already "
                     "made of paid\n") +
             TRY_HELP},
        {{"--csv", "car", "--once", "5@1.5"},
         2,
         "",
         std::string("tallyvista: invalid payment number '1.5' for --once\n") + TRY_HELP},
        {{"--csv", "car", "--extra", "12abc"},
         2,
         "",
         std::string("tallyvista: invalid amount '12abc' for --extra\n") + TRY_HELP},
        {{"--csv", "missing", "--plan"}, 1, "", "tallyvista: missing: No such file or directory\n"},
    };
    expect_runs(runs, folder.path());
}

// --csv NAME alone is the amortization schedule, plan or none.
TEST(PlanExport, CsvAloneIgnoresTheSavedPlan) {
    ScratchFolder folder;
    save_car(folder / "car", false);
    save_car(folder / "planned", true);
    ProgramRun plain = run_program({"--csv", "car"}, folder.path());
    ProgramRun planned = run_program({"--csv", "planned"}, folder.path());
    // Without this check, two failed runs with equally empty output would pass the comparison
    // below.
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(planned.out, plain.out);
}

// A plan line of the file that cannot be taken is named on stderr as a
// worksheet line is; the rest of the plan is still read.
TEST(PlanExport, BadPlanLinesAreNamed) {
    ScratchFolder folder;
    save_car(folder / "planned", true);
    std::string text = test_support::read_all(folder / "planned");
    auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("Monthly Extra [ ]       0.00  from payment [ ]     1",
            "Monthly Extra [ ]      -5.00  from payment [ ]   1.5");
    test_support::write_all(folder / "edited", text);
    const ProgramRun run = run_program({"--csv", "edited", "--plan"}, folder.path());
    EXPECT_EQ(run.status, 0);
    const std::size_t edited_at = text.find("Monthly Extra [ ]      -5.00");
    const std::string line = std::to_string(
        1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(edited_at), '\n'));
    EXPECT_EQ(run.err, "tallyvista: edited: line " + line +
                           ": Monthly Extra -5.00 is not allowed\n"
                           "tallyvista: edited: line " +
                           line + ": Monthly Extra from payment 1.5 is not a number\n");
    // The one-time extra of 100 with payment 1 still stands.
    EXPECT_NE(run.out.find("1,2027-01-01,340.02,100.00,"), std::string::npos) << run.out;
}

// The CSV's columns added up as a spreadsheet adds them: every figure of the
// plan is that sum, to the cent, with and without a balloon.
struct CsvSums {
    int rows = 0;
    long long payment = 0;  // cents
    long long extra = 0;
    long long interest = 0;
    long long last_balance = 0;
    long long last_payment = 0;
};

long long cents_of_text(const std::string& text) {
    const std::size_t point = text.find('.');
    const bool negative = text[0] == '-';
    const long long whole = std::stoll(text.substr(negative ? 1 : 0, point));
    const long long cents = whole * 100 + std::stoll(text.substr(point + 1, 2));
    return negative ? -cents : cents;
}

// The cells of the CSV record from `at` to its CR LF.
std::vector<std::string> cells_of(const std::string& csv, std::size_t at, std::size_t end) {
    std::vector<std::string> cells;
    std::size_t from = at;
    for (std::size_t comma = csv.find(',', from); comma < end; comma = csv.find(',', from)) {
        cells.push_back(csv.substr(from, comma - from));
        from = comma + 1;
    }
    cells.push_back(csv.substr(from, end - from));
    return cells;
}

// The plan CSV's columns added up, found by the names of its header (a rate
// change adds annual_rate after due_date).
CsvSums add_up(const std::string& csv) {
    CsvSums sums;
    const std::size_t header_end = csv.find("\r\n");
    const std::vector<std::string> header = cells_of(csv, 0, header_end);
    const auto column = [&](const char* name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    const std::size_t payment = column("monthly_payment");
    const std::size_t extra = column("extra");
    const std::size_t interest = column("interest");
    const std::size_t balance = column("balance");
    std::size_t at = header_end + 2;
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        const std::vector<std::string> cells = cells_of(csv, at, end);
        ++sums.rows;
        sums.payment += cents_of_text(cells[payment]);
        sums.extra += cents_of_text(cells[extra]);
        sums.interest += cents_of_text(cells[interest]);
        sums.last_balance = cents_of_text(cells[balance]);
        sums.last_payment = cents_of_text(cells[payment]);
        at = end + 2;
    }
    return sums;
}

TEST(PlanExport, FiguresAreTheSumsOfTheCsvColumns) {
    struct Case {
        const char* name;
        LoanWorksheet ws;
        float monthly_extra;
        int rows;
    };
    const Case cases[] = {
        {"house, 200 a month", test_support::house_loan(), 200, 250},
        {"house as scheduled", test_support::house_loan(), 0, 360},
        {"house, 7-year balloon", test_support::house_loan(7), 0, 84},
        {"house, 7-year balloon, 200 a month", test_support::house_loan(7), 200, 84},
        {"car", test_support::short_car_loan(), 100, 3},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Analysis analysis = analysis_of(c.ws);
        analysis.plan.monthly_extra = c.monthly_extra;
        analysis.plan.one_time[0] = {0.01f, 1};  // so that every case is a plan
        ASSERT_EQ(save_analysis_as(analysis, (folder / "loan").c_str(), today()), FILE_DONE);
        const ProgramRun run = run_program({"--csv", "loan", "--plan"}, folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const CsvSums sums = add_up(run.out);
        const PlanFigures figures = plan_figures(analysis, PLANNED_ROWS);
        EXPECT_EQ(sums.rows, c.rows);
        EXPECT_EQ(figures.payments, sums.rows);
        EXPECT_EQ(figures.total_interest, sums.interest);
        EXPECT_EQ(figures.total_extra, sums.extra);
        EXPECT_EQ(figures.total_paid, sums.payment + sums.extra);
        EXPECT_EQ(figures.balance_left, sums.last_balance);
        EXPECT_EQ(figures.last_payment, sums.last_payment);
        if (balloon_payment_number(c.ws) > 0) {
            // The balloon: what its row pays beyond the monthly payment.
            Cents monthly = 0;
            ASSERT_TRUE(cents_of_amount(c.ws.monthly_payment, monthly));
            EXPECT_EQ(figures.balloon, sums.last_payment - monthly);
            EXPECT_EQ(sums.last_balance, 0);
        }
    }
}

}  // namespace

namespace {

// --csv NAME --cents: the rows in whole cents under the same header, the
// amortization table's alone, the plan's with --plan or plan options.
TEST(CentsExport, RowsInWholeCents) {
    ScratchFolder folder;
    Analysis house = analysis_of(test_support::house_loan());
    ASSERT_EQ(save_analysis_as(house, (folder / "house").c_str(), today()), FILE_DONE);
    Analysis balloon = analysis_of(test_support::house_loan(7));
    balloon.plan.monthly_extra = 200;
    ASSERT_EQ(save_analysis_as(balloon, (folder / "balloon").c_str(), today()), FILE_DONE);
    struct Case {
        std::vector<std::string> arguments;
        const char* header;
        int rows;
        const char* last;
        long long payments;  // the payment column's sum, in cents
    };
    const Case cases[] = {
        {{"--csv", "house", "--cents"},
         "payment,due_date,monthly_payment,principal,interest,balance",
         360,
         "360,2056-12-01,1259.56,1252.77,6.79,0.00",
         45508582},
        {{"--cents", "--csv", "house", "--extra", "200"},
         "payment,due_date,monthly_payment,extra,principal,interest,balance",
         250,
         "250,2047-10-01,440.30,0.00,437.93,2.37,0.00",
         31521116},
        // The table ignores the balloon; the plan's rows end with it.
        {{"--csv", "balloon", "--cents"},
         "payment,due_date,monthly_payment,principal,interest,balance",
         360,
         nullptr,
         0},
        {{"--csv", "balloon", "--plan", "--cents"},
         "payment,due_date,monthly_payment,extra,principal,interest,balance",
         84,
         nullptr,
         0},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += " " + argument;
        SCOPED_TRACE(trace);
        const ProgramRun run = run_program(c.arguments, folder.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")), c.header);
        const std::size_t last_at = run.out.rfind("\r\n", run.out.size() - 3) + 2;
        const std::string last = run.out.substr(last_at, run.out.size() - 2 - last_at);
        if (c.last != nullptr) {
            EXPECT_EQ(last, c.last);
        }
        EXPECT_EQ(last.substr(last.rfind(',') + 1), "0.00");
        if (std::string(c.header).find("extra") != std::string::npos) {
            const CsvSums sums = add_up(run.out);
            EXPECT_EQ(sums.rows, c.rows);
            if (c.payments != 0) {
                EXPECT_EQ(sums.payment, c.payments);
            }
        } else {
            EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.rows + 1);
            // The table's header has no extra column: the payments are cells 3.
            long long payments = 0;
            std::size_t at = run.out.find("\r\n") + 2;
            while (at < run.out.size()) {
                const std::size_t first = run.out.find(',', run.out.find(',', at) + 1) + 1;
                payments += cents_of_text(run.out.substr(first, run.out.find(',', first) - first));
                at = run.out.find("\r\n", at) + 2;
            }
            if (c.payments != 0) {
                EXPECT_EQ(payments, c.payments);
            }
        }
    }
    // 1000.50 at 12 % over 32,000 months: the payment shown, 10.01, is the
    // month's interest to the cent, and in whole cents the balance would
    // never fall. No header alone with status 0, but why, and status 1.
    const LoanWorksheet thin = test_support::entered_loan("thin", {{FIELD_FIRST_PAYMENT, 13},
                                                                   {FIELD_PURCHASE_PRICE, 1000.5f},
                                                                   {FIELD_TERM_MONTHS, 32000},
                                                                   {FIELD_ANNUAL_RATE, 12}});
    // 0.01 over 1,025 months at 0 %: the payment shows as 0.00, and pays nothing in cents.
    const LoanWorksheet penny = test_support::entered_loan(
        "penny",
        {{FIELD_FIRST_PAYMENT, 13}, {FIELD_PURCHASE_PRICE, 0.01f}, {FIELD_TERM_MONTHS, 1025}});
    ASSERT_EQ(save_analysis_as(analysis_of(penny), (folder / "penny").c_str(), today()), FILE_DONE);
    Analysis thin_plan = analysis_of(thin);
    thin_plan.plan.arithmetic = PLAN_WHOLE_CENTS;
    ASSERT_EQ(save_analysis_as(analysis_of(thin), (folder / "thin").c_str(), today()), FILE_DONE);
    ASSERT_EQ(save_analysis_as(thin_plan, (folder / "thin_plan").c_str(), today()), FILE_DONE);
    const std::vector<ExpectedRun> refused = {
        {{"--csv", "thin", "--cents"},
         1,
         "",
         "tallyvista: thin: in whole cents the payment 10.01 must be above the month's interest of "
         "10.01\n"},
        {{"--csv", "thin", "--cents", "--extra", "1"},
         1,
         "",
         "tallyvista: thin: in whole cents the payment 10.01 must be above the month's interest of "
         "10.01\n"},
        {{"--csv", "penny", "--cents"},
         1,
         "",
         "tallyvista: penny: in whole cents the payment 0.00 must be above the month's interest of "
         "0.00\n"},
        {{"--csv", "thin_plan", "--plan"},
         1,
         "",
         "tallyvista: thin_plan: in whole cents the payment 10.01 must be above the month's "
         "interest of 10.01\n"},
    };
    expect_runs(refused, folder.path());
    // In the worksheet's arithmetic the loan has its rows.
    EXPECT_EQ(run_program({"--csv", "thin"}, folder.path()).status, 0);

    // The worksheet's arithmetic stays the worksheet's own: --cents names
    // how --csv writes its rows.
    const ProgramRun alone = run_program({"--cents"}, folder.path());
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.err, std::string("tallyvista: option '--cents' goes with --csv\n") + TRY_HELP);
}

// Whole cents follow the plan's rate changes: the payment worked out again to
// the cent, or kept with the rows running on past the term, or refused where
// it no longer covers the interest.
TEST(CentsExport, RateChanges) {
    ScratchFolder folder;
    ASSERT_EQ(save_analysis_as(analysis_of(test_support::house_loan()), (folder / "house").c_str(),
                               today()),
              FILE_DONE);
    const ProgramRun reamortized =
        run_program({"--csv", "house", "--cents", "--rate", "8@61"}, folder.path());
    ASSERT_EQ(reamortized.status, 0) << reamortized.err;
    EXPECT_NE(
        reamortized.out.find("\r\n60,2031-12-01,6.50,1264.14,0.00,248.68,1015.46,187221.64\r\n"
                             "61,2032-01-01,8.00,1445.01,0.00,196.87,1248.14,187024.77\r\n"),
        std::string::npos);
    CsvSums sums = add_up(reamortized.out);
    EXPECT_EQ(sums.rows, 360);
    EXPECT_EQ(sums.last_payment, 144212);
    EXPECT_EQ(sums.payment, 50934851);
    EXPECT_EQ(sums.interest, 30934851);
    EXPECT_EQ(sums.last_balance, 0);

    const ProgramRun kept = run_program(
        {"--csv", "house", "--cents", "--rate", "8@61", "--keep-payment"}, folder.path());
    ASSERT_EQ(kept.status, 0) << kept.err;
    sums = add_up(kept.out);
    EXPECT_EQ(sums.rows, 718);
    EXPECT_EQ(sums.last_payment, 83107);
    EXPECT_EQ(sums.payment, 90721945);
    EXPECT_EQ(sums.last_balance, 0);

    // 0 % over 20,000 months from 1-0001, then 12 %: the annuity payment
    // rounds to the month's interest of a half cent, and the payment worked
    // out is a cent above it, so that the balance falls and the loan ends.
    const LoanWorksheet long_loan = test_support::entered_loan(
        "long",
        {{FIELD_FIRST_PAYMENT, 13}, {FIELD_PURCHASE_PRICE, 90005}, {FIELD_TERM_MONTHS, 20000}});
    ASSERT_EQ(save_analysis_as(analysis_of(long_loan), (folder / "long").c_str(), today()),
              FILE_DONE);
    const ProgramRun half_cent =
        run_program({"--csv", "long", "--cents", "--rate", "12@2"}, folder.path());
    ASSERT_EQ(half_cent.status, 0) << half_cent.err;
    EXPECT_NE(half_cent.out.find("\r\n2,0001-02-01,12.00,900.02,0.00,0.01,900.01,90000.49\r\n"),
              std::string::npos);
    sums = add_up(half_cent.out);
    EXPECT_EQ(sums.rows, 1106);
    EXPECT_EQ(sums.last_payment, 44792);
    EXPECT_EQ(sums.payment, 99407450);
    EXPECT_EQ(sums.interest, 90406950);
    EXPECT_EQ(sums.last_balance, 0);

    const ProgramRun refused = run_program(
        {"--csv", "house", "--cents", "--rate", "9@61", "--keep-payment"}, folder.path());
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              std::string("tallyvista: --rate 9@61: Payment 1264.14 must be above the interest "
                          "1404.16 at payment 61.\n") +
                  TRY_HELP);
}

// A plan whose only setting is whole cents is a plan: saved, read back, and
// its CSV is the loan's own schedule in cents.
TEST(CentsExport, APlanOfWholeCentsAlone) {
    ScratchFolder folder;
    Analysis analysis = analysis_of(test_support::house_loan());
    analysis.plan.arithmetic = PLAN_WHOLE_CENTS;
    ASSERT_EQ(save_analysis_as(analysis, (folder / "cents").c_str(), today()), FILE_DONE);
    const std::string text = test_support::read_all(folder / "cents");
    EXPECT_NE(text.find("\r\n     Arithmetic          cents\r\n     End of Saved Values\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("     Arithmetic    [ ] whole cents  Extra payments and what they save"),
              std::string::npos);
    Analysis back = analysis_of(test_support::short_car_loan());
    ASSERT_EQ(read_analysis_named(back, (folder / "cents").c_str()), FILE_DONE);
    EXPECT_TRUE(plan_is_set(back.plan));
    EXPECT_EQ(back.plan.arithmetic, PLAN_WHOLE_CENTS);
    EXPECT_EQ(back.plan.monthly_extra, 0.0f);
    const ProgramRun plan = run_program({"--csv", "cents", "--plan"}, folder.path());
    const ProgramRun table = run_program({"--csv", "cents", "--cents"}, folder.path());
    ASSERT_EQ(plan.status, 0);
    const CsvSums sums = add_up(plan.out);
    EXPECT_EQ(sums.rows, 360);
    EXPECT_EQ(sums.payment, 45508582);
    EXPECT_EQ(sums.last_payment, 125956);
    EXPECT_EQ(table.out.substr(table.out.rfind("360,")),
              "360,2056-12-01,1259.56,1252.77,6.79,0.00\r\n");

    // A word that names no arithmetic is named, and the rest of the plan read.
    std::string edited = text;
    edited.replace(edited.find("Arithmetic          cents"), 25, "Arithmetic          dimes");
    test_support::write_all(folder / "dimes", edited);
    const ProgramRun dimes = run_program({"--csv", "dimes", "--plan"}, folder.path());
    EXPECT_EQ(dimes.status, 1);
    EXPECT_NE(dimes.err.find(": Arithmetic dimes is not allowed\n"), std::string::npos)
        << dimes.err;
}

}  // namespace
