// Shared pieces of the analysis file tests: the fixed date of analysis, the
// loan the fixture shows, and the nine members a file gives back. The scratch
// folder, whole-file reads and writes and the capture helpers are the shared
// test support's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calc/analysis.h"
#include "calc/field_rules.h"
#include "calc/recalculate.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "model/clock.h"
#include "model/number_scan.h"
#include "model/worksheet.h"
#include "support/captured_text.h"
#include "support/scratch_folder.h"
#include "support/worksheets.h"

namespace file_test {

using test_support::capture_file;
using test_support::crlf_lines;
using test_support::read_all;
using test_support::ScratchFolder;
using test_support::stream_holding;
using test_support::write_all;

constexpr CalendarDate FIXED_DATE = {2026, 12, 20};

// `text` converted by its field's form, as the editor converts a typed line
// once its grouping commas are gone.
inline bool scan_typed(FieldId field, const char* text, FieldValue& value) {
    const char* at = text;
    const ScanForm form = WORKSHEET_FIELDS[field].form;
    return form == SCAN_DATE    ? scan_month_year(at, value.month, value.year)
           : form == SCAN_FLOAT ? scan_float(at, value.x)
                                : scan_int16(at, value.n);
}

// A line typed at `field`'s prompt: grouping commas dropped, converted by
// the field's form, taken by the field's rule for a typed value, then the
// field's recalculation. False where any of them refuses it.
inline bool type_value(LoanWorksheet& ws, FieldId field, const char* line) {
    char text[64];
    if (drop_digit_grouping(line, text, sizeof text) < 0) return false;
    FieldValue value;
    return scan_typed(field, text, value) && apply_field_rule(ws, field, value, VALUE_TYPED) &&
           recalculate(ws, field);
}

struct TypedEntry {
    FieldId field;
    const char* line;
};

// `ws` after each entry typed at its field's prompt, every one taken.
inline LoanWorksheet typed_worksheet(LoanWorksheet ws, const std::vector<TypedEntry>& entries) {
    for (const TypedEntry& entry : entries) {
        EXPECT_TRUE(type_value(ws, entry.field, entry.line)) << entry.field << " " << entry.line;
    }
    return ws;
}

inline std::string fixture(const std::string& name) {
    return read_all(std::string(TALLYVISTA_SOURCE_DIR) + "/tests/file/" + name);
}

inline std::string analysis_text(const LoanWorksheet& ws, CalendarDate date = FIXED_DATE) {
    return capture_file(
        [&](std::FILE* file) { EXPECT_TRUE(write_analysis(analysis_of(ws), file, date)); });
}

// `source` read into `ws` as a read of an analysis reads it; the plan read is
// left aside.
inline std::int16_t read_worksheet_from(LoanWorksheet& ws, std::FILE* source,
                                        ReadReport* report = nullptr) {
    Analysis analysis = analysis_of(ws);
    const std::int16_t found = read_analysis_from(analysis, source, report);
    ws = analysis.ws;
    return found;
}

// The file `name` read into `ws` the same way.
inline FileOutcome read_worksheet_named(LoanWorksheet& ws, const char* name) {
    Analysis analysis = analysis_of(ws);
    const FileOutcome outcome = read_analysis_named(analysis, name);
    ws = analysis.ws;
    return outcome;
}

// `text` with the first `from` in it replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The worksheet of the fixture: the worked loan under way, titled "Worked".
inline LoanWorksheet fixture_loan() {
    LoanWorksheet ws = test_support::worked_loan_under_way();
    std::strcpy(ws.title, "Worked");
    return ws;
}

// The nine members a file gives back.
struct InputValues {
    MonthIndex first_payment;
    float purchase_price;
    float down_payment;
    std::int16_t term_months;
    float annual_rate;
    float balloon_years;
    std::int16_t payments_paid;
    float remaining_payment;
    std::int16_t interest_year;
};

inline InputValues input_values(const LoanWorksheet& ws) {
    return {ws.first_payment, ws.purchase_price,    ws.down_payment,
            ws.term_months,   ws.annual_rate,       ws.balloon_years,
            ws.payments_paid, ws.remaining_payment, ws.interest_year};
}

inline void set_input_values(LoanWorksheet& ws, const InputValues& v) {
    ws.first_payment = v.first_payment;
    ws.purchase_price = v.purchase_price;
    ws.down_payment = v.down_payment;
    ws.term_months = v.term_months;
    ws.annual_rate = v.annual_rate;
    ws.balloon_years = v.balloon_years;
    ws.payments_paid = v.payments_paid;
    ws.remaining_payment = v.remaining_payment;
    ws.interest_year = v.interest_year;
}

inline void expect_input_values(const LoanWorksheet& ws, const InputValues& expected) {
    EXPECT_EQ(ws.first_payment, expected.first_payment);
    EXPECT_EQ(ws.purchase_price, expected.purchase_price);
    EXPECT_EQ(ws.down_payment, expected.down_payment);
    EXPECT_EQ(ws.term_months, expected.term_months);
    EXPECT_EQ(ws.annual_rate, expected.annual_rate);
    EXPECT_EQ(ws.balloon_years, expected.balloon_years);
    EXPECT_EQ(ws.payments_paid, expected.payments_paid);
    EXPECT_EQ(ws.remaining_payment, expected.remaining_payment);
    EXPECT_EQ(ws.interest_year, expected.interest_year);
}

}  // namespace file_test
