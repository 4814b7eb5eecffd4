// The program's arguments: what each argument list asks for, what the
// program then writes and how it ends, and the documents that name its
// options.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "calc/recalculate.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "program_run.h"
#include "screens/file_commands.h"
#include "support/direction_controls.h"
#include "support/entered_loan.h"
#include "support/scratch_folder.h"

namespace {

using app_test::ProgramRun;
using app_test::run_program;
using app_test::TRY_HELP;
using test_support::read_all;
using test_support::ScratchFolder;
using test_support::write_all;

// Puts the program's name first, as argv has it. The array ends with this call while the strings
// belong to the caller; the tests read the name and the subject afterwards, so these may point
// into the strings but not into the array.
CommandLine parsed(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv = {"tallyvista"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

// Names a case in a failure message, as "[--csv car]"; an empty list gives "[]".
std::string joined(const std::vector<const char*>& arguments) {
    std::string text;
    for (const char* argument : arguments) text += std::string(text.empty() ? "" : " ") + argument;
    return "[" + text + "]";
}

// The requests a terminal run would show, and where each name and each
// complaint is taken from.
TEST(CommandLine, TellsTheRequestItsNameAndWhatIsWrong) {
    struct Case {
        std::vector<const char*> arguments;
        CommandRequest request;
        const char* name;  // nullptr: none
        UsageError error;
        const char* subject;  // nullptr: none
    };
    // Arguments are judged from left to right, and the first request to show something or the
    // first complaint decides: "-hV" is help, "-xV" an error about x. After "--" a word with a
    // hyphen is a name. "--csv" takes the next word whatever it looks like, even "--", which is
    // why "car" is then one name too many. A shortened option such as "--vers" is not accepted.
    const Case cases[] = {
        {{}, REQUEST_WORKSHEET, nullptr, USAGE_NONE, nullptr},
        {{"car"}, REQUEST_WORKSHEET, "car", USAGE_NONE, nullptr},
        {{"-"}, REQUEST_WORKSHEET, "-", USAGE_NONE, nullptr},
        {{"--", "-x"}, REQUEST_WORKSHEET, "-x", USAGE_NONE, nullptr},
        {{"--", "--help"}, REQUEST_WORKSHEET, "--help", USAGE_NONE, nullptr},
        {{"--csv", "car"}, REQUEST_CSV, "car", USAGE_NONE, nullptr},
        {{"--csv=car"}, REQUEST_CSV, "car", USAGE_NONE, nullptr},
        {{"--csv", "-x"}, REQUEST_CSV, "-x", USAGE_NONE, nullptr},
        {{"--csv", "--", "car"}, REQUEST_USAGE_ERROR, nullptr, USAGE_EXTRA_NAME, "car"},
        {{"car", "--help"}, REQUEST_HELP, nullptr, USAGE_NONE, nullptr},
        {{"-hV"}, REQUEST_HELP, nullptr, USAGE_NONE, nullptr},
        {{"-V", "--bogus"}, REQUEST_VERSION, nullptr, USAGE_NONE, nullptr},
        {{"--bogus", "--help"}, REQUEST_USAGE_ERROR, nullptr, USAGE_UNRECOGNIZED_OPTION, "--bogus"},
        {{"--vers"}, REQUEST_USAGE_ERROR, nullptr, USAGE_UNRECOGNIZED_OPTION, "--vers"},
        {{"-Vx"}, REQUEST_VERSION, nullptr, USAGE_NONE, nullptr},
        {{"-xV"}, REQUEST_USAGE_ERROR, nullptr, USAGE_INVALID_OPTION, "x"},
        {{"--version=2"}, REQUEST_USAGE_ERROR, nullptr, USAGE_NAME_NOT_ALLOWED, "version"},
        {{"car", "--csv"}, REQUEST_USAGE_ERROR, nullptr, USAGE_MISSING_NAME, "csv"},
        {{"car", "--csv", "van"}, REQUEST_USAGE_ERROR, nullptr, USAGE_EXTRA_NAME, "van"},
        {{"a", "b", "c"}, REQUEST_USAGE_ERROR, nullptr, USAGE_EXTRA_NAME, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        CommandLine command = parsed(c.arguments);
        EXPECT_EQ(command.request, c.request);
        // A std::string cannot be made from a null pointer, so a missing name gets a text of its
        // own, which also reads well in a failure message.
        EXPECT_EQ(command.name == nullptr ? "(none)" : std::string(command.name),
                  c.name == nullptr ? "(none)" : std::string(c.name));
        EXPECT_EQ(command.error, c.error);
        // The subject is compared by its length because it can be part of a longer argument: in
        // "-xV" it is the x alone, in "--version=2" it is "version".
        EXPECT_EQ(
            command.subject == nullptr
                ? "(none)"
                : std::string(command.subject, static_cast<std::size_t>(command.subject_length)),
            c.subject == nullptr ? "(none)" : std::string(c.subject));
    }
}

// Writes a plan as one line, so that a single comparison covers its source and values and a
// failure shows them together. "(first unpaid)" marks a start payment that was not given.
std::string shown_plan(const CommandPlan& given) {
    const PrepaymentPlan& plan = given.plan;
    char text[400];
    int length = std::snprintf(text, sizeof text, "%s extra %.2f@%d%s yearly %.2f@%d once",
                               given.source == PLAN_SOURCE_NONE   ? "none"
                               : given.source == PLAN_SOURCE_FILE ? "file"
                                                                  : "given",
                               static_cast<double>(plan.monthly_extra), plan.start_payment,
                               given.start_given ? "" : "(first unpaid)",
                               static_cast<double>(plan.yearly_extra), plan.yearly_month);
    // Goes through the entries given and not through every place the plan has, so an amount of 0
    // that was given still shows, as 0.00@1 does below.
    for (int i = 0; i < given.one_time_count; ++i) {
        // `length` is where the next entry begins, which holds as long as nothing was cut. Eight
        // entries of at most 17 characters, such as " 9999999.00@32767", stay well inside the 400.
        length +=
            std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), " %.2f@%d",
                          static_cast<double>(plan.one_time[i].amount), plan.one_time[i].payment);
    }
    return text;
}

// A plan on the command line: what each option gives, read as the editor
// reads money, and each value the run must refuse, with the part of it that
// is wrong.
TEST(CommandLine, PlanOptions) {
    struct Case {
        std::vector<const char*> arguments;
        CommandRequest request;
        const char* plan;  // shown_plan, or the refused value's subject
        UsageError error;
        const char* option;  // the option a refused value was given with
    };
    constexpr const char* NONE = "none extra 0.00@0(first unpaid) yearly 0.00@0 once";
    // A later "--extra" replaces the earlier one whole: after 100@5, a plain 300 has no start
    // payment. "--once" adds an entry each time, up to eight. "--plan" asks for the file's plan,
    // but a value given beside it makes the source "given". Commas must group thousands, so
    // 1,500.50 is read and 6,5 is not. Amounts run from 0 to below 10000000, payments from 1 to
    // 32767 and months from 1 to 12. "-0" must become plain zero, since a negative zero would
    // print as -0.00.
    const Case cases[] = {
        {{"--csv", "car"}, REQUEST_CSV, NONE, USAGE_NONE, nullptr},
        {{"--csv", "car", "--plan"},
         REQUEST_CSV,
         "file extra 0.00@0(first unpaid) yearly 0.00@0 once",
         USAGE_NONE,
         nullptr},
        {{"--plan", "--csv=car"},
         REQUEST_CSV,
         "file extra 0.00@0(first unpaid) yearly 0.00@0 once",
         USAGE_NONE,
         nullptr},
        {{"--csv", "car", "--extra", "200"},
         REQUEST_CSV,
         "given extra 200.00@0(first unpaid) yearly 0.00@0 once",
         USAGE_NONE,
         nullptr},
        {{"--extra=1,500.50@13", "car"},
         REQUEST_WORKSHEET,
         "given extra 1500.50@13 yearly 0.00@0 once",
         USAGE_NONE,
         nullptr},
        {{"--extra", "100@5", "--extra", "300"},
         REQUEST_WORKSHEET,
         "given extra 300.00@0(first unpaid) yearly 0.00@0 once",
         USAGE_NONE,
         nullptr},
        {{"--plan", "--yearly", "1000@12", "--csv", "car"},
         REQUEST_CSV,
         "given extra 0.00@0(first unpaid) yearly 1000.00@12 once",
         USAGE_NONE,
         nullptr},
        {{"--once", "5000@60", "--once=0@1", "--once", "9999999@32767"},
         REQUEST_WORKSHEET,
         "given extra 0.00@0(first unpaid) yearly 0.00@0 once 5000.00@60 0.00@1 9999999.00@32767",
         USAGE_NONE,
         nullptr},
        {{"--extra", "0"},
         REQUEST_WORKSHEET,
         "given extra 0.00@0(first unpaid) yearly 0.00@0 once",
         USAGE_NONE,
         nullptr},
        {{"--extra", "-0"},
         REQUEST_WORKSHEET,
         "given extra 0.00@0(first unpaid) yearly 0.00@0 once",
         USAGE_NONE,
         nullptr},
        {{"--extra", "12x"}, REQUEST_USAGE_ERROR, "12x", USAGE_INVALID_AMOUNT, "extra"},
        {{"--extra", "-5"}, REQUEST_USAGE_ERROR, "-5", USAGE_INVALID_AMOUNT, "extra"},
        {{"--extra", ""}, REQUEST_USAGE_ERROR, "", USAGE_INVALID_AMOUNT, "extra"},
        {{"--extra", " 200"}, REQUEST_USAGE_ERROR, " 200", USAGE_INVALID_AMOUNT, "extra"},
        {{"--extra", "6,5"}, REQUEST_USAGE_ERROR, "6,5", USAGE_INVALID_AMOUNT, "extra"},
        {{"--extra", "10000000"}, REQUEST_USAGE_ERROR, "10000000", USAGE_INVALID_AMOUNT, "extra"},
        {{"--extra", "inf"}, REQUEST_USAGE_ERROR, "inf", USAGE_INVALID_AMOUNT, "extra"},
        {{"--extra", "nan@3"}, REQUEST_USAGE_ERROR, "nan", USAGE_INVALID_AMOUNT, "extra"},
        {{"--extra", "@3"}, REQUEST_USAGE_ERROR, "", USAGE_INVALID_AMOUNT, "extra"},
        {{"--extra", "200@0"}, REQUEST_USAGE_ERROR, "0", USAGE_INVALID_PAYMENT, "extra"},
        {{"--extra", "200@"}, REQUEST_USAGE_ERROR, "", USAGE_INVALID_PAYMENT, "extra"},
        {{"--extra", "200@1.5"}, REQUEST_USAGE_ERROR, "1.5", USAGE_INVALID_PAYMENT, "extra"},
        {{"--extra", "200@32768"}, REQUEST_USAGE_ERROR, "32768", USAGE_INVALID_PAYMENT, "extra"},
        {{"--once", "200"}, REQUEST_USAGE_ERROR, "", USAGE_INVALID_PAYMENT, "once"},
        {{"--once", "200@-1"}, REQUEST_USAGE_ERROR, "-1", USAGE_INVALID_PAYMENT, "once"},
        {{"--once", "200@3@4"}, REQUEST_USAGE_ERROR, "3@4", USAGE_INVALID_PAYMENT, "once"},
        {{"--yearly", "1000"}, REQUEST_USAGE_ERROR, "", USAGE_INVALID_MONTH, "yearly"},
        {{"--yearly", "1000@0"}, REQUEST_USAGE_ERROR, "0", USAGE_INVALID_MONTH, "yearly"},
        {{"--yearly", "1000@13"}, REQUEST_USAGE_ERROR, "13", USAGE_INVALID_MONTH, "yearly"},
        {{"--yearly", "1,000@12", "--extra", "x"},
         REQUEST_USAGE_ERROR,
         "x",
         USAGE_INVALID_AMOUNT,
         "extra"},
        {{"--once", "1@1", "--once", "1@2", "--once", "1@3", "--once", "1@4", "--once", "1@5",
          "--once", "1@6", "--once", "1@7", "--once", "1@8", "--once", "1@9"},
         REQUEST_USAGE_ERROR,
         "1@9",
         USAGE_TOO_MANY_ONCE,
         "once"},
        {{"--extra"}, REQUEST_USAGE_ERROR, "extra", USAGE_MISSING_NAME, nullptr},
        {{"--plan=car"}, REQUEST_USAGE_ERROR, "plan", USAGE_NAME_NOT_ALLOWED, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        CommandLine command = parsed(c.arguments);
        EXPECT_EQ(command.request, c.request);
        EXPECT_EQ(command.error, c.error);
        // The case's `plan` means two things: the expected plan when the arguments are accepted,
        // the refused part when they are not.
        if (c.error == USAGE_NONE) {
            EXPECT_EQ(shown_plan(command.plan), c.plan);
        } else {
            // Just the wrong part is reported. An argument is split at its first "@" and the
            // amount is judged first: "nan@3" reports nan, "200@3@4" reports 3@4, and "200@" an
            // empty payment number.
            EXPECT_EQ(
                std::string(command.subject, static_cast<std::size_t>(command.subject_length)),
                c.plan);
        }
        // The option is named beside a refused value. A complaint about the option itself, such as
        // a missing value, has the option as its subject and leaves this null.
        EXPECT_EQ(command.option == nullptr ? "(none)" : std::string(command.option),
                  c.option == nullptr ? "(none)" : std::string(c.option));
    }
}

// The plan given, once the analysis is read: what was not given is as in no
// plan for that worksheet.
TEST(CommandLine, PlanForTheAnalysisRead) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    // A term of 24 with 6 payments made leaves 7 as the first unpaid payment, and the defaults
    // below follow from that.
    ws.term_months = 24;
    ws.payments_paid = 6;
    CommandLine defaults = parsed({"--extra", "200", "--once", "50@30"});
    PrepaymentPlan plan = command_plan_for(defaults.plan, ws);
    EXPECT_EQ(plan.monthly_extra, 200.0f);
    // No payment was given with "--extra", so the extra starts at the first unpaid one, 6 + 1.
    EXPECT_EQ(plan.start_payment, 7);
    // Without "--yearly" the month is 12, though the yearly amount is 0.
    EXPECT_EQ(plan.yearly_month, 12);
    EXPECT_EQ(plan.one_time[0].amount, 50.0f);
    EXPECT_EQ(plan.one_time[0].payment, 30);
    // A place without an entry holds amount 0 at the first unpaid payment.
    EXPECT_EQ(plan.one_time[1].amount, 0.0f);
    EXPECT_EQ(plan.one_time[1].payment, 7);
    // Payment 30 lies beyond this loan's 24: the run refuses it once it knows the term.
    EXPECT_EQ(check_plan_payment(ws, plan.one_time[0].payment), PAYMENT_BEYOND_TERM);

    CommandLine given = parsed({"--extra", "200@3", "--yearly", "1000@6"});
    plan = command_plan_for(given.plan, ws);
    // A payment that was given is kept even where the worksheet cannot use it; filling in the plan
    // and checking it are separate steps.
    EXPECT_EQ(plan.start_payment, 3);
    EXPECT_EQ(plan.yearly_extra, 1000.0f);
    EXPECT_EQ(plan.yearly_month, 6);
    // Payment 3 is among the 6 already made: refused too.
    EXPECT_EQ(check_plan_payment(ws, plan.start_payment), PAYMENT_ALREADY_MADE);
}

// A small loan saved by the program's own writer: 1000 over three months at
// 12 % from January 2027.
void save_short_loan(const std::string& path) {
    LoanWorksheet ws = test_support::short_car_loan();
    // ASSERT_EQ needs a function that returns void, and a failure leaves this helper alone: the
    // calling test goes on without the file.
    ASSERT_EQ(save_analysis_as(analysis_of(ws), path.c_str(), today()), FILE_DONE);
}

// Saves an analysis that has a title and no amount financed. It is a whole file all the same, so
// its CSV is the header without rows and the status is 0.
void save_nothing_financed(const std::string& path) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "empty");
    // A fixed month in place of the clock's, so the worksheet does not change with the day the
    // test runs.
    apply_clock_defaults(ws, 2027, 1);
    ASSERT_EQ(save_analysis_as(analysis_of(ws), path.c_str(), today()), FILE_DONE);
}

