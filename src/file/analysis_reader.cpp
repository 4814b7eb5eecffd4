#include "file/analysis_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "calc/field_rules.h"
#include "calc/recalculate.h"
#include "file/line_lexer.h"
#include "file/plan_block.h"
#include "file/saved_values.h"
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

// Keeps `length` characters of `text` for a message: printable ASCII as it
// stands, any other byte as '?', cut to the room there is.
void keep_text(char (&out)[NOT_TAKEN_TEXT_CAPACITY], const char* text, std::size_t length) {
    std::size_t kept = 0;
    for (; kept < length && kept + 1 < sizeof out; ++kept) {
        const auto ch = static_cast<unsigned char>(text[kept]);
        out[kept] = ch >= 0x20 && ch < 0x7f ? static_cast<char>(ch) : '?';
    }
    out[kept] = '\0';
}

// The line without its leading and trailing blanks.
void keep_line(char (&out)[NOT_TAKEN_TEXT_CAPACITY], const char* line) {
    const char* at = skip_blanks(line);
    const char* end = at + std::strlen(at);
    while (end > at && is_scan_space(end[-1])) --end;
    keep_text(out, at, static_cast<std::size_t>(end - at));
}

// The number that stands at `at`, up to the next white space, with its
// grouping commas dropped as the editor drops them from a typed line: a
// hand-edited "250,000.00" is 250,000, and a comma that does not group the
// digits in threes makes it no number.
bool ungrouped_number(const char* at, char* out, std::size_t capacity) {
    at = skip_blanks(at);
    return drop_digit_grouping(std::string_view(at, static_cast<std::size_t>(token_end(at) - at)),
                               out, capacity) >= 0;
}

// The value after `at`, converted as its field's prompt converts a typed one;
// the field's rule decides later whether it is taken. Notes its text.
void scan_item_value(ValueKind kind, const char* at, FoundValue& found) {
    at = skip_blanks(at);
    found.failure = NOT_TAKEN_NOT_A_NUMBER;
    if (kind == VALUE_DATE) {
        // "%2d-01-%4d": no grouping, and a short year stands after blanks.
        const char* end = at;
        found.matched = scan_int16(end, found.value.month) && match_literal(end, "-01-") &&
                        scan_int16(end, found.value.year);
        keep_text(found.text, at,
                  static_cast<std::size_t>((found.matched ? end : token_end(at)) - at));
        return;
    }
    keep_text(found.text, at, static_cast<std::size_t>(token_end(at) - at));
    char number[FILE_LINE_CAPACITY];
    if (!ungrouped_number(at, number, sizeof number)) return;
    const char* digits = number;
    found.matched =
        kind == VALUE_FLOAT ? scan_float(digits, found.value.x) : scan_int16(digits, found.value.n);
}

// One of the nine lines: its label at the start, then the value.
void scan_read_line(const ReadLine& entry, const char* line, bool have_line, FoundValue& found) {
    found.line = entry.line;
    const char* at = line;
    if (!have_line || !match_literal(at, "     ") || !match_literal(at, entry.label) ||
        !match_literal(at, "[ ] ")) {
        found.failure = NOT_TAKEN_NOT_FOUND;
        keep_line(found.text, have_line ? line : "");
        return;
    }
    scan_item_value(entry.kind, at, found);
}

// The text of a value the block prints beside one of the nine, wherever its
// label stands on the line.
void scan_printed_item(const LayoutItem& item, std::int16_t line_number, const char* line,
                       FoundValue& found) {
    found.line = line_number;
    for (const char* start = line; *start != '\0'; ++start) {
        const char* at = start;
        if (*start == item.label[0] && match_literal(at, item.label) && match_literal(at, "[ ] ")) {
            at = skip_blanks(at);
            keep_text(found.text, at, static_cast<std::size_t>(token_end(at) - at));
            found.matched = found.text[0] != '\0';
            return;
        }
    }
}

void note(ReadReport& report, std::int32_t line, const char* label, NotTakenReason reason,
          const char* text, std::int32_t printed_line = 0) {
    ++report.total;
    if (report.kept >= NOT_TAKEN_CAPACITY) return;
    NotTaken& item = report.items[report.kept++];
    item.line = line;
    item.label = label;
    item.reason = reason;
    item.printed_line = printed_line;
    keep_text(item.text, text, std::strlen(text));
}

