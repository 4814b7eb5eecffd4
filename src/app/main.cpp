#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/command_loop.h"
#include "app/compare_options.h"
#include "app/cost_options.h"
#include "app/export_read.h"
#include "calc/commit.h"
#include "calc/cost_figures.h"
#include "console/terminal.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "model/clock.h"
#include "model/worksheet.h"
#include "reports/cost_report.h"
#include "reports/schedule_csv.h"
#include "screens/file_commands.h"
#include "screens/read_messages.h"

namespace {

// What a usage error's line names besides its words.
enum UsageNames : std::int8_t {
    NAMES_NOTHING,
    NAMES_SUBJECT,             // the option or operand as given, quoted
    NAMES_LONG_OPTION,         // the option's long name, quoted with its dashes
    NAMES_SUBJECT_AND_OPTION,  // the value as given, quoted, and its option
    NAMES_OPTION_AND_LIMIT,    // the option and how many times it may be given
    NAMES_COMPARISON,          // the comparison's own problem, which says it itself
};

struct UsageMessage {
    UsageError error;
    const char* format;
    UsageNames names;
    int limit;  // NAMES_OPTION_AND_LIMIT
};

constexpr UsageMessage USAGE_MESSAGES[] = {
    {USAGE_UNRECOGNIZED_OPTION, "tallyvista: unrecognized option %s\n", NAMES_SUBJECT, 0},
    {USAGE_INVALID_OPTION, "tallyvista: invalid option -- %s\n", NAMES_SUBJECT, 0},
    {USAGE_MISSING_NAME, "tallyvista: option %s requires an argument\n", NAMES_LONG_OPTION, 0},
    {USAGE_NAME_NOT_ALLOWED, "tallyvista: option %s doesn't allow an argument\n", NAMES_LONG_OPTION,
     0},
    {USAGE_EXTRA_NAME, "tallyvista: extra operand %s\n", NAMES_SUBJECT, 0},
    {USAGE_INVALID_AMOUNT, "tallyvista: invalid amount %s for --%s\n", NAMES_SUBJECT_AND_OPTION, 0},
    {USAGE_INVALID_PAYMENT, "tallyvista: invalid payment number %s for --%s\n",
     NAMES_SUBJECT_AND_OPTION, 0},
    {USAGE_INVALID_MONTH, "tallyvista: invalid month %s for --%s\n", NAMES_SUBJECT_AND_OPTION, 0},
    {USAGE_CENTS_WITHOUT_CSV, "tallyvista: option '--cents' goes with --csv\n", NAMES_NOTHING, 0},
    {USAGE_TOO_MANY_ONCE, "tallyvista: option '--%s' given more than %d times\n",
     NAMES_OPTION_AND_LIMIT, PLAN_ONE_TIME_CAPACITY},
    {USAGE_INVALID_RATE, "tallyvista: invalid rate %s for --%s\n", NAMES_SUBJECT_AND_OPTION, 0},
    {USAGE_INVALID_CHANGE, "tallyvista: invalid payment number %s for --%s (2 or more)\n",
     NAMES_SUBJECT_AND_OPTION, 0},
    {USAGE_INVALID_PERCENT, "tallyvista: invalid percentage %s for --%s (0 to 100)\n",
     NAMES_SUBJECT_AND_OPTION, 0},
    {USAGE_INVALID_DATE, "tallyvista: invalid date %s for --%s (M-D-YYYY, or 0)\n",
     NAMES_SUBJECT_AND_OPTION, 0},
    {USAGE_INVALID_DAY_COUNT, "tallyvista: invalid day count %s for --%s (365 or 360)\n",
     NAMES_SUBJECT_AND_OPTION, 0},
    {USAGE_TOO_MANY_RATES, "tallyvista: option '--%s' given more than %d times\n",
     NAMES_OPTION_AND_LIMIT, PLAN_RATE_CHANGE_CAPACITY},
    {USAGE_COMPARE, "", NAMES_COMPARISON, 0},
};

// The format is the message's entry, which says what it names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
int show_usage_error(const CommandLine& command) {
    std::string_view subject(command.subject == nullptr ? "" : command.subject,
                             static_cast<std::size_t>(command.subject_length));
    for (const UsageMessage& message : USAGE_MESSAGES) {
        if (message.error != command.error) continue;
        switch (message.names) {
            case NAMES_NOTHING:
                std::fputs(message.format, stderr);
                break;
            case NAMES_SUBJECT:
                std::fprintf(stderr, message.format, option_quoted(subject).c_str());
                break;
            case NAMES_LONG_OPTION:
                std::fprintf(stderr, message.format,
                             option_quoted("--" + std::string(subject)).c_str());
                break;
            case NAMES_SUBJECT_AND_OPTION:
                std::fprintf(stderr, message.format, option_quoted(subject).c_str(),
                             command.option);
                break;
            case NAMES_OPTION_AND_LIMIT:
                std::fprintf(stderr, message.format, command.option, message.limit);
                break;
            case NAMES_COMPARISON:
                show_compare_problem(command.compare);
                break;
        }
    }
    std::fputs(USAGE_HINT, stderr);
    return EXIT_USAGE;
}
#pragma GCC diagnostic pop

// A payment number given with --`option` that lies beyond the loan read.
void complain_beyond_term(int number, const char* option, const LoanWorksheet& ws,
                          const std::string& shown) {
    std::fprintf(stderr, "tallyvista: payment number %d for --%s is beyond the %d payments of %s\n",
                 number, option, plan_last_payment_number(ws), shown.c_str());
}

// The first payment number given that the loan read does not take, named
// with the option it came with: beyond the term or among the payments made.
// EXIT_USAGE after the message, or 0 when every one is taken.
int refuse_payment_outside_loan(const Analysis& analysis, const CommandPlan& given,
                                const std::string& shown) {
    const PrepaymentPlan& plan = analysis.plan;
    const LoanWorksheet& ws = analysis.ws;
    const char* option = "extra";
    int number = plan.start_payment;
    PlanPaymentCheck check = given.start_given ? check_plan_payment(ws, number) : PAYMENT_IN_RANGE;
    for (int i = 0; i < given.one_time_count && check == PAYMENT_IN_RANGE; ++i) {
        option = "once";
        number = plan.one_time[i].payment;
        check = check_plan_payment(ws, number);
    }
    if (check == PAYMENT_IN_RANGE) return 0;
    if (check == PAYMENT_BEYOND_TERM) {
        complain_beyond_term(number, option, ws, shown);
    } else {
        std::fprintf(stderr,
                     "tallyvista: payment number %d for --%s is among the %d payments already "
                     "made of %s\n",
                     number, option, ws.payments_paid, shown.c_str());
    }
    std::fputs(USAGE_HINT, stderr);
    return EXIT_USAGE;
}

// Why a rate change given, or --keep-payment, could not be taken for the
// loan read: the first refused, by its option and value.
int refuse_command_rates(const CommandPlan& given, const PlanEntry* entries,
                         const LoanWorksheet& ws, const std::string& shown) {
    for (int i = 0; i <= given.rate_count; ++i) {
        // The rule first, as it was entered first.
        const int at = i == 0 ? given.rate_count : i - 1;
        const PlanEntry& entry = entries[at];
        if (entry.stored) continue;
        const std::string option = at == given.rate_count
                                       ? "--keep-payment"
                                       : "--rate " + std::string(given.rate_text[at]);
        if (entry.refusal != REFUSAL_NONE) {
            complain_beyond_term(given.plan.rate_changes[at].payment, "rate", ws, shown);
        } else {
            char reason[128];
            describe_rate_check(reason, sizeof reason, entry.check);
            std::fprintf(stderr, "tallyvista: %s: %s\n", option.c_str(), reason);
        }
        break;
    }
    std::fputs(USAGE_HINT, stderr);
    return EXIT_USAGE;
}

// The costs given in place of the file's; EXIT_USAGE after the message where
// the loan read does not take them, else 0.
int take_costs_given(Analysis& analysis, AnalysisResults& results, const CommandCosts& given) {
    const Refusal refusal = take_command_costs(analysis, results, given);
    if (refusal == REFUSAL_NONE) return 0;
    char reason[128];
    format_refusal(reason, sizeof reason, refusal, analysis.ws, {});
    std::fprintf(stderr, "tallyvista: --closing %s: %s\n", given.closing_text, reason);
    std::fputs(USAGE_HINT, stderr);
    return EXIT_USAGE;
}

// The analysis read from `name` as the worksheet would read it, starting
// from the first screen's values, with the plan and the costs given in place
// of the file's. No terminal is touched. Returns -1 when the export may go
// on, else the status to end with, after its message. `with_plan` asks for
// the plan's rows: the file's, or the one given, checked against the loan
// the file holds; otherwise the plan is none.
int read_for_export(const char* name, const CommandPlan& given, bool with_plan,
                    Analysis& analysis) {
    // The rows are written from the analysis; its results are held beside
    // it, as every commit keeps them, for the checks of the rate changes.
    AnalysisResults results{};
    const int unread = read_analysis_file(name, analysis, results);
    if (unread != 0) return unread;
    const std::string shown = shell_quoted(name);
    const int refused_costs = take_costs_given(analysis, results, given.costs);
    if (refused_costs != 0) return refused_costs;
    if (!with_plan) {
        // The amortization table's rows: no plan.
        Analysis without_plan = analysis;
        without_plan.plan = no_plan(analysis.ws);
        static_cast<void>(commit_analysis(analysis, results, without_plan, PLAN_AS_GIVEN));
        return -1;
    }
    if (given.source == PLAN_SOURCE_FILE && !plan_is_set(analysis.plan)) {
        std::fprintf(stderr, "tallyvista: %s: no prepayment plan\n", shown.c_str());
        return EXIT_TROUBLE;
    }
    if (given.source == PLAN_SOURCE_GIVEN) {
        Analysis extras = analysis;
        extras.plan = command_plan_for(given, analysis.ws);
        // Whole cents first: the rate changes are checked in the rows' own arithmetic.
        if (given.whole_cents) extras.plan.arithmetic = PLAN_WHOLE_CENTS;
        // Without a rate change yet, nothing here is refused.
        static_cast<void>(commit_analysis(analysis, results, extras, PLAN_AS_GIVEN));
        const int refused = refuse_payment_outside_loan(analysis, given, shown);
        if (refused != 0) return refused;
        PlanEntry entries[PLAN_RATE_CHANGE_CAPACITY + 1];
        if (enter_command_rates(analysis, results, given, entries) > 0) {
            return refuse_command_rates(given, entries, analysis.ws, shown);
        }
    }
    if (given.whole_cents && analysis.plan.arithmetic != PLAN_WHOLE_CENTS) {
        // The file's rate changes, in whole cents, must still be taken.
        Analysis in_cents = analysis;
        in_cents.plan.arithmetic = PLAN_WHOLE_CENTS;
        const RateCheck check = commit_analysis(analysis, results, in_cents, PLAN_AS_GIVEN);
        if (!rate_check_passed(check)) {
            char text[128];
            describe_rate_check(text, sizeof text, check);
            std::fprintf(stderr, "tallyvista: --cents: %s\n", text);
            std::fputs(USAGE_HINT, stderr);
            return EXIT_USAGE;
        }
    }
    return -1;
}

// The CSV's cost columns for the rows written, where the analysis has costs:
// the mortgage insurance as the costs page has it for those rows.
const CsvCostColumns* cost_columns(const Analysis& analysis, CsvCostColumns& columns) {
    if (!costs_are_set(analysis.costs)) return nullptr;
    const CostFigures figures = cost_figures(analysis);
    columns.mortgage_insurance = figures.monthly_mortgage_insurance;
    columns.last_insured =
        figures.has_plan ? figures.planned.last_paid : figures.scheduled.last_paid;
    columns.escrow = figures.escrow;
    return &columns;
}

// Writes the schedule of the analysis read from `name` as CSV: the
// amortization table's rows, or with a plan asked for the plan's.
int export_schedule_csv(const char* name, const CommandPlan& given) {
    static Analysis analysis{};
    const int status = read_for_export(name, given, given.source != PLAN_SOURCE_NONE, analysis);
    if (status >= 0) return status;
    CsvCostColumns columns{};
    const CsvCostColumns* costs = cost_columns(analysis, columns);
    if (given.source == PLAN_SOURCE_NONE) {
        // The amortization table's rows, with no plan and no balloon.
        RowRules rules = AMORTIZATION_TABLE_ROWS;
        if (given.whole_cents) rules.arithmetic = ARITHMETIC_WHOLE_CENTS;
        RowWalk walk = start_rows(analysis, rules);
        write_schedule_csv(walk, TABLE_AMORTIZATION, stdout, costs);
        return finish_standard_output();
    }
    RowWalk walk = start_rows(analysis, plan_row_rules(analysis.plan, EXTRAS_OF_PLAN));
    write_schedule_csv(walk, plan_table(analysis.plan), stdout, costs);
    return finish_standard_output();
}

// The title the worksheet shows once `name` is read: the name, where it
// fits the title's column, else its last component, else none. The title is
// never read from the file.
void title_from_name(LoanWorksheet& ws, const char* name) {
    const char* last = std::strrchr(name, '/');
    const char* shown = title_fits(name) ? name : last != nullptr ? last + 1 : "";
    if (!title_fits(shown)) shown = "";
    std::memcpy(ws.title, shown, std::strlen(shown) + 1);
}

// Writes the costs page's values and figures of the analysis read from
// `name` as text, with its plan, or the plan given.
int export_costs(const char* name, const CommandPlan& given) {
    static Analysis analysis{};
    const int status = read_for_export(name, given, true, analysis);
    if (status >= 0) return status;
    title_from_name(analysis.ws, name);
    const TextSink sink{stdout, LineEnds::AS_IS};
    if (!has_schedule(analysis.ws) || !cost_figures(analysis).has_rows) {
        write_costs_heading(analysis.ws, sink);
        write_cost_values(analysis, COST_NO_FIELD, sink);
        write_text(sink, "     %s\n", "Nothing to cost yet: nothing is financed with a payment.");
        return finish_standard_output();
    }
    write_costs_text(analysis, sink);
    return finish_standard_output();
}

// A standard descriptor closed at the start would be taken by the next file
// the program opens, and screen bytes would go into it. Each is opened on
// /dev/null instead: no input reads as the end of input, output goes nowhere.
void open_closed_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        if (fd == 1) note_output_closed();
        // The lowest free descriptor is the closed one.
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) close(opened);
    }
}

int run_worksheet(const char* first_read, const CommandPlan& given) {
    static Analysis analysis{};
    if (!terminal_start()) return EXIT_TROUBLE;
    start_worksheet(analysis.ws, today());
    analysis.plan = no_plan(analysis.ws);
    const SaveState saved = run_command_loop(analysis, first_read, given);
    show_closing_notice(saved);
    terminal_finish();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    open_closed_standard_descriptors();
    CommandLine command = parse_command_line(argc, argv);
    switch (command.request) {
        case REQUEST_HELP:
            std::fputs(HELP_TEXT, stdout);
            return finish_standard_output();
        case REQUEST_VERSION:
            std::fputs(VERSION_TEXT, stdout);
            return finish_standard_output();
        case REQUEST_USAGE_ERROR:
            return show_usage_error(command);
        case REQUEST_CSV:
            return export_schedule_csv(command.name, command.plan);
        case REQUEST_COMPARE:
            return run_compare(command.compare);
        case REQUEST_COSTS:
            return export_costs(command.name, command.plan);
        case REQUEST_WORKSHEET:
            break;
    }
    return run_worksheet(command.name, command.plan);
}
