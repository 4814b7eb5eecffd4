// --journal: the journals of a table of loans, checked by hledger, Ledger
// and Beancount themselves, and set beside the --csv --cents rows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <signal.h>

#include "calc/loan_costs.h"
#include "calc/recalculate.h"
#include "file/analysis_writer.h"
#include "model/clock.h"
#include "program_run.h"
#include "support/captured_text.h"
#include "support/entered_loan.h"
#include "support/scratch_folder.h"

namespace {

using app_test::ProgramRun;
using app_test::run_program;
using test_support::ScratchFolder;

// A run of one of the accounting tools.
struct ToolRun {
    // It stays -1 when the fork fails or a signal ends the tool, so neither is taken for an exit
    // status.
    int status;  // 127 when it could not be started
    std::string out;
    std::string err;
};

// Forks and runs the tool found on the PATH, with its two output streams caught apart, and waits
// for it to end. No shell is involved, so blanks, quotes and signs such as $ in an argument reach
// the tool as they are.
ToolRun run_tool(const std::vector<std::string>& arguments) {
    ToolRun run{-1, "", ""};
    // execvp wants an array of char* closed by a null pointer. The pointers lead into the strings
    // of `arguments`, which outlive the call.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The captures are nested so that both streams are open when the child is forked.
    run.err = test_support::capture_file([&](std::FILE* err) {
        run.out = test_support::capture_file([&](std::FILE* out) {
            // Text still in a stdio buffer at the fork would be copied into the child; flushing
            // first leaves nothing to copy.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                dup2(fileno(out), 1);
                dup2(fileno(err), 2);
                // execvp returns only when the program could not be started. _exit then ends the
                // child without the test program's exit handlers, and 127 is the status that the
                // tests answer with INSTALL_HINT.
                execvp(argv[0], argv.data());
                _exit(127);
            }
            int status = 0;
            // pid is tested first because after a failed fork it is -1, and waitpid would take
            // that as any child.
            if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
                run.status = WEXITSTATUS(status);
            }
        });
    });
    return run;
}

// The tools are part of what the tests need: missing, they fail the test and
// say how to get them, never skip it.
constexpr char INSTALL_HINT[] =
    " is not installed: scripts/install-deps.sh test (or make test) installs the hledger, "
    "ledger and beancount packages";

// The values are indexes into TOOLS, so the two must keep the same order.
enum Tool : std::int8_t { TOOL_HLEDGER, TOOL_LEDGER, TOOL_BEANCOUNT };

struct ToolEntry {
    const char* format;  // as --journal names it
    const char* program;
};

// Beancount's checker has a name of its own, bean-check, which is why the program stands beside
// the format.
constexpr ToolEntry TOOLS[] = {
    {"hledger", "hledger"},
    {"ledger", "ledger"},
    {"beancount", "bean-check"},
};

// The strict check of the journal `path`: its status and what it said.
ToolRun check_journal(Tool tool, const std::string& path) {
    // The tools read the journal from a file and answer by exit status: 0 when it is accepted.
    switch (tool) {
        case TOOL_HLEDGER:
            // With -s hledger also wants accounts and commodities declared, and ordereddates adds
            // that the transactions stand in order of date.
            return run_tool({"hledger", "-f", path, "check", "-s", "ordereddates"});
        case TOOL_LEDGER:
            // The empty init file keeps a user's own Ledger settings out of the check. --pedantic
            // makes an undeclared account or commodity an error, where --strict alone gives a
            // warning. The balance report is asked for because Ledger needs a command to run.
            return run_tool({"ledger", "--init-file", "/dev/null", "--strict", "--pedantic", "-f",
                             path, "bal"});
        case TOOL_BEANCOUNT:
            return run_tool({"bean-check", path});
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// Cents of an amount as a tool shows it: "$-199,819.19", "-199819.19 USD", "0".
long long tool_cents(const std::string& text) {
    // Keeping only digits, minus signs and points drops the currency, the thousands commas and the
    // bytes of letters beyond ASCII. "$-199,819.19" becomes "-199819.19" and then -19981919.
    std::string number;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') number += c;
    }
    if (number.empty()) return -1;
    // The sign is taken off before the parts are added, so the cents count in the same direction
    // as the whole units, and an amount such as -0.50 keeps its sign although its whole part is 0.
    const bool negative = number[0] == '-';
    if (negative) number.erase(0, 1);
    const std::size_t point = number.find('.');
    long long cents = std::stoll(number.substr(0, point)) * 100;
    // Two decimals count. One is filled up, "5" to "50", and what follows the second is cut, so
    // "980" gives 98.
    if (point != std::string::npos)
        cents += std::stoll((number.substr(point + 1) + "00").substr(0, 2));
    return negative ? -cents : cents;
}

// A text that ends in a line feed gives no empty line after it, an empty text gives no lines, and
// a last line without a line feed is kept. A CR stays on its line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    if (from < text.size()) lines.push_back(text.substr(from));
    return lines;
}