// One line of the saved values: a label of SAVED_VALUE_ITEMS, then its value
// in the form the writer gives it, and nothing after it.
void scan_saved_line(AnalysisRecord& record, std::int32_t line_number, const char* line) {
    const char* start = skip_blanks(line);
    if (*start == '\0') return;
    for (int i = 0; i < SAVED_VALUE_COUNT; ++i) {
        const LayoutItem& item = *SAVED_VALUE_ITEMS[i];
        const char* at = start;
        if (!match_label(at, item.label)) continue;
        at = skip_blanks(at);
        const char* end = token_end(at);
        FoundValue found;
        found.line = line_number;
        keep_text(found.text, at, static_cast<std::size_t>(end - at));
        const char* value_end = at;
        if (item.real != nullptr) {
            found.matched = scan_float(value_end, found.value.x) && std::isfinite(found.value.x);
        } else if (item.value == LAYOUT_MONTH) {
            found.matched = scan_month_year(value_end, found.value.month, found.value.year);
        } else {
            found.matched = scan_int16(value_end, found.value.n);
        }
        if (found.matched && value_end == end && *skip_blanks(end) == '\0' &&
            !record.saved[i].matched) {
            record.saved[i] = found;
            return;
        }
        break;
    }
    char text[NOT_TAKEN_TEXT_CAPACITY];
    keep_line(text, line);
    note(record.section_lines, line_number, nullptr, NOT_TAKEN_NOT_A_SAVED_VALUE, text);
}

bool recalculate_fitting(LoanWorksheet& ws, FieldId field) { return recalculate(ws, field); }

bool recalculate_finite(LoanWorksheet& ws, FieldId field) {
    return recalculate(ws, field, ACCEPT_FINITE);
}

// True when the saved value is what its printed line shows, in that line's
// own form: "%10.2f", "%7d.00", "%2d-01-%4d" and so on, without the blanks
// that pad it to its columns.
bool saved_as_printed(const FoundValue& printed, const FoundValue& saved, const LayoutItem& item) {
    if (!printed.matched || !saved.matched) return false;
    char shown[64];
    switch (item.value) {
        case LAYOUT_FIELD:
        case LAYOUT_TOTAL:
            std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(saved.value.x));
            break;
        case LAYOUT_MONTH:
            std::snprintf(shown, sizeof shown, "%d-01-%4d", saved.value.month, saved.value.year);
            break;
        case LAYOUT_COUNT:
        case LAYOUT_TOTAL_COUNT:
            std::snprintf(shown, sizeof shown, "%d.00", saved.value.n);
            break;
        case LAYOUT_YEAR:
            std::snprintf(shown, sizeof shown, "%d", saved.value.n);
            break;
        default:
            return false;
    }
    return std::strcmp(shown, printed.text) == 0;
}

// A saved value of a member the nine values do not fix is one the worksheet
// can hold beside them only where typing it gives the values read: a term in
// years whose months are the term read, an amount financed or a percentage
// down that gives the down payment read.
bool follows_from_values_read(const LoanWorksheet& ws, FieldId field, float x) {
    switch (field) {
        case FIELD_TERM_YEARS: {
            if (!(x > MIN_TERM_YEARS)) return false;
            const long double months = static_cast<long double>(x) * MONTHS_PER_YEAR;
            return months < INT16_MAX + 1 && static_cast<int>(months) == ws.term_months;
        }
        case FIELD_AMOUNT_FINANCED:
            return x >= 0 && x <= ws.purchase_price &&
                   static_cast<float>(static_cast<long double>(ws.purchase_price) - x) ==
                       ws.down_payment;
        case FIELD_PERCENT_DOWN:
            return ws.purchase_price > 0 && x >= 0 && x <= PERCENT_SCALE &&
                   static_cast<float>((static_cast<long double>(x) / PERCENT_SCALE) *
                                      ws.purchase_price) == ws.down_payment;
        default:
            return false;
    }
}

bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Takes the saved value of a float member the nine values do not fix, where
// its printed line shows it and it follows from the values read. The next
// recalculation derives the rest from it.
void take_saved_member(LoanWorksheet& ws, const AnalysisRecord& record, FieldId field,
                       ReadReport& report) {
    const LayoutItem* item = layout_item_of(field);
    const int index = saved_index_of(item);
    const FoundValue& saved = record.saved[index];
    if (!saved.matched) return;
    float& member = ws.*item->real;
    if (same_bits(member, saved.value.x)) return;
    const FoundValue& printed = record.printed[index];
    if (!saved_as_printed(printed, saved, *item)) {
        note(report, saved.line, item->label, NOT_TAKEN_NOT_AS_PRINTED, saved.text, printed.line);
    } else if (!follows_from_values_read(ws, field, saved.value.x)) {
        note(report, saved.line, item->label, NOT_TAKEN_DOES_NOT_FOLLOW, saved.text);
    } else {
        member = saved.value.x;
    }
}

std::size_t trimmed_length(const char* label) {
    std::size_t length = std::strlen(label);
    while (length > 0 && label[length - 1] == ' ') --length;
    return length;
}

}  // namespace

AnalysisRecord parse_analysis(std::FILE* source, ParseExtent extent) {
    static_assert(READ_LINE_COUNT == ANALYSIS_VALUE_COUNT);
    AnalysisRecord record;
    char line[FILE_LINE_CAPACITY] = {};
    std::int32_t line_number = 0;
    for (const ReadLine& entry : READ_LINES) {
        // The lines in between are skipped; past the end of the file every
        // line reads as empty and matches nothing.
        bool have_line = false;
        while (line_number < entry.line) {
            have_line = read_file_line(source, line, sizeof line);
            ++line_number;
        }
        FoundValue& found = record.values[entry.field - FIRST_READ_FIELD];
        scan_read_line(entry, line, have_line, found);
        if (found.matched) ++record.found;
        const int index = saved_index_of(layout_item_of(entry.field));
        record.printed[index] = found;
        // The value printed beside it, which its saved value must match too.
        const LayoutItem& right = layout_row_of(entry.field)->right;
        const int right_index = saved_index_of(&right);
        if (right_index >= 0) {
            record.printed[right_index].line = entry.line;
            if (have_line) scan_printed_item(right, entry.line, line, record.printed[right_index]);
        }
    }
    if (extent == PARSE_VALUE_LINES) return record;
    // The saved values, then the plan block, follow everything else; a file
    // without them ends first. The block's lines are read on the same pass.
    bool in_section = false;
    bool section_read = false;
    bool plan_open = true;
    std::size_t consumed = 0;
    while (plan_open && consumed < SAVED_VALUES_SEARCH_LIMIT &&
           read_file_line(source, line, sizeof line, &consumed)) {
        ++line_number;
        if (!section_read) {
            if (!in_section) {
                in_section = is_line(line, SAVED_VALUES_HEADING);
                if (in_section) continue;
            } else if (is_line(line, SAVED_VALUES_END)) {
                in_section = false;
                section_read = true;
                continue;
            } else {
                if (!read_plan_saved_line(record.plan, line, line_number)) {
                    scan_saved_line(record, line_number, line);
                }
                continue;
            }
        }
        plan_open = feed_plan_block_line(record.plan, line, line_number);
    }
    return record;
}

