#include "file/analysis_record.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "file/line_lexer.h"
#include "model/number_scan.h"

namespace {

// Where the pass stands after the nine value lines.
enum Section : std::int8_t {
    BEFORE_SAVED_VALUES,  // a plan block may still come before them
    IN_SAVED_VALUES,
    AFTER_SAVED_VALUES,
    PLAN_READ,  // the plan's values are read: nothing after them is looked at
};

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
    note_not_taken(record.section_lines, line_number, nullptr, NOT_TAKEN_NOT_A_SAVED_VALUE, text);
}

// Where the pass stands once one more line after the nine is read: the
// saved values, then the plan block, follow everything else.
Section next_section(Section section, AnalysisRecord& record, std::int32_t line_number,
                     const char* line) {
    switch (section) {
        case BEFORE_SAVED_VALUES:
            if (is_line(line, SAVED_VALUES_HEADING)) return IN_SAVED_VALUES;
            return feed_plan_block_line(record.plan, line, line_number) ? section : PLAN_READ;
        case IN_SAVED_VALUES:
            if (is_line(line, SAVED_VALUES_END)) return AFTER_SAVED_VALUES;
            if (!read_plan_saved_line(record.plan, line, line_number))
                scan_saved_line(record, line_number, line);
            return section;
        case AFTER_SAVED_VALUES:
            return feed_plan_block_line(record.plan, line, line_number) ? section : PLAN_READ;
        case PLAN_READ:
            break;
    }
    return PLAN_READ;
}

// The lines after the nine, in the same pass; a file without saved values or
// a plan ends first, and endless input ends at the search limit.
void read_after_value_lines(std::FILE* source, AnalysisRecord& record, char* line,
                            std::size_t capacity, std::int32_t line_number) {
    Section section = BEFORE_SAVED_VALUES;
    std::size_t consumed = 0;
    while (section != PLAN_READ && consumed < SAVED_VALUES_SEARCH_LIMIT &&
           read_file_line(source, line, capacity, &consumed)) {
        section = next_section(section, record, ++line_number, line);
    }
}

}  // namespace

void note_not_taken(ReadReport& report, std::int32_t line, const char* label, NotTakenReason reason,
                    const char* text, std::int32_t printed_line) {
    ++report.total;
    if (report.kept >= NOT_TAKEN_CAPACITY) return;
    NotTaken& item = report.items[report.kept++];
    item.line = line;
    item.label = label;
    item.reason = reason;
    item.printed_line = printed_line;
    keep_text(item.text, text, std::strlen(text));
}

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
    read_after_value_lines(source, record, line, sizeof line, line_number);
    return record;
}
