// The program's arguments: which of its forms a run asks for, or why the
// arguments make no sense. Parsing only looks at the arguments; what is
// written and how the run ends is decided by the program entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/compare_options.h"
#include "app/cost_options.h"
#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/prepayment_plan.h"
#include "calc/rate_changes.h"

enum CommandRequest : std::int16_t {
    REQUEST_WORKSHEET,    // the full screen, with `name` read first when given
    REQUEST_CSV,          // the schedule of the analysis file `name` as CSV
    REQUEST_COSTS,        // the costs page's figures of the analysis file `name` as text
    REQUEST_HELP,         // the usage text
    REQUEST_VERSION,      // the version line
    REQUEST_COMPARE,      // the loans of `compare` side by side
    REQUEST_USAGE_ERROR,  // `error` says what is wrong
};

enum UsageError : std::int16_t {
    USAGE_NONE,
    USAGE_UNRECOGNIZED_OPTION,  // a long option the program does not take
    USAGE_INVALID_OPTION,       // a short option the program does not take
    USAGE_MISSING_NAME,         // an option that needs a name came last
    USAGE_NAME_NOT_ALLOWED,     // "--help=x": an option that takes no name was given one
    USAGE_EXTRA_NAME,           // a second name: the program reads one analysis
    USAGE_INVALID_AMOUNT,       // a plan's amount that is no money the editor would take
    USAGE_INVALID_PAYMENT,      // a plan's payment number that is no number from 1
    USAGE_INVALID_MONTH,        // a yearly extra's month that is no month 1 to 12
    USAGE_TOO_MANY_ONCE,        // more one-time extras than a plan holds
    USAGE_INVALID_RATE,         // a rate change's rate that is no rate the editor would take
    USAGE_INVALID_CHANGE,       // a rate change's payment number that is no number from 2
    USAGE_RATE_FORM,            // a rate change without its payment: not R@K
    USAGE_TOO_MANY_RATES,       // more rate changes than a plan holds
    USAGE_CENTS_WITHOUT_CSV,    // --cents names how --csv writes its rows
    USAGE_COMPARE,              // `compare.problem` says what is wrong
    USAGE_INVALID_PERCENT,      // a cost's percentage that is no number 0 to 100
    USAGE_INVALID_DATE,         // a closing date that is no day M-D-YYYY
    USAGE_INVALID_DAY_COUNT,    // days in a year other than 365 or 360
};

// Which part of a prepayment plan an option gives.
enum PlanOption : std::int16_t {
    PLAN_OPTION_NONE,
    PLAN_OPTION_FROM_FILE,  // --plan
    PLAN_OPTION_EXTRA,      // --extra AMOUNT[@PAYMENT]
    PLAN_OPTION_YEARLY,     // --yearly AMOUNT@MONTH
    PLAN_OPTION_ONCE,       // --once AMOUNT@PAYMENT
    PLAN_OPTION_RATE,       // --rate R@K
    PLAN_OPTION_KEEP,       // --keep-payment
    PLAN_OPTION_CENTS,      // --cents: the rows in whole cents
    PLAN_OPTION_COST,       // --tax, --pmi and the other costs: see app/cost_options.h
};

// Where the plan of a run comes from.
enum PlanSource : std::int16_t {
    PLAN_SOURCE_NONE,   // no plan asked for
    PLAN_SOURCE_FILE,   // --plan alone: the plan saved in the analysis file
    PLAN_SOURCE_GIVEN,  // --extra, --yearly, --once, --rate or --keep-payment: the plan
                        // given, in place of the file's
};

// The plan given on the command line, checked only as far as no worksheet
// is needed: amounts fit the money column, months are 1 to 12 and payment
// numbers are 1 or more. Against the loan's term it is checked once the
// analysis is read.
struct CommandPlan {
    PlanSource source;
    PrepaymentPlan plan;  // start_payment 0 when not given; one-time and rate slots from the first
    bool start_given;     // --extra AMOUNT@PAYMENT
    std::int16_t one_time_count;
    std::int16_t rate_count;
    const char* rate_text[PLAN_RATE_CHANGE_CAPACITY];  // each --rate's value, in argv
    bool whole_cents;    // --cents: with --csv, the rows in whole cents, plan or none
    CommandCosts costs;  // the loan's costs given, in place of the file's
};