void apply_analysis(LoanWorksheet& ws, const AnalysisRecord& record, Recalculation recalc,
                    ReadReport* report_out) {
    ReadReport report;
    const int remaining_payments =
        saved_index_of(layout_item_showing(&LoanWorksheet::remaining_payments));
    for (const ReadLine& entry : READ_LINES) {
        const LayoutItem& item = *layout_item_of(entry.field);
        const int index = saved_index_of(&item);
        const FoundValue& found = record.values[entry.field - FIRST_READ_FIELD];
        const FoundValue& saved = record.saved[index];
        const bool use_saved = saved_as_printed(found, saved, item);
        if (saved.matched && !use_saved)
            note(report, saved.line, item.label, NOT_TAKEN_NOT_AS_PRINTED, saved.text, entry.line);
        if (!found.matched) note(report, entry.line, item.label, found.failure, found.text);
        // A count of remaining payments stands until a recalculation can
        // count them: the count saved is what the worksheet kept.
        if (entry.field == FIELD_REMAINING_PAYMENT && record.saved[remaining_payments].matched)
            ws.remaining_payments = record.saved[remaining_payments].value.n;
        LoanWorksheet before = ws;
        bool taken = false;
        if (found.matched) {
            // A hand-edited value the editor would refuse (a negative price,
            // payments beyond the term) is refused here too, and the line
            // then counts as one that gave nothing: the recalculation runs all
            // the same.
            taken = apply_field_rule(ws, entry.field, use_saved ? saved.value : found.value,
                                     use_saved ? VALUE_SAVED : VALUE_FROM_FILE);
            if (!taken) note(report, entry.line, item.label, NOT_TAKEN_REFUSED, found.text);
        }
        if (!recalc(ws, entry.field) && found.matched) {
            // The recalculation refused the value (its results would not fit
            // the worksheet) and changed nothing. Take the value back and go
            // on as for a line that does not match, so a crafted file cannot
            // leave the worksheet in a state the recalculation refused. A
            // refusal of this second run leaves the worksheet as it was too.
            ws = before;
            static_cast<void>(recalc(ws, entry.field));
            if (taken) note(report, entry.line, item.label, NOT_TAKEN_DOES_NOT_FIT, found.text);
        }
        // The members the nine values do not fix, where the values that tie
        // them have been read; the next recalculation derives the rest.
        if (entry.field == FIELD_DOWN_PAYMENT) {
            take_saved_member(ws, record, FIELD_AMOUNT_FINANCED, report);
            take_saved_member(ws, record, FIELD_PERCENT_DOWN, report);
        } else if (entry.field == FIELD_TERM_MONTHS) {
            take_saved_member(ws, record, FIELD_TERM_YEARS, report);
        }
    }
    const FoundValue& count = record.saved[remaining_payments];
    if (count.matched && ws.remaining_payments != count.value.n) {
        const LayoutItem& item = *SAVED_VALUE_ITEMS[remaining_payments];
        const FoundValue& printed = record.printed[remaining_payments];
        note(report, count.line, item.label,
             saved_as_printed(printed, count, item) ? NOT_TAKEN_DOES_NOT_FOLLOW
                                                    : NOT_TAKEN_NOT_AS_PRINTED,
             count.text, printed.line);
    }
    if (report_out == nullptr) return;
    for (int i = 0; i < record.section_lines.kept; ++i) {
        const NotTaken& item = record.section_lines.items[i];
        note(report, item.line, item.label, item.reason, item.text);
    }
    report.total += record.section_lines.total - record.section_lines.kept;
    // In line order, so that the first named is the first in the file.
    std::stable_sort(report.items, report.items + report.kept,
                     [](const NotTaken& a, const NotTaken& b) { return a.line < b.line; });
    *report_out = report;
}

std::int16_t take_analysis(LoanWorksheet& ws, const AnalysisRecord& record, ReadReport* report) {
    // The lines come in FieldId order, not in the order the values were
    // typed: halfway through, a rate may stand beside the full term before
    // the balloon that shortens the total has been read, and that total need
    // not fit its column. So the record is applied first with results that
    // need only be finite, and taken when the worksheet it ends with fits the
    // screen, as every file the program writes does. Otherwise it is applied
    // again, each value refused whose results do not fit.
    LoanWorksheet whole = ws;
    ReadReport whole_report;
    apply_analysis(whole, record, recalculate_finite, &whole_report);
    if (worksheet_fits_screen(whole)) {
        ws = whole;
        if (report != nullptr) *report = whole_report;
    } else {
        apply_analysis(ws, record, recalculate_fitting, report);
    }
    return record.found;
}

std::int16_t read_analysis_from(Analysis& analysis, std::FILE* source, ReadReport* report) {
    // One pass gives the worksheet block, the saved values and the plan
    // block; the plan is checked against the worksheet the same file gave.
    const AnalysisRecord record = parse_analysis(source);
    const std::int16_t found = take_analysis(analysis.ws, record, report);
    const PlanTaken plan = take_plan_block(record.plan, analysis.ws);
    analysis.plan = plan.plan;
    for (int i = 0; report != nullptr && i < plan.note_count; ++i) {
        const PlanLineNote& item = plan.notes[i];
        static constexpr NotTakenReason REASONS[] = {NOT_TAKEN_NOT_FOUND, NOT_TAKEN_NOT_A_NUMBER,
                                                     NOT_TAKEN_REFUSED};
        note(*report, item.line, plan_field_label(item.field), REASONS[item.failure], item.text);
    }
    // The rate changes stand among the saved values, before the plan block:
    // in line order, so that the first named is the first in the file.
    if (report != nullptr) {
        std::stable_sort(report->items, report->items + report->kept,
                         [](const NotTaken& a, const NotTaken& b) { return a.line < b.line; });
    }
    return found;
}

