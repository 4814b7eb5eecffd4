/*
 * Builds a comparison request from the command line, checks it as a whole and runs it. While the
 * arguments are parsed, take_compare_option and note_compare_name fill one CompareRequest;
 * check_compare_request has to come after them, since only then is it known which options stand
 * together, and it also sets the default horizon that run_compare uses. A step that fails notes a
 * problem and its subject in the request, which show_compare_problem words afterwards. The request
 * keeps pointers to names and values, not copies, so the arguments must outlive it.
 */
#include "app/compare_options.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/export_read.h"
#include "calc/plan_fields.h"
#include "calc/prepayment_plan.h"
#include "model/utf8_text.h"
#include "reports/comparison_report.h"

namespace {

// Always returns false, so a caller can note the problem and fail in one statement. A later
// problem replaces an earlier one.
bool note_problem(CompareRequest& request, CompareProblem problem, const char* subject) {
    request.problem = problem;
    request.subject = subject;
    return false;
}

// An amount or a rate as the editor reads one, the whole text being the number.
bool read_float(std::string_view text, bool (*fits)(float), float& number) {
    FieldValue value;
    // Rates and amounts share one conversion; `fits` sets the range and is asked only about text
    // that converted. On failure `number` keeps its old value.
    if (convert_plan_text(text, PLAN_VALUE_AMOUNT, value) != REFUSAL_NONE || !fits(value.x)) {
        return false;
    }
    number = value.x == 0 ? 0.0f : value.x;  // -0 is 0
    return true;
}

// Both bounds are inclusive, and `number` is written only on success.
bool read_whole(std::string_view text, int low, int high, int& number) {
    FieldValue value;
    if (convert_plan_text(text, PLAN_VALUE_PAYMENT, value) != REFUSAL_NONE) return false;
    if (value.n < low || value.n > high) return false;
    number = value.n;
    return true;
}

// The heading of a file's column: its name when that is a title, else the
// last part of its path, else "File K".
std::string column_title(const char* name, int k) {
    std::string_view path = name;
    if (title_fits(path)) return std::string(path);
    // For "loans/2020/home", when the whole path is no title, "home" is tried next.
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos && title_fits(path.substr(slash + 1))) {
        return std::string(path.substr(slash + 1));
    }
    // Sixteen bytes hold "File ", the ten digits of the largest int and the terminator.
    char title[16];
    std::snprintf(title, sizeof title, "File %d", k);
    return title;
}

}  // namespace

// The lengths are compared first, so `name` may run on past `length`, and a mere beginning such as
// "cost" matches nothing.
const CompareOption* find_compare_option(const char* name, std::size_t length) {
    for (const CompareOption& option : COMPARE_OPTIONS) {
        if (std::strlen(option.long_name) == length &&
            std::strncmp(option.long_name, name, length) == 0) {
            return &option;
        }
    }
    return nullptr;
}

bool take_compare_option(const CompareOption& option, const char* value, CompareRequest& request) {
    // A string_view must not be built from a null pointer, so a missing value becomes empty text.
    const std::string_view text = value == nullptr ? std::string_view() : value;
    switch (option.id) {
        case COMPARE_OPTION_COMPARE:
            request.asked = true;
            return true;
        case COMPARE_OPTION_REFINANCE: {
            // The first '@' splits the value: "6.5@180" gives the rate 6.5 and 180 months. A
            // second '@' would fall into the months text.
            const std::size_t at_sign = text.find('@');
            int months = 0;
            if (at_sign == std::string_view::npos ||
                !read_float(text.substr(0, at_sign), plan_rate_fits, request.terms.annual_rate) ||
                !read_whole(text.substr(at_sign + 1), 1, INT16_MAX, months)) {
                return note_problem(request, COMPARE_INVALID_REFINANCE, value);
            }
            // The cast loses nothing, as read_whole has already held the months to 1 through
            // INT16_MAX.
            request.terms.term_months = static_cast<std::int16_t>(months);
            request.refinance = true;
            return true;
        }
        case COMPARE_OPTION_COSTS_PAID:
        case COMPARE_OPTION_COSTS_FINANCED: {
            const CostsPaid paid =
                option.id == COMPARE_OPTION_COSTS_PAID ? COSTS_PAID_UP_FRONT : COSTS_FINANCED;
            // Repeating the same costs option is allowed and the last amount counts; only a change
            // between paid and financed is refused.
            if (request.costs_given && request.terms.paid != paid) {
                return note_problem(request, COMPARE_TWO_COSTS, option.long_name);
            }
            if (!read_float(text, plan_amount_fits, request.terms.closing_costs)) {
                return note_problem(request, COMPARE_INVALID_AMOUNT, value);
            }
            request.terms.paid = paid;
            request.costs_given = true;
            return true;
        }
        case COMPARE_OPTION_HORIZON:
            // The lower bound of 1 leaves 0 free to mean that no horizon was given, which
            // check_compare_request relies on.
            if (!read_whole(text, 1, HORIZON_YEARS_LIMIT, request.horizon_years)) {
                return note_problem(request, COMPARE_INVALID_HORIZON, value);
            }
            return true;
    }
    return true;
}

void note_compare_name(CompareRequest& request, const char* name) {
    // The array has one place more than the files allowed. With a capacity of four, a fifth name
    // is kept for the message and brings the count to five; further names are dropped.
    if (request.name_count <= COMPARE_FILE_CAPACITY) request.names[request.name_count++] = name;
}