struct CommandOption {
    const char* long_name;  // without the leading "--"
    char short_name;        // '\0' for none
    bool takes_name;
    CommandRequest request;
    PlanOption plan_option;
};

// Every option the program takes. The help text, the manual page and the
// README each name all of them.
constexpr CommandOption COMMAND_OPTIONS[] = {
    {"csv", '\0', true, REQUEST_CSV, PLAN_OPTION_NONE},
    {"plan", '\0', false, REQUEST_WORKSHEET, PLAN_OPTION_FROM_FILE},
    {"extra", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_EXTRA},
    {"yearly", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_YEARLY},
    {"once", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_ONCE},
    {"rate", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_RATE},
    {"keep-payment", '\0', false, REQUEST_WORKSHEET, PLAN_OPTION_KEEP},
    {"cents", '\0', false, REQUEST_WORKSHEET, PLAN_OPTION_CENTS},
    {"costs", '\0', true, REQUEST_COSTS, PLAN_OPTION_NONE},
    {"tax", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_COST},
    {"insurance", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_COST},
    {"dues", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_COST},
    {"pmi", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_COST},
    {"points", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_COST},
    {"fees", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_COST},
    {"closing", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_COST},
    {"day-count", '\0', true, REQUEST_WORKSHEET, PLAN_OPTION_COST},
    {"help", 'h', false, REQUEST_HELP, PLAN_OPTION_NONE},
    {"version", 'V', false, REQUEST_VERSION, PLAN_OPTION_NONE},
};

struct CommandLine {
    CommandRequest request;
    const char* name;  // the analysis file NAME, or nullptr; points into argv
    UsageError error;
    // The part of the arguments that `error` is about: an argument, an
    // option's name or a single option letter. Points into argv.
    const char* subject;
    int subject_length;
    const char* option;  // the long option a plan's value was given with, or nullptr
    CommandPlan plan;
    CompareRequest compare;  // --compare and its options
};

// Options may stand before or after the name, as GNU programs take them. An
// option without a name (--help, --version) acts as soon as it is met and
// nothing after it is looked at; an unknown option is an error at once; the
// count of names is checked once every argument has been read. "--" ends the
// options, and a lone "-" is a name. "--csv NAME" and "--csv=NAME" both give
// the name, and the argument after --csv is its name whatever it begins
// with. A long option is never abbreviated. In a group of short options
// ("-hV") the first acts and ends the parse.
//
// The plan's options take their place in the request they stand beside,
// the worksheet or --csv. Amounts are read as the editor reads money, digit
// grouping included ("1,500.50"), and the whole value must be a number: a
// blank before it or anything after it is a usage error, and so is a payment
// number or month that is not whole. A later --extra or --yearly replaces an
// earlier one; each --once adds a one-time extra, up to the plan's
// PLAN_ONE_TIME_CAPACITY. With any of them, --plan adds nothing: the plan
// given replaces the file's.
CommandLine parse_command_line(int argc, const char* const* argv);

// The plan of `given` for the analysis read into `ws`: what was not given is
// as in no_plan(ws), the start included, and no rate change. A payment
// number given may lie beyond the loan's term or among its payments made:
// check_plan_payment tells which.
PrepaymentPlan command_plan_for(const CommandPlan& given, const LoanWorksheet& ws);

// The payment rule and the rate changes of `given` entered into the
// analysis's plan, in the order given (enter_rate_changes), each committed
// with the results held beside it: `entries` holds rate_count + 1 of them.
// Returns how many were refused.
int enter_command_rates(Analysis& analysis, AnalysisResults& results, const CommandPlan& given,
                        PlanEntry* entries);

// `name` as the shell-escape quoting of file names shows it in messages: as it
// stands when the shell would take it so; otherwise in single quotes, with a
// control character, an invalid byte or a character that cannot be shown (a
// direction control among them) written as $'\n' or $'\033' outside them,
// and a single quote as '\''. A name whose only trouble is a single quote
// goes in double quotes. Valid UTF-8 that can be shown stays as it is. So no
// message writes a control character raw.
std::string shell_quoted(std::string_view name);

// An argument as an option message shows it: 'ARGUMENT' when it needs no
// quoting, else its shell-escape quoting.
std::string option_quoted(std::string_view argument);

constexpr char VERSION_TEXT[] = "tallyvista 1.1\n";

