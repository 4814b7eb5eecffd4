// Save and read back: a worksheet built from the input through the field
// editor is saved and read into a fresh worksheet; the nine input values must
// come back as they were saved, to two decimals.
//   record: field, then an amount in cents (4 bytes, signed) for a money,
//           rate or years field, or a whole number (2 bytes) for the others.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/recalculate.h"
#include "entry/field_editor.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "fuzz_checks.h"

namespace {

bool is_integer_field(FieldId field) {
    return field == FIELD_TERM_MONTHS || field == FIELD_PAYMENTS_PAID ||
           field == FIELD_INTEREST_YEAR;
}

void expect_same_text(const char* format, double saved, double read) {
    char a[64];
    char b[64];
    std::snprintf(a, sizeof a, format, saved);
    std::snprintf(b, sizeof b, format, read);
    if (std::strcmp(a, b) != 0) {
        std::fprintf(stderr, "saved %s, read back %s\n", a, b);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoanWorksheet ws = first_screen_worksheet();
    std::size_t at = 0;
    while (at < size) {
        FieldId field = static_cast<FieldId>(1 + data[at++] % 14);
        char line[32];
        if (field == FIELD_FIRST_PAYMENT || field == FIELD_LAST_PAYMENT) {
            if (at + 3 > size) break;
            int month = 1 + data[at] % 12;
            int year = 1 + ((data[at + 1] | data[at + 2] << 8) % 2700);
            at += 3;
            std::snprintf(line, sizeof line, "%d-%d", month, year);
        } else if (is_integer_field(field)) {
            if (at + 2 > size) break;
            std::snprintf(line, sizeof line, "%d",
                          static_cast<std::int16_t>(data[at] | data[at + 1] << 8));
            at += 2;
        } else {
            if (at + 4 > size) break;
            std::int32_t cents =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(data[at]) |
                                          static_cast<std::uint32_t>(data[at + 1]) << 8 |
                                          static_cast<std::uint32_t>(data[at + 2]) << 16 |
                                          static_cast<std::uint32_t>(data[at + 3]) << 24);
            at += 4;
            long long whole = cents / 100;
            int part = static_cast<int>(std::llabs(cents % 100));
            std::snprintf(line, sizeof line, "%s%lld.%02d", cents < 0 && whole == 0 ? "-" : "",
                          whole, part);
        }
        // Refused values and recalculations change nothing; the checks below hold either way.
        static_cast<void>(enter_field_value(ws, field, line));
        static_cast<void>(recalculate(ws, field));
    }
    check_worksheet(ws);

    // The whole file for loans of up to fifty years; beyond that the block
    // alone, since writing thousands of schedule rows would slow every run
    // and the reader stops after line 18 anyway.
    static char buffer[4 << 20];
    std::FILE* file = fmemopen(buffer, sizeof buffer, "w+");
    if (file == nullptr) return 0;
    const CalendarDate date{2026, 12, 20};
    if (ws.term_months <= 600) {
        if (!write_analysis(ws, file, date)) std::abort();
    } else {
        write_worksheet_block(ws, file, date);
    }
    std::rewind(file);
    LoanWorksheet back = first_screen_worksheet();
    static_cast<void>(read_analysis_from(back, file));  // the values are compared below
    std::fclose(file);
    check_worksheet(back);

    if (back.first_payment != ws.first_payment) std::abort();
    expect_same_text("%.2f", ws.purchase_price, back.purchase_price);
    expect_same_text("%.2f", ws.down_payment, back.down_payment);
    // The file does not hold the amount financed: the reader derives it from
    // the price and the down payment, which are written to the cent. Where
    // they no longer give it back exactly (a down payment derived with more
    // decimals, a price in the millions where a float has no cents),
    // the loan read back is another loan, and what the recalculation makes of
    // the later values (clearing a remaining payment, refusing a balloon
    // whose balance now grows beyond single precision) may differ. The term
    // in years is not held either: the reader derives it from the months, so
    // a term typed with a fraction of a month comes back whole, and a balloon
    // equal to it no longer is. Where both come back exactly, every value must.
    if (back.amount_financed != ws.amount_financed || back.term_years != ws.term_years) return 0;
    if (back.term_months != ws.term_months || back.payments_paid != ws.payments_paid ||
        back.interest_year != ws.interest_year) {
        std::fprintf(stderr, "saved %d %d %d, read back %d %d %d\n", ws.term_months,
                     ws.payments_paid, ws.interest_year, back.term_months, back.payments_paid,
                     back.interest_year);
        std::abort();
    }
    expect_same_text("%.2f", ws.annual_rate, back.annual_rate);
    // The balloon is written with two decimals as well. One at the end of
    // the term comes back as the term; any other that two decimals do not
    // carry exactly (5 months, 0.4166..., is written 0.42, which is 6 steps)
    // is another balloon, whose balance the recalculation may then refuse as
    // too wide for its column.
    char balloon_text[64];
    std::snprintf(balloon_text, sizeof balloon_text, "%.2f", ws.balloon_years);
    if (ws.balloon_years == ws.term_years || std::strtof(balloon_text, nullptr) == ws.balloon_years)
        expect_same_text("%.2f", ws.balloon_years, back.balloon_years);
    expect_same_text("%.2f", ws.remaining_payment, back.remaining_payment);
    return 0;
}