// The cells of one line of a tool's CSV, quotes and a CR at the end taken off.
std::vector<std::string> csv_cells(const std::string& line) {
    // The list starts with one cell, so a line without commas gives one. Quotes only switch the
    // state and are dropped; a comma inside them stays in its cell: "a,b",2 gives a,b and 2.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '\r') continue;
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// The tool's own report of the loan's balance after each payment, by payment
// number (0: the loan made), in cents.
std::map<int, long long> balances_reported(Tool tool, const std::string& path,
                                           const std::string& account) {
    // Where several postings bear the same payment number, the later one replaces the earlier,
    // which leaves the total after the whole payment. Failures here are EXPECT, since ASSERT
    // cannot stand in a function that returns a value.
    std::map<int, long long> balances;
    switch (tool) {
        case TOOL_HLEDGER: {
            // The account is anchored at both ends because hledger takes it as a regular
            // expression and would otherwise match accounts that merely contain it.
            const ToolRun run =
                run_tool({"hledger", "-f", path, "reg", "^" + account + "$", "-O", "csv"});
            EXPECT_EQ(run.status, 0) << run.err;
            const std::vector<std::string> lines = lines_of(run.out);
            for (std::size_t i = 1; i < lines.size(); ++i) {
                const std::vector<std::string> cells = csv_cells(lines[i]);
                if (cells.size() == 7) balances[std::stoi(cells[2])] = tool_cents(cells[6]);
            }
            break;
        }
        case TOOL_LEDGER: {
            // The format prints just the code and the running total, parted by a bar, and no
            // header, so the lines are read from the first on.
            const ToolRun run =
                run_tool({"ledger", "--init-file", "/dev/null", "-f", path, "reg",
                          "^" + account + "$", "--format", "%(code)|%(display_total)\n"});
            EXPECT_EQ(run.status, 0) << run.err;
            for (const std::string& line : lines_of(run.out)) {
                const std::size_t bar = line.find('|');
                if (bar != std::string::npos) {
                    balances[std::stoi(line.substr(0, bar))] = tool_cents(line.substr(bar + 1));
                }
            }
            break;
        }
        case TOOL_BEANCOUNT: {
            // Beancount's transactions carry no code here, so the payment number comes from the
            // narration, and `balance` is the running total of the rows selected.
            const ToolRun run =
                run_tool({"bean-query", "-f", "csv", path,
                          "SELECT narration, balance WHERE account = '" + account + "'"});
            EXPECT_EQ(run.status, 0) << run.err;
            const std::vector<std::string> lines = lines_of(run.out);
            for (std::size_t i = 1; i < lines.size(); ++i) {
                const std::vector<std::string> cells = csv_cells(lines[i]);
                if (cells.size() != 2) continue;
                const std::size_t number = cells[0].find("Payment ");
                // "Payment " is 8 characters long, so "Payment 12" gives 12. The narration "Amount
                // financed" holds no such word and becomes number 0, the loan made.
                const int payment = number == std::string::npos ? 0 : std::stoi(cells[0].substr(8));
                // An empty inventory is Beancount's 0.
                const bool empty = cells[1].find_first_not_of(' ') == std::string::npos;
                balances[payment] = empty ? 0 : tool_cents(cells[1]);
            }
            break;
        }
    }
    return balances;
}

// The column `name` of --csv --cents, by payment number, found by the
// header's names.
std::map<int, long long> csv_column(const std::string& csv, const std::string& name) {
    std::map<int, long long> values;
    const std::vector<std::string> lines = lines_of(csv);
    const std::vector<std::string> header = csv_cells(lines.at(0));
    // A name not in the header gives the header's size as the column. The expectation below then
    // fails, the loop is skipped and the map comes back empty.
    const std::size_t column =
        static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    EXPECT_LT(column, header.size()) << name;
    for (std::size_t i = 1; i < lines.size() && column < header.size(); ++i) {
        const std::vector<std::string> cells = csv_cells(lines[i]);
        // The first cell is the payment number. A row with too few cells throws at `at` rather
        // than being passed over.
        values[std::stoi(cells[0])] = tool_cents(cells.at(column));
    }
    return values;
}

// The balance column, with 0 the amount financed.
std::map<int, long long> csv_balances(const std::string& csv, long long financed) {
    // The CSV has no row for the loan itself, while the journal opens with one; entry 0 makes the
    // two comparable key by key.
    std::map<int, long long> balances = csv_column(csv, "balance");
    balances[0] = financed;
    return balances;
}

// The amounts are whole cents, so the sum is exact and can be compared with a tool's total by
// equality.
long long column_sum(const std::map<int, long long>& column) {
    long long sum = 0;
    for (const auto& [payment, cents] : column) sum += cents;
    return sum;
}

// The journal with the loan's assertion on line `line` (from 0) changed by a cent.
std::string cent_off(const std::string& journal, std::size_t line_index) {
    // Replaces the amount in place, one cent up: "$-669.98" becomes "$-669.97" and "0.00" becomes
    // "0.01". The currency before or after it is left alone.
    std::vector<std::string> lines = lines_of(journal);
    std::string& line = lines[line_index];
    // The last number of the line: the balance asserted.
    std::size_t end = line.find_last_of("0123456789") + 1;
    // Walks back over digits, points and minus signs to where the amount begins, after the $ or
    // the blank before it.
    std::size_t start = line.find_last_not_of("0123456789.-", end - 1) + 1;
    const std::string number = line.substr(start, end - start);
    // Beancount's assertions are written with three decimals, "-669.980". Beancount takes its
    // tolerance from the decimals given, and with two a difference of one cent would still be
    // accepted, so the changed amount must keep its third decimal.
    const std::size_t decimals = number.size() - number.find('.') - 1;
    const long long changed = tool_cents(number) + 1;
    char text[64];
    // The sign is printed apart from the number because a division such as -99 / 100 gives 0 and
    // would lose it.
    std::snprintf(text, sizeof text, "%s%lld.%02lld%s", changed < 0 ? "-" : "",
                  std::llabs(changed) / 100, std::llabs(changed) % 100, decimals == 3 ? "0" : "");
    line.replace(start, end - start, text);
    std::string out;
    // The lines are put back with a line feed after each, so the result differs from a journal
    // that ends in one by the changed amount alone.
    for (const std::string& each : lines) out += each + "\n";
    return out;
}

// Lines of the journal that assert the loan's balance, in order.
std::vector<std::size_t> assertion_lines(const std::string& journal, Tool tool) {
    std::vector<std::size_t> found;
    const std::vector<std::string> lines = lines_of(journal);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Beancount asserts a balance in a directive on a line of its own; the other two formats
        // put the assertion after " = " on the posting.
        const bool asserts = tool == TOOL_BEANCOUNT
                                 ? lines[i].find(" balance ") != std::string::npos
                                 : lines[i].find(" = ") != std::string::npos;
        if (asserts) found.push_back(i);
    }
    return found;
}