int describe_not_taken(char* out, std::size_t capacity, const NotTaken& item) {
    const char* label = item.label != nullptr ? item.label : "";
    const int label_length = static_cast<int>(trimmed_length(label));
    char reason[64];
    switch (item.reason) {
        case NOT_TAKEN_NOT_FOUND:
            std::snprintf(reason, sizeof reason, "not found%s", item.text[0] != '\0' ? ":" : "");
            break;
        case NOT_TAKEN_NOT_A_NUMBER:
            std::snprintf(reason, sizeof reason, "is not a number");
            break;
        case NOT_TAKEN_REFUSED:
            std::snprintf(reason, sizeof reason, "is not allowed");
            break;
        case NOT_TAKEN_DOES_NOT_FIT:
            std::snprintf(reason, sizeof reason, "does not fit the worksheet");
            break;
        case NOT_TAKEN_NOT_AS_PRINTED:
            std::snprintf(reason, sizeof reason, "differs from line %d", item.printed_line);
            break;
        case NOT_TAKEN_DOES_NOT_FOLLOW:
            std::snprintf(reason, sizeof reason, "does not follow from the values read");
            break;
        case NOT_TAKEN_NOT_A_SAVED_VALUE:
            std::snprintf(reason, sizeof reason, "is not a saved value");
            break;
    }
    // The label, the text and the reason, one blank between those there are;
    // a line not found shows its text after the reason.
    const int reason_length = static_cast<int>(std::strlen(reason));
    const int fixed = label_length + (label_length > 0 ? 1 : 0) + reason_length + 1;
    const int room = static_cast<int>(capacity) - 1 - fixed;
    const int text_length = room > 0 ? std::min(room, static_cast<int>(std::strlen(item.text))) : 0;
    if (item.reason == NOT_TAKEN_NOT_FOUND) {
        return std::snprintf(out, capacity, "%.*s %s%s%.*s", label_length, label, reason,
                             text_length > 0 ? " " : "", text_length, item.text);
    }
    if (text_length == 0) {
        return std::snprintf(out, capacity, "%.*s%s%s", label_length, label,
                             label_length > 0 ? " " : "", reason);
    }
    return std::snprintf(out, capacity, "%.*s%s%.*s %s", label_length, label,
                         label_length > 0 ? " " : "", text_length, item.text, reason);
}

void format_read_report(char* out, std::size_t capacity, const ReadReport& report,
                        std::size_t columns) {
    if (capacity == 0) return;
    out[0] = '\0';
    if (report.kept == 0) return;
    const NotTaken& first = report.items[0];
    char prefix[32];
    char suffix[32] = "";
    std::snprintf(prefix, sizeof prefix, "Line %d not read: ", first.line);
    if (report.total > 1) std::snprintf(suffix, sizeof suffix, " (and %d more)", report.total - 1);
    const std::size_t fixed = std::strlen(prefix) + std::strlen(suffix);
    const std::size_t limit = std::min(columns, capacity - 1);
    if (limit <= fixed) return;
    char described[128];
    describe_not_taken(described, std::min(sizeof described, limit - fixed + 1), first);
    std::snprintf(out, capacity, "%s%s%s", prefix, described, suffix);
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

FileOutcome read_analysis_named(Analysis& analysis, const char* name, ReadReport* report) {
    std::FILE* source = open_regular_file(name);
    if (source == nullptr) return FILE_CANNOT_OPEN;
    // Read into a copy: a file that is no analysis changes nothing at all.
    Analysis read = analysis;
    ReadReport read_report;
    const std::int16_t found = read_analysis_from(read, source, &read_report);
    std::fclose(source);
    if (found == 0) return FILE_NOT_ANALYSIS;
    analysis = read;
    if (report != nullptr) *report = read_report;
    return FILE_DONE;
}

bool holds_analysis(std::FILE* source) {
    return parse_analysis(source, PARSE_VALUE_LINES).found > 0;
}
