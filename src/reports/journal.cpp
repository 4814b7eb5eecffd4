#include "reports/journal.h"

#include <cerrno>
#include <cstring>

#include "calc/schedule.h"
#include "model/utf8_text.h"

namespace {

bool ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool ascii_alnum(char c) { return ascii_upper(c) || ascii_lower(c) || ascii_digit(c); }

// Spaces beyond ASCII: a tool that splits its lines at blanks may split there.
bool wide_space(char32_t code) {
    return code == 0x00a0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200b) ||
           code == 0x2028 || code == 0x2029 || code == 0x202f || code == 0x205f || code == 0x3000 ||
           code == 0xfeff;
}

// A character beyond ASCII at the start of `text` that every tool keeps in a
// name as it stands: valid UTF-8, shown, and no space. Its length, or 0.
std::size_t plain_wide_char(std::string_view text) {
    const Utf8Char ch = decode_utf8(text);
    if (ch.length == 0 || char_columns(ch.code) < 0 || wide_space(ch.code)) return 0;
    return ch.length;
}

// Characters hledger and Ledger read as syntax within or around an account
// name: a comment, a virtual posting's brackets, an assertion, a price, a
// posting's status, a quoted commodity.
constexpr char JOURNAL_SYNTAX[] = ";#()[]{}\"|@=*!";

constexpr const char* BEANCOUNT_ROOTS[] = {"Assets", "Liabilities", "Equity", "Income", "Expenses"};

JournalNameProblem check_plain_part(std::string_view part) {
    if (part.empty()) return JOURNAL_NAME_EMPTY_PART;
    if (part.front() == ' ' || part.back() == ' ') return JOURNAL_NAME_BLANKS;
    for (std::size_t at = 0; at < part.size();) {
        const char c = part[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::string_view rest = part.substr(at);
            const Utf8Char ch = decode_utf8(rest);
            if (ch.length != 0 && wide_space(ch.code)) return JOURNAL_NAME_BLANKS;
            const std::size_t length = plain_wide_char(rest);
            if (length == 0) return JOURNAL_NAME_NOT_SHOWN;
            at += length;
            continue;
        }
        if (c < 0x20 || c == 0x7f) return JOURNAL_NAME_NOT_SHOWN;
        if (c == ' ' && at + 1 < part.size() && part[at + 1] == ' ') return JOURNAL_NAME_BLANKS;
        if (std::strchr(JOURNAL_SYNTAX, c) != nullptr) return JOURNAL_NAME_SYNTAX;
        ++at;
    }
    return JOURNAL_NAME_TAKEN;
}

// Beancount's parts: a capital or a digit first (beyond ASCII only from the
// third part on, where its reader takes any such character), then letters,
// digits and hyphens.
JournalNameProblem check_beancount_part(std::string_view part, int index) {
    if (part.empty()) return JOURNAL_NAME_EMPTY_PART;
    for (std::size_t at = 0; at < part.size();) {
        const char c = part[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::size_t length = plain_wide_char(part.substr(at));
            if (length == 0) return JOURNAL_NAME_NOT_SHOWN;
            if (at == 0 && index < 2) return JOURNAL_NAME_PART_START;
            at += length;
            continue;
        }
        if (at == 0 && !ascii_upper(c) && !ascii_digit(c)) {
            return c == ' ' ? JOURNAL_NAME_BLANKS : JOURNAL_NAME_PART_START;
        }
        if (!ascii_alnum(c) && c != '-') {
            if (c < 0x20 || c == 0x7f) return JOURNAL_NAME_NOT_SHOWN;
            return c == ' ' ? JOURNAL_NAME_BLANKS : JOURNAL_NAME_PART_CHARACTER;
        }
        ++at;
    }
    return JOURNAL_NAME_TAKEN;
}

}  // namespace

JournalNameProblem check_account_name(JournalFormat format, std::string_view name) {
    int index = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t colon = name.find(':', from);
        const std::string_view part = name.substr(
            from, colon == std::string_view::npos ? std::string_view::npos : colon - from);
        if (format == JOURNAL_BEANCOUNT && index == 0) {
            bool root = false;
            for (const char* known : BEANCOUNT_ROOTS) root = root || part == known;
            if (!root) return part.empty() ? JOURNAL_NAME_EMPTY_PART : JOURNAL_NAME_ROOT;
        }
        const JournalNameProblem problem = format == JOURNAL_BEANCOUNT
                                               ? check_beancount_part(part, index)
                                               : check_plain_part(part);
        if (problem != JOURNAL_NAME_TAKEN) return problem;
        if (colon == std::string_view::npos) break;
        from = colon + 1;
        ++index;
    }
    if (format == JOURNAL_BEANCOUNT && index == 0) return JOURNAL_NAME_ONE_PART;
    return JOURNAL_NAME_TAKEN;
}

