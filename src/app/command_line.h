// The program's arguments: which of its forms a run asks for, or why the
// arguments make no sense. Parsing only looks at the arguments; what is
// written and how the run ends is decided by the program entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum CommandRequest : std::int16_t {
    REQUEST_WORKSHEET,    // the full screen, with `name` read first when given
    REQUEST_CSV,          // the schedule of the analysis file `name` as CSV
    REQUEST_HELP,         // the usage text
    REQUEST_VERSION,      // the version line
    REQUEST_USAGE_ERROR,  // `error` says what is wrong
};

enum UsageError : std::int16_t {
    USAGE_NONE,
    USAGE_UNRECOGNIZED_OPTION,  // a long option the program does not take
    USAGE_INVALID_OPTION,       // a short option the program does not take
    USAGE_MISSING_NAME,         // an option that needs a name came last
    USAGE_NAME_NOT_ALLOWED,     // "--help=x": an option that takes no name was given one
    USAGE_EXTRA_NAME,           // a second name: the program reads one analysis
};

struct CommandOption {
    const char* long_name;  // without the leading "--"
    char short_name;        // '\0' for none
    bool takes_name;
    CommandRequest request;
};

// Every option the program takes. The help text, the manual page and the
// README each name all of them.
constexpr CommandOption COMMAND_OPTIONS[] = {
    {"csv", '\0', true, REQUEST_CSV},
    {"help", 'h', false, REQUEST_HELP},
    {"version", 'V', false, REQUEST_VERSION},
};

struct CommandLine {
    CommandRequest request;
    const char* name;  // the analysis file NAME, or nullptr; points into argv
    UsageError error;
    // The part of the arguments that `error` is about: an argument, an
    // option's name or a single option letter. Points into argv.
    const char* subject;
    int subject_length;
};

// Options may stand before or after the name, as GNU programs take them. An
// option without a name (--help, --version) acts as soon as it is met and
// nothing after it is looked at; an unknown option is an error at once; the
// count of names is checked once every argument has been read. "--" ends the
// options, and a lone "-" is a name. "--csv NAME" and "--csv=NAME" both give
// the name, and the argument after --csv is its name whatever it begins
// with. A long option is never abbreviated. In a group of short options
// ("-hV") the first acts and ends the parse.
CommandLine parse_command_line(int argc, const char* const* argv);

// `name` as the shell-escape quoting of file names shows it in messages: as it
// stands when the shell would take it so; otherwise in single quotes, with a
// control character, an invalid byte or a character that cannot be shown
// written as $'\n' or $'\033' outside them, and a single quote as '\''. A
// name whose only trouble is a single quote goes in double quotes. Valid
// UTF-8 that can be shown stays as it is. So no message writes a control
// character raw.
std::string shell_quoted(std::string_view name);

// An argument as an option message shows it: 'ARGUMENT' when it needs no
// quoting, else its shell-escape quoting.
std::string option_quoted(std::string_view argument);

constexpr char VERSION_TEXT[] = "tallyvista 1.1\n";

constexpr char HELP_TEXT[] =
    "Usage: tallyvista [NAME]\n"
    "  or:  tallyvista --csv NAME\n"
    "A full-screen loan-analysis worksheet for a text terminal.\n"
    "\n"
    "With NAME, the worksheet starts with the analysis file NAME read, as if\n"
    "r, NAME and Enter had been typed on the first screen.\n"
    "\n"
    "      --csv NAME   write the amortization schedule of the analysis file NAME\n"
    "                   to standard output as CSV, and exit\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "      --           end the options: what follows is a NAME\n"
    "\n"
    "Keys, the analysis file and examples: man tallyvista\n";

constexpr char USAGE_HINT[] = "Try 'tallyvista --help' for more information.\n";
