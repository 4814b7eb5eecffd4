#include "app/command_line.h"

#include <cstring>
#include <string_view>

#include "model/number_scan.h"

namespace {

CommandLine usage_error(UsageError error, const char* subject, std::size_t subject_length,
                        const char* option = nullptr) {
    return {REQUEST_USAGE_ERROR, nullptr, error, subject, static_cast<int>(subject_length), option,
            CommandPlan{}};
}

// Longest amount text a plan takes: the money column's ten characters, with
// room for grouping commas and a few more, so that a longer one is refused
// as a whole and not read in part.
constexpr std::size_t AMOUNT_TEXT_CAPACITY = 40;

// An amount as the editor reads money: digit grouping dropped, then one
// "%f" that must take the whole text, 0 or more and within the money column.
bool read_amount(std::string_view text, float& amount) {
    if (text.empty() || is_scan_space(text.front())) return false;
    char plain[AMOUNT_TEXT_CAPACITY];
    const std::ptrdiff_t length = drop_digit_grouping(text, plain, sizeof plain);
    if (length <= 0) return false;
    const char* at = plain;
    float value = 0;
    if (!scan_float(at, value) || at != plain + length || !plan_amount_fits(value)) return false;
    amount = value == 0 ? 0.0f : value;  // -0 is 0
    return true;
}

// A whole number from `low` to `high`, the whole text.
bool read_whole(std::string_view text, int low, int high, std::int16_t& number) {
    if (text.empty() || is_scan_space(text.front())) return false;
    char plain[AMOUNT_TEXT_CAPACITY];
    if (text.size() >= sizeof plain) return false;
    std::memcpy(plain, text.data(), text.size());
    plain[text.size()] = '\0';
    const char* at = plain;
    std::int16_t value = 0;
    if (!scan_int16(at, value) || at != plain + text.size()) return false;
    if (value < low || value > high) return false;
    number = value;
    return true;
}

// One plan option's value into `plan`; a usage error, or USAGE_NONE.
CommandLine read_plan_value(const CommandOption& option, const char* value, CommandPlan& plan) {
    const std::string_view text = value;
    const std::size_t at_sign = text.find('@');
    const std::string_view amount_text = text.substr(0, at_sign);
    const bool has_number = at_sign != std::string_view::npos;
    const std::string_view number_text = has_number ? text.substr(at_sign + 1) : std::string_view();
    const char* number_start = has_number ? value + at_sign + 1 : value + text.size();
    auto refuse = [&](UsageError error, const char* subject, std::size_t length) {
        return usage_error(error, subject, length, option.long_name);
    };
    float amount = 0;
    if (!read_amount(amount_text, amount)) {
        return refuse(USAGE_INVALID_AMOUNT, value, amount_text.size());
    }
    std::int16_t number = 0;
    switch (option.plan_option) {
        case PLAN_OPTION_EXTRA:
            if (has_number && !read_whole(number_text, 1, INT16_MAX, number)) {
                return refuse(USAGE_INVALID_PAYMENT, number_start, number_text.size());
            }
            plan.plan.monthly_extra = amount;
            plan.start_given = has_number;
            plan.plan.start_payment = has_number ? number : std::int16_t{0};
            break;
        case PLAN_OPTION_YEARLY:
            if (!read_whole(number_text, 1, 12, number)) {
                return refuse(USAGE_INVALID_MONTH, number_start, number_text.size());
            }
            plan.plan.yearly_extra = amount;
            plan.plan.yearly_month = number;
            break;
        case PLAN_OPTION_ONCE:
            if (!read_whole(number_text, 1, INT16_MAX, number)) {
                return refuse(USAGE_INVALID_PAYMENT, number_start, number_text.size());
            }
            if (plan.one_time_count == PLAN_ONE_TIME_CAPACITY) {
                return refuse(USAGE_TOO_MANY_ONCE, value, text.size());
            }
            plan.plan.one_time[plan.one_time_count++] = {amount, number};
            break;
        case PLAN_OPTION_NONE:
        case PLAN_OPTION_FROM_FILE:
            break;
    }
    plan.source = PLAN_SOURCE_GIVEN;
    return {REQUEST_WORKSHEET, nullptr, USAGE_NONE, nullptr, 0, nullptr, CommandPlan{}};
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
    CommandPlan plan{};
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

        if (option->plan_option == PLAN_OPTION_FROM_FILE) {
            if (plan.source == PLAN_SOURCE_NONE) plan.source = PLAN_SOURCE_FILE;
            continue;
        }
        if (!option->takes_name) {
            return {option->request, nullptr, USAGE_NONE, nullptr, 0, nullptr, CommandPlan{}};
        }
        if (attached == nullptr) {
            if (at + 1 == argc) {
                return usage_error(USAGE_MISSING_NAME, option->long_name,
                                   std::strlen(option->long_name));
            }
            attached = argv[++at];
        }
        if (option->plan_option != PLAN_OPTION_NONE) {
            CommandLine refused = read_plan_value(*option, attached, plan);
            if (refused.error != USAGE_NONE) return refused;
            continue;
        }
        take_name(attached);
        request = option->request;
    }
    if (extra_name != nullptr) {
        return usage_error(USAGE_EXTRA_NAME, extra_name, std::strlen(extra_name));
    }
    return {request, name, USAGE_NONE, nullptr, 0, nullptr, plan};
}

PrepaymentPlan command_plan_for(const CommandPlan& given, const LoanWorksheet& ws) {
    PrepaymentPlan plan = no_plan(ws);
    if (given.start_given) plan.start_payment = given.plan.start_payment;
    plan.monthly_extra = given.plan.monthly_extra;
    plan.yearly_extra = given.plan.yearly_extra;
    if (given.plan.yearly_month != 0) plan.yearly_month = given.plan.yearly_month;
    for (int i = 0; i < given.one_time_count; ++i) plan.one_time[i] = given.plan.one_time[i];
    return plan;
}