JournalNameProblem check_commodity(JournalFormat format, std::string_view commodity) {
    if (commodity.empty() || commodity.size() > 24) return JOURNAL_COMMODITY_FORM;
    if (format == JOURNAL_BEANCOUNT) {
        // Capitals, digits and ' . _ -, from 2 to 24, a capital first and a
        // capital or digit last.
        if (commodity.size() < 2 || !ascii_upper(commodity.front())) return JOURNAL_COMMODITY_FORM;
        const char last = commodity.back();
        if (!ascii_upper(last) && !ascii_digit(last)) return JOURNAL_COMMODITY_FORM;
        for (char c : commodity) {
            if (!ascii_upper(c) && !ascii_digit(c) && std::strchr("'._-", c) == nullptr) {
                return JOURNAL_COMMODITY_FORM;
            }
        }
        return JOURNAL_NAME_TAKEN;
    }
    // Letters, '$' and characters beyond ASCII need no quotes in either tool.
    for (std::size_t at = 0; at < commodity.size();) {
        const char c = commodity[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::size_t length = plain_wide_char(commodity.substr(at));
            if (length == 0) return JOURNAL_COMMODITY_FORM;
            at += length;
            continue;
        }
        if (!ascii_upper(c) && !ascii_lower(c) && c != '$') return JOURNAL_COMMODITY_FORM;
        ++at;
    }
    return JOURNAL_NAME_TAKEN;
}

std::string describe_name_problem(JournalFormat format, JournalNameProblem problem) {
    const std::string tool = JOURNAL_FORMATS[format].tool;
    switch (problem) {
        case JOURNAL_NAME_TAKEN:
            break;
        case JOURNAL_NAME_EMPTY_PART:
            return "every part between colons must hold something";
        case JOURNAL_NAME_NOT_SHOWN:
            return "a name holds no control character and nothing that cannot be shown";
        case JOURNAL_NAME_BLANKS:
            return "a part neither begins nor ends with a blank, nor holds two blanks together "
                   "or any other space";
        case JOURNAL_NAME_SYNTAX:
            return tool + " reads any of " + JOURNAL_SYNTAX + " in an account name as syntax";
        case JOURNAL_NAME_ROOT:
            return "Beancount takes accounts only under Assets, Liabilities, Equity, Income and "
                   "Expenses";
        case JOURNAL_NAME_ONE_PART:
            return "Beancount takes no account that is a root alone";
        case JOURNAL_NAME_PART_START:
            return "each part of a Beancount account begins with a capital letter A to Z or a "
                   "digit";
        case JOURNAL_NAME_PART_CHARACTER:
            return "a Beancount account holds only letters, digits and '-' after each colon";
        case JOURNAL_COMMODITY_FORM:
            if (format == JOURNAL_BEANCOUNT) {
                return "Beancount takes 2 to 24 capital letters, digits and ' . _ -, a capital "
                       "first and a capital or a digit last";
            }
            return tool + " takes up to 24 letters, '$' and characters beyond ASCII";
    }
    return "";
}

std::string title_account_part(std::string_view title) {
    std::string part;
    bool word_start = true;
    for (std::size_t at = 0; at < title.size();) {
        const char c = title[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::size_t length = plain_wide_char(title.substr(at));
            if (length == 0) {
                // A space or a character not shown separates words, as a blank does.
                const Utf8Char ch = decode_utf8(title.substr(at));
                at += ch.length == 0 ? 1 : ch.length;
                word_start = true;
                continue;
            }
            part.append(title.substr(at, length));
            at += length;
            word_start = false;
            continue;
        }
        if (ascii_alnum(c)) {
            part += word_start && ascii_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
            word_start = false;
        } else {
            word_start = true;
        }
        ++at;
    }
    return part;
}

std::string default_loan_account(std::string_view title) {
    std::string account = JOURNAL_ROLES[ROLE_LOAN].default_account;
    const std::string part = title_account_part(title);
    if (!part.empty()) account += ":" + part;
    return account;
}

JournalDate next_day(JournalDate date) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int last = date.month == 2 && leap ? 29 : DAYS[date.month - 1];
    if (date.day < last) return {date.year, date.month, date.day + 1};
    if (date.month < 12) return {date.year, date.month + 1, 1};
    return {date.year + 1, 1, 1};
}