bool check_compare_request(CompareRequest& request, const char* other_option) {
    // Without --compare, true means only that no comparison option was left standing alone, so the
    // caller still has to look at `asked`. When several stand alone, the first in this order is
    // named.
    if (!request.asked) {
        const char* alone = request.refinance            ? "refinance"
                            : request.costs_given        ? "costs"
                            : request.horizon_years != 0 ? "horizon"
                                                         : nullptr;
        if (alone == nullptr) return true;
        return note_problem(request, COMPARE_OPTION_ALONE, alone);
    }
    if (other_option != nullptr) return note_problem(request, COMPARE_OTHER_OPTION, other_option);
    if (request.costs_given && !request.refinance) {
        return note_problem(request, COMPARE_COSTS_WITHOUT_REFINANCE, nullptr);
    }
    if (request.name_count > COMPARE_FILE_CAPACITY) {
        // This last place is filled only when the count exceeds the capacity, so it is read only
        // after that test.
        return note_problem(request, COMPARE_TOO_MANY_NAMES, request.names[COMPARE_FILE_CAPACITY]);
    }
    // A refinance supplies a second column itself, so one file is enough with it.
    if (request.name_count < (request.refinance ? 1 : 2)) {
        return note_problem(request, COMPARE_TOO_FEW_NAMES, nullptr);
    }
    if (request.horizon_years == 0) request.horizon_years = DEFAULT_HORIZON_YEARS;
    return true;
}

void show_compare_problem(const CompareRequest& request) {
    const std::string subject =
        request.subject == nullptr ? std::string() : option_quoted(request.subject);
    switch (request.problem) {
        case COMPARE_FINE:
            break;
        case COMPARE_TOO_FEW_NAMES:
            std::fprintf(stderr,
                         "tallyvista: --compare needs two to %d analysis files, or one "
                         "with --refinance\n",
                         COMPARE_FILE_CAPACITY);
            break;
        case COMPARE_TOO_MANY_NAMES:
            std::fprintf(stderr, "tallyvista: extra operand %s: --compare takes at most %d files\n",
                         subject.c_str(), COMPARE_FILE_CAPACITY);
            break;
        case COMPARE_INVALID_REFINANCE:
            std::fprintf(stderr, "tallyvista: invalid refinance %s for --refinance (RATE@MONTHS)\n",
                         subject.c_str());
            break;
        case COMPARE_INVALID_AMOUNT:
            std::fprintf(stderr, "tallyvista: invalid amount %s for the closing costs\n",
                         subject.c_str());
            break;
        case COMPARE_INVALID_HORIZON:
            std::fprintf(stderr, "tallyvista: invalid horizon %s for --horizon (1 to %d years)\n",
                         subject.c_str(), HORIZON_YEARS_LIMIT);
            break;
        case COMPARE_TWO_COSTS:
            std::fprintf(stderr,
                         "tallyvista: --costs-paid and --costs-financed do not go "
                         "together\n");
            break;
        case COMPARE_COSTS_WITHOUT_REFINANCE:
            std::fprintf(stderr, "tallyvista: closing costs go with --refinance\n");
            break;
        case COMPARE_OPTION_ALONE:
            std::fprintf(stderr, "tallyvista: option '--%s' goes with --compare\n",
                         request.subject);
            break;
        case COMPARE_OTHER_OPTION:
            std::fprintf(stderr, "tallyvista: option '--%s' does not go with --compare\n",
                         request.subject);
            break;
    }
}

// Expects a request that check_compare_request accepted. The arrays are indexed without a bounds
// check, so COMPARISON_CAPACITY has to cover the files and the refinance.
int run_compare(const CompareRequest& request) {
    static Analysis analyses[COMPARISON_CAPACITY];
    std::string titles[COMPARISON_CAPACITY];
    ComparisonColumn columns[COMPARISON_CAPACITY];
    int count = 0;
    for (int k = 0; k < request.name_count; ++k) {
        // One results object serves every read and is overwritten each time, as the columns are
        // made from the analyses alone.
        static AnalysisResults results;
        const int unread = read_analysis_file(request.names[k], analyses[count], results);
        // The first file that fails ends the run with its status, before any comparison is
        // written.
        if (unread != 0) return unread;
        titles[count] = column_title(request.names[k], k + 1);
        columns[count] = column_of(analyses[count]);
        ++count;
    }
    if (request.refinance) {
        // The refinance is worked out from the first file and takes the place after the last one:
        // with two files, index 2.
        const Refusal problem = refinance_analysis(analyses[0], request.terms, analyses[count]);
        if (problem != REFUSAL_NONE) {
            std::fprintf(stderr, "tallyvista: %s: %s\n", shell_quoted(request.names[0]).c_str(),
                         refusal_reason(problem).format);
            std::fputs(USAGE_HINT, stderr);
            return EXIT_USAGE;
        }
        titles[count] = analyses[count].ws.title;
        columns[count] = refinance_column(analyses[count], request.terms);
        ++count;
    }
    static ComparisonFigures figures;
    compare_columns(columns, count, request.horizon_years, figures);
    ComparisonTitles headings{};
    // The headings borrow the text of `titles`, so they are set once no title will change, and
    // `titles` must last until the report is written.
    for (int c = 0; c < count; ++c) headings.title[c] = titles[c].c_str();
    if (request.csv) {
        write_comparison_csv(figures, headings, stdout);
    } else {
        write_comparison_text(figures, headings, {stdout, LineEnds::AS_IS});
    }
    return finish_standard_output();
}
