// Reading a file back: whole lines, the parse rules, and files that are not
// analyses or have been damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "file/analysis_reader.h"
#include "file_test_support.h"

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

bool record_recalculation(LoanWorksheet& ws, FieldId field, void* context) {
    auto* recording = static_cast<RecordingRecalculation*>(context);
    recording->calls.push_back({field, input_values(ws)});
    return !(recording->refuses_down_payment && field == FIELD_DOWN_PAYMENT &&
             ws.down_payment == 2000);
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
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    if (recording != nullptr) {
        read_analysis_from(ws, file, record_recalculation, recording);
    } else {
        read_analysis_from(ws, file);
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
        {"a NUL byte in a line",
         with_line(block, 9, std::string("     Purchase Price     [ ]   1\0 ", 34)),
         [] {
             InputValues v = FROM_FIXTURE;
             v.purchase_price = STARTING.purchase_price;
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
    read_analysis_from(ws, zeros, record_recalculation, &recording);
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
        {"an empty file", "", 0, FILE_NOT_ANALYSIS},
        {"plain text", "Shopping list\r\nmilk\r\n", 0, FILE_NOT_ANALYSIS},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoanWorksheet ws = starting_worksheet();
        std::FILE* file = std::tmpfile();
        std::fwrite(c.text.data(), 1, c.text.size(), file);
        std::rewind(file);
        RecordingRecalculation recording;
        EXPECT_EQ(read_analysis_from(ws, file, record_recalculation, &recording), c.found);
        std::fclose(file);

        write_all(folder / "file", c.text);
        ws = starting_worksheet();
        EXPECT_EQ(read_analysis_named(ws, (folder / "file").c_str()), c.outcome);
    }
}

TEST(ReadFileLine, WholeLinesWithoutTheirLineEnds) {
    // A buffer of 8 holds 7 characters.
    const std::string text = std::string("1234567\r\n") + "12345678\n" + "ab\r\n" + "\r\n" +
                             std::string("a\0b\n", 4) + "cr\rinside\n" + "last";
    const char* expected[] = {"1234567", "", "ab", "", "", "cr\rinside", "last"};
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    char buffer[8];
    char wide[64];
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        bool got = std::strlen(line) < 8 ? read_file_line(file, buffer, sizeof buffer)
                                         : read_file_line(file, wide, sizeof wide);
        ASSERT_TRUE(got);
        EXPECT_STREQ(std::strlen(line) < 8 ? buffer : wide, line);
    }
    EXPECT_FALSE(read_file_line(file, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    std::fclose(file);
}

}  // namespace