namespace {

// The journal's text, gathered and written in large pieces: a schedule of
// 32,767 rows then costs a few hundred writes, not one per field.
struct Lines {
    std::FILE* dest;
    std::size_t length;
    int write_error;  // errno of the first write that failed, or 0
    char text[1 << 16];
};

void write_out(Lines& lines, const char* text, std::size_t count) {
    errno = 0;
    if (std::fwrite(text, 1, count, lines.dest) != count && lines.write_error == 0) {
        lines.write_error = errno != 0 ? errno : EIO;
    }
}

void flush(Lines& lines) {
    write_out(lines, lines.text, lines.length);
    lines.length = 0;
}

void put(Lines& lines, std::string_view piece) {
    if (piece.size() > sizeof lines.text - lines.length) {
        flush(lines);
        if (piece.size() > sizeof lines.text) {
            write_out(lines, piece.data(), piece.size());
            return;
        }
    }
    std::memcpy(lines.text + lines.length, piece.data(), piece.size());
    lines.length += piece.size();
}

void put_digits(Lines& lines, long long value, int width) {
    char digits[24];
    int count = 0;
    unsigned long long rest = value < 0 ? 0 : static_cast<unsigned long long>(value);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 || count < width);
    char shown[24];
    for (int i = 0; i < count; ++i) shown[i] = digits[count - 1 - i];
    put(lines, std::string_view(shown, static_cast<std::size_t>(count)));
}

void put_date(Lines& lines, JournalDate date) {
    put_digits(lines, date.year, 4);
    put(lines, "-");
    put_digits(lines, date.month, 2);
    put(lines, "-");
    put_digits(lines, date.day, 2);
}

// Cents as a number with two decimals, or three for Beancount's balance:
// its check allows half the last decimal written, so a third one makes a
// cent off fail.
void put_cents_number(Lines& lines, Cents cents, bool third_decimal) {
    const bool negative = cents < 0;
    const unsigned long long magnitude = negative ? 0 - static_cast<unsigned long long>(cents)
                                                  : static_cast<unsigned long long>(cents);
    if (negative) put(lines, "-");
    put_digits(lines, static_cast<long long>(magnitude / 100), 1);
    put(lines, ".");
    put_digits(lines, static_cast<long long>(magnitude % 100), 2);
    if (third_decimal) put(lines, "0");
}

struct Writer {
    const JournalLoan* loan;
    bool beancount;
    bool symbol_first;  // "$-1.00": a commodity with no ASCII letter, written before the number
    std::string payee;  // as the transaction line holds it
};

void put_amount(const Writer& writer, Lines& lines, Cents cents, bool third_decimal = false) {
    if (writer.symbol_first) {
        put(lines, writer.loan->commodity);
        put_cents_number(lines, cents, third_decimal);
        return;
    }
    put_cents_number(lines, cents, third_decimal);
    put(lines, " ");
    put(lines, writer.loan->commodity);
}

void put_posting(const Writer& writer, Lines& lines, JournalRole role, Cents cents) {
    put(lines, writer.beancount ? "  " : "    ");
    put(lines, writer.loan->accounts[role]);
    put(lines, "  ");
    put_amount(writer, lines, cents);
}

// The loan's posting, with hledger's and Ledger's assertion of the balance
// after it; Beancount's stands apart, on the next day.
void put_loan_posting(const Writer& writer, Lines& lines, Cents cents, Cents owed, bool asserted,
                      bool extra = false) {
    put_posting(writer, lines, ROLE_LOAN, cents);
    if (asserted && !writer.beancount) {
        put(lines, " = ");
        put_amount(writer, lines, owed);
    }
    put(lines, extra && !writer.beancount ? "  ; extra\n" : "\n");
}

void put_beancount_balance(const Writer& writer, Lines& lines, JournalDate date, Cents owed) {
    put(lines, "\n");
    put_date(lines, next_day(date));
    put(lines, " balance ");
    put(lines, writer.loan->accounts[ROLE_LOAN]);
    put(lines, "  ");
    put_amount(writer, lines, owed, true);
    put(lines, "\n");
}

// The head of a transaction: its date, then for hledger and Ledger the
// code (the payment number, 0 for the loan made) and the payee; for Beancount
// the flag, the payee and what the transaction is.
void put_head(const Writer& writer, Lines& lines, JournalDate date, int number) {
    put(lines, "\n");
    put_date(lines, date);
    if (writer.beancount) {
        put(lines, " * \"");
        put(lines, writer.payee);
        if (number == 0) {
            put(lines, "\" \"Amount financed\"\n");
        } else {
            put(lines, "\" \"Payment ");
            put_digits(lines, number, 1);
            put(lines, "\"\n");
        }
        return;
    }
    put(lines, " (");
    put_digits(lines, number, 1);
    put(lines, ")");
    if (!writer.payee.empty()) {
        put(lines, " ");
        put(lines, writer.payee);
    }
    // A note on a line of its own: after an empty payee Ledger would take it as the payee.
    put(lines, number == 0 ? "\n    ; amount financed\n" : "\n");
}

