#include "file/analysis_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>

#include "calc/recalculate.h"
#include "entry/number_scan.h"

namespace {

enum ValueKind : std::int16_t { VALUE_DATE, VALUE_FLOAT, VALUE_COUNT };

// One of the nine lines read back: the text in front of its value (blanks in
// it match any run of white space, also none), the member it fills and the
// field recalculated after it.
struct ReadLine {
    std::int16_t line;  // counted from 1
    const char* label;
    FieldId field;
    ValueKind kind;
    float LoanWorksheet::*float_member;
    std::int16_t LoanWorksheet::*count_member;
};

constexpr ReadLine READ_LINES[] = {
    {7, "     First Payment Date [ ] ", FIELD_FIRST_PAYMENT, VALUE_DATE, nullptr, nullptr},
    {9, "     Purchase Price     [ ] ", FIELD_PURCHASE_PRICE, VALUE_FLOAT,
     &LoanWorksheet::purchase_price, nullptr},
    {10, "     Down Payment       [ ] ", FIELD_DOWN_PAYMENT, VALUE_FLOAT,
     &LoanWorksheet::down_payment, nullptr},
    {12, "     Loan Term (Months) [ ] ", FIELD_TERM_MONTHS, VALUE_COUNT, nullptr,
     &LoanWorksheet::term_months},
    {13, "     Annual Rate (%)    [ ] ", FIELD_ANNUAL_RATE, VALUE_FLOAT,
     &LoanWorksheet::annual_rate, nullptr},
    {14, "     Balloon (Years)    [ ] ", FIELD_BALLOON_YEARS, VALUE_FLOAT,
     &LoanWorksheet::balloon_years, nullptr},
    {16, "     No. Payments Paid  [ ] ", FIELD_PAYMENTS_PAID, VALUE_COUNT, nullptr,
     &LoanWorksheet::payments_paid},
    {17, "     Remaining Payment  [ ] ", FIELD_REMAINING_PAYMENT, VALUE_FLOAT,
     &LoanWorksheet::remaining_payment, nullptr},
    {18, "     Interest Loan Year [ ]       ", FIELD_INTEREST_YEAR, VALUE_COUNT, nullptr,
     &LoanWorksheet::interest_year},
};

// Matches `literal` at `text`: a blank matches any run of white space, also
// none; every other character matches itself.
bool match_literal(const char*& text, const char* literal) {
    const char* at = text;
    for (; *literal != '\0'; ++literal) {
        if (is_scan_space(*literal)) {
            while (is_scan_space(*at)) ++at;
        } else if (*at == *literal) {
            ++at;
        } else {
            return false;
        }
    }
    text = at;
    return true;
}

bool scan_value(LoanWorksheet& ws, const ReadLine& entry, const char* line) {
    const char* at = line;
    if (!match_literal(at, entry.label)) return false;
    switch (entry.kind) {
        case VALUE_DATE: {
            std::int16_t month = 0;
            std::int16_t year = 0;
            if (!scan_int16(at, month) || !match_literal(at, "-01-") || !scan_int16(at, year)) {
                return false;
            }
            int index = year * 12 + month;
            if (index < INT16_MIN || index > INT16_MAX) return false;
            ws.first_payment = static_cast<MonthIndex>(index);
            return true;
        }
        case VALUE_FLOAT: {
            float number = 0;
            if (!scan_float(at, number)) return false;
            ws.*entry.float_member = number;
            return true;
        }
        case VALUE_COUNT: {
            std::int16_t number = 0;
            if (!scan_int16(at, number)) return false;
            ws.*entry.count_member = number;
            return true;
        }
    }
    return false;
}

bool recalculate_field(LoanWorksheet& ws, FieldId field, void* /*context*/) {
    return recalculate(ws, field);
}

}  // namespace

std::int16_t read_analysis_from(LoanWorksheet& ws, std::FILE* source) {
    return read_analysis_from(ws, source, recalculate_field, nullptr);
}

std::int16_t read_analysis_from(LoanWorksheet& ws, std::FILE* source, Recalculation recalc,
                                void* context) {
    char line[FILE_LINE_CAPACITY] = {};
    std::int16_t line_number = 0;
    std::int16_t values_found = 0;
    for (const ReadLine& entry : READ_LINES) {
        // The lines in between are skipped; past the end of the file every
        // line reads as empty and matches nothing.
        bool have_line = false;
        while (line_number < entry.line) {
            have_line = read_file_line(source, line, sizeof line);
            ++line_number;
        }
        LoanWorksheet before = ws;
        bool stored = have_line && scan_value(ws, entry, line);
        if (stored) ++values_found;
        if (!recalc(ws, entry.field, context) && stored) {
            // The recalculation refused the value (its results would not fit
            // the worksheet) and changed nothing. Take the value back and go
            // on as for a line that does not match, so a crafted file cannot
            // leave the worksheet in a state the recalculation refused.
            ws = before;
            recalc(ws, entry.field, context);
        }
    }
    return values_found;
}

FileOutcome read_analysis_named(LoanWorksheet& ws, const char* name) {
    std::FILE* source = std::fopen(name, "r");
    if (source == nullptr) return FILE_CANNOT_OPEN;
    // A folder opens for reading but holds no lines.
    struct stat found {};
    if (fstat(fileno(source), &found) != 0 || S_ISDIR(found.st_mode)) {
        int reason = S_ISDIR(found.st_mode) ? EISDIR : errno;
        std::fclose(source);
        errno = reason;
        return FILE_CANNOT_OPEN;
    }
    std::int16_t values_found = read_analysis_from(ws, source);
    std::fclose(source);
    return values_found == 0 ? FILE_NOT_ANALYSIS : FILE_DONE;
}

bool read_file_line(std::FILE* source, char* buffer, std::size_t capacity) {
    std::size_t length = 0;
    bool any = false;
    bool unusable = capacity == 0;
    bool held_cr = false;  // a CR that did not fit: harmless if the line ends right after it
    std::size_t scanned = 0;
    int ch;
    while ((ch = getc_unlocked(source)) != EOF) {
        any = true;
        if (ch == '\n') break;
        if (++scanned > FILE_LINE_SCAN_LIMIT) {
            // Endless input without line ends (a device such as /dev/zero)
            // must not hold the program: the rest counts as the next line.
            unusable = true;
            break;
        }
        if (held_cr || ch == '\0') unusable = true;  // a NUL would hide what follows it
        if (length + 1 < capacity) {
            buffer[length++] = static_cast<char>(ch);
        } else if (ch == '\r') {
            held_cr = true;
        } else {
            unusable = true;
        }
    }
    if (capacity == 0) return any;
    if (length > 0 && buffer[length - 1] == '\r') --length;
    buffer[unusable ? 0 : length] = '\0';
    return any;
}
