// Save and read back: a worksheet built from the input through the field
// editor is saved and read into a fresh worksheet; every member must come
// back bit for bit, and the reader must take every value of the file.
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

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expect_same_worksheet(const LoanWorksheet& saved, const LoanWorksheet& back) {
    for (const FloatMember& value : FLOAT_MEMBERS) {
        if (!same_bits(saved.*value.member, back.*value.member)) {
            std::fprintf(stderr, "%s saved %.9g, read back %.9g\n", value.name,
                         static_cast<double>(saved.*value.member),
                         static_cast<double>(back.*value.member));
            std::abort();
        }
    }
    for (const CountMember& count : COUNT_MEMBERS) {
        if (saved.*count.member != back.*count.member) {
            std::fprintf(stderr, "%s saved %d, read back %d\n", count.name, saved.*count.member,
                         back.*count.member);
            std::abort();
        }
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
    // and the saved values alone, since writing thousands of schedule rows
    // would slow every run and the reader does not read them.
    static char buffer[4 << 20];
    std::FILE* file = fmemopen(buffer, sizeof buffer, "w+");
    if (file == nullptr) return 0;
    const CalendarDate date{2026, 12, 20};
    if (ws.term_months <= 600) {
        if (!write_analysis(ws, file, date)) std::abort();
    } else {
        write_worksheet_block(ws, file, date);
        write_saved_values(ws, file);
    }
    if (std::getenv("ROUNDTRIP_SHOW") != nullptr) {
        std::fflush(file);
        std::fputs(buffer, stderr);
    }
    std::rewind(file);
    LoanWorksheet back = first_screen_worksheet();
    static ReadReport report;
    static_cast<void>(read_analysis_from(back, file, &report));
    std::fclose(file);
    check_worksheet(back);
    if (report.total != 0) {
        char described[128];
        describe_not_taken(described, sizeof described, report.items[0]);
        std::fprintf(stderr, "line %d not read: %s\n", report.items[0].line, described);
        std::abort();
    }
    expect_same_worksheet(ws, back);
    return 0;
}