// The title as each tool reads a payee: in Beancount's quotes with its
// escapes; for hledger and Ledger as it stands, but for a semicolon, which
// would begin a comment there. A character that cannot be shown (a file
// name may hold one) is left out, so that no line is ever broken.
std::string payee_of(std::string_view title, bool beancount) {
    std::string payee;
    for (std::size_t at = 0; at < title.size();) {
        const char c = title[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const Utf8Char ch = decode_utf8(title.substr(at));
            const std::size_t length = ch.length == 0 ? 1 : ch.length;
            if (ch.length != 0 && char_columns(ch.code) >= 0)
                payee.append(title.substr(at, length));
            at += length;
            continue;
        }
        ++at;
        if (c < 0x20 || c == 0x7f) continue;
        if (beancount && (c == '"' || c == '\\')) payee += '\\';
        payee += !beancount && c == ';' ? ',' : c;
    }
    return payee;
}

void put_declarations(const Writer& writer, Lines& lines, bool costs) {
    const JournalLoan& loan = *writer.loan;
    const JournalDate made = loan.made;
    if (writer.beancount) {
        put(lines, "option \"operating_currency\" \"");
        put(lines, loan.commodity);
        put(lines, "\"\n\n");
    } else {
        put(lines, "commodity ");
        put(lines, loan.commodity);
        put(lines, "\n");
    }
    for (int role = 0; role < JOURNAL_ROLE_COUNT; ++role) {
        if (!costs && (role == ROLE_INSURANCE || role == ROLE_ESCROW)) continue;
        if (writer.beancount) {
            put_date(lines, made);
            put(lines, " open ");
            put(lines, loan.accounts[role]);
            put(lines, " ");
            put(lines, loan.commodity);
        } else {
            put(lines, "account ");
            put(lines, loan.accounts[role]);
        }
        put(lines, "\n");
    }
}

}  // namespace

int write_journal(RowWalk& walk, const JournalLoan& loan, std::FILE* dest) {
    Writer writer{&loan, loan.format == JOURNAL_BEANCOUNT, false,
                  payee_of(loan.title, loan.format == JOURNAL_BEANCOUNT)};
    writer.symbol_first = !writer.beancount;
    for (char c : loan.commodity) {
        if (ascii_upper(c) || ascii_lower(c)) writer.symbol_first = false;
    }
    static Lines lines;
    lines.dest = dest;
    lines.length = 0;
    lines.write_error = 0;
    put_declarations(writer, lines, loan.costs != nullptr);
    if (walk.ended) {
        flush(lines);
        return lines.write_error;
    }

    // The amount financed, before the first row.
    Cents owed = walk.cents.balance;
    put_head(writer, lines, loan.made, 0);
    put_loan_posting(writer, lines, -owed, -owed, true);
    put_posting(writer, lines, ROLE_OPENING, owed);
    put(lines, "\n");
    if (writer.beancount) put_beancount_balance(writer, lines, loan.made, -owed);

    const MonthIndex first_payment = walk.analysis->ws.first_payment;
    ScheduleRow row;
    while (next_row(walk, row)) {
        const YearMonth due_month = payment_due_date(first_payment, row.payment_number);
        const JournalDate due{due_month.year, due_month.month, 1};
        const RowCosts costs =
            loan.costs != nullptr ? loan.costs(loan.costs_context, row) : RowCosts{0, 0};
        const Cents principal = row.principal.cents;
        const Cents extra = row.extra.cents;
        const Cents interest = row.interest.cents;
        owed = row.balance.cents;
        put_head(writer, lines, due, row.payment_number);
        put_loan_posting(writer, lines, principal, -owed, extra == 0);
        if (extra != 0) put_loan_posting(writer, lines, extra, -owed, true, true);
        if (interest != 0) {
            put_posting(writer, lines, ROLE_INTEREST, interest);
            put(lines, "\n");
        }
        if (costs.insurance != 0) {
            put_posting(writer, lines, ROLE_INSURANCE, costs.insurance);
            put(lines, "\n");
        }
        if (costs.escrow != 0) {
            put_posting(writer, lines, ROLE_ESCROW, costs.escrow);
            put(lines, "\n");
        }
        put_posting(writer, lines, ROLE_PAYING,
                    -(principal + extra + interest + costs.insurance + costs.escrow));
        put(lines, "\n");
        if (writer.beancount) put_beancount_balance(writer, lines, due, -owed);
    }
    flush(lines);
    return lines.write_error;
}
