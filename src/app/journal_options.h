// --journal FORMAT and the options that go with it, --account ROLE=NAME and
// --commodity SYMBOL: read while the arguments are parsed, checked against
// the format once they all are, and turned into the journal's loan once the
// analysis is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/analysis.h"
#include "reports/journal.h"
#include "reports/schedule_csv.h"

// What is wrong with a journal option; the subject is in JournalOptions.
enum JournalOptionError : std::int16_t {
    JOURNAL_OPTION_FINE,
    JOURNAL_OPTION_FORMAT,       // --journal names no format the program writes
    JOURNAL_OPTION_NO_ROLE,      // --account without ROLE=
    JOURNAL_OPTION_ROLE,         // --account names no role
    JOURNAL_OPTION_ACCOUNT,      // an account name the format's tool would not take
    JOURNAL_OPTION_SAME,         // two roles given one account, or the loan's within another's
    JOURNAL_OPTION_COMMODITY,    // a commodity the format's tool would not take
    JOURNAL_OPTION_ALONE,        // --account or --commodity without --journal
    JOURNAL_OPTION_WITH_EXPORT,  // --journal with --csv or --costs
    JOURNAL_OPTION_NO_NAME,      // --journal without the analysis file's name
};

struct JournalOptions {
    bool requested;  // --journal was given
    JournalFormat format;
    const char*
        accounts[JOURNAL_ROLE_COUNT];  // each --account's NAME, in argv; null for the default
    const char* commodity;             // in argv; null for the format's default
    const char* first_option;  // the first --account or --commodity, for JOURNAL_OPTION_ALONE
    JournalOptionError error;
    const char* subject;  // the value the error is about, in argv
    int subject_length;
    int role;  // the role the error is about, or -1
};

// True for the options this file reads: "journal", "account", "commodity".
bool is_journal_option(const char* long_name);

// One of them with its value; false when the value is refused, with the
// error set.
bool read_journal_option(const char* long_name, const char* value, JournalOptions& journal);

// Once every argument is read: a journal option without --journal, --journal
// beside `other_export` (--csv or --costs, or null) or without a name, and
// every name given against what the format's tool takes. False with the
// error set.
bool check_journal_options(JournalOptions& journal, const char* other_export, bool name_given);

// The message for the error, without the hint line.
std::string journal_option_message(const JournalOptions& journal);

// The journal's loan for the analysis read: the accounts and the commodity
// given or the defaults, `title` as payee and in the loan's account, the
// loan made on the closing day of its costs where that lies before the first
// payment, else a month before the first payment, and with `costs` (the
// CSV's cost columns, or null) the mortgage insurance and escrow of each
// row. `title` and `costs` must outlive the loan.
JournalLoan journal_loan_for(const JournalOptions& journal, const Analysis& analysis,
                             std::string_view title, const CsvCostColumns* costs);

// True when the format's tool reads every date the journal of `loan` holds;
// its due dates are later than the day it is made.
bool journal_dates_fit(const JournalLoan& loan);