// Lines end in CR LF, as is usual for CSV, and the rows expected below must do the same.
constexpr char CSV_HEADER[] = "payment,due_date,monthly_payment,principal,interest,balance\r\n";

// Every form that ends without a terminal, run as a script would run it.
TEST(CommandLine, StatusAndOutputOfEachForm) {
    ScratchFolder folder;
    save_short_loan(folder / "car");
    save_nothing_financed(folder / "empty");
    // One file has text that is no analysis and the next has nothing at all; both must end in the
    // same message.
    write_all(folder / "notes", "Shopping list\r\nmilk\r\n");
    write_all(folder / "blank", "");
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0755), 0);
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // program that simply opened it would hang the test.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);

    const std::string help = HELP_TEXT;
    // At 1 % a month the first interest on 1000 is 10.00, so 330.02 of the 340.02 is principal and
    // 669.98 is left. On that the interest is 6.70 and the principal 333.32, which leaves 336.66
    // for the last payment.
    const std::string car_csv = std::string(CSV_HEADER) +
                                "1,2027-01-01,340.02,330.02,10.00,669.98\r\n"
                                "2,2027-02-01,340.02,333.32,6.70,336.66\r\n"
                                "3,2027-03-01,340.02,336.66,3.37,0.00\r\n";
    // What one run must give. The status is 0 for success, 1 when a file cannot be used or the
    // output cannot be written, and 2 for wrong arguments; with 2 the error text ends in TRY_HELP.
    struct Case {
        std::vector<std::string> arguments;
        const char* stdout_path;  // "": caught
        int status;
        std::string out;
        std::string err;
    };
    // Plain names are found in the scratch folder, which is handed to each run. On Linux a write
    // to /dev/full fails for want of space, so those cases prove that lost output is reported,
    // with status 1, even for "--help". An argument error comes before any file is opened, which
    // is why none of the files named beside one has to exist.
    const Case cases[] = {
        {{"--help"}, "", 0, help, ""},
        {{"-h"}, "", 0, help, ""},
        {{"--version"}, "", 0, "tallyvista 1.1\n", ""},
        {{"-V"}, "", 0, "tallyvista 1.1\n", ""},
        {{"--csv", "car"}, "", 0, car_csv, ""},
        {{"--csv=car"}, "", 0, car_csv, ""},
        {{"--csv", folder / "car"}, "", 0, car_csv, ""},
        {{"--csv", "empty"}, "", 0, CSV_HEADER, ""},
        {{"--csv", "missing"}, "", 1, "", "tallyvista: missing: No such file or directory\n"},
        {{"--csv", "folder"}, "", 1, "", "tallyvista: folder: Is a directory\n"},
        {{"--csv", "notes"}, "", 1, "", "tallyvista: notes: not an analysis file\n"},
        {{"--csv", "blank"}, "", 1, "", "tallyvista: blank: not an analysis file\n"},
        {{"--csv", "car"},
         "/dev/full",
         1,
         "",
         "tallyvista: write error: No space left on device\n"},
        {{"--help"}, "/dev/full", 1, "", "tallyvista: write error: No space left on device\n"},
        {{"--bogus"},
         "",
         2,
         "",
         std::string("tallyvista: unrecognized option '--bogus'\n") + TRY_HELP},
        {{"--x=1"}, "", 2, "", std::string("tallyvista: unrecognized option '--x=1'\n") + TRY_HELP},
        {{"-x"}, "", 2, "", std::string("tallyvista: invalid option -- 'x'\n") + TRY_HELP},
        {{"car", "van"}, "", 2, "", std::string("tallyvista: extra operand 'van'\n") + TRY_HELP},
        {{"--csv"},
         "",
         2,
         "",
         std::string("tallyvista: option '--csv' requires an argument\n") + TRY_HELP},
        {{"--extra", "12x"},
         "",
         2,
         "",
         std::string("tallyvista: invalid amount '12x' for --extra\n") + TRY_HELP},
        {{"--once=200@0"},
         "",
         2,
         "",
         std::string("tallyvista: invalid payment number '0' for --once\n") + TRY_HELP},
        {{"--yearly", "1000@13"},
         "",
         2,
         "",
         std::string("tallyvista: invalid month '13' for --yearly\n") + TRY_HELP},
        {{"--once", "1@1", "--once", "1@2", "--once", "1@3", "--once", "1@4", "--once", "1@5",
          "--once", "1@6", "--once", "1@7", "--once", "1@8", "--once", "1@9"},
         "",
         2,
         "",
         std::string("tallyvista: option '--once' given more than 8 times\n") + TRY_HELP},
        {{"--help=all"},
         "",
         2,
         "",
         std::string("tallyvista: option '--help' doesn't allow an argument\n") + TRY_HELP},
        // Names and options are shown quoted where they need it, and a
        // control character never reaches the terminal raw.
        {{"--csv", "\033]0;PWNED\a"},
         "",
         1,
         "",
         "tallyvista: ''$'\\033'']0;PWNED'$'\\a': No such file or directory\n"},
        {{"--csv", "my loan"}, "", 1, "", "tallyvista: 'my loan': No such file or directory\n"},
        {{"--x\033]0;PWNED\a"},
         "",
         2,
         "",
         std::string("tallyvista: unrecognized option '--x'$'\\033'']0;PWNED'$'\\a'\n") + TRY_HELP},
        {{"-\033"},
         "",
         2,
         "",
         std::string("tallyvista: invalid option -- ''$'\\033'\n") + TRY_HELP},
        {{"car", "a\nb"},
         "",
         2,
         "",
         std::string("tallyvista: extra operand 'a'$'\\n''b'\n") + TRY_HELP},
        {{"--csv", "pipe"}, "", 1, "", "tallyvista: pipe: not a regular file\n"},
        {{"--csv", "/dev/null"}, "", 1, "", "tallyvista: /dev/null: not a regular file\n"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += " " + argument;
        // Shows a redirected case as a shell would, with " >" and the path.
        SCOPED_TRACE(trace + (*c.stdout_path != '\0' ? std::string(" >") + c.stdout_path : ""));
        ProgramRun run = run_program(c.arguments, folder.path(), c.stdout_path);
        EXPECT_EQ(run.status, c.status);
        // The two streams are compared apart and whole, so a message on the wrong stream or a line
        // too many fails.
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    // Nothing became a title: no file was written beside the ones read.
    EXPECT_EQ(folder.entries(),
              (std::set<std::string>{"blank", "car", "empty", "folder", "notes", "pipe"}));
}

TEST(CommandLine, NamesAreQuotedAsTheShellEscapeStyleShowsThem) {
    struct Case {
        const char* what;
        // The bytes as given, not all of them valid UTF-8. In a literal a hex escape takes every
        // hex digit that follows, so the name with \xff before a b is written as two literals.
        std::string name;
        const char* shown;
    };
    // A name the shell would read unchanged stays bare; otherwise single quotes go around it. A
    // single quote inside turns these into double quotes, unless a character such as $, # or a
    // brace, or an escape, stands beside it: then the quotes close, \' follows and they open
    // again. Control characters and invalid bytes go into $'...', in octal where they have no
    // letter: delete, 127, is \177. An escape at the start leaves an empty pair of quotes before
    // it.
    const Case cases[] = {
        {"plain", "loan-2027.txt", "loan-2027.txt"},
        {"plain punctuation", "a,b%+@:]_", "a,b%+@:]_"},
        {"a leading hyphen", "-x", "-x"},
        {"empty", "", "''"},
        {"a space", "my loan", "'my loan'"},
        {"shell specials", "a$b", "'a$b'"},
        {"a glob", "?", "'?'"},
        {"a backslash", "a\\b", "'a\\b'"},
        {"a hash at the start only", "#a", "'#a'"},
        {"a hash later", "a#", "a#"},
        {"a tilde at the start", "~a", "'~a'"},
        {"a lone brace", "{", "'{'"},
        {"a brace in a word", "a{", "a{"},
        {"a single quote alone", "a'b", "\"a'b\""},
        {"a single quote and a blank", "a'b c", "\"a'b c\""},
        {"a single quote and a brace", "{'", "'{'\\'''"},
        {"a single quote and a hash within", "'#", "''\\''#'"},
        {"a single quote and a special", "a'$b", "'a'\\''$b'"},
        {"the terminal title escape", "\033]0;PWNED\a", "''$'\\033'']0;PWNED'$'\\a'"},
        {"a tab inside", "tab\there", "'tab'$'\\t''here'"},
        {"a line end last", "nl\n", "'nl'$'\\n'"},
        {"delete", "\x7f", "''$'\\177'"},
        {"UTF-8 that can be shown", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        {"an invalid byte", "\xff", "''$'\\377'"},
        {"a character cut off", "a\xc3", "'a'$'\\303'"},
        {"a C1 control", "\xc2\x9b", "''$'\\302\\233'"},
        // A single quote with escapes, each as ls writes it.
        {"a quote after an escape", "a\n'", "'a'$'\\n'\\'''"},
        {"a quote before an escape at the end", "a'\n", "'''a'\\'''$'\\n'"},
        {"a quote first", "'a\n", "''\\''a'$'\\n'"},
        {"an escape first", "\na'", "''$'\\n''a'\\'''"},
        {"a quote, an invalid byte, a letter",
         "a'\xff"
         "b",
         "'a'\\'''$'\\377''b'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shell_quoted(c.name), c.shown);
    }
    // An option is quoted even when nothing in it needs it, unlike a file name: shell_quoted
    // leaves "-x" bare above.
    EXPECT_EQ(option_quoted("--bogus"), "'--bogus'");
    EXPECT_EQ(option_quoted("--x y"), "'--x y'");
}

// A direction control in a name or an argument would reverse the rest of its
// message on a terminal that honours it: it is escaped as a control
// character is.
TEST(CommandLine, DirectionControlsAreEscapedOnStandardError) {
    ScratchFolder folder;
    for (const test_support::DirectionControl& c : test_support::DIRECTION_CONTROLS) {
        SCOPED_TRACE(c.what);
        // The control stands between letters, so the expected text has to close the quotes after
        // "ab", write the escape and open them again for "c".
        const std::string name = std::string("ab") + c.utf8 + "c";
        const std::string shown = std::string("'ab'$'") + c.escaped + "''c'";
        ProgramRun missing = run_program({"--csv", name}, folder.path());
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.err, "tallyvista: " + shown + ": No such file or directory\n");
        // The same text as an amount takes the other way to standard error: the complaint about an
        // argument, which ends with status 2 where the missing file gave 1.
        ProgramRun amount = run_program({"--extra", name}, folder.path());
        EXPECT_EQ(amount.status, 2);
        // Compares the first line with its line end, as the pointer to the help follows it.
        // Without a line end, npos + 1 wraps to 0 and the text compared is empty, so the test
        // fails as it should.
        EXPECT_EQ(amount.err.substr(0, amount.err.find('\n') + 1),
                  "tallyvista: invalid amount " + shown + " for --extra\n");
    }
}

// A name to open at the start, written into the worksheet's own output
// rather than a terminal: its prompt and its message show a control
// character as '?', never raw.
TEST(CommandLine, ANameToOpenNeverWritesAControlCharacterRaw) {
    ScratchFolder folder;
    // Without "--csv" the name is one to open in the worksheet, so what the program says about it
    // is looked for in its ordinary output.
    ProgramRun run = run_program({"\033]0;PWNED\a"}, folder.path());
    // Escape and "]" begin a sequence that sets a terminal's title, and the bell character ends
    // it. Neither may appear anywhere in the output, not just in the lines checked below.
    EXPECT_EQ(run.out.find("\033]"), std::string::npos);
    EXPECT_EQ(run.out.find('\a'), std::string::npos);
    // The escape and the bell each become one '?', and the characters between them stay as they
    // were typed.
    EXPECT_NE(run.out.find("(10 char max) (Devoziro) : ?]0;PWNED?\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(" %ERROR : Cannot open ?]0;PWNED?\n"), std::string::npos) << run.out;
}

// `token` stands in `text` as a word of its own: not inside a longer option
// ("-h" in "--help") or a longer word.
bool names(const std::string& text, const std::string& token) {
    // Looks at each place the token occurs, because the first may lie inside another word. In
    // "--help -h" the token "-h" is found at 1, after a hyphen, and passed over; at 7 it stands
    // alone and counts.
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + 1)) {
        // The start and the end of the text count as blanks, so a token there is a word and
        // nothing outside the text is read.
        char before = at == 0 ? ' ' : text[at - 1];
        char after = at + token.size() < text.size() ? text[at + token.size()] : ' ';
        // isalnum is defined for values of unsigned char and EOF, so a byte of a UTF-8 character,
        // negative where char is signed, has to be converted first.
        if (before != '-' && std::isalnum(static_cast<unsigned char>(before)) == 0 &&
            after != '-' && std::isalnum(static_cast<unsigned char>(after)) == 0) {
            return true;
        }
    }
    return false;
}

// The manual page as it reads: roff's escaped hyphens and font changes taken out.
std::string page_text(std::string page) {
    // Each change of font is three characters long. Left in place, the B of "\fB" would stand
    // right before an option, and names() would take the option for part of a longer word.
    for (const char* escape : {"\\fB", "\\fI", "\\fR", "\\fP"}) {
        for (std::size_t at; (at = page.find(escape)) != std::string::npos;) page.erase(at, 3);
    }
    // Takes out the backslash and leaves the hyphen: "\-\-csv" becomes "--csv".
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
    return page;
}

TEST(CommandLine, HelpManualAndReadmeNameEveryOption) {
    const std::string source = TALLYVISTA_SOURCE_DIR;
    ProgramRun help = run_program({"--help"});
    ASSERT_EQ(help.status, 0);
    const struct {
        const char* what;
        std::string text;
    } documents[] = {
        {"--help", help.out},
        {"the manual page", page_text(read_all(source + "/doc/tallyvista.1"))},
        {"the README", read_all(source + "/README.md")},
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.what);
        // An empty text would fail once for each option; this stops with a single failure that
        // names the document.
        ASSERT_FALSE(document.text.empty());
        // The list comes from the parser's own table, so an option added there fails here until
        // the help, the manual page and the README all name it.
        for (const CommandOption& option : COMMAND_OPTIONS) {
            EXPECT_TRUE(names(document.text, std::string("--") + option.long_name))
                << option.long_name;
            // A NUL marks an option without a short form.
            if (option.short_name != '\0') {
                EXPECT_TRUE(names(document.text, std::string("-") + option.short_name))
                    << option.short_name;
            }
        }
        for (const CompareOption& option : COMPARE_OPTIONS) {
            EXPECT_TRUE(names(document.text, std::string("--") + option.long_name))
                << option.long_name;
        }
    }

    // And --help names no option the parser would refuse.
    for (std::size_t at = help.out.find('-'); at != std::string::npos;
         at = help.out.find('-', at + 1)) {
        // Passes over a hyphen that does not begin a word: the second of "--csv", or the one
        // inside "--day-count".
        if (at > 0 && (help.out[at - 1] == '-' || std::isalnum(help.out[at - 1]))) continue;
        std::size_t end = at + 1;
        // A token runs over letters, digits and hyphens, so it ends at a blank, a comma, a bracket
        // or an equals sign.
        while (end < help.out.size() && (help.out[end] == '-' || std::isalnum(help.out[end])))
            ++end;
        std::string token = help.out.substr(at, end - at);
        if (token == "-" || token == "--") continue;  // a lone hyphen, the end of the options
        // argv points into `token`, which must therefore stay unchanged until the arguments are
        // parsed.
        std::vector<const char*> argv = {"tallyvista", token.c_str()};
        // Each option that takes a value, with one it takes.
        const struct {
            const char* option;
            const char* value;
        } samples[] = {
            {"--csv", "car"},           {"--extra", "200"},       {"--yearly", "1000@12"},
            {"--once", "5000@60"},      {"--rate", "8@61"},       {"--costs", "car"},
            {"--tax", "2400"},          {"--insurance", "1,200"}, {"--dues", "50"},
            {"--pmi", "0.61"},          {"--points", "1.5"},      {"--fees", "2000"},
            {"--closing", "4-15-2013"}, {"--day-count", "360"}};
        for (const auto& sample : samples) {
            // Without its value such an option would be refused as incomplete, though the help is
            // right to name it. A new option that needs a value has to be added to the samples.
            if (token == sample.option) argv.push_back(sample.value);
        }
        // --cents goes with --csv.
        if (token == "--cents") argv = {"tallyvista", "--csv", "car", token.c_str()};
        // A comparison's options go with --compare and its files, the costs
        // with a refinance.
        const struct {
            const char* option;
            const char* value;
        } compared[] = {{"--compare", nullptr},
                        {"--refinance", "5@300"},
                        {"--costs-paid", "1000"},
                        {"--costs-financed", "1000"},
                        {"--horizon", "10"}};
        for (const auto& sample : compared) {
            if (token != sample.option) continue;
            // Starts over with a whole comparison and puts the token last, with its value if it
            // has one. For "--refinance" and "--compare" the option then stands there twice, which
            // the parser has to accept as well.
            argv = {"tallyvista", "--compare", "a", "b", "--refinance", "5@300", token.c_str()};
            if (sample.value != nullptr) argv.push_back(sample.value);
        }
        // The arguments are parsed and nothing is run, so the files "car", "a" and "b" need not
        // exist. Which request comes out is left open; it just must not be a usage error.
        EXPECT_NE(parse_command_line(static_cast<int>(argv.size()), argv.data()).request,
                  REQUEST_USAGE_ERROR)
            << token;
        // The search goes on from at + 1, which is the character right after this token.
        at = end - 1;
    }
}

}  // namespace

