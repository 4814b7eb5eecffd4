#include "file/analysis_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "calc/field_rules.h"
#include "calc/recalculate.h"
#include "file/plan_block.h"
#include "model/number_scan.h"
#include "model/worksheet_layout.h"

namespace {

enum ValueKind : std::int16_t { VALUE_DATE, VALUE_FLOAT, VALUE_COUNT };

// One of the nine lines read back: the text in front of its value (blanks in
// it match any run of white space, also none), the field whose rule takes the
// value and whose recalculation follows, and the form of the value.
struct ReadLine {
    std::int16_t line;  // counted from 1
    const char* label;  // the item's label; the row's indent before it, "[ ] " after it
    FieldId field;
    ValueKind kind;
};

constexpr FieldId FIRST_READ_FIELD = FIELD_FIRST_PAYMENT;
constexpr int READ_LINE_COUNT = FIELD_INTEREST_YEAR - FIRST_READ_FIELD + 1;

// The input fields 1 to 9 where the worksheet block shows them.
constexpr std::array<ReadLine, READ_LINE_COUNT> read_lines() {
    std::array<ReadLine, READ_LINE_COUNT> lines{};
    for (int i = 0; i < READ_LINE_COUNT; ++i) {
        const auto field = static_cast<FieldId>(FIRST_READ_FIELD + i);
        const LayoutItem* item = layout_item_of(field);
        const ValueKind kind = item->value == LAYOUT_MONTH   ? VALUE_DATE
                               : item->value == LAYOUT_FIELD ? VALUE_FLOAT
                                                             : VALUE_COUNT;
        lines[i] = {file_line_of(layout_row_of(field)->screen_row), item->label, field, kind};
    }
    return lines;
}

constexpr std::array<ReadLine, READ_LINE_COUNT> READ_LINES = read_lines();

// The reader takes the lines in one pass, so FieldId order must be line order.
constexpr bool read_lines_in_order() {
    for (int i = 1; i < READ_LINE_COUNT; ++i) {
        if (READ_LINES[i].line <= READ_LINES[i - 1].line) return false;
    }
    return true;
}
static_assert(read_lines_in_order());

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

// The number that stands at `at`, up to the next white space, with its
// grouping commas dropped as the editor drops them from a typed line: a
// hand-edited "250,000.00" is 250,000, and a comma that does not group the
// digits in threes makes it no number.
bool ungrouped_number(const char* at, char* out, std::size_t capacity) {
    while (is_scan_space(*at)) ++at;
    const char* end = at;
    while (*end != '\0' && !is_scan_space(*end)) ++end;
    return drop_digit_grouping(std::string_view(at, static_cast<std::size_t>(end - at)), out,
                               capacity) >= 0;
}

// The value of one line, converted as its field's prompt converts a typed
// one; the field's rule decides later whether it is taken.
bool scan_value(const ReadLine& entry, const char* line, FieldValue& value) {
    const char* at = line;
    if (!match_literal(at, "     ") || !match_literal(at, entry.label) ||
        !match_literal(at, "[ ] "))
        return false;
    if (entry.kind == VALUE_DATE) {
        // "%2d-01-%4d": no grouping, and a short year stands after blanks.
        return scan_int16(at, value.month) && match_literal(at, "-01-") &&
               scan_int16(at, value.year);
    }
    char number[FILE_LINE_CAPACITY];
    if (!ungrouped_number(at, number, sizeof number)) return false;
    const char* digits = number;
    return entry.kind == VALUE_FLOAT ? scan_float(digits, value.x) : scan_int16(digits, value.n);
}

bool recalculate_fitting(LoanWorksheet& ws, FieldId field) { return recalculate(ws, field); }

bool recalculate_finite(LoanWorksheet& ws, FieldId field) {
    return recalculate(ws, field, ACCEPT_FINITE);
}

}  // namespace

AnalysisRecord parse_analysis(std::FILE* source) {
    static_assert(READ_LINE_COUNT == ANALYSIS_VALUE_COUNT);
    AnalysisRecord record;
    char line[FILE_LINE_CAPACITY] = {};
    std::int16_t line_number = 0;
    for (const ReadLine& entry : READ_LINES) {
        // The lines in between are skipped; past the end of the file every
        // line reads as empty and matches nothing.
        bool have_line = false;
        while (line_number < entry.line) {
            have_line = read_file_line(source, line, sizeof line);
            ++line_number;
        }
        FoundValue& found = record.values[entry.field - FIRST_READ_FIELD];
        found.matched = have_line && scan_value(entry, line, found.value);
        if (found.matched) ++record.found;
    }
    return record;
}

void apply_analysis(LoanWorksheet& ws, const AnalysisRecord& record, Recalculation recalc) {
    for (const ReadLine& entry : READ_LINES) {
        const FoundValue& found = record.values[entry.field - FIRST_READ_FIELD];
        LoanWorksheet before = ws;
        if (found.matched) {
            // A hand-edited value the editor would refuse (a negative price,
            // payments beyond the term) is refused here too, and the line
            // then counts as one that gave nothing: the recalculation runs all
            // the same.
            static_cast<void>(apply_field_rule(ws, entry.field, found.value, VALUE_FROM_FILE));
        }
        if (!recalc(ws, entry.field) && found.matched) {
            // The recalculation refused the value (its results would not fit
            // the worksheet) and changed nothing. Take the value back and go
            // on as for a line that does not match, so a crafted file cannot
            // leave the worksheet in a state the recalculation refused. A
            // refusal of this second run leaves the worksheet as it was too.
            ws = before;
            static_cast<void>(recalc(ws, entry.field));
        }
    }
}

std::int16_t read_analysis_from(LoanWorksheet& ws, std::FILE* source) {
    // The lines come in FieldId order, not in the order the values were
    // typed: halfway through, a rate may stand beside the full term before
    // the balloon that shortens the total has been read, and that total need
    // not fit its column. So the record is applied first with results that
    // need only be finite, and taken when the worksheet it ends with fits the
    // screen, as every file the program writes does. Otherwise it is applied
    // again, each value refused whose results do not fit.
    const AnalysisRecord record = parse_analysis(source);
    LoanWorksheet whole = ws;
    apply_analysis(whole, record, recalculate_finite);
    if (worksheet_fits_screen(whole)) {
        ws = whole;
    } else {
        apply_analysis(ws, record, recalculate_fitting);
    }
    return record.found;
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

FileOutcome read_analysis_named(LoanWorksheet& ws, const char* name, PrepaymentPlan* plan) {
    std::FILE* source = open_regular_file(name);
    if (source == nullptr) return FILE_CANNOT_OPEN;
    // Read into a copy: a file that is no analysis changes nothing at all.
    LoanWorksheet read = ws;
    std::int16_t found = read_analysis_from(read, source);
    // The plan block follows everything else; it is checked against the
    // worksheet the same file gave.
    PrepaymentPlan read_plan{};
    if (plan != nullptr && found != 0) {
        std::rewind(source);
        read_plan = read_plan_block(source, read);
    }
    std::fclose(source);
    if (found == 0) return FILE_NOT_ANALYSIS;
    ws = read;
    if (plan != nullptr) *plan = read_plan;
    return FILE_DONE;
}

bool holds_analysis(std::FILE* source) { return parse_analysis(source).found > 0; }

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
