/*
 * Gathers the journal options one by one during parsing, checks them together afterwards, and
 * builds from them the loan the journal is written for. One JournalOptions carries the state
 * through these steps, and it must start with null pointers, since null means "not given". A
 * refusal leaves its code, the text at fault and the role there, and the message is made from them
 * later. Names are checked after the last option because --account may come before the --journal
 * that sets the format. Values are kept as pointers, so the argument strings must outlive the
 * options.
 */
#include "app/journal_options.h"

#include <cstring>
#include <string_view>

#include "app/command_line.h"
#include "calc/loan_costs.h"

bool is_journal_option(const char* long_name) {
    return std::strcmp(long_name, "journal") == 0 || std::strcmp(long_name, "account") == 0 ||
           std::strcmp(long_name, "commodity") == 0;
}

namespace {

// Returns false so that a caller can record the error and return in one statement. The length is
// passed apart because the subject may be just the start of a longer argument, as with an unknown
// role before its "=".
bool refuse(JournalOptions& journal, JournalOptionError error, const char* subject,
            std::size_t length, int role = -1) {
    journal.error = error;
    journal.subject = subject;
    journal.subject_length = static_cast<int>(length);
    journal.role = role;
    return false;
}

}  // namespace

bool read_journal_option(const char* long_name, const char* value, JournalOptions& journal) {
    const std::string_view text = value;
    if (std::strcmp(long_name, "journal") == 0) {
        for (const JournalFormatEntry& entry : JOURNAL_FORMATS) {
            if (text == entry.name) {
                journal.requested = true;
                // The entry's position in the table is the format's value, so the table must keep
                // the order of JournalFormat.
                journal.format = static_cast<JournalFormat>(&entry - JOURNAL_FORMATS);
                return true;
            }
        }
        return refuse(journal, JOURNAL_OPTION_FORMAT, value, text.size());
    }
    // Noted before the value is looked at, and not replaced by later options, so the message about
    // a missing --journal names the first one given.
    if (journal.first_option == nullptr) journal.first_option = long_name;
    if (std::strcmp(long_name, "commodity") == 0) {
        journal.commodity = value;
        return true;
    }
    // The split is at the first "=", so "loan=A=B" gives the name "A=B". The name runs to the end
    // of the argument and needs no copy. "loan=" gives an empty name, which is not null and so is
    // checked rather than replaced by the default.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return refuse(journal, JOURNAL_OPTION_NO_ROLE, value, text.size());
    }
    const std::string_view role = text.substr(0, equals);
    for (int i = 0; i < JOURNAL_ROLE_COUNT; ++i) {
        if (role == JOURNAL_ROLES[i].name) {
            // A later --account for a role replaces an earlier one.
            journal.accounts[i] = value + equals + 1;
            return true;
        }
    }
    return refuse(journal, JOURNAL_OPTION_ROLE, value, role.size());
}

namespace {

// One account within the other, or the same: the loan's balance, which the
// assertions check, would then hold the other's postings (Beancount's
// balance takes in the accounts under it).
bool overlapping(std::string_view a, std::string_view b) {
    const std::string_view shorter = a.size() < b.size() ? a : b;
    const std::string_view longer = a.size() < b.size() ? b : a;
    if (longer.substr(0, shorter.size()) != shorter) return false;
    // The character after the common start decides: "Assets:Bank" overlaps "Assets:Bank:Loan" but
    // not "Assets:Banking". The sizes are compared first, so the index lies within the longer
    // name.
    return longer.size() == shorter.size() || longer[shorter.size()] == ':';
}

}  // namespace

bool check_journal_options(JournalOptions& journal, const char* other_export, bool name_given) {
    if (!journal.requested) {
        if (journal.first_option == nullptr) return true;
        return refuse(journal, JOURNAL_OPTION_ALONE, journal.first_option,
                      std::strlen(journal.first_option));
    }
    if (other_export != nullptr) {
        return refuse(journal, JOURNAL_OPTION_WITH_EXPORT, other_export, std::strlen(other_export));
    }
    // There is no text to quote here; the message function turns the null subject into an empty
    // one.
    if (!name_given) return refuse(journal, JOURNAL_OPTION_NO_NAME, nullptr, 0);
    for (int i = 0; i < JOURNAL_ROLE_COUNT; ++i) {
        const char* name = journal.accounts[i];
        if (name == nullptr) continue;
        if (check_account_name(journal.format, name) != JOURNAL_NAME_TAKEN) {
            return refuse(journal, JOURNAL_OPTION_ACCOUNT, name, std::strlen(name), i);
        }
    }
    // Names given against each other and the defaults; the loan's default,
    // under Liabilities:Loan, meets none of the others'.
    for (int i = 0; i < JOURNAL_ROLE_COUNT; ++i) {
        const char* name = journal.accounts[i];
        if (name == nullptr) continue;
        // Both orders of a pair are tried, so a given name is also held against a default that
        // comes earlier in the table. Two defaults are not compared, as the outer loop skips roles
        // without a name.
        for (int j = 0; j < JOURNAL_ROLE_COUNT; ++j) {
            if (j == i) continue;
            const char* other = journal.accounts[j] != nullptr ? journal.accounts[j]
                                                               : JOURNAL_ROLES[j].default_account;
            // Between two roles other than the loan, nesting is allowed and just equal names are
            // refused: "Expenses:Home" for one and "Expenses:Home:Insurance" for another pass.
            const bool meets = i == ROLE_LOAN || j == ROLE_LOAN ? overlapping(name, other)
                                                                : std::string_view(name) == other;
            if (meets) return refuse(journal, JOURNAL_OPTION_SAME, name, std::strlen(name), i);
        }
    }
    if (journal.commodity != nullptr &&
        check_commodity(journal.format, journal.commodity) != JOURNAL_NAME_TAKEN) {
        return refuse(journal, JOURNAL_OPTION_COMMODITY, journal.commodity,
                      std::strlen(journal.commodity));
    }
    return true;
}

