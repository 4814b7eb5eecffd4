#include "app/command_line.h"

#include <cstring>
#include <string_view>

#include "calc/plan_fields.h"
#include "calc/prepayment_plan.h"
#include "calc/rate_changes.h"
#include "model/utf8_text.h"

namespace {

CommandLine usage_error(UsageError error, const char* subject, std::size_t subject_length,
                        const char* option = nullptr) {
    return {REQUEST_USAGE_ERROR,
            nullptr,
            error,
            subject,
            static_cast<int>(subject_length),
            option,
            CommandPlan{},
            CompareRequest{}};
}

// An amount as the editor reads money, the whole text being the number, 0 or
// more and within the money column; a rate, within the rate column, with
// `fits` plan_rate_fits.
bool read_amount(std::string_view text, float& amount, bool (*fits)(float) = plan_amount_fits) {
    FieldValue value;
    if (convert_plan_text(text, PLAN_VALUE_AMOUNT, value) != REFUSAL_NONE || !fits(value.x)) {
        return false;
    }
    amount = value.x == 0 ? 0.0f : value.x;  // -0 is 0
    return true;
}

// A whole number a value of `kind` may be (plan_whole_range), the whole text.
bool read_whole(std::string_view text, PlanValueKind kind, std::int16_t& number) {
    FieldValue value;
    if (convert_plan_text(text, PLAN_VALUE_PAYMENT, value) != REFUSAL_NONE) return false;
    if (value.n < plan_whole_range(kind).low || value.n > plan_whole_range(kind).high) {
        return false;
    }
    number = value.n;
    return true;
}

// What the number after an option's @ is, and the usage error of one that
// is not; --extra's start may be left out.
struct PlanOptionNumber {
    PlanOption option;
    PlanValueKind kind;
    UsageError invalid;
    bool optional;
};

constexpr PlanOptionNumber PLAN_OPTION_NUMBERS[] = {
    {PLAN_OPTION_EXTRA, PLAN_VALUE_PAYMENT, USAGE_INVALID_PAYMENT, true},
    {PLAN_OPTION_YEARLY, PLAN_VALUE_MONTH, USAGE_INVALID_MONTH, false},
    {PLAN_OPTION_ONCE, PLAN_VALUE_PAYMENT, USAGE_INVALID_PAYMENT, false},
    {PLAN_OPTION_RATE, PLAN_VALUE_CHANGE_PAYMENT, USAGE_INVALID_CHANGE, false},
};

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
    const bool rate = option.plan_option == PLAN_OPTION_RATE;
    // A rate alone names no payment: the form is said, not a payment number.
    if (rate && !has_number) return refuse(USAGE_RATE_FORM, value, text.size());
    if (!read_amount(amount_text, amount, rate ? plan_rate_fits : plan_amount_fits)) {
        return refuse(rate ? USAGE_INVALID_RATE : USAGE_INVALID_AMOUNT, value, amount_text.size());
    }
    std::int16_t number = 0;
    for (const PlanOptionNumber& wanted : PLAN_OPTION_NUMBERS) {
        if (wanted.option != option.plan_option || (wanted.optional && !has_number)) continue;
        if (!read_whole(number_text, wanted.kind, number)) {
            return refuse(wanted.invalid, number_start, number_text.size());
        }
    }
    switch (option.plan_option) {
        case PLAN_OPTION_EXTRA:
            plan.plan.monthly_extra = amount;
            plan.start_given = has_number;
            plan.plan.start_payment = has_number ? number : std::int16_t{0};
            break;
        case PLAN_OPTION_YEARLY:
            plan.plan.yearly_extra = amount;
            plan.plan.yearly_month = number;
            break;
        case PLAN_OPTION_ONCE:
            if (plan.one_time_count == PLAN_ONE_TIME_CAPACITY) {
                return refuse(USAGE_TOO_MANY_ONCE, value, text.size());
            }
            plan.plan.one_time[plan.one_time_count++] = {amount, number};
            break;
        case PLAN_OPTION_RATE:
            if (plan.rate_count == PLAN_RATE_CHANGE_CAPACITY) {
                return refuse(USAGE_TOO_MANY_RATES, value, text.size());
            }
            plan.rate_text[plan.rate_count] = value;
            plan.plan.rate_changes[plan.rate_count++] = {number, amount};
            break;
        case PLAN_OPTION_KEEP:
        case PLAN_OPTION_NONE:
        case PLAN_OPTION_FROM_FILE:
        case PLAN_OPTION_CENTS:
        case PLAN_OPTION_COST:
            break;
    }
    plan.source = PLAN_SOURCE_GIVEN;
    return {REQUEST_WORKSHEET, nullptr,       USAGE_NONE,      nullptr, 0,
            nullptr,           CommandPlan{}, CompareRequest{}};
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

// Characters the shell takes as they stand anywhere in a word.
bool plain_in_word(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("%+,-./:@]_", c) != nullptr;
}

// How one piece of a name is written: as it is, escaped, or ASCII that only
// makes quotes needed.
enum NamePiece : std::int8_t { PIECE_PLAIN, PIECE_SPECIAL, PIECE_ESCAPED };

struct Piece {
    NamePiece kind;
    std::size_t length;
};

Piece next_piece(std::string_view name, std::size_t at) {
    auto byte = static_cast<unsigned char>(name[at]);
    if (byte >= 0x80) {
        Utf8Char ch = decode_utf8(name.substr(at));
        if (ch.length == 0 || char_columns(ch.code) < 0) {
            return {PIECE_ESCAPED, ch.length == 0 ? std::size_t{1} : ch.length};
        }
        return {PIECE_PLAIN, ch.length};
    }
    char c = name[at];
    if (byte < 0x20 || byte == 0x7f) return {PIECE_ESCAPED, 1};
    if (plain_in_word(c)) return {PIECE_PLAIN, 1};
    // A comment or a home folder only at the start; a brace only alone.
    if ((c == '#' || c == '~') && at != 0) return {PIECE_PLAIN, 1};
    if ((c == '{' || c == '}') && name.size() != 1) return {PIECE_PLAIN, 1};
    return {PIECE_SPECIAL, 1};
}

void append_escape(std::string& out, std::string_view bytes) {
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        static constexpr char CONTROLS[] = "\a\b\f\n\r\t\v";
        static constexpr char LETTERS[] = "abfnrtv";
        const char* found = byte != 0 ? std::strchr(CONTROLS, c) : nullptr;
        out += '\\';
        if (found != nullptr) {
            out += LETTERS[found - CONTROLS];
        } else {
            out += static_cast<char>('0' + ((byte >> 6) & 7));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        }
    }
}