// Each analysis is saved under its title, as the worksheet saves it, or
// under `file`; the name read is the title, as on the worksheet, where it
// fits the title.
struct JournalCase {
    const char* what;
    Analysis analysis;
    std::vector<std::string> plan_options;  // after the name, for --journal and --csv --cents alike
    // The account expected for the title: its words run together with a capital first, and signs
    // such as quotes and semicolons left out, so house gives House.
    std::string loan_account;
    // The number of the last payment, or 0 where the case leaves it unchecked, as with extra
    // payments that shorten the loan.
    int payments;
    // Null means that the file is named by the loan's title.
    const char* file = nullptr;
};

// The first payment is in January 2027 for every loan made here. The title also names the file,
// unless the case gives another name.
LoanWorksheet loan_of(const char* title, float price, float down, int months, float rate) {
    return test_support::entered_loan(title, {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                              {FIELD_PURCHASE_PRICE, price},
                                              {FIELD_DOWN_PAYMENT, down},
                                              {FIELD_TERM_MONTHS, months},
                                              {FIELD_ANNUAL_RATE, rate}});
}

// The house loan with mortgage insurance at 0.5 %, 3,000 of tax and 1,200 of
// insurance a year, closing on the 15th of the month before the first
// payment; titled `title`.
Analysis insured_house(const char* title) {
    Analysis analysis = analysis_of(test_support::house_loan());
    // strcpy checks no length, so the title passed has to fit the worksheet's field.
    std::strcpy(analysis.ws.title, title);
    analysis.costs.mortgage_insurance = 0.5f;
    // With the 1,200 of insurance below, this makes 4,200 a year, or 350.00 of escrow with each
    // payment: 126,000.00 over 360 payments.
    analysis.costs.property_tax = 3000;
    analysis.costs.insurance = 1200;
    analysis.costs.closing = {12, 15, 2026};
    return analysis;
}

std::vector<JournalCase> journal_cases() {
    // These extras are saved in the analysis file itself, which is why the case asks for them with
    // --plan and not with options of their own.
    Analysis extras = analysis_of(test_support::house_loan());
    extras.plan.monthly_extra = 200;
    extras.plan.yearly_extra = 1000;
    extras.plan.yearly_month = 6;
    extras.plan.one_time[0] = {5000, 12};
    // Both rate cases go to 8 % at payment 61. With the payment set anew the loan still ends at
    // 360; with the old payment kept it runs on to 718. The balloon falls due after 7 years, 7 *
    // 12 = 84 payments. The one-month loan and the 0 % loan are the edges: a single payment, and
    // payments without interest.
    return {
        {"mortgage insurance ending at 78 %, and escrow",
         insured_house("insured"),
         {},
         "Liabilities:Loan:Insured",
         360},
        {"mortgage insurance ending sooner with 500 more a month",
         insured_house("sooner"),
         {"--extra", "500"},
         "Liabilities:Loan:Sooner",
         0},
        {"the worked loan",
         analysis_of(test_support::house_loan()),
         {},
         "Liabilities:Loan:House",
         360},
        {"the plan with extras", extras, {"--plan"}, "Liabilities:Loan:House", 0},
        {"a rate change",
         analysis_of(test_support::house_loan()),
         {"--rate", "8@61"},
         "Liabilities:Loan:House",
         360},
        {"a rate change, the payment kept",
         analysis_of(test_support::house_loan()),
         {"--rate", "8@61", "--keep-payment"},
         "Liabilities:Loan:House",
         718},
        {"a balloon",
         analysis_of(test_support::house_loan(7)),
         {"--extra", "0"},
         "Liabilities:Loan:House",
         84},
        {"a 1-month loan titled with quotes and a semicolon",
         analysis_of(loan_of("é \"a;b\"", 5000, 0, 1, 9)),
         {},
         "Liabilities:Loan:éAB",
         1},
        {"a 0 % loan titled in digits",
         analysis_of(loan_of("2027", 12000, 0, 24, 0)),
         {},
         "Liabilities:Loan:2027",
         24},
        // A name too long for a title leaves the loan untitled: no payee, and
        // the loan's account without a part of its own.
        {"an untitled loan",
         analysis_of(loan_of("untitled", 1000, 0, 3, 12)),
         {},
         "Liabilities:Loan",
         3,
         "a-name-longer-than-a-title"},
    };
}

