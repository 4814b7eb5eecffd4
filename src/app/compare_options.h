// The options of `--compare`: the files side by side, a refinance of the
// first, the horizon. The command line's parse hands them here; what they
// ask for is run by run_compare.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/comparison.h"

// Files `--compare` reads: the worksheet's place and three more on the page.
constexpr int COMPARE_FILE_CAPACITY = 4;

enum CompareOptionId : std::int8_t {
    COMPARE_OPTION_COMPARE,         // --compare
    COMPARE_OPTION_REFINANCE,       // --refinance RATE@MONTHS
    COMPARE_OPTION_COSTS_PAID,      // --costs-paid AMOUNT
    COMPARE_OPTION_COSTS_FINANCED,  // --costs-financed AMOUNT
    COMPARE_OPTION_HORIZON,         // --horizon YEARS
};

struct CompareOption {
    const char* long_name;  // without the leading "--"
    bool takes_value;
    CompareOptionId id;
};

constexpr CompareOption COMPARE_OPTIONS[] = {
    {"compare", false, COMPARE_OPTION_COMPARE},
    {"refinance", true, COMPARE_OPTION_REFINANCE},
    {"costs-paid", true, COMPARE_OPTION_COSTS_PAID},
    {"costs-financed", true, COMPARE_OPTION_COSTS_FINANCED},
    {"horizon", true, COMPARE_OPTION_HORIZON},
};

enum CompareProblem : std::int8_t {
    COMPARE_FINE,
    COMPARE_TOO_FEW_NAMES,      // fewer than two files, or one without --refinance
    COMPARE_TOO_MANY_NAMES,     // `subject` is the first beyond COMPARE_FILE_CAPACITY
    COMPARE_INVALID_REFINANCE,  // not RATE@MONTHS with a rate and a term the worksheet takes
    COMPARE_INVALID_AMOUNT,     // a closing cost that is no money the editor would take
    COMPARE_INVALID_HORIZON,    // not 1 to HORIZON_YEARS_LIMIT whole years
    COMPARE_TWO_COSTS,          // --costs-paid and --costs-financed both
    COMPARE_COSTS_WITHOUT_REFINANCE,
    COMPARE_OPTION_ALONE,  // a comparison's option without --compare
    COMPARE_OTHER_OPTION,  // an option of the schedule (a plan, --cents) with --compare
};

struct CompareRequest {
    bool asked;  // --compare
    bool csv;    // --csv beside it: the rows as CSV
    int name_count;
    const char* names[COMPARE_FILE_CAPACITY + 1];  // in argv; one beyond to name the excess
    bool refinance;
    RefinanceTerms terms;
    bool costs_given;
    int horizon_years;
    CompareProblem problem;
    const char* subject;  // the argument or option `problem` is about, in argv
};

// The option named `length` bytes of `name`, or nullptr.
const CompareOption* find_compare_option(const char* name, std::size_t length);

// Takes one option with its value (nullptr for --compare); false with the
// problem noted in `request` when the value is not one the option takes.
bool take_compare_option(const CompareOption& option, const char* value, CompareRequest& request);

// Every name of the arguments, in order.
void note_compare_name(CompareRequest& request, const char* name);

// Once the parse is done: whether the options make a comparison, or are one's
// options given without it, or go with other options they do not go with
// (`other_option`, the first such, or nullptr). Notes the problem; false for one.
bool check_compare_request(CompareRequest& request, const char* other_option);

// The message of the problem noted, on standard error, without the usage hint.
void show_compare_problem(const CompareRequest& request);

// Reads every file as --csv reads one, with its messages, and writes the
// comparison to standard output: its text or its CSV. The exit status: 0, 1
// for a file that cannot be read or output that cannot be written.
int run_compare(const CompareRequest& request);