// One cost option's value into `costs`: a usage error naming the option and
// the value, as the plan's options do, or USAGE_NONE.
CommandLine read_cost_value(const CommandOption& option, const char* value, CommandCosts& costs) {
    const CostFieldId field = cost_option_field(option.long_name);
    if (read_cost_option(field, value, costs) == REFUSAL_NONE) {
        return {REQUEST_WORKSHEET, nullptr,       USAGE_NONE,      nullptr, 0,
                nullptr,           CommandPlan{}, CompareRequest{}};
    }
    constexpr UsageError BY_KIND[] = {USAGE_INVALID_AMOUNT, USAGE_INVALID_PERCENT,
                                      USAGE_INVALID_DATE, USAGE_INVALID_DAY_COUNT};
    return usage_error(BY_KIND[COST_FIELDS[field].kind], value, std::strlen(value),
                       option.long_name);
}

}  // namespace

namespace {

// Built piece by piece: GCC 12 misreads a literal + string + literal as an
// overlapping copy and warns.
std::string enclosed(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    out += text;
    out += quote;
    return out;
}

}  // namespace

std::string shell_quoted(std::string_view name) {
    if (name.empty()) return "''";
    bool quotes_needed = false;
    bool single_quote = false;
    bool escapes = false;
    bool double_quotes_fit = true;  // nothing but a single quote, blanks and plain pieces
    for (std::size_t at = 0; at < name.size();) {
        Piece piece = next_piece(name, at);
        if (piece.kind != PIECE_PLAIN) quotes_needed = true;
        if (piece.kind == PIECE_ESCAPED) escapes = true;
        if (name[at] == '\'') single_quote = true;
        // Braces, and a hash or a tilde within a word, need no quotes but
        // keep a name out of double quotes, as ls does.
        bool fits = (piece.kind == PIECE_PLAIN && std::strchr("{}#~", name[at]) == nullptr) ||
                    name[at] == '\'' || name[at] == ' ' ||
                    ((name[at] == '#' || name[at] == '~') && at == 0);
        if (!fits) double_quotes_fit = false;
        at += piece.length;
    }
    if (!quotes_needed) return std::string(name);
    if (single_quote && !escapes && double_quotes_fit) return enclosed(name, '"');

    std::string out = "'";
    // Where a single quote comes first in a name that begins with a plain
    // character and ends with an escape, ls writes an empty pair first; kept
    // so that a name reads byte for byte as ls shows it.
    std::size_t last_at = 0;
    for (std::size_t at = 0; at < name.size(); at += next_piece(name, at).length) last_at = at;
    if (single_quote && next_piece(name, 0).kind != PIECE_ESCAPED && name[0] != '\'' &&
        next_piece(name, last_at).kind == PIECE_ESCAPED) {
        out += "''";
    }
    bool escaping = false;  // within $'...' rather than '...'
    for (std::size_t at = 0; at < name.size();) {
        Piece piece = next_piece(name, at);
        std::string_view bytes = name.substr(at, piece.length);
        if (piece.kind == PIECE_ESCAPED) {
            if (!escaping) out += "'$'";
            escaping = true;
            append_escape(out, bytes);
        } else if (bytes[0] == '\'') {
            // Out of either quoting, an escaped quote, then plain quoting again.
            out += "'\\''";
            escaping = false;
        } else {
            if (escaping) out += "''";
            escaping = false;
            out += bytes;
        }
        at += piece.length;
    }
    out += '\'';
    return out;
}