namespace {

// Runs the program with the standard descriptors in `closed` closed and the
// others on /dev/null, as `tallyvista car <&- >&-` does; its exit status, or
// -1 when it did not exit within ten seconds or ended by a signal.
int status_with_closed_descriptors(const std::vector<int>& closed,
                                   const std::vector<std::string>& arguments) {
    // Made before the fork, so the child has little more to do than set its descriptors and start
    // the program.
    std::vector<char*> argv = app_test::program_argv(arguments);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDWR);
        // All three point to /dev/null first, so those that stay open are quiet and valid. The
        // descriptor from open has to lie above 2, as it does while the test's own three are open;
        // otherwise the close after this loop would take one of them away.
        for (int fd = 0; fd <= 2; ++fd) dup2(null_fd, fd);
        close(null_fd);
        for (int fd : closed) close(fd);
        execv(TALLYVISTA_BINARY, argv.data());
        // Reached when the program could not be started. 127 is the shell's status for that and
        // differs from the 0 the test expects; _exit leaves without running the exit handlers
        // copied from the test.
        _exit(127);
    }
    int status = 0;
    for (int waited_ms = 0; waited_ms < 10000; waited_ms += 10) {
        // With WNOHANG the call returns 0 while the child still runs, so the loop looks up to 1000
        // times, 10 ms apart, and a program that hangs cannot hold up the tests for good.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    // Collects the killed child, which would otherwise stay behind as a zombie.
    waitpid(pid, &status, 0);
    return -1;
}

// A closed standard descriptor is as /dev/null: no input ends the worksheet
// as the end of input does, and output goes nowhere.
TEST(CommandLine, ClosedStandardDescriptorsAreOpenedOnDevNull) {
    // Input alone, input and output, both outputs, and all three. A closed number matters because
    // the next file opened gets the lowest free one: with 1 closed, a data file could become
    // standard output.
    const std::vector<std::vector<int>> closed_sets = {{0}, {0, 1}, {1, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : closed_sets) {
        // Once with an empty worksheet and once with a name that cannot be opened. Both must end
        // with status 0: in the worksheet a failed open is a message and not the end of the run.
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{}, std::vector<std::string>{"/nonexistent/car"}}) {
            SCOPED_TRACE(testing::Message() << closed.size() << " closed, from " << closed.front()
                                            << ", " << arguments.size() << " arguments");
            EXPECT_EQ(status_with_closed_descriptors(closed, arguments), 0);
        }
    }
}

}  // namespace
