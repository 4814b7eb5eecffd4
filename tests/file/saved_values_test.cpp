// The saved values at the end of a file: a saved analysis reads back bit for
// bit, a hand edit of the printed text still counts, a file without them
// reads as before, and every value not taken is named.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calc/field_rules.h"
#include "calc/recalculate.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file/saved_values.h"
#include "file_test_support.h"
#include "model/number_scan.h"
#include "support/same_worksheet.h"

namespace {

using namespace file_test;

using Entry = TypedEntry;

// The worksheet after typing each entry at its field's prompt.
LoanWorksheet typed_worksheet(const std::vector<Entry>& entries) {
    return file_test::typed_worksheet(test_support::first_screen_worksheet(2026, 12), entries);
}

// The keys of the finding: a 5-month balloon (5/12 years, 0.42 to two
// decimals) and a rate whose payment fits only because the balloon comes
// first, on a term that its last payment date sets.
const std::vector<Entry> FINDING = {
    {FIELD_FIRST_PAYMENT, "1-6"},       {FIELD_PURCHASE_PRICE, "12000"},
    {FIELD_DOWN_PAYMENT, "2000"},       {FIELD_TERM_MONTHS, "12"},
    {FIELD_ANNUAL_RATE, "0"},           {FIELD_BALLOON_YEARS, "0.52"},
    {FIELD_MONTHLY_PAYMENT, "1999.63"}, {FIELD_ANNUAL_RATE, "167784.16"},
    {FIELD_LAST_PAYMENT, "5-1540"},
};

const std::vector<Entry> FIVE_MONTH_BALLOON = {
    {FIELD_FIRST_PAYMENT, "1-2027"}, {FIELD_PURCHASE_PRICE, "12000"},
    {FIELD_DOWN_PAYMENT, "2000"},    {FIELD_TERM_MONTHS, "12"},
    {FIELD_ANNUAL_RATE, "6"},        {FIELD_BALLOON_YEARS, "0.41666667"},
};

const std::vector<Entry> RATE_7_1875 = {
    {FIELD_FIRST_PAYMENT, "1-2027"}, {FIELD_PURCHASE_PRICE, "12000"}, {FIELD_DOWN_PAYMENT, "2000"},
    {FIELD_TERM_MONTHS, "12"},       {FIELD_ANNUAL_RATE, "7.1875"},
};

// The members the typed term in years, amount financed and percentage down
// keep, which the nine values alone would derive otherwise.
const std::vector<Entry> TYPED_DERIVED = {
    {FIELD_FIRST_PAYMENT, "3-2027"},    {FIELD_PURCHASE_PRICE, "33333.33"},
    {FIELD_PERCENT_DOWN, "17.3"},       {FIELD_TERM_YEARS, "2.55"},
    {FIELD_ANNUAL_RATE, "5.125"},       {FIELD_BALLOON_YEARS, "2.55"},
    {FIELD_AMOUNT_FINANCED, "27000.7"},
};

// Found by the round-trip fuzzer: a remaining payment too small to count on
// the balance keeps the count of remaining payments made for an earlier one.
const std::vector<Entry> KEPT_REMAINING_PAYMENTS = {
    {FIELD_PURCHASE_PRICE, "1178992.65"},
    {FIELD_FIRST_PAYMENT, "1-1977"},
    {FIELD_REMAINING_PAYMENT, "1174405.12"},
    {FIELD_REMAINING_PAYMENT, "17.99"},
};

std::string text_replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The file without its saved values, as files saved before them were.
std::string without_saved_values(const std::string& text) {
    const std::size_t at = text.find("\r\n     Saved Values (full precision)");
    EXPECT_NE(at, std::string::npos);
    return text.substr(0, at);
}

struct Read {
    LoanWorksheet ws;
    ReadReport report;
};

Read read_back(const std::string& text) {
    Read read{test_support::first_screen_worksheet(2026, 12), {}};
    std::FILE* file = stream_holding(text);
    EXPECT_EQ(read_worksheet_from(read.ws, file, &read.report), 9);
    std::fclose(file);
    return read;
}

// The first value a read did not take, as row 24 names it, and how many
// there were in all.
struct FirstNotTaken {
    std::int32_t line;
    NotTakenReason reason;
    const char* text;
    std::int32_t total;
};
constexpr FirstNotTaken ALL_TAKEN = {0, NOT_TAKEN_NOT_FOUND, "", 0};

void expect_first_not_taken(const ReadReport& report, const FirstNotTaken& want) {
    EXPECT_EQ(report.total, want.total);
    if (want.total == 0) return;
    ASSERT_GT(report.kept, 0);
    EXPECT_EQ(report.items[0].line, want.line);
    EXPECT_EQ(report.items[0].reason, want.reason);
    EXPECT_STREQ(report.items[0].text, want.text);
}

TEST(SavedValues, RoundTrips) {
    struct Case {
        const char* what;
        const std::vector<Entry>* typed;
        std::function<std::string(const std::string&)> edit;  // of the saved file
        // The worksheet the read must give: the saved one, changed by `then`.
        std::function<void(LoanWorksheet&)> then;
        FirstNotTaken not_taken;
    };
    const auto as_saved = [](const std::string& text) { return text; };
    const auto unchanged = [](LoanWorksheet&) {};
    // What the printed line alone gives for the rate of 7.1875.
    const auto two_decimal_rate = [](LoanWorksheet& ws) {
        EXPECT_TRUE(type_value(ws, FIELD_ANNUAL_RATE, "7.19"));
    };
    const Case cases[] = {
        {"the finding", &FINDING, as_saved, unchanged, ALL_TAKEN},
        {"a balloon of 5 months", &FIVE_MONTH_BALLOON, as_saved, unchanged, ALL_TAKEN},
        {"a rate of 7.1875", &RATE_7_1875, as_saved, unchanged, ALL_TAKEN},
        {"typed term in years, amount financed and percentage down", &TYPED_DERIVED, as_saved,
         unchanged, ALL_TAKEN},
        {"saved values found by their heading, with lines before and after them",
         &FIVE_MONTH_BALLOON,
         [](const std::string& text) {
             return text_replaced(text, "\r\n     Saved Values",
                                  "\r\n     A note\r\n\r\n     Saved Values") +
                    "\r\n     Prepayment Plan\r\n     Purchase Price      1\r\n";
         },
         unchanged, ALL_TAKEN},
        {"a count of remaining payments kept from an earlier payment", &KEPT_REMAINING_PAYMENTS,
         as_saved, unchanged, ALL_TAKEN},
        {"a hand-edited printed rate beside a saved one that disagrees",
         &RATE_7_1875,
         [](const std::string& text) {
             return text_replaced(text, "Annual Rate (%)    [ ]       7.19",
                                  "Annual Rate (%)    [ ]       8.00");
         },
         [](LoanWorksheet& ws) { EXPECT_TRUE(type_value(ws, FIELD_ANNUAL_RATE, "8")); },
         {73, NOT_TAKEN_NOT_AS_PRINTED, "7.1875", 1}},
        {"a file without saved values reads to two decimals", &RATE_7_1875, without_saved_values,
         two_decimal_rate, ALL_TAKEN},
        {"the finding without saved values: the rate refused, and said so",
         &FINDING,
         without_saved_values,
         nullptr,
         {13, NOT_TAKEN_DOES_NOT_FIT, "167784.16", 1}},
        {"a printed value its rule refuses",
         &RATE_7_1875,
         [](const std::string& text) {
             return without_saved_values(text_replaced(text, "Interest Loan Year [ ]       2027",
                                                       "Interest Loan Year [ ]       2099"));
         },
         two_decimal_rate,
         {18, NOT_TAKEN_REFUSED, "2099", 1}},
        {"a refused value beside its saved one",
         &RATE_7_1875,
         [](const std::string& text) {
             return text_replaced(text, "Interest Loan Year [ ]       2027",
                                  "Interest Loan Year [ ]       2099");
         },
         unchanged,
         {18, NOT_TAKEN_REFUSED, "2099", 2}},
        {"a saved value that is no number",
         &RATE_7_1875,
         [](const std::string& text) {
             return text_replaced(text, "     Annual Rate (%)     7.1875",
                                  "     Annual Rate (%)     7,1875");
         },
         two_decimal_rate,
         {73, NOT_TAKEN_NOT_A_SAVED_VALUE, "Annual Rate (%)     7,1875", 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoanWorksheet saved = typed_worksheet(*c.typed);
        ASSERT_TRUE(worksheet_fits_screen(saved));
        const Read read = read_back(c.edit(analysis_text(saved)));
        if (c.then != nullptr) {
            LoanWorksheet expected = saved;
            c.then(expected);
            std::memcpy(expected.title, read.ws.title, sizeof expected.title);
            test_support::expect_same_worksheet(read.ws, expected);
        }
        expect_first_not_taken(read.report, c.not_taken);
    }
}

// The finding as the worksheet showed it, so the case above is the one found.
TEST(SavedValues, FindingIsTheWorksheetThatWasSaved) {
    const LoanWorksheet ws = typed_worksheet(FINDING);
    EXPECT_EQ(ws.annual_rate, 167784.156f);
    EXPECT_EQ(ws.balloon_years, 5 / 12.0f);
    EXPECT_EQ(ws.monthly_payment, 1398201.25f);
    EXPECT_EQ(ws.term_months, 18413);
    // The fuzzer's: no count of 17.99 a month on 1178992.62 fits 16 bits, so
    // the count made for the payment before stays.
    const LoanWorksheet kept = typed_worksheet(KEPT_REMAINING_PAYMENTS);
    EXPECT_EQ(kept.remaining_payment, 17.99f);
    EXPECT_EQ(kept.remaining_payments, 1);
}

// What the section holds: its heading, one line per value at full
// precision, and its end, after everything else.
TEST(SavedValues, SectionHoldsEachValueAtFullPrecision) {
    const LoanWorksheet ws = typed_worksheet(FINDING);
    const std::vector<std::string> lines = crlf_lines(capture_file([&](std::FILE* file) {
        write_saved_values(analysis_of(ws), {file, LineEnds::CR_LF});
    }));
    const std::vector<std::string> expected = {
        "",
        "     Saved Values (full precision)",
        "     First Payment Date  1-6",
        "     Purchase Price      12000",
        "     Down Payment        2000",
        "     Loan Term (Months)  18413",
        "     Annual Rate (%)     167784.156",
        "     Balloon (Years)     0.416666657",
        "     No. Payments Paid   0",
        "     Remaining Payment   0",
        "     Interest Loan Year  6",
        "     Amount Financed     10000",
        "     Percentage Down     16.666666",
        "     Loan Term (Years)   1534.41663",
        "     Remaining Payments    0",
        "     End of Saved Values",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines.size(), SAVED_VALUES_LINES);
}

// An item is found among the saved values by what it shows: another
// source file's copy of the layout table gives other objects of the same
// contents, as a copy here does.
TEST(SavedValues, ItemsAreFoundByWhatTheyShow) {
    for (int i = 0; i < SAVED_VALUE_COUNT; ++i) {
        const LayoutItem copy = *SAVED_VALUE_ITEMS[i];
        EXPECT_EQ(saved_index_of(&copy), i) << copy.label;
    }
    const LayoutItem balloon_balance = WORKSHEET_LAYOUT[6].right;
    EXPECT_EQ(saved_index_of(&balloon_balance), -1);
}

}  // namespace