// Must be called with the options as the refusal left them, since the subject, role and format are
// read back from there. Without an error the result is empty.
std::string journal_option_message(const JournalOptions& journal) {
    const std::string_view subject(journal.subject == nullptr ? "" : journal.subject,
                                   static_cast<std::size_t>(journal.subject_length));
    const std::string quoted = option_quoted(subject);
    const JournalFormatEntry& format = JOURNAL_FORMATS[journal.format];
    const std::string role = journal.role >= 0 ? JOURNAL_ROLES[journal.role].name : "";
    switch (journal.error) {
        case JOURNAL_OPTION_FINE:
            break;
        case JOURNAL_OPTION_FORMAT:
            return "invalid format " + quoted + " for --journal (hledger, ledger or beancount)";
        case JOURNAL_OPTION_NO_ROLE:
            return "invalid value " + quoted + " for --account (ROLE=NAME)";
        case JOURNAL_OPTION_ROLE:
            return "invalid role " + quoted +
                   " for --account (loan, interest, pmi, escrow, paying or opening)";
        case JOURNAL_OPTION_ACCOUNT:
            // The refusal kept no more than the fact that the name failed, so the name is checked
            // again, under the same format, to learn which problem to describe.
            return "invalid account name " + quoted + " for --account " + role + ": " +
                   describe_name_problem(journal.format,
                                         check_account_name(journal.format, subject));
        case JOURNAL_OPTION_SAME:
            return "account name " + quoted + " for --account " + role +
                   " is another account's or holds it, or is held by it";
        case JOURNAL_OPTION_COMMODITY:
            return "invalid commodity " + quoted + " for --commodity: " +
                   describe_name_problem(journal.format, JOURNAL_COMMODITY_FORM);
        case JOURNAL_OPTION_ALONE:
            return "option '--" + std::string(subject) + "' goes with --journal";
        case JOURNAL_OPTION_WITH_EXPORT:
            return "options '" + std::string(subject) + "' and '--journal' do not go together";
        case JOURNAL_OPTION_NO_NAME:
            return std::string("option '--journal ") + format.name +
                   "' needs the name of an analysis file";
    }
    return "";
}

namespace {

// The mortgage insurance and escrow of a row, as the CSV's cost columns give them.
RowCosts costs_of_row(const void* context, const ScheduleRow& row) {
    // The context is the pointer that journal_loan_for stored beside this function, so the cast
    // must match the type given there.
    const auto* columns = static_cast<const CsvCostColumns*>(context);
    // The last insured payment still carries the insurance: with last_insured at 24, row 24 has it
    // and row 25 has 0. Escrow has no such end.
    const Cents insurance =
        row.payment_number <= columns->last_insured ? columns->mortgage_insurance : 0;
    return {insurance, columns->escrow};
}

}  // namespace

JournalLoan journal_loan_for(const JournalOptions& journal, const Analysis& analysis,
                             std::string_view title, const CsvCostColumns* costs) {
    const LoanWorksheet& ws = analysis.ws;
    JournalLoan loan{};
    loan.format = journal.format;
    loan.title = title;
    // Stepping back on the month index carries over the year: a first payment in January 2025
    // gives December 1, 2024.
    const YearMonth before = decode_month_index(static_cast<MonthIndex>(ws.first_payment - 1));
    loan.made = {before.year, before.month, 1};
    const YearMonth first = decode_month_index(ws.first_payment);
    const CalendarDay closing = closing_day(analysis.costs, ws);
    // CalendarDay takes month, day, year, while the loan's date above takes year, month, day; the
    // initializers are not interchangeable.
    const CalendarDay first_due = {first.month, 1, first.year};
    // A closing year of 0 means there is no closing day. One on or after the first due date is
    // passed over, so the loan is dated before its first payment either way.
    if (closing.year != 0 && days_between(closing, first_due) > 0) {
        loan.made = {closing.year, closing.month, closing.day};
    }
    for (int i = 0; i < JOURNAL_ROLE_COUNT; ++i) {
        if (journal.accounts[i] != nullptr) {
            loan.accounts[i] = journal.accounts[i];
        } else {
            // The loan's default is made from the title, which was not at hand when the options
            // were checked; the other roles take theirs from the table.
            loan.accounts[i] =
                i == ROLE_LOAN ? default_loan_account(title) : JOURNAL_ROLES[i].default_account;
        }
    }
    loan.commodity = journal.commodity != nullptr
                         ? journal.commodity
                         : JOURNAL_FORMATS[journal.format].default_commodity;
    // The function and its context are set or left null together, because costs_of_row reads the
    // context without testing it.
    loan.costs = costs != nullptr ? costs_of_row : nullptr;
    loan.costs_context = costs;
    return loan;
}

// A loan made in the format's first year still fits.
bool journal_dates_fit(const JournalLoan& loan) {
    return loan.made.year >= JOURNAL_FORMATS[loan.format].first_year;
}
