#include "file/analysis_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "calc/recalculate.h"
#include "entry/field_editor.h"
#include "entry/number_scan.h"

namespace {

enum ValueKind : std::int16_t { VALUE_DATE, VALUE_FLOAT, VALUE_COUNT };

// One of the nine lines read back: the text in front of its value (blanks in
// it match any run of white space, also none), the field whose rule takes the
// value and whose recalculation follows, and the form of the value.
struct ReadLine {
    std::int16_t line;  // counted from 1
    const char* label;
    FieldId field;
    ValueKind kind;
};

constexpr ReadLine READ_LINES[] = {
    {7, "     First Payment Date [ ] ", FIELD_FIRST_PAYMENT, VALUE_DATE},
    {9, "     Purchase Price     [ ] ", FIELD_PURCHASE_PRICE, VALUE_FLOAT},
    {10, "     Down Payment       [ ] ", FIELD_DOWN_PAYMENT, VALUE_FLOAT},
    {12, "     Loan Term (Months) [ ] ", FIELD_TERM_MONTHS, VALUE_COUNT},
    {13, "     Annual Rate (%)    [ ] ", FIELD_ANNUAL_RATE, VALUE_FLOAT},
    {14, "     Balloon (Years)    [ ] ", FIELD_BALLOON_YEARS, VALUE_FLOAT},
    {16, "     No. Payments Paid  [ ] ", FIELD_PAYMENTS_PAID, VALUE_COUNT},
    {17, "     Remaining Payment  [ ] ", FIELD_REMAINING_PAYMENT, VALUE_FLOAT},
    {18, "     Interest Loan Year [ ]       ", FIELD_INTEREST_YEAR, VALUE_COUNT},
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

// The value of one line, converted as its field's prompt converts a typed
// one; the field's rule decides later whether it is taken.
bool scan_value(const ReadLine& entry, const char* line, FieldValue& value) {
    const char* at = line;
    if (!match_literal(at, entry.label)) return false;
    switch (entry.kind) {
        case VALUE_DATE:
            return scan_int16(at, value.month) && match_literal(at, "-01-") &&
                   scan_int16(at, value.year);
        case VALUE_FLOAT:
            return scan_float(at, value.x);
        case VALUE_COUNT:
            return scan_int16(at, value.n);
    }
    return false;
}

bool recalculate_field(LoanWorksheet& ws, FieldId field, void* /*context*/) {
    return recalculate(ws, field);
}

bool recalculate_field_finite(LoanWorksheet& ws, FieldId field, void* /*context*/) {
    return recalculate_finite(ws, field);
}

}  // namespace

std::int16_t read_analysis_from(LoanWorksheet& ws, std::FILE* source) {
    // The lines come in FieldId order, not in the order the values were
    // typed: halfway through, a rate may stand beside the full term before
    // the balloon that shortens the total has been read, and that total need
    // not fit its column. So the file is read first with results that need
    // only be finite, and taken when the worksheet it ends with fits the
    // screen, as every file the program writes does. Otherwise it is read
    // again, each value refused whose results do not fit.
    const long start = std::ftell(source);
    if (start >= 0) {
        LoanWorksheet whole = ws;
        std::int16_t found = read_analysis_from(whole, source, recalculate_field_finite, nullptr);
        if (worksheet_fits_screen(whole)) {
            ws = whole;
            return found;
        }
        if (std::fseek(source, start, SEEK_SET) != 0) return found;
    }
    return read_analysis_from(ws, source, recalculate_field, nullptr);
}

std::int16_t read_analysis_from(LoanWorksheet& ws, std::FILE* source, Recalculation recalc,
                                void* context) {
    char line[FILE_LINE_CAPACITY] = {};
    std::int16_t line_number = 0;
    std::int16_t found = 0;
    for (const ReadLine& entry : READ_LINES) {
        // The lines in between are skipped; past the end of the file every
        // line reads as empty and matches nothing.
        bool have_line = false;
        while (line_number < entry.line) {
            have_line = read_file_line(source, line, sizeof line);
            ++line_number;
        }
        LoanWorksheet before = ws;
        FieldValue value;
        const bool matched = have_line && scan_value(entry, line, value);
        if (matched) {
            ++found;
            // A hand-edited value the editor would refuse (a negative price,
            // payments beyond the term) is refused here too, and leaves the
            // worksheet as this line found it.
            static_cast<void>(apply_field_rule(ws, entry.field, value, VALUE_FROM_FILE));
        }
        if (!recalc(ws, entry.field, context) && matched) {
            // The recalculation refused the value (its results would not fit
            // the worksheet) and changed nothing. Take the value back and go
            // on as for a line that does not match, so a crafted file cannot
            // leave the worksheet in a state the recalculation refused.
            ws = before;
            recalc(ws, entry.field, context);
        }
    }
    return found;
}

std::FILE* open_regular_file(const char* name) {
    // Without O_NONBLOCK the open of a FIFO would wait for a writer.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat found {};
    if (fstat(fd, &found) != 0) {
        int reason = errno;
        close(fd);
        errno = reason;
        return nullptr;
    }
    if (!S_ISREG(found.st_mode)) {
        close(fd);
        errno = S_ISDIR(found.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    std::FILE* file =
        flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, "r") : nullptr;
    if (file == nullptr) close(fd);
    return file;
}

FileOutcome read_analysis_named(LoanWorksheet& ws, const char* name) {
    std::FILE* source = open_regular_file(name);
    if (source == nullptr) return FILE_CANNOT_OPEN;
    // Read into a copy: a file that is no analysis changes nothing at all.
    LoanWorksheet read = ws;
    std::int16_t found = read_analysis_from(read, source);
    std::fclose(source);
    if (found == 0) return FILE_NOT_ANALYSIS;
    ws = read;
    return FILE_DONE;
}

namespace {

bool keep_worksheet(LoanWorksheet& /*ws*/, FieldId /*field*/, void* /*context*/) { return true; }

}  // namespace

bool holds_analysis(std::FILE* source) {
    LoanWorksheet scratch{};
    reset_worksheet(scratch);
    return read_analysis_from(scratch, source, keep_worksheet, nullptr) > 0;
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