// The plan options go after the file's name. Passing the same ones to --csv and to --journal makes
// both runs describe the same plan.
std::vector<std::string> with_options(std::vector<std::string> front,
                                      const std::vector<std::string>& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

TEST(JournalExport, EachToolTakesTheJournalAndAgreesWithTheCsvRows) {
    // The folder serves all the cases, and several of them save the same house loan under one
    // name, so each case has to save its file before its own runs.
    ScratchFolder folder;
    for (const JournalCase& c : journal_cases()) {
        SCOPED_TRACE(c.what);
        const std::string name = c.file != nullptr ? c.file : c.analysis.ws.title;
        ASSERT_EQ(save_analysis_as(c.analysis, (folder / name).c_str(), today()), FILE_DONE);
        const ProgramRun csv =
            run_program(with_options({"--csv", name, "--cents"}, c.plan_options), folder.path());
        ASSERT_EQ(csv.status, 0) << csv.err;
        // The CSV is the reference for all three tools, so it is read once, before the loop over
        // them.
        const std::map<int, long long> expected =
            csv_balances(csv.out, cents_shown(c.analysis.ws.amount_financed));
        if (c.payments != 0) {
            // The map is ordered by payment number, so its last entry is the last payment.
            EXPECT_EQ(expected.rbegin()->first, c.payments);
        }
        // Whatever the plan, the loan has to end at 0 to the cent.
        EXPECT_EQ(expected.rbegin()->second, 0);
        for (Tool tool : {TOOL_HLEDGER, TOOL_LEDGER, TOOL_BEANCOUNT}) {
            const ToolEntry& entry = TOOLS[tool];
            SCOPED_TRACE(entry.format);
            const ProgramRun journal = run_program(
                with_options({"--journal", entry.format, name}, c.plan_options), folder.path());
            ASSERT_EQ(journal.status, 0) << journal.err;
            EXPECT_EQ(journal.err, "");
            const std::string path = folder / (std::string("journal.") + entry.format);
            test_support::write_all(path, journal.out);
            const ToolRun checked = check_journal(tool, path);
            // Tested before the status itself, so that a tool not installed is reported with the
            // way to get it and not as a journal refused.
            ASSERT_NE(checked.status, 127) << entry.program << INSTALL_HINT;
            EXPECT_EQ(checked.status, 0) << checked.out << checked.err;

            // The tool's balance after each payment is the CSV's, owed: below 0.
            const std::map<int, long long> reported = balances_reported(tool, path, c.loan_account);
            // The sizes are equal and, below, each payment expected is found, so the tool reports
            // no payment more and none less than the CSV.
            ASSERT_EQ(reported.size(), expected.size());
            for (const auto& [payment, balance] : expected) {
                // Asserted first because `at` would throw on a missing payment and end the test
                // without naming it.
                ASSERT_EQ(reported.count(payment), 1u) << "payment " << payment;
                // A debt is negative in the journal and positive in the CSV: 669.98 left to pay is
                // reported as -669.98.
                EXPECT_EQ(reported.at(payment), -balance) << "payment " << payment;
            }
            // With costs, the mortgage insurance and the escrow come to the CSV's columns.
            if (!costs_are_set(c.analysis.costs)) continue;
            // The CSV column and the account that the same money is posted to.
            const struct {
                const char* column;
                const char* account;
            } costs[] = {{"mortgage_insurance", "Expenses:Insurance:Mortgage"},
                         {"escrow", "Assets:Escrow"}};
            for (const auto& cost : costs) {
                const long long sum = column_sum(csv_column(csv.out, cost.column));
                // Guards the comparison below, which two zeros would pass.
                EXPECT_GT(sum, 0) << cost.column;
                const std::map<int, long long> totals = balances_reported(tool, path, cost.account);
                ASSERT_FALSE(totals.empty()) << cost.account;
                // The account's last running total is the sum of its postings, so it must equal
                // the column added up. For the insurance that last posting comes where the charge
                // ends, before the end of the loan.
                EXPECT_EQ(totals.rbegin()->second, sum) << cost.account;
            }
        }
    }
}

// A cent off in any assertion, the first, one after a payment or the last,
// fails the tool's check: the assertions are really checked.
TEST(JournalExport, AnAssertionACentOffFailsEachTool) {
    ScratchFolder folder;
    ASSERT_EQ(save_analysis_as(analysis_of(test_support::house_loan()), (folder / "house").c_str(),
                               today()),
              FILE_DONE);
    for (Tool tool : {TOOL_HLEDGER, TOOL_LEDGER, TOOL_BEANCOUNT}) {
        const ToolEntry& entry = TOOLS[tool];
        SCOPED_TRACE(entry.format);
        const ProgramRun journal = run_program({"--journal", entry.format, "house"}, folder.path());
        ASSERT_EQ(journal.status, 0) << journal.err;
        const std::vector<std::size_t> assertions = assertion_lines(journal.out, tool);
        // One assertion when the loan is made and one after each of the 360 payments.
        ASSERT_EQ(assertions.size(), 361u);
        for (std::size_t which : {std::size_t{0}, std::size_t{1}, std::size_t{360}}) {
            SCOPED_TRACE(which);
            const std::string path = folder / "off";
            // Each round starts from the untouched journal, so exactly one assertion is off at a
            // time.
            const std::string changed = cent_off(journal.out, assertions[which]);
            ASSERT_NE(changed, journal.out);
            test_support::write_all(path, changed);
            const ToolRun checked = check_journal(tool, path);
            // A missing tool also gives a status other than 0 and would pass for a refusal, so it
            // is ruled out first.
            ASSERT_NE(checked.status, 127) << entry.program << INSTALL_HINT;
            EXPECT_NE(checked.status, 0) << "a cent off passed";
        }
    }
}

}  // namespace