std::string option_quoted(std::string_view argument) {
    std::string quoted = shell_quoted(argument);
    if (quoted == argument) return enclosed(quoted, '\'');
    return quoted;
}

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandRequest request = REQUEST_WORKSHEET;
    CommandPlan plan{};
    const char* name = nullptr;
    const char* extra_name = nullptr;  // the first name beyond the one a run reads
    CompareRequest compare{};
    // The first option of a schedule's run given, which a comparison refuses.
    const char* schedule_option = nullptr;
    auto take_name = [&](const char* given) {
        note_compare_name(compare, given);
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
            const CompareOption* compared =
                option == nullptr ? find_compare_option(option_name, length) : nullptr;
            if (compared != nullptr) {
                if (equals != nullptr && !compared->takes_value) {
                    return usage_error(USAGE_NAME_NOT_ALLOWED, option_name, length);
                }
                const char* value = equals != nullptr ? equals + 1 : nullptr;
                if (compared->takes_value && value == nullptr) {
                    if (at + 1 == argc) {
                        return usage_error(USAGE_MISSING_NAME, compared->long_name,
                                           std::strlen(compared->long_name));
                    }
                    value = argv[++at];
                }
                if (!take_compare_option(*compared, value, compare)) {
                    CommandLine refused = usage_error(USAGE_COMPARE, argument, 0);
                    refused.compare = compare;
                    return refused;
                }
                continue;
            }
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

        if (option->plan_option != PLAN_OPTION_NONE && schedule_option == nullptr) {
            schedule_option = option->long_name;
        }
        if (option->plan_option == PLAN_OPTION_FROM_FILE) {
            if (plan.source == PLAN_SOURCE_NONE) plan.source = PLAN_SOURCE_FILE;
            continue;
        }
        if (option->plan_option == PLAN_OPTION_CENTS) {
            plan.whole_cents = true;
            continue;
        }
        if (option->plan_option == PLAN_OPTION_KEEP) {
            plan.plan.payment_rule = PAYMENT_KEPT;
            plan.source = PLAN_SOURCE_GIVEN;
            continue;
        }
        if (!option->takes_name) {
            return {option->request, nullptr,       USAGE_NONE,      nullptr, 0,
                    nullptr,         CommandPlan{}, CompareRequest{}};
        }
        if (attached == nullptr) {
            // With --compare, a --csv that ends the arguments asks for CSV rows alone.
            if (at + 1 == argc && compare.asked && option->request == REQUEST_CSV) {
                compare.csv = true;
                continue;
            }
            if (at + 1 == argc) {
                return usage_error(USAGE_MISSING_NAME, option->long_name,
                                   std::strlen(option->long_name));
            }
            attached = argv[++at];
        }
        if (option->plan_option == PLAN_OPTION_COST) {
            CommandLine refused = read_cost_value(*option, attached, plan.costs);
            if (refused.error != USAGE_NONE) return refused;
            continue;
        }
        if (option->plan_option != PLAN_OPTION_NONE) {
            CommandLine refused = read_plan_value(*option, attached, plan);
            if (refused.error != USAGE_NONE) return refused;
            continue;
        }
        take_name(attached);
        request = option->request;
    }
    if (!check_compare_request(compare, schedule_option)) {
        CommandLine refused = usage_error(USAGE_COMPARE, nullptr, 0);
        refused.compare = compare;
        return refused;
    }
    if (compare.asked) {
        compare.csv = compare.csv || request == REQUEST_CSV;
        CommandLine compared = {REQUEST_COMPARE, nullptr, USAGE_NONE, nullptr, 0,
                                nullptr,         plan,    compare};
        return compared;
    }
    if (extra_name != nullptr) {
        return usage_error(USAGE_EXTRA_NAME, extra_name, std::strlen(extra_name));
    }
    // The worksheet's own arithmetic stays what the screen shows; whole cents
    // there are the plan screen's choice.
    if (plan.whole_cents && request != REQUEST_CSV) {
        static constexpr char CENTS_OPTION[] = "--cents";
        return usage_error(USAGE_CENTS_WITHOUT_CSV, CENTS_OPTION, sizeof CENTS_OPTION - 1);
    }
    return {request, name, USAGE_NONE, nullptr, 0, nullptr, plan, compare};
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

int enter_command_rates(Analysis& analysis, AnalysisResults& results, const CommandPlan& given,
                        PlanEntry* entries) {
    const std::int16_t rule =
        given.plan.payment_rule == PAYMENT_KEPT ? PAYMENT_KEPT : PAYMENT_REAMORTIZED;
    return enter_rate_changes(analysis, results, rule, given.plan.rate_changes, given.rate_count,
                              entries);
}
