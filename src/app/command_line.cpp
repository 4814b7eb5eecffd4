#include "app/command_line.h"

#include <cstring>

namespace {

CommandLine usage_error(UsageError error, const char* subject, std::size_t subject_length) {
    return {REQUEST_USAGE_ERROR, nullptr, error, subject, static_cast<int>(subject_length)};
}

const CommandOption* find_long_option(const char* name, std::size_t length) {
    for (const CommandOption& option : COMMAND_OPTIONS) {
        if (std::strlen(option.long_name) == length &&
            std::strncmp(option.long_name, name, length) == 0) {
            return &option;
        }
    }
    return nullptr;
}

const CommandOption* find_short_option(char letter) {
    for (const CommandOption& option : COMMAND_OPTIONS) {
        if (option.short_name != '\0' && option.short_name == letter) return &option;
    }
    return nullptr;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandRequest request = REQUEST_WORKSHEET;
    const char* name = nullptr;
    const char* extra_name = nullptr;  // the first name beyond the one a run reads
    auto take_name = [&](const char* given) {
        if (name == nullptr) {
            name = given;
        } else if (extra_name == nullptr) {
            extra_name = given;
        }
    };

    bool options_ended = false;
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        if (options_ended || argument[0] != '-' || argument[1] == '\0') {
            take_name(argument);
            continue;
        }
        if (std::strcmp(argument, "--") == 0) {
            options_ended = true;
            continue;
        }

        const CommandOption* option = nullptr;
        const char* attached = nullptr;  // "--csv=NAME"
        if (argument[1] == '-') {
            const char* option_name = argument + 2;
            const char* equals = std::strchr(option_name, '=');
            std::size_t length = equals == nullptr ? std::strlen(option_name)
                                                   : static_cast<std::size_t>(equals - option_name);
            option = find_long_option(option_name, length);
            if (option == nullptr) {
                return usage_error(USAGE_UNRECOGNIZED_OPTION, argument, std::strlen(argument));
            }
            if (equals != nullptr && !option->takes_name) {
                return usage_error(USAGE_NAME_NOT_ALLOWED, option_name, length);
            }
            if (equals != nullptr) attached = equals + 1;
        } else {
            // The first short option of a group acts; one that takes a name
            // takes the rest of the group as it ("-xNAME").
            option = find_short_option(argument[1]);
            if (option == nullptr) return usage_error(USAGE_INVALID_OPTION, argument + 1, 1);
            if (argument[2] != '\0') attached = argument + 2;
        }

        if (!option->takes_name) return {option->request, nullptr, USAGE_NONE, nullptr, 0};
        if (attached == nullptr) {
            if (at + 1 == argc) {
                return usage_error(USAGE_MISSING_NAME, option->long_name,
                                   std::strlen(option->long_name));
            }
            attached = argv[++at];
        }
        take_name(attached);
        request = option->request;
    }
    if (extra_name != nullptr) {
        return usage_error(USAGE_EXTRA_NAME, extra_name, std::strlen(extra_name));
    }
    return {request, name, USAGE_NONE, nullptr, 0};
}