namespace {

using app_test::expect_runs;
using app_test::ExpectedRun;
using app_test::TRY_HELP;

// The journal's text for the three-month car loan, in full: what each tool
// is given.
constexpr char CAR_LEDGER[] =
    "commodity $\n"
    "account Liabilities:Loan:Car\n"
    "account Expenses:Interest\n"
    "account Assets:Checking\n"
    "account Equity:Opening\n"
    "\n"
    "2026-12-01 (0) car\n"
    "    ; amount financed\n"
    "    Liabilities:Loan:Car  $-1000.00 = $-1000.00\n"
    "    Equity:Opening  $1000.00\n"
    "\n"
    "2027-01-01 (1) car\n"
    "    Liabilities:Loan:Car  $330.02 = $-669.98\n"
    "    Expenses:Interest  $10.00\n"
    "    Assets:Checking  $-340.02\n"
    "\n"
    "2027-02-01 (2) car\n"
    "    Liabilities:Loan:Car  $333.32 = $-336.66\n"
    "    Expenses:Interest  $6.70\n"
    "    Assets:Checking  $-340.02\n"
    "\n"
    "2027-03-01 (3) car\n"
    "    Liabilities:Loan:Car  $336.66 = $0.00\n"
    "    Expenses:Interest  $3.37\n"
    "    Assets:Checking  $-340.03\n";

// Beancount tests a balance at the start of its day, so each assertion stands on the day after the
// transaction it follows. The third decimal narrows the tolerance to less than a cent. The figures
// are those of the text above: 1 % of 1000.00 is 10.00 of interest, which leaves 330.02 of the
// payment for the loan.
constexpr char CAR_BEANCOUNT[] =
    "option \"operating_currency\" \"EUR\"\n"
    "\n"
    "2026-12-01 open Liabilities:Loan:Car EUR\n"
    "2026-12-01 open Expenses:Interest EUR\n"
    "2026-12-01 open Assets:Bank:Current EUR\n"
    "2026-12-01 open Equity:Opening EUR\n"
    "\n"
    "2026-12-01 * \"car\" \"Amount financed\"\n"
    "  Liabilities:Loan:Car  -1000.00 EUR\n"
    "  Equity:Opening  1000.00 EUR\n"
    "\n"
    "2026-12-02 balance Liabilities:Loan:Car  -1000.000 EUR\n"
    "\n"
    "2027-01-01 * \"car\" \"Payment 1\"\n"
    "  Liabilities:Loan:Car  330.02 EUR\n"
    "  Expenses:Interest  10.00 EUR\n"
    "  Assets:Bank:Current  -340.02 EUR\n"
    "\n"
    "2027-01-02 balance Liabilities:Loan:Car  -669.980 EUR\n"
    "\n"
    "2027-02-01 * \"car\" \"Payment 2\"\n"
    "  Liabilities:Loan:Car  333.32 EUR\n"
    "  Expenses:Interest  6.70 EUR\n"
    "  Assets:Bank:Current  -340.02 EUR\n"
    "\n"
    "2027-02-02 balance Liabilities:Loan:Car  -336.660 EUR\n"
    "\n"
    "2027-03-01 * \"car\" \"Payment 3\"\n"
    "  Liabilities:Loan:Car  336.66 EUR\n"
    "  Expenses:Interest  3.37 EUR\n"
    "  Assets:Bank:Current  -340.03 EUR\n"
    "\n"
    "2027-03-02 balance Liabilities:Loan:Car  0.000 EUR\n";

// The form of a refusal on the command line, which goes with status 2. Errors about a file's
// contents have status 1 and end without the hint, so they are spelled out in the table.
std::string refused(const std::string& message) {
    return "tallyvista: " + message + "\n" + TRY_HELP;
}

// Every form of --journal and its options, with --csv's rules for the file.
TEST(JournalExport, StatusAndOutputOfEachForm) {
    ScratchFolder folder;
    ASSERT_EQ(save_analysis_as(analysis_of(test_support::short_car_loan()),
                               (folder / "car").c_str(), today()),
              FILE_DONE);
    // Zeroed, reset and given its dates for January 2027, but with no price: a worksheet that
    // finances nothing.
    LoanWorksheet nothing{};
    reset_worksheet(nothing);
    apply_clock_defaults(nothing, 2027, 1);
    ASSERT_EQ(save_analysis_as(analysis_of(nothing), (folder / "empty").c_str(), today()),
              FILE_DONE);
    // Made in December of 1399, the month before its first payment.
    const LoanWorksheet early =
        test_support::entered_loan("early", {{FIELD_FIRST_PAYMENT, 1400 * 12 + 1},
                                             {FIELD_PURCHASE_PRICE, 1000},
                                             {FIELD_TERM_MONTHS, 3},
                                             {FIELD_ANNUAL_RATE, 12}});
    ASSERT_EQ(save_analysis_as(analysis_of(early), (folder / "early").c_str(), today()), FILE_DONE);
    // 1000.50 at 12 % over 32,000 months: the payment, 10.01, is the month's
    // interest to the cent, so in whole cents the balance would never fall.
    const LoanWorksheet thin = test_support::entered_loan("thin", {{FIELD_FIRST_PAYMENT, 13},
                                                                   {FIELD_PURCHASE_PRICE, 1000.5f},
                                                                   {FIELD_TERM_MONTHS, 32000},
                                                                   {FIELD_ANNUAL_RATE, 12}});
    // The month's interest is 1000.50 * 1 % = 10.005, rounded to 10.01. The first payment, 13, is
    // 1 * 12 + 1, January of the year 1.
    ASSERT_EQ(save_analysis_as(analysis_of(thin), (folder / "thin").c_str(), today()), FILE_DONE);
    // A plain text, to be refused as not an analysis file.
    test_support::write_all(folder / "notes", "Shopping list\r\nmilk\r\n");
    // hledger and Ledger are given the same text for this loan, so one expectation serves both.
    const std::string hledger_car = std::string(CAR_LEDGER);

    // The order of the arguments, the = form, a full path and --cents make no difference to the
    // journal. A payment number beyond the loan shows only once the file is read, yet it is
    // refused with status 2, as a wrong option. An account is also compared with the defaults of
    // the other roles: interest=Assets:Checking is refused because payments are made from that
    // account, and loan=Assets:Checking:Loan because it lies under it.
    const std::vector<ExpectedRun> runs = {
        {{"--journal", "hledger", "car"}, 0, hledger_car, ""},
        {{"car", "--journal=ledger"}, 0, hledger_car, ""},
        {{"--journal", "ledger", folder / "car"}, 0, hledger_car, ""},
        {{"--journal", "hledger", "car", "--cents"}, 0, hledger_car, ""},
        {{"--journal", "beancount", "car", "--commodity", "EUR", "--account",
          "paying=Assets:Bank:Current"},
         0,
         CAR_BEANCOUNT,
         ""},
        // Nothing financed: the declarations alone.
        {{"--journal", "hledger", "empty"},
         0,
         "commodity $\n"
         "account Liabilities:Loan:Empty\n"
         "account Expenses:Interest\n"
         "account Assets:Checking\n"
         "account Equity:Opening\n",
         ""},
        {{"--journal", "ledger", "early"},
         1,
         "",
         "tallyvista: early: the loan is made on 1399-12-01, and Ledger takes no date before the "
         "year 1400\n"},
        // Not the declarations alone, but why there are no rows.
        {{"--journal", "hledger", "thin"},
         1,
         "",
         "tallyvista: thin: in whole cents the payment 10.01 must be above the month's interest of "
         "10.01\n"},
        {{"--journal", "beancount", "thin", "--extra", "1"},
         1,
         "",
         "tallyvista: thin: in whole cents the payment 10.01 must be above the month's interest of "
         "10.01\n"},
        {{"--journal", "hledger", "missing"},
         1,
         "",
         "tallyvista: missing: No such file or directory\n"},
        {{"--journal", "hledger", "notes"}, 1, "", "tallyvista: notes: not an analysis file\n"},
        {{"--journal", "hledger", "car", "--plan"}, 1, "", "tallyvista: car: no prepayment plan\n"},
        {{"--journal", "hledger", "car", "--once", "5@4"},
         2,
         "",
         refused("payment number 4 for --once is beyond the 3 payments of car")},
        {{"--journal"}, 2, "", refused("option '--journal' requires an argument")},
        {{"--journal", "hledger"},
         2,
         "",
         refused("option '--journal hledger' needs the name of an analysis file")},
        {{"--journal", "gnucash", "car"},
         2,
         "",
         refused("invalid format 'gnucash' for --journal (hledger, ledger or beancount)")},
        {{"--csv", "car", "--journal", "hledger"},
         2,
         "",
         refused("options '--csv' and '--journal' do not go together")},
        {{"--costs", "car", "--journal", "ledger"},
         2,
         "",
         refused("options '--costs' and '--journal' do not go together")},
        {{"car", "--account", "loan=Liabilities:Car"},
         2,
         "",
         refused("option '--account' goes with --journal")},
        {{"car", "--commodity", "EUR"}, 2, "", refused("option '--commodity' goes with --journal")},
        {{"--compare", "car", "car", "--journal", "hledger"},
         2,
         "",
         refused("option '--journal' does not go with --compare")},
        {{"--compare", "car", "car", "--commodity", "EUR"},
         2,
         "",
         refused("option '--commodity' does not go with --compare")},
        {{"--journal", "hledger", "car", "--account", "Assets:Bank"},
         2,
         "",
         refused("invalid value 'Assets:Bank' for --account (ROLE=NAME)")},
        {{"--journal", "hledger", "car", "--account", "bank=Assets:Bank"},
         2,
         "",
         refused("invalid role 'bank' for --account (loan, interest, pmi, escrow, paying or "
                 "opening)")},
        {{"--journal", "hledger", "car", "--account", "paying=Assets:My  Bank"},
         2,
         "",
         refused("invalid account name 'Assets:My  Bank' for --account paying: a part neither "
                 "begins nor ends with a blank, nor holds two blanks together or any other space")},
        {{"--journal", "ledger", "car", "--account", "paying=Assets:Bank;1"},
         2,
         "",
         refused("invalid account name 'Assets:Bank;1' for --account paying: Ledger reads any of "
                 ";#()[]{}\"|@=*! in an account name as syntax")},
        {{"--journal", "hledger", "car", "--account", "opening=Equity::Opening"},
         2,
         "",
         refused("invalid account name 'Equity::Opening' for --account opening: every part "
                 "between colons must hold something")},
        {{"--journal", "beancount", "car", "--account", "paying=Bank:Current"},
         2,
         "",
         refused("invalid account name 'Bank:Current' for --account paying: Beancount takes "
                 "accounts only under Assets, Liabilities, Equity, Income and Expenses")},
        {{"--journal", "beancount", "car", "--account", "paying=Assets:current"},
         2,
         "",
         refused("invalid account name 'Assets:current' for --account paying: each part of a "
                 "Beancount account begins with a capital letter A to Z or a digit")},
        {{"--journal", "beancount", "car", "--account", "paying=Assets:My_Bank"},
         2,
         "",
         refused("invalid account name 'Assets:My_Bank' for --account paying: a Beancount account "
                 "holds only letters, digits and '-' after each colon")},
        {{"--journal", "beancount", "car", "--account", "opening=Equity"},
         2,
         "",
         refused("invalid account name 'Equity' for --account opening: Beancount takes no account "
                 "that is a root alone")},
        {{"--journal", "hledger", "car", "--account", "interest=Assets:Checking"},
         2,
         "",
         refused("account name 'Assets:Checking' for --account interest is another account's or "
                 "holds it, or is held by it")},
        {{"--journal", "hledger", "car", "--account", "loan=Assets:Checking:Loan"},
         2,
         "",
         refused("account name 'Assets:Checking:Loan' for --account loan is another account's or "
                 "holds it, or is held by it")},
        {{"--journal", "beancount", "car", "--commodity", "$"},
         2,
         "",
         refused("invalid commodity '$' for --commodity: Beancount takes 2 to 24 capital letters, "
                 "digits and ' . _ -, a capital first and a capital or a digit last")},
        {{"--journal", "hledger", "car", "--commodity", "EUR 2"},
         2,
         "",
         refused("invalid commodity 'EUR 2' for --commodity: hledger takes up to 24 letters, '$' "
                 "and characters beyond ASCII")},
    };
    expect_runs(runs, folder.path());

    // With costs the loan is made on the closing day, and Beancount's balance
    // after it stands on the next day, in the next month here.
    const ProgramRun closed =
        run_program({"--journal", "beancount", "car", "--closing", "12-31-2026", "--tax", "1200"},
                    folder.path());
    EXPECT_EQ(closed.status, 0) << closed.err;
    // The line feed at the front ties the match to the start of a line. Without --commodity the
    // amounts are in USD.
    EXPECT_NE(closed.out.find("\n2026-12-31 open Liabilities:Loan:Car USD\n"), std::string::npos)
        << closed.out;
    EXPECT_NE(closed.out.find("\n2026-12-31 * \"car\" \"Amount financed\"\n"), std::string::npos);
    // Payment 1 falls on this same day. The assertion still holds at -1000, since Beancount tests
    // it before the day's transactions.
    EXPECT_NE(closed.out.find("\n2027-01-01 balance Liabilities:Loan:Car  -1000.000 USD\n"),
              std::string::npos);
    EXPECT_NE(closed.out.find("  Assets:Escrow  100.00 USD\n  Assets:Checking  -440.02 USD\n"),
              std::string::npos);
    test_support::write_all(folder / "closed", closed.out);
    // The tool itself has to accept an assertion and a payment that share a date.
    const ToolRun closed_check = check_journal(TOOL_BEANCOUNT, folder / "closed");
    ASSERT_NE(closed_check.status, 127) << "bean-check" << INSTALL_HINT;
    EXPECT_EQ(closed_check.status, 0) << closed_check.out << closed_check.err;

    // hledger takes the same dates.
    const ProgramRun hledger_early = run_program({"--journal", "hledger", "early"}, folder.path());
    EXPECT_EQ(hledger_early.status, 0);
    EXPECT_NE(hledger_early.out.find("\n1399-12-01 (0) early\n    ; amount financed\n"),
              std::string::npos);

    // A full disk is a write error, as for --csv, and says why also where the
    // journal is longer than the stream's buffer.
    ASSERT_EQ(save_analysis_as(analysis_of(test_support::house_loan()), (folder / "house").c_str(),
                               today()),
              FILE_DONE);
    // The car's journal is short enough to stay in the buffer until the last flush, while the
    // house's 361 transactions are written out along the way. Both must end in the same single
    // message.
    for (const char* name : {"car", "house"}) {
        SCOPED_TRACE(name);
        // Every write to /dev/full fails for want of space, which stands in for a full disk.
        const ProgramRun full =
            run_program({"--journal", "hledger", name}, folder.path(), "/dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, "tallyvista: write error: No space left on device\n");
    }
}

// Each commodity and account name taken is taken by the tool itself.
TEST(JournalExport, NamesTakenAreTakenByTheTools) {
    ScratchFolder folder;
    ASSERT_EQ(save_analysis_as(analysis_of(test_support::short_car_loan()),
                               (folder / "car").c_str(), today()),
              FILE_DONE);
    struct Case {
        Tool tool;
        const char* commodity;
        const char* paying;
    };
    // The names hold what a format is most likely to stumble over: a blank inside a part, letters
    // and signs beyond ASCII, a part made of digits, and a point or a digit in the commodity.
    const Case cases[] = {
        {TOOL_HLEDGER, "EUR", "Assets:My Bank-1/Ü.x,y&z'w"},
        {TOOL_HLEDGER, "€", "Assets:Caf♥"},
        {TOOL_LEDGER, "EUR", "Assets:My Bank-1/Ü.x,y&z'w"},
        {TOOL_LEDGER, "€", "Assets:Caf♥"},
        {TOOL_LEDGER, "Kč", "Assets:2027"},
        {TOOL_BEANCOUNT, "USD.X", "Assets:My-Bank:été"},
        {TOOL_BEANCOUNT, "X1", "Assets:Bank2:♥x"},
    };
    for (const Case& c : cases) {
        const ToolEntry& entry = TOOLS[c.tool];
        SCOPED_TRACE(std::string(entry.format) + " " + c.commodity + " " + c.paying);
        const ProgramRun journal =
            run_program({"--journal", entry.format, "car", "--commodity", c.commodity, "--account",
                         std::string("paying=") + c.paying},
                        folder.path());
        // Our own rules must let the name through first; the tool's check below then shows that
        // they allow no name here that the tool refuses.
        ASSERT_EQ(journal.status, 0) << journal.err;
        const std::string path = folder / "named";
        test_support::write_all(path, journal.out);
        const ToolRun checked = check_journal(c.tool, path);
        ASSERT_NE(checked.status, 127) << entry.program << INSTALL_HINT;
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
        // The report is read as well, so the commodity must also come through the tool's output:
        // after the third and last payment nothing is owed. Only the paying account was renamed,
        // so the loan's account keeps its default.
        EXPECT_EQ(balances_reported(c.tool, path, "Liabilities:Loan:Car").at(3), 0);
    }
}

// `tallyvista --journal hledger NAME | head -1` ends silently by SIGPIPE, as
// any filter does.
TEST(JournalExport, ClosedPipeEndsTheJournalBySigpipe) {
    ScratchFolder folder;
    // A thousand payments at more than 100 bytes each make a journal larger than the 64 KiB that a
    // Linux pipe holds by default, so the program is still writing when the reader goes away. The
    // first payment is in January of the year 100.
    const LoanWorksheet big =
        test_support::entered_loan("big", {{FIELD_FIRST_PAYMENT, 100 * 12 + 1},
                                           {FIELD_PURCHASE_PRICE, 12000},
                                           {FIELD_TERM_MONTHS, 1000},
                                           {FIELD_ANNUAL_RATE, 6}});
    ASSERT_EQ(save_analysis_as(analysis_of(big), (folder / "big").c_str(), today()), FILE_DONE);
    int out[2];
    int err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    // Keeps text waiting in the test's buffers from being copied into the child.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The child must let go of the read ends too: SIGPIPE comes only when no process holds the
        // pipe open for reading, and the child's own copy would count.
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        // A signal that is ignored stays ignored across exec, so the default is set here in case
        // the test was started with SIGPIPE ignored.
        signal(SIGPIPE, SIG_DFL);
        const std::string name = folder / "big";
        execl(TALLYVISTA_BINARY, "tallyvista", "--journal", "hledger", name.c_str(), nullptr);
        _exit(127);
    }
    // With a write end still open here, the read of the errors below would wait for an end that
    // does not come.
    close(out[1]);
    close(err[1]);
    char first[64];
    // Waits for the first bytes, which shows that the program had started its journal before the
    // pipe is closed.
    ASSERT_GT(read(out[0], first, sizeof first), 0);
    close(out[0]);
    int status = 0;
    // The wait comes before the errors are read, so by then the child is gone and its end of that
    // pipe is closed.
    waitpid(pid, &status, 0);
    char errors[256];
    const ssize_t error_bytes = read(err[0], errors, sizeof errors);
    close(err[0]);
    // Asserted, because WTERMSIG has a meaning only for a process that a signal ended.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    // A read of 0 bytes is the end of the pipe: the program said nothing, not even a write error.
    // A failed read would give -1.
    EXPECT_EQ(error_bytes, 0);
}

}  // namespace
