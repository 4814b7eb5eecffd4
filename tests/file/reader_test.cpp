// Reading a file back: whole lines, the parse rules, the field rules, and
// files that are not analyses or have been damaged.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "calc/field_rules.h"
#include "calc/recalculate.h"
#include "file/analysis_reader.h"
#include "file/line_lexer.h"
#include "file_test_support.h"
#include "model/number_scan.h"

namespace {

using namespace file_test;

// Distinct from everything the fixture holds, so a value that was not read
// shows as itself.
constexpr InputValues STARTING = {100, 1.5f, 2.5f, 3, 4.5f, 5.5f, 6, 7.5f, 8};
constexpr InputValues FROM_FIXTURE = {24289, 12000, 2000, 12, 12, 0.5f, 3, 1000, 2024};

struct RecalculationCall {
    FieldId field;
    InputValues values;  // the nine members as the call found them
};

// Stands in for the recalculation: notes every call and changes nothing. It
// refuses the down payment of the fixture when told to, as the
// recalculation refuses results that would not fit.
struct RecordingRecalculation {
    std::vector<RecalculationCall> calls;
    bool refuses_down_payment = false;
};

// The recording that record_recalculation notes its calls in.
RecordingRecalculation* active_recording = nullptr;

bool record_recalculation(LoanWorksheet& ws, FieldId field) {
    RecordingRecalculation* recording = active_recording;
    recording->calls.push_back({field, input_values(ws)});
    return !(recording->refuses_down_payment && field == FIELD_DOWN_PAYMENT &&
             ws.down_payment == 2000);
}

// Parses `source` once and applies it through `recording`; returns how many
// value lines were found.
std::int16_t read_recorded(LoanWorksheet& ws, std::FILE* source,
                           RecordingRecalculation* recording) {
    const AnalysisRecord record = parse_analysis(source);
    active_recording = recording;
    apply_analysis(ws, record, record_recalculation);
    active_recording = nullptr;
    return record.found;
}

LoanWorksheet starting_worksheet() {
    LoanWorksheet ws = fixture_loan();
    set_input_values(ws, STARTING);
    return ws;
}

// Reads `text` into `ws`, through `recording` or, without one, through the
// recalculation itself.
LoanWorksheet read_text(const std::string& text, RecordingRecalculation* recording,
                        LoanWorksheet ws = starting_worksheet()) {
    std::FILE* file = stream_holding(text);
    if (recording != nullptr) {
        read_recorded(ws, file, recording);
    } else {
        static_cast<void>(read_worksheet_from(ws, file));
    }
    std::fclose(file);
    return ws;
}

// The fixture with line `number` (from 1) replaced.
std::string with_line(std::string text, int number, const std::string& line) {
    std::size_t start = 0;
    for (int i = 1; i < number; ++i) start = text.find("\r\n", start) + 2;
    std::size_t end = text.find("\r\n", start);
    return text.replace(start, end - start, line);
}

std::string replaced_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string binary_bytes() {
    std::string bytes;
    unsigned state = 12345;
    for (int i = 0; i < 8192; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 16));
    }
    return bytes;
}

