// The program's arguments: what each argument list asks for, what the
// program then writes and how it ends, and the documents that name its
// options.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "calc/recalculate.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file/file_commands.h"
#include "program_run.h"
#include "support/scratch_folder.h"

namespace {

using app_test::ProgramRun;
using app_test::run_program;
using test_support::read_all;
using test_support::ScratchFolder;
using test_support::write_all;

CommandLine parsed(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv = {"tallyvista"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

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
        EXPECT_EQ(command.name == nullptr ? "(none)" : std::string(command.name),
                  c.name == nullptr ? "(none)" : std::string(c.name));
        EXPECT_EQ(command.error, c.error);
        EXPECT_EQ(
            command.subject == nullptr
                ? "(none)"
                : std::string(command.subject, static_cast<std::size_t>(command.subject_length)),
            c.subject == nullptr ? "(none)" : std::string(c.subject));
    }
}

// A small loan saved by the program's own writer: 1000 over three months at
// 12 % from January 2027.
void save_short_loan(const std::string& path) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "car");
    ws.first_payment = 2027 * 12 + 1;
    EXPECT_TRUE(recalculate(ws, FIELD_FIRST_PAYMENT));
    ws.purchase_price = 1000;
    EXPECT_TRUE(recalculate(ws, FIELD_PURCHASE_PRICE));
    ws.term_months = 3;
    EXPECT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
    ws.annual_rate = 12;
    EXPECT_TRUE(recalculate(ws, FIELD_ANNUAL_RATE));
    ASSERT_EQ(save_analysis_as(ws, path.c_str(), today()), FILE_DONE);
}

void save_nothing_financed(const std::string& path) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "empty");
    apply_clock_defaults(ws, 2027, 1);
    ASSERT_EQ(save_analysis_as(ws, path.c_str(), today()), FILE_DONE);
}

constexpr char TRY_HELP[] = "Try 'tallyvista --help' for more information.\n";
constexpr char CSV_HEADER[] = "payment,due_date,monthly_payment,principal,interest,balance\r\n";

// Every form that ends without a terminal, run as a script would run it.
TEST(CommandLine, StatusAndOutputOfEachForm) {
    ScratchFolder folder;
    save_short_loan(folder / "car");
    save_nothing_financed(folder / "empty");
    write_all(folder / "notes", "Shopping list\r\nmilk\r\n");
    write_all(folder / "blank", "");
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0755), 0);

    const std::string help = HELP_TEXT;
    const std::string car_csv = std::string(CSV_HEADER) +
                                "1,2027-01-01,340.02,330.02,10.00,669.98\r\n"
                                "2,2027-02-01,340.02,333.32,6.70,336.66\r\n"
                                "3,2027-03-01,340.02,336.66,3.37,0.00\r\n";
    struct Case {
        std::vector<std::string> arguments;
        const char* stdout_path;  // "": caught
        int status;
        std::string out;
        std::string err;
    };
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
        {{"--help=all"},
         "",
         2,
         "",
         std::string("tallyvista: option '--help' doesn't allow an argument\n") + TRY_HELP},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += " " + argument;
        SCOPED_TRACE(trace + (*c.stdout_path != '\0' ? std::string(" >") + c.stdout_path : ""));
        ProgramRun run = run_program(c.arguments, folder.path(), c.stdout_path);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    // Nothing became a title: no file was written beside the ones read.
    EXPECT_EQ(folder.entries(),
              (std::set<std::string>{"blank", "car", "empty", "folder", "notes"}));
}

// `token` stands in `text` as a word of its own: not inside a longer option
// ("-h" in "--help") or a longer word.
bool names(const std::string& text, const std::string& token) {
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + 1)) {
        char before = at == 0 ? ' ' : text[at - 1];
        char after = at + token.size() < text.size() ? text[at + token.size()] : ' ';
        if (before != '-' && std::isalnum(static_cast<unsigned char>(before)) == 0 &&
            after != '-' && std::isalnum(static_cast<unsigned char>(after)) == 0) {
            return true;
        }
    }
    return false;
}

// The manual page as it reads: roff's escaped hyphens and font changes taken out.
std::string page_text(std::string page) {
    for (const char* escape : {"\\fB", "\\fI", "\\fR", "\\fP"}) {
        for (std::size_t at; (at = page.find(escape)) != std::string::npos;) page.erase(at, 3);
    }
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
        ASSERT_FALSE(document.text.empty());
        for (const CommandOption& option : COMMAND_OPTIONS) {
            EXPECT_TRUE(names(document.text, std::string("--") + option.long_name))
                << option.long_name;
            if (option.short_name != '\0') {
                EXPECT_TRUE(names(document.text, std::string("-") + option.short_name))
                    << option.short_name;
            }
        }
    }

    // And --help names no option the parser would refuse.
    for (std::size_t at = help.out.find('-'); at != std::string::npos;
         at = help.out.find('-', at + 1)) {
        if (at > 0 && (help.out[at - 1] == '-' || std::isalnum(help.out[at - 1]))) continue;
        std::size_t end = at + 1;
        while (end < help.out.size() && (help.out[end] == '-' || std::isalnum(help.out[end])))
            ++end;
        std::string token = help.out.substr(at, end - at);
        if (token == "-" || token == "--") continue;  // a lone hyphen, the end of the options
        std::vector<const char*> argv = {"tallyvista", token.c_str()};
        if (token == "--csv") argv.push_back("car");
        EXPECT_NE(parse_command_line(static_cast<int>(argv.size()), argv.data()).request,
                  REQUEST_USAGE_ERROR)
            << token;
        at = end - 1;
    }
}

}  // namespace