// The one-time extras' count, as the help text gives it.
static_assert(PLAN_ONE_TIME_CAPACITY == 8, "the help text says --once up to 8 times");
static_assert(PLAN_RATE_CHANGE_CAPACITY == 8, "the help text says --rate up to 8 times");

constexpr char HELP_TEXT[] =
    "Usage: tallyvista [NAME] [PLAN...]\n"
    "  or:  tallyvista --csv NAME [--cents] [--plan | PLAN...] [COSTS...]\n"
    "  or:  tallyvista --costs NAME [PLAN...] [COSTS...]\n"
    "  or:  tallyvista --compare NAME... [COMPARE...] [--csv]\n"
    "A full-screen loan-analysis worksheet for a text terminal.\n"
    "\n"
    "With NAME, the worksheet starts with the analysis file NAME read, as if\n"
    "r, NAME and Enter had been typed on the first screen.\n"
    "\n"
    "      --csv NAME   write the amortization schedule of the analysis file NAME\n"
    "                   to standard output as CSV, and exit\n"
    "      --plan       with --csv: write the schedule of the prepayment plan\n"
    "                   saved in NAME instead\n"
    "      --cents      with --csv: work the rows out in whole cents, as a lender\n"
    "                   keeps them: each month's interest rounded to the cent,\n"
    "                   the last payment settling the loan; alone, the\n"
    "                   amortization schedule's full term\n"
    "      --costs NAME write the costs page of the analysis file NAME to standard\n"
    "                   output as text, and exit: the monthly housing payment,\n"
    "                   mortgage insurance and the Truth in Lending figures\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "      --           end the options: what follows is a NAME\n"
    "\n"
    "A PLAN of extra payments takes the place of the one saved in NAME: with\n"
    "--csv its schedule is written, otherwise the worksheet starts with it (key p\n"
    "shows it). Amounts may group digits: 1,500.00. With --csv a payment beyond\n"
    "the loan's term, or among its payments already made, is an error; the\n"
    "worksheet shows one beyond the term as not applying.\n"
    "      --extra AMOUNT[@PAYMENT]  AMOUNT more with every payment from PAYMENT\n"
    "                                (default: the first payment not yet made)\n"
    "      --yearly AMOUNT@MONTH     AMOUNT more once a year, with the payment due\n"
    "                                in MONTH (1 to 12), from the same payment\n"
    "      --once AMOUNT@PAYMENT     AMOUNT more with payment PAYMENT; up to 8 times\n"
    "      --rate R@K                from payment K (2 or later) the annual rate is\n"
    "                                R %; up to 8 times. At each change the payment\n"
    "                                is worked out again over the rest of the term\n"
    "      --keep-payment            keep the payment at a rate change instead: the\n"
    "                                number of payments moves\n"
    "With a rate change, the --plan CSV gains annual_rate after due_date.\n"
    "\n"
    "Loans side by side: --compare writes the figures of 2 to 4 analysis files\n"
    "to standard output, a column each, and exits; with --csv, as CSV records.\n"
    "      --compare                 payments, APR, costs over the horizon and\n"
    "                                the whole loan, break-even month\n"
    "A COMPARE option adds to it:\n"
    "      --refinance R@MONTHS      a column refinancing the first NAME's balance\n"
    "                                left at R % over MONTHS months\n"
    "      --costs-paid AMOUNT       its closing costs, paid up front\n"
    "      --costs-financed AMOUNT   its closing costs, added to the new loan\n"
    "      --horizon YEARS           the years of the costs' horizon (default 5)\n"
    "COSTS take the place of the ones saved in NAME (key m shows them); with\n"
    "costs, the CSV gains mortgage_insurance and escrow after balance.\n"
    "      --tax AMOUNT              property tax a year\n"
    "      --insurance AMOUNT        homeowners insurance a year\n"
    "      --dues AMOUNT             other costs a month\n"
    "      --pmi PERCENT             mortgage insurance, % a year of the amount\n"
    "                                financed, while the balance is above 78 %\n"
    "      --points PERCENT          points, % of the amount financed\n"
    "      --fees AMOUNT             other prepaid finance charges\n"
    "      --closing M-D-YYYY        the closing date (0: a month before the first\n"
    "                                payment, the default)\n"
    "      --day-count 365|360       days in a year for the interest per day\n"
    "\n"
    "Keys, the analysis file and examples: man tallyvista\n";

constexpr char USAGE_HINT[] = "Try 'tallyvista --help' for more information.\n";