TEST(Reader, TakesWhatItCanAndKeepsTheRest) {
    const std::string block = fixture("worksheet_block.txt");
    InputValues long_price = FROM_FIXTURE;
    long_price.purchase_price = 100000000;
    InputValues padded_down = FROM_FIXTURE;
    padded_down.down_payment = STARTING.down_payment;
    InputValues refused = STARTING;
    refused.remaining_payment = 1000;
    InputValues truncated = STARTING;
    truncated.first_payment = FROM_FIXTURE.first_payment;
    truncated.purchase_price = FROM_FIXTURE.purchase_price;
    truncated.down_payment = FROM_FIXTURE.down_payment;
    truncated.term_months = FROM_FIXTURE.term_months;
    InputValues loose = FROM_FIXTURE;
    loose.purchase_price = 12345.669921875f;
    loose.term_months = 480;

    std::string beyond = block;
    beyond = with_line(
        beyond, 7, "     First Payment Date [ ]  1-01-3000    Last Payment Date  [ ] 12-01-2024");
    beyond = with_line(beyond, 9, "     Purchase Price     [ ]        inf");
    beyond = with_line(beyond, 10, "     Down Payment       [ ]        nan");
    beyond = with_line(beyond, 12, "     Loan Term (Months) [ ]   40000.00");
    beyond = with_line(beyond, 13, "     Annual Rate (%)    [ ]       1e39");
    beyond = with_line(beyond, 14, "     Balloon (Years)    [ ]      -1e39");
    beyond = with_line(beyond, 16, "     No. Payments Paid  [ ]  -32769.00");
    beyond = with_line(beyond, 18, "     Interest Loan Year [ ]      99999");

    std::string loose_blanks = with_line(block, 9, "Purchase Price[]12345.67");
    loose_blanks = with_line(loose_blanks, 12, "  \tLoan   Term (Months)   [   ]   +480.00");

    struct Case {
        const char* what;
        std::string text;
        InputValues expected;
    };
    const Case cases[] = {
        {"the fixture", block, FROM_FIXTURE},
        {"line feeds without carriage returns", replaced_all(block, "\r\n", "\n"), FROM_FIXTURE},
        {"a whole saved analysis", analysis_text(fixture_loan()), FROM_FIXTURE},
        {"blanks in the labels match any run of white space, also none", loose_blanks, loose},
        {"purchase price of 100,000,000.00: line 9 of 79 characters",
         with_line(
             block, 9,
             "     Purchase Price     [ ] 100000000.00    Amount Financed    [ ] 100000000.00"),
         long_price},
        {"a first line of 100,000 characters", with_line(block, 1, std::string(100000, 'x')),
         FROM_FIXTURE},
        {"a line longer than the reader looks at",
         with_line(block, 10, "     Down Payment       [ ]    2000.00" + std::string(5000, ' ')),
         padded_down},
        {"values not finite or beyond 16 bits", beyond, refused},
        {"a file that ends after line 12", block.substr(0, block.find("     Annual Rate")),
         truncated},
        {"lines out of place", "\r\n" + block, STARTING},
        {"an empty file", "", STARTING},
        {"a file of another kind",
         "#include <stdio.h>\n\nint main(void)\n{\n    printf(\"%d-01-%d\\n\", 1, 2);\n"
         "    return 0;\n}\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n",
         STARTING},
        {"binary bytes", binary_bytes(), STARTING},
        // The price is not read, so the down payment of 2000 is above the
        // price and refused as it would be typed.
        {"a NUL byte in a line",
         with_line(block, 9, std::string("     Purchase Price     [ ]   1\0 ", 34)),
         [] {
             InputValues v = FROM_FIXTURE;
             v.purchase_price = STARTING.purchase_price;
             v.down_payment = STARTING.down_payment;
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRecalculation recording;
        LoanWorksheet ws = read_text(c.text, &recording);
        expect_input_values(ws, c.expected);
        // Every one of the nine recalculations runs, in FieldId order, also
        // for lines that gave nothing.
        ASSERT_EQ(recording.calls.size(), 9u);
        for (std::size_t i = 0; i < recording.calls.size(); ++i)
            EXPECT_EQ(recording.calls[i].field, FieldId(i + 1));
    }
}

TEST(Reader, EachRecalculationFollowsItsOwnValue) {
    RecordingRecalculation recording;
    read_text(fixture("worksheet_block.txt"), &recording);
    const std::vector<RecalculationCall>& calls = recording.calls;
    ASSERT_EQ(calls.size(), 9u);
    // When field k is recalculated, members 1..k hold the file's values and
    // the later ones still hold what the worksheet had.
    for (std::size_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(testing::Message() << "call for field " << calls[k].field);
        InputValues expected = STARTING;
        const InputValues& file = FROM_FIXTURE;
        expected.first_payment = file.first_payment;
        if (k >= 1) expected.purchase_price = file.purchase_price;
        if (k >= 2) expected.down_payment = file.down_payment;
        if (k >= 3) expected.term_months = file.term_months;
        if (k >= 4) expected.annual_rate = file.annual_rate;
        if (k >= 5) expected.balloon_years = file.balloon_years;
        if (k >= 6) expected.payments_paid = file.payments_paid;
        if (k >= 7) expected.remaining_payment = file.remaining_payment;
        if (k >= 8) expected.interest_year = file.interest_year;
        LoanWorksheet seen{};
        set_input_values(seen, calls[k].values);
        expect_input_values(seen, expected);
    }
}

TEST(Reader, ValueTheRecalculationRefusesIsTakenBack) {
    RecordingRecalculation recording;
    recording.refuses_down_payment = true;
    LoanWorksheet ws = read_text(fixture("worksheet_block.txt"), &recording);
    InputValues expected = FROM_FIXTURE;
    expected.down_payment = STARTING.down_payment;
    expect_input_values(ws, expected);
    // The refused call, then the same field again with the old value, as for
    // a line that does not match.
    const std::vector<RecalculationCall>& calls = recording.calls;
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[2].field, FIELD_DOWN_PAYMENT);
    EXPECT_EQ(calls[2].values.down_payment, 2000.0f);
    EXPECT_EQ(calls[3].field, FIELD_DOWN_PAYMENT);
    EXPECT_EQ(calls[3].values.down_payment, STARTING.down_payment);
    EXPECT_EQ(calls[4].field, FIELD_TERM_MONTHS);
}

// A value in a file is read as the same text typed: commas that group the
// whole part in threes are dropped, any other comma makes the line give no
// number.
TEST(Reader, TakesDigitGroupingAsTyped) {
    struct Case {
        const char* price;  // the value on line 9
        bool found;
        float expected;  // the purchase price after the read
    };
    const Case cases[] = {
        {"250,000.00", true, 250000.0f},
        {"1,234,567.89", true, 1234567.875f},
        {"  9,000.5", true, 9000.5f},
        {"12000.00", true, 12000.0f},
        {"25,00.00", false, STARTING.purchase_price},
        {"2,5000.00", false, STARTING.purchase_price},
        {"250,000.0,0", false, STARTING.purchase_price},
        {",250.00", false, STARTING.purchase_price},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        const std::string text = with_line(fixture("worksheet_block.txt"), 9,
                                           std::string("     Purchase Price     [ ] ") + c.price +
                                               "    Amount Financed    [ ]   10000.00");
        LoanWorksheet ws = starting_worksheet();
        std::FILE* file = stream_holding(text);
        RecordingRecalculation recording;
        EXPECT_EQ(read_recorded(ws, file, &recording), c.found ? 9 : 8);
        std::fclose(file);
        EXPECT_EQ(ws.purchase_price, c.expected);
    }
    // A count is grouped the same way.
    const std::string term =
        with_line(fixture("worksheet_block.txt"), 12, "     Loan Term (Months) [ ]   1,000.00");
    EXPECT_EQ(read_text(term, nullptr, fixture_loan()).term_months, 1000);
}

// Found by fuzzing the reader: a term of no months reached the worksheet.
TEST(Reader, TermWithoutPaymentsKeepsTheTerm) {
    for (const char* term : {"      0.00", "     -5.00"}) {
        std::string text = with_line(fixture("worksheet_block.txt"), 12,
                                     std::string("     Loan Term (Months) [ ] ") + term +
                                         "    Loan Term (Years)  [ ]       1.00");
        LoanWorksheet ws = read_text(text, nullptr, fixture_loan());
        EXPECT_EQ(ws.term_months, 12) << term;
        EXPECT_EQ(ws.first_payment, FROM_FIXTURE.first_payment);
        EXPECT_GE(ws.last_payment, ws.first_payment);
    }
}

TEST(Reader, EndlessInputWithoutLineEndsEnds) {
    LoanWorksheet ws = starting_worksheet();
    std::FILE* zeros = std::fopen("/dev/zero", "r");
    ASSERT_NE(zeros, nullptr);
    RecordingRecalculation recording;
    read_recorded(ws, zeros, &recording);
    std::fclose(zeros);
    expect_input_values(ws, STARTING);
    EXPECT_EQ(recording.calls.size(), 9u);
}

// A file in which none of the nine value lines gives its value is not an
// analysis; one such line is enough to make it one.
TEST(Reader, CountsTheValueLinesFound) {
    const std::string block = fixture("worksheet_block.txt");
    std::string eight_empty_lines;
    for (int i = 0; i < 8; ++i) eight_empty_lines += "\r\n";
    struct Case {
        const char* what;
        std::string text;
        std::int16_t found;
        FileOutcome outcome;
    };
    const Case cases[] = {
        {"the worksheet block", block, 9, FILE_DONE},
        {"the price line alone in its place",
         eight_empty_lines + "     Purchase Price     [ ]     500.00\r\n", 1, FILE_DONE},
        {"two labels without their values",
         with_line(with_line(block, 7, "     First Payment Date [ ] x"), 9,
                   "     Purchase Price     [ ] x"),
         7, FILE_DONE},
        {"an empty file", "", 0, FILE_CUT_SHORT},
        {"the block's first lines alone", block.substr(0, 250), 0, FILE_CUT_SHORT},
        {"the first lines, then other text", block.substr(0, 150) + "milk\r\n", 0,
         FILE_NOT_ANALYSIS},
        {"plain text", "Shopping list\r\nmilk\r\n", 0, FILE_NOT_ANALYSIS},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoanWorksheet ws = starting_worksheet();
        std::FILE* file = stream_holding(c.text);
        RecordingRecalculation recording;
        EXPECT_EQ(read_recorded(ws, file, &recording), c.found);
        std::fclose(file);

        write_all(folder / "file", c.text);
        ws = starting_worksheet();
        EXPECT_EQ(read_worksheet_named(ws, (folder / "file").c_str()), c.outcome);
    }
}

// A loan typed in as the user would, each entry followed by its
// recalculation.
using Typed = TypedEntry;

LoanWorksheet typed_loan(const std::vector<Typed>& typed) {
    LoanWorksheet ws = test_support::first_screen_worksheet(2026, 12);
    std::strcpy(ws.title, "Typed");
    return typed_worksheet(ws, typed);
}

// 400,000 over 30 years with 12 payments made, the file's loan; and another
// loan on screen when it is read.
const std::vector<Typed> THIRTY_YEARS = {
    {FIELD_FIRST_PAYMENT, "1-2025"}, {FIELD_PURCHASE_PRICE, "400,000"},
    {FIELD_DOWN_PAYMENT, "80,000"},  {FIELD_TERM_MONTHS, "360"},
    {FIELD_ANNUAL_RATE, "6.88"},     {FIELD_PAYMENTS_PAID, "12"},
    {FIELD_INTEREST_YEAR, "2026"},
};
const std::vector<Typed> ON_SCREEN = {
    {FIELD_FIRST_PAYMENT, "3-2024"}, {FIELD_PURCHASE_PRICE, "500,000"},
    {FIELD_DOWN_PAYMENT, "50,000"},  {FIELD_TERM_MONTHS, "120"},
    {FIELD_ANNUAL_RATE, "4"},        {FIELD_BALLOON_YEARS, "5"},
    {FIELD_PAYMENTS_PAID, "6"},      {FIELD_REMAINING_PAYMENT, "9,000"},
};

// Every member but the title, compared exactly. Without a price the
// percentage down is never derived: it keeps whatever the worksheet held.
void expect_same_worksheet(const LoanWorksheet& a, const LoanWorksheet& b) {
    for (const CountMember& count : COUNT_MEMBERS)
        EXPECT_EQ(a.*count.member, b.*count.member) << count.name;
    for (const FloatMember& value : FLOAT_MEMBERS) {
        if (value.member == &LoanWorksheet::percent_down && !(b.purchase_price > 0)) continue;
        EXPECT_EQ(a.*value.member, b.*value.member) << value.name;
    }
}

// Named files as the `r` command reads them: what is no analysis changes
// nothing at all; what no one could type is refused line by line; no name
// holds the program.
TEST(ReadNamed, RefusesWhatIsNoAnalysisAndWhatCouldNotBeTyped) {
    const LoanWorksheet on_screen = typed_loan(ON_SCREEN);
    const LoanWorksheet file_loan = typed_loan(THIRTY_YEARS);
    const std::string saved = analysis_text(file_loan);
    InputValues from_file = input_values(file_loan);
    auto but = [&](auto change) {
        InputValues v = from_file;
        change(v);
        return v;
    };
    const InputValues screen = input_values(on_screen);
    struct Case {
        const char* what;
        std::string content;  // the file's text; empty name: see `name`
        const char* name;     // a name other than the scratch file's
        FileOutcome outcome;
        InputValues expected;
    };
    const Case cases[] = {
        {"a copy of a program", read_all("/bin/ls"), nullptr, FILE_NOT_ANALYSIS, screen},
        {"an empty file", "", nullptr, FILE_CUT_SHORT, screen},
        {"text of another kind", "Dear Sir,\r\n\r\nThe Purchase Price is 12000.\r\n", nullptr,
         FILE_NOT_ANALYSIS, screen},
        {"a FIFO no one writes", "", "pipe", FILE_CANNOT_OPEN, screen},
        {"a device", "", "/dev/zero", FILE_CANNOT_OPEN, screen},
        {"a device that is empty", "", "/dev/null", FILE_CANNOT_OPEN, screen},
        {"the file as the program wrote it", saved, nullptr, FILE_DONE, from_file},
        {"payments paid beyond the term",
         with_line(saved, 16, "     No. Payments Paid  [ ]     999.00"), nullptr, FILE_DONE,
         but([&](InputValues& v) { v.payments_paid = screen.payments_paid; })},
        {"a negative price", with_line(saved, 9, "     Purchase Price     [ ] -300000.00"), nullptr,
         FILE_DONE, but([&](InputValues& v) { v.purchase_price = screen.purchase_price; })},
        {"a price too wide for its column",
         with_line(saved, 9, "     Purchase Price     [ ] 12500000.00"), nullptr, FILE_DONE,
         but([&](InputValues& v) { v.purchase_price = screen.purchase_price; })},
        {"a price of 1e30", with_line(saved, 9, "     Purchase Price     [ ] 1e30"), nullptr,
         FILE_DONE, but([&](InputValues& v) { v.purchase_price = screen.purchase_price; })},
        // Refused, the down payment stays as the file's price and the
        // percentage on screen (10 %) made it.
        {"a down payment above the price",
         with_line(saved, 10, "     Down Payment       [ ]  400001.00"), nullptr, FILE_DONE,
         but([&](InputValues& v) { v.down_payment = 40000; })},
        {"a negative remaining payment",
         with_line(saved, 17, "     Remaining Payment  [ ]    -500.00"), nullptr, FILE_DONE,
         but([&](InputValues& v) { v.remaining_payment = screen.remaining_payment; })},
        {"a negative rate", with_line(saved, 13, "     Annual Rate (%)    [ ]      -6.88"), nullptr,
         FILE_DONE, but([&](InputValues& v) { v.annual_rate = screen.annual_rate; })},
        {"a balloon beyond the term",
         with_line(saved, 14, "     Balloon (Years)    [ ]      40.00"), nullptr, FILE_DONE,
         but([&](InputValues& v) { v.balloon_years = screen.balloon_years; })},
        {"a first payment in month 0",
         with_line(saved, 7, "     First Payment Date [ ]  0-01-2025"), nullptr, FILE_DONE,
         but([&](InputValues& v) { v.first_payment = screen.first_payment; })},
        {"an interest year after the loan",
         with_line(saved, 18, "     Interest Loan Year [ ]       2100"), nullptr, FILE_DONE,
         but([&](InputValues& v) { v.interest_year = 2025; })},  // the first year, as derived
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        write_all(folder / "loan", c.content);
        ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
        std::string name = c.name == nullptr  ? folder / "loan"
                           : c.name[0] == '/' ? std::string(c.name)
                                              : folder / c.name;
        LoanWorksheet ws = on_screen;
        EXPECT_EQ(read_worksheet_named(ws, name.c_str()), c.outcome);
        if (c.outcome != FILE_DONE) {
            expect_same_worksheet(ws, on_screen);
            continue;
        }
        expect_input_values(ws, c.expected);
        EXPECT_TRUE(worksheet_fits_screen(ws));
        EXPECT_LE(ws.balloon_years, ws.term_years);
        EXPECT_EQ(ws.payments_paid <= ws.term_months, true);
    }
}

// Files the program wrote read back the same whatever loan was on screen:
// a missing price or remaining payment is written 0.00 and read as such, and
// a balloon at the end of a term is read as the end of the term, though two
// decimals round it up or down.
TEST(ReadNamed, FilesTheProgramWroteReadBackWhateverWasOnScreen) {
    struct Case {
        const char* what;
        std::vector<Typed> typed;
    };
    const Case cases[] = {
        {"thirty years", THIRTY_YEARS},
        {"the worked loan",
         {{FIELD_FIRST_PAYMENT, "1-2024"},
          {FIELD_PURCHASE_PRICE, "12000"},
          {FIELD_DOWN_PAYMENT, "2000"},
          {FIELD_TERM_MONTHS, "12"},
          {FIELD_ANNUAL_RATE, "12"},
          {FIELD_BALLOON_YEARS, "0.5"},
          {FIELD_PAYMENTS_PAID, "3"},
          {FIELD_REMAINING_PAYMENT, "1000"}}},
        {"no price yet", {{FIELD_FIRST_PAYMENT, "6-2027"}, {FIELD_TERM_MONTHS, "48"}}},
        {"a remaining payment above the balance left after more payments",
         {{FIELD_PURCHASE_PRICE, "12000"},
          {FIELD_DOWN_PAYMENT, "2000"},
          {FIELD_TERM_MONTHS, "12"},
          {FIELD_ANNUAL_RATE, "12"},
          {FIELD_REMAINING_PAYMENT, "5000"},
          {FIELD_PAYMENTS_PAID, "8"}}},
        {"a balloon cut to a term of 5 months",
         {{FIELD_PURCHASE_PRICE, "9000"},
          {FIELD_TERM_MONTHS, "24"},
          {FIELD_ANNUAL_RATE, "9"},
          {FIELD_BALLOON_YEARS, "1.5"},
          {FIELD_TERM_MONTHS, "5"}}},
        {"a balloon cut to a term of 7 months, written rounded down",
         {{FIELD_PURCHASE_PRICE, "9000"},
          {FIELD_TERM_MONTHS, "24"},
          {FIELD_ANNUAL_RATE, "9"},
          {FIELD_BALLOON_YEARS, "1.5"},
          {FIELD_TERM_MONTHS, "7"}}},
        // Read in FieldId order, the rate comes before the balloon: at that
        // point 360 payments of about 3,000,000 would not fit the total's
        // column, though the loan settled after a year does.
        {"a total that only the balloon keeps in its column",
         {{FIELD_PURCHASE_PRICE, "9,000,000"},
          {FIELD_TERM_MONTHS, "360"},
          {FIELD_BALLOON_YEARS, "1"},
          {FIELD_ANNUAL_RATE, "400"}}},
        {"the largest price",
         {{FIELD_PURCHASE_PRICE, "9,999,999"},
          {FIELD_TERM_MONTHS, "360"},
          {FIELD_ANNUAL_RATE, "7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoanWorksheet saved = typed_loan(c.typed);
        ScratchFolder folder;
        ASSERT_EQ(save_analysis_as(analysis_of(saved), (folder / "loan").c_str(), FIXED_DATE),
                  FILE_DONE);
        LoanWorksheet fresh = typed_loan({});
        LoanWorksheet busy = typed_loan(ON_SCREEN);
        ASSERT_EQ(read_worksheet_named(fresh, (folder / "loan").c_str()), FILE_DONE);
        ASSERT_EQ(read_worksheet_named(busy, (folder / "loan").c_str()), FILE_DONE);
        expect_same_worksheet(busy, fresh);
        // Every value typed came back: these were typed to the cent.
        expect_same_worksheet(fresh, saved);
    }
}

// The reader reads once and never seeks, so bytes that come through a pipe
// give the worksheet the same bytes give from a file, also where the values
// read halfway do not fit the screen and where the end does not either.
TEST(ReadFrom, PipeAndFileGiveTheSameWorksheet) {
    const LoanWorksheet balloon_kept = typed_loan({{FIELD_PURCHASE_PRICE, "9,000,000"},
                                                   {FIELD_TERM_MONTHS, "360"},
                                                   {FIELD_BALLOON_YEARS, "1"},
                                                   {FIELD_ANNUAL_RATE, "400"}});
    std::string without_balloon =
        with_line(analysis_text(balloon_kept), 14, "     Balloon (Years)    [ ]       0.00");
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"the worksheet block", fixture("worksheet_block.txt")},
        {"a total that only the balloon keeps in its column", analysis_text(balloon_kept)},
        {"the same without its balloon, whose end does not fit", without_balloon},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoanWorksheet from_file = typed_loan(ON_SCREEN);
        std::FILE* file = stream_holding(c.text);
        const std::int16_t found_in_file = read_worksheet_from(from_file, file);
        std::fclose(file);

        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        std::thread writer([&] {
            std::size_t sent = 0;
            while (sent < c.text.size()) {
                ssize_t n = write(ends[1], c.text.data() + sent, c.text.size() - sent);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            close(ends[1]);
        });
        std::FILE* pipe_source = fdopen(ends[0], "r");
        ASSERT_NE(pipe_source, nullptr);
        LoanWorksheet from_pipe = typed_loan(ON_SCREEN);
        const std::int16_t found_in_pipe = read_worksheet_from(from_pipe, pipe_source);
        // The reader stops after the last value line; the rest of the pipe
        // is drained so the writer can finish.
        char rest[4096];
        while (std::fread(rest, 1, sizeof rest, pipe_source) > 0) {
        }
        writer.join();
        std::fclose(pipe_source);

        EXPECT_EQ(found_in_pipe, found_in_file);
        expect_same_worksheet(from_pipe, from_file);
    }
    // The balloon's loan comes back whole through the pipe as well.
    LoanWorksheet back = typed_loan({});
    const std::string text = analysis_text(balloon_kept);
    std::FILE* file = stream_holding(text);
    EXPECT_EQ(read_worksheet_from(back, file), 9);
    std::fclose(file);
    expect_same_worksheet(back, balloon_kept);
}

TEST(LineSource, WholeLinesWithoutTheirLineEnds) {
    const std::string long_line(FILE_LINE_CAPACITY, 'x');
    const std::string fits(FILE_LINE_CAPACITY - 1, 'y');
    const std::string beyond_block(LINE_BLOCK_SIZE + 10, 'z');
    const std::string text = std::string("1234567\r\n") + long_line + "\n" + fits + "\r\n" +
                             "ab\r\n" + "\r\n" + std::string("a\0b\n", 4) + "cr\rinside\n" +
                             beyond_block + "\n" + "last\r";
    struct Expected {
        const char* text;
        LineDamage damage;
        bool ended;
    };
    const Expected expected[] = {
        {"1234567", LINE_WHOLE, true},    {nullptr, LINE_TOO_LONG, true},
        {fits.c_str(), LINE_WHOLE, true}, {"ab", LINE_WHOLE, true},
        {"", LINE_WHOLE, true},           {"a", LINE_HOLDS_NUL, true},
        {"cr\rinside", LINE_WHOLE, true}, {nullptr, LINE_TOO_LONG, true},
        {"last", LINE_WHOLE, false},
    };
    std::FILE* file = stream_holding(text);
    static LineSource source;
    start_lines(source, file);
    FileLine line;
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.text != nullptr ? want.text : "(too long)");
        ASSERT_TRUE(next_line(source, line));
        EXPECT_EQ(line_damage(line), want.damage);
        EXPECT_EQ(line.ended, want.ended);
        EXPECT_STREQ(usable_text(line), want.damage == LINE_WHOLE ? want.text : "");
        if (want.text != nullptr && want.damage != LINE_WHOLE) {
            EXPECT_STREQ(line.text, want.text);
        }
    }
    EXPECT_FALSE(next_line(source, line));
    EXPECT_EQ(source.consumed, text.size());
    std::fclose(file);
}

}  // namespace
