// The schedule's rows in whole cents as a plain-text accounting journal for
// hledger, Ledger or Beancount: the loan made, then one transaction per
// payment, each followed by a balance assertion of the loan's account that
// the tool checks to the cent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "calc/row_walk.h"
#include "calc/whole_cents.h"

enum JournalFormat : std::int8_t {
    JOURNAL_HLEDGER,
    JOURNAL_LEDGER,
    JOURNAL_BEANCOUNT,
};

struct JournalFormatEntry {
    const char* name;  // as --journal takes it
    const char* tool;  // as messages name it
    const char* default_commodity;
    // The years the tool reads in a date: Ledger's date library starts in
    // 1400, Beancount's in year 1.
    int first_year;
};

constexpr JournalFormatEntry JOURNAL_FORMATS[] = {
    {"hledger", "hledger", "$", 0},
    {"ledger", "Ledger", "$", 1400},
    {"beancount", "Beancount", "USD", 1},
};

// The accounts a journal posts to, each renamed by --account ROLE=NAME.
enum JournalRole : std::int8_t {
    ROLE_LOAN,
    ROLE_INTEREST,
    ROLE_INSURANCE,
    ROLE_ESCROW,
    ROLE_PAYING,
    ROLE_OPENING,
};

struct JournalRoleEntry {
    const char* name;  // the ROLE of --account
    const char* default_account;
};

// Names every tool takes. The loan's gains the title as its last part.
constexpr JournalRoleEntry JOURNAL_ROLES[] = {
    {"loan", "Liabilities:Loan"},
    {"interest", "Expenses:Interest"},
    {"pmi", "Expenses:Insurance:Mortgage"},  // mortgage insurance
    {"escrow", "Assets:Escrow"},
    {"paying", "Assets:Checking"},
    {"opening", "Equity:Opening"},
};
constexpr int JOURNAL_ROLE_COUNT = sizeof JOURNAL_ROLES / sizeof JOURNAL_ROLES[0];

// Why a tool would not take an account name or a commodity; JOURNAL_NAME_TAKEN when it would.
enum JournalNameProblem : std::int8_t {
    JOURNAL_NAME_TAKEN,
    JOURNAL_NAME_EMPTY_PART,      // empty, or "::", or a colon at either end
    JOURNAL_NAME_NOT_SHOWN,       // invalid UTF-8, a control or a character not shown
    JOURNAL_NAME_BLANKS,          // a blank at either end of a part, two blanks, a wide space
    JOURNAL_NAME_SYNTAX,          // a character the journal's syntax gives a meaning
    JOURNAL_NAME_ROOT,            // Beancount: not under one of its five roots
    JOURNAL_NAME_ONE_PART,        // Beancount: a root alone
    JOURNAL_NAME_PART_START,      // Beancount: a part not beginning with a capital or a digit
    JOURNAL_NAME_PART_CHARACTER,  // Beancount: a character other than letters, digits and '-'
    JOURNAL_COMMODITY_FORM,       // a commodity the tool does not take
};

JournalNameProblem check_account_name(JournalFormat format, std::string_view name);
JournalNameProblem check_commodity(JournalFormat format, std::string_view commodity);

// What the problem is, in words for a message: "Beancount takes accounts
// only under Assets, Liabilities, Equity, Income and Expenses".
std::string describe_name_problem(JournalFormat format, JournalNameProblem problem);

// The title as a part of an account name that every tool takes: its ASCII
// letters and digits and its characters beyond ASCII, each word begun with a
// capital ("my loan" gives "MyLoan"); blanks and ASCII punctuation only
// separate words; so do spaces and characters not shown beyond ASCII. As the
// third part of an account Beancount takes it even when it begins beyond
// ASCII. Empty when nothing is left.
std::string title_account_part(std::string_view title);

// The loan's account by default: Liabilities:Loan, and the title's part after it.
std::string default_loan_account(std::string_view title);

// A calendar day.
struct JournalDate {
    int year;
    int month;  // 1 to 12
    int day;    // 1 to the month's last
};

// The day after.
JournalDate next_day(JournalDate date);

// The mortgage insurance and escrow due with a row, in cents; 0 for none.
struct RowCosts {
    Cents insurance;
    Cents escrow;
};

// Gives the costs due with a row. `context` is the caller's own.
using RowCostsSource = RowCosts (*)(const void* context, const ScheduleRow& row);

struct JournalLoan {
    JournalFormat format;
    std::string_view title;  // the payee
    JournalDate made;        // the day the loan is made: the opening transaction's
    std::string accounts[JOURNAL_ROLE_COUNT];
    std::string commodity;
    RowCostsSource costs;  // null: no mortgage insurance and no escrow
    const void* costs_context;
};

// Writes the declarations the tool needs to check the journal strictly, the
// opening transaction that puts the walk's amount financed on the loan's
// account, and for each row of the walk (which must be in whole cents) a
// transaction on its due date with the principal and the extra on the loan's
// account, the interest, the insurance and escrow where due, and the total
// from the paying account; after each, an assertion of the loan's balance.
// A walk without rows gives the declarations alone. Returns the errno of the
// first write that failed, or 0; the stream's error flag says so too.
int write_journal(RowWalk& walk, const JournalLoan& loan, std::FILE* dest);
