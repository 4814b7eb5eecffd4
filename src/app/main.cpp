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
#include "app/export_read.h"
#include "calc/commit.h"
#include "console/terminal.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "model/clock.h"
#include "model/worksheet.h"
#include "reports/schedule_csv.h"
#include "screens/file_commands.h"
#include "screens/read_messages.h"

namespace {

int show_usage_error(const CommandLine& command) {
    std::string_view subject(command.subject == nullptr ? "" : command.subject,
                             static_cast<std::size_t>(command.subject_length));
    switch (command.error) {
        case USAGE_UNRECOGNIZED_OPTION:
            std::fprintf(stderr, "tallyvista: unrecognized option %s\n",
                         option_quoted(subject).c_str());
            break;
        case USAGE_INVALID_OPTION:
            std::fprintf(stderr, "tallyvista: invalid option -- %s\n",
                         option_quoted(subject).c_str());
            break;
        case USAGE_MISSING_NAME:
            std::fprintf(stderr, "tallyvista: option %s requires an argument\n",
                         option_quoted("--" + std::string(subject)).c_str());
            break;
        case USAGE_NAME_NOT_ALLOWED:
            std::fprintf(stderr, "tallyvista: option %s doesn't allow an argument\n",
                         option_quoted("--" + std::string(subject)).c_str());
            break;
        case USAGE_EXTRA_NAME:
            std::fprintf(stderr, "tallyvista: extra operand %s\n", option_quoted(subject).c_str());
            break;
        case USAGE_INVALID_AMOUNT:
            std::fprintf(stderr, "tallyvista: invalid amount %s for --%s\n",
                         option_quoted(subject).c_str(), command.option);
            break;
        case USAGE_INVALID_PAYMENT:
            std::fprintf(stderr, "tallyvista: invalid payment number %s for --%s\n",
                         option_quoted(subject).c_str(), command.option);
            break;
        case USAGE_INVALID_MONTH:
            std::fprintf(stderr, "tallyvista: invalid month %s for --%s\n",
                         option_quoted(subject).c_str(), command.option);
            break;
        case USAGE_CENTS_WITHOUT_CSV:
            std::fprintf(stderr, "tallyvista: option '--cents' goes with --csv\n");
            break;
        case USAGE_TOO_MANY_ONCE:
            std::fprintf(stderr, "tallyvista: option '--%s' given more than %d times\n",
                         command.option, PLAN_ONE_TIME_CAPACITY);
            break;
        case USAGE_INVALID_RATE:
            std::fprintf(stderr, "tallyvista: invalid rate %s for --%s\n",
                         option_quoted(subject).c_str(), command.option);
            break;
        case USAGE_INVALID_CHANGE:
            std::fprintf(stderr, "tallyvista: invalid payment number %s for --%s (2 or more)\n",
                         option_quoted(subject).c_str(), command.option);
            break;
        case USAGE_TOO_MANY_RATES:
            std::fprintf(stderr, "tallyvista: option '--%s' given more than %d times\n",
                         command.option, PLAN_RATE_CHANGE_CAPACITY);
            break;
        case USAGE_COMPARE:
            show_compare_problem(command.compare);
            break;
        case USAGE_NONE:
            break;
    }
    std::fputs(USAGE_HINT, stderr);
    return EXIT_USAGE;
}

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

// Reads the analysis as the worksheet would, starting from the first screen's
// values, and writes its schedule. No terminal is touched.
// With a plan asked for, the plan's schedule instead: the file's, or the one
// given, checked against the loan the file holds.
int export_schedule_csv(const char* name, const CommandPlan& given) {
    static Analysis analysis{};
    const int unread = read_analysis_file(name, analysis);
    if (unread != 0) return unread;
    const std::string shown = shell_quoted(name);
    if (given.source == PLAN_SOURCE_NONE) {
        // The amortization table's rows, with no plan and no balloon.
        RowRules rules = AMORTIZATION_TABLE_ROWS;
        if (given.whole_cents) rules.arithmetic = ARITHMETIC_WHOLE_CENTS;
        static_cast<void>(commit_analysis(analysis, analysis_of(analysis.ws), PLAN_AS_GIVEN));
        RowWalk walk = start_rows(analysis, rules);
        write_schedule_csv(walk, TABLE_AMORTIZATION, stdout);
        return finish_standard_output();
    }
    if (given.source == PLAN_SOURCE_FILE && !plan_is_set(analysis.plan)) {
        std::fprintf(stderr, "tallyvista: %s: no prepayment plan\n", shown.c_str());
        return EXIT_TROUBLE;
    }
    if (given.source == PLAN_SOURCE_GIVEN) {
        Analysis extras = {analysis.ws, command_plan_for(given, analysis.ws)};
        // Whole cents first: the rate changes are checked in the rows' own arithmetic.
        if (given.whole_cents) extras.plan.arithmetic = PLAN_WHOLE_CENTS;
        // Without a rate change yet, nothing here is refused.
        static_cast<void>(commit_analysis(analysis, extras, PLAN_AS_GIVEN));
        const int refused = refuse_payment_outside_loan(analysis, given, shown);
        if (refused != 0) return refused;
        PlanEntry entries[PLAN_RATE_CHANGE_CAPACITY + 1];
        if (enter_command_rates(analysis, given, entries) > 0) {
            return refuse_command_rates(given, entries, analysis.ws, shown);
        }
    }
    if (given.whole_cents && analysis.plan.arithmetic != PLAN_WHOLE_CENTS) {
        // The file's rate changes, in whole cents, must still be taken.
        Analysis in_cents = analysis;
        in_cents.plan.arithmetic = PLAN_WHOLE_CENTS;
        const RateCheck check = commit_analysis(analysis, in_cents, PLAN_AS_GIVEN);
        if (!rate_check_passed(check)) {
            char reason[128];
            describe_rate_check(reason, sizeof reason, check);
            std::fprintf(stderr, "tallyvista: --cents: %s\n", reason);
            std::fputs(USAGE_HINT, stderr);
            return EXIT_USAGE;
        }
    }
    RowWalk walk = start_rows(analysis, plan_row_rules(analysis.plan, EXTRAS_OF_PLAN));
    write_schedule_csv(walk, plan_table(analysis.plan), stdout);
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
        case REQUEST_WORKSHEET:
            break;
    }
    return run_worksheet(command.name, command.plan);
}
