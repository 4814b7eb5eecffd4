#include <fcntl.h>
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
#include "app/csv_export.h"
#include "app/export_read.h"
#include "calc/cost_figures.h"
#include "console/terminal.h"
#include "file/analysis_writer.h"
#include "model/clock.h"
#include "model/worksheet.h"
#include "reports/cost_report.h"
#include "screens/file_commands.h"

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
    {USAGE_RATE_FORM,
     "tallyvista: invalid rate change %s for --%s: give R@K, the annual rate R from payment K\n",
     NAMES_SUBJECT_AND_OPTION, 0},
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

// Writes the schedule of the analysis read from `name` as CSV: the
// amortization table's rows, or with a plan asked for the plan's.
int export_schedule_csv(const char* name, const CommandPlan& given) {
    static Analysis analysis{};
    AnalysisResults results{};
    const int unread = read_analysis_file(name, analysis, results);
    if (unread != 0) return unread;
    const int written = write_analysis_csv(analysis, given, shell_quoted(name), stdout, stderr);
    if (written != 0) return written;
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
    AnalysisResults results{};
    const int unread = read_analysis_file(name, analysis, results);
    if (unread != 0) return unread;
    // With the plan and the costs given in place of the file's.
    const int status = prepare_export(analysis, given, true, shell_quoted(name), stderr);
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
