#include "file/analysis_record.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "file/line_lexer.h"
#include "model/banner.h"
#include "model/number_scan.h"
#include "reports/amortization.h"
#include "reports/cost_report.h"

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

// The characters [at, end) without their leading and trailing blanks.
void keep_trimmed(char (&out)[NOT_TAKEN_TEXT_CAPACITY], const char* at, const char* end) {
    while (at < end && is_scan_space(*at)) ++at;
    while (end > at && is_scan_space(end[-1])) --end;
    keep_text(out, at, static_cast<std::size_t>(end - at));
}

// The line without its leading and trailing blanks.
void keep_line(char (&out)[NOT_TAKEN_TEXT_CAPACITY], const char* line) {
    keep_trimmed(out, line, line + std::strlen(line));
}

// The same for a line that cannot be read whole: what it shows of itself,
// NULs as '?'.
void keep_raw_line(char (&out)[NOT_TAKEN_TEXT_CAPACITY], const FileLine& line) {
    keep_trimmed(out, line.text, line.text + line.length);
}

NotTakenReason damage_reason(LineDamage damage) {
    return damage == LINE_HOLDS_NUL ? NOT_TAKEN_HOLDS_NUL : NOT_TAKEN_TOO_LONG;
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
void scan_read_line(const ReadLine& entry, const FileLine* read, FoundValue& found) {
    found.line = entry.line;
    const LineDamage damage = read != nullptr ? line_damage(*read) : LINE_WHOLE;
    if (damage != LINE_WHOLE) {
        found.failure = damage_reason(damage);
        keep_raw_line(found.text, *read);
        return;
    }
    const char* line = read != nullptr ? read->text : "";
    const char* at = line;
    if (!match_literal(at, "     ") || !match_literal(at, entry.label) ||
        !match_literal(at, "[ ] ")) {
        found.failure = NOT_TAKEN_NOT_FOUND;
        keep_line(found.text, line);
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

// Names a line of the saved values that cannot be read whole, by what it
// shows of itself.
void note_damaged_line(AnalysisRecord& record, std::int32_t line_number, const FileLine& read,
                       LineDamage damage) {
    char text[NOT_TAKEN_TEXT_CAPACITY] = {};
    keep_raw_line(text, read);
    note_not_taken(record.section_lines, line_number, nullptr, damage_reason(damage), text);
}

// True when a line that cannot be read whole is the saved values' heading
// all the same: with its NULs left out, or its first characters.
bool is_damaged_heading(const FileLine& line) {
    char text[sizeof SAVED_VALUES_HEADING + 64];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < line.length && kept + 1 < sizeof text; ++i) {
        if (line.text[i] != '\0') text[kept++] = line.text[i];
    }
    text[kept] = '\0';
    const char* at = skip_blanks(text);
    constexpr std::size_t HEADING_LENGTH = sizeof SAVED_VALUES_HEADING - 1;
    if (std::strncmp(at, SAVED_VALUES_HEADING, HEADING_LENGTH) != 0) return false;
    return line_damage(line) == LINE_TOO_LONG || *skip_blanks(at + HEADING_LENGTH) == '\0';
}

// Where the pass stands once one more line after the nine is read: the
// saved values, then the plan block, follow everything else.
Section next_section(Section section, AnalysisRecord& record, std::int32_t line_number,
                     const FileLine& read) {
    const LineDamage damage = line_damage(read);
    const char* line = damage == LINE_WHOLE ? read.text : "";
    switch (section) {
        case BEFORE_SAVED_VALUES:
            if (is_line(line, SAVED_VALUES_HEADING)) return IN_SAVED_VALUES;
            if (damage != LINE_WHOLE && is_damaged_heading(read)) {
                // The heading is named; the values under it are read.
                note_damaged_line(record, line_number, read, damage);
                return IN_SAVED_VALUES;
            }
            return feed_plan_block_line(record.plan, line, line_number) ? section : PLAN_READ;
        case IN_SAVED_VALUES:
            if (damage != LINE_WHOLE) {
                // A saved value hidden by a NUL or buried in a line too long
                // is named, not passed over as an empty line.
                note_damaged_line(record, line_number, read, damage);
                return section;
            }
            if (is_line(line, SAVED_VALUES_END)) return AFTER_SAVED_VALUES;
            if (read_plan_saved_line(record.plan, line, line_number)) {
                record.plan_in_saved_values = true;
            } else if (read_cost_saved_line(record.costs, line, line_number)) {
                // Taken once the worksheet is read.
            } else {
                scan_saved_line(record, line_number, line);
            }
            return section;
        case AFTER_SAVED_VALUES:
            // The costs page stands before the plan's block.
            if (!record.plan.heading &&
                std::strncmp(line, COST_BLOCK_HEADING, sizeof COST_BLOCK_HEADING - 1) == 0) {
                record.costs.heading = true;
                return section;
            }
            return feed_plan_block_line(record.plan, line, line_number) ? section : PLAN_READ;
        case PLAN_READ:
            break;
    }
    return PLAN_READ;
}

// True when the line is the rule line that closes a printed page.
bool is_rule_line(const FileLine& line) {
    constexpr std::size_t RULE_LENGTH = sizeof RULE_LINE - 2;  // without its "\n"
    const char* at = skip_blanks(line.text);
    return *at == '-' && line_damage(line) == LINE_WHOLE &&
           std::strncmp(at, RULE_LINE, RULE_LENGTH) == 0 && *skip_blanks(at + RULE_LENGTH) == '\0';
}

// Lines of the graph, and of a printed page of the schedule besides its
// rows: the form feed, an empty line, the banner, the rule, two headings, the
// rule above the rows and the rule below them.
constexpr std::int32_t GRAPH_LINES = 23;
constexpr std::int32_t PAGE_FRAME_LINES = 8;

// The line a whole file without saved values ends on, where its schedule
// has a row for each month of the term its block gives; 0 where the block
// gives none.
std::int32_t schedule_end(const AnalysisRecord& record) {
    const FoundValue& term = record.values[FIELD_TERM_MONTHS - FIRST_READ_FIELD];
    if (!term.matched || term.value.n <= 0) return 0;
    const std::int32_t rows = term.value.n;
    const std::int32_t pages = (rows + AMORT_ROWS_PER_PAGE - 1) / AMORT_ROWS_PER_PAGE;
    return WORKSHEET_BLOCK_LINES + GRAPH_LINES + pages * PAGE_FRAME_LINES + rows;
}

// Where the last line read leaves the file: whole where it ends as the
// writer ends one (or where a cut there cannot be told from that).
FileCut cut_of(const AnalysisRecord& record, Section section, bool last_rule, bool last_ended) {
    FileCut cut = FILE_WHOLE;
    if (record.lines < WORKSHEET_BLOCK_LINES) {
        cut = CUT_IN_BLOCK;
    } else if (section == IN_SAVED_VALUES) {
        cut = CUT_IN_SAVED_VALUES;
    } else if (record.plan.heading) {
        cut = last_rule ? FILE_WHOLE : CUT_IN_PLAN;
    } else if (section == AFTER_SAVED_VALUES) {
        // The costs and the plan's amounts stand among the saved values only
        // when they are set, and then their pages follow: the costs page,
        // closed by a rule line, then the plan's block.
        if (record.costs.any && !record.costs.heading) {
            cut = CUT_BEFORE_COSTS;
        } else if (record.costs.heading && !last_rule) {
            cut = CUT_IN_COSTS;
        } else {
            cut = record.plan_in_saved_values ? CUT_BEFORE_PLAN : FILE_WHOLE;
        }
    } else if (record.lines > WORKSHEET_BLOCK_LINES && !last_rule) {
        // Without saved values (a file saved before they existed) the graph
        // and every page of the schedule end with a rule line.
        cut = CUT_BEFORE_SAVED_VALUES;
    } else if (record.lines > WORKSHEET_BLOCK_LINES + GRAPH_LINES &&
               record.lines < schedule_end(record)) {
        // Ended after a page: the schedule holds a row for each month of
        // the term the block gives.
        cut = CUT_IN_SCHEDULE;
    }
    return cut == FILE_WHOLE && !last_ended ? CUT_IN_LINE : cut;
}

// The lines after the nine, in the same pass, to the end of the file; the
// printed parts are only counted, and endless input ends at the search limit.
void read_after_value_lines(LineSource& source, AnalysisRecord& record, bool last_ended) {
    Section section = BEFORE_SAVED_VALUES;
    bool last_rule = false;
    FileLine line;
    for (;;) {
        // The graph and the schedules: only the saved values' heading and
        // the plan block's ("Saved", "Prepayment") end them, and only a rule
        // line can close the file's last page.
        // Saved values that hold costs announce their page, whose heading
        // the lines up to it are read for.
        const bool counting =
            section != IN_SAVED_VALUES && !record.plan.heading &&
            !(section == AFTER_SAVED_VALUES && record.costs.any && !record.costs.heading);
        if (section == PLAN_READ || counting) {
            const std::int32_t passed =
                pass_lines(source, section == PLAN_READ ? PASS_ALL : PASS_BUT_HEADINGS,
                           SAVED_VALUES_SEARCH_LIMIT, line);
            if (passed > 0) {
                record.lines += passed;
                last_rule = is_rule_line(line);
                last_ended = true;
            }
        }
        if (source.consumed >= SAVED_VALUES_SEARCH_LIMIT || !next_line(source, line)) break;
        const std::int32_t line_number = ++record.lines;
        last_ended = line.ended;
        // The printed rows begin with plain blanks: passed over here, without
        // a call for each, as the lexer would.
        const char* at = line.text;
        while (*at == ' ') ++at;
        if (is_scan_space(*at)) at = skip_blanks(at);
        last_rule = *at == '-' && is_rule_line(line);
        if (section == PLAN_READ || (counting && *at != 'S' && *at != 'P')) continue;
        section = next_section(section, record, line_number, line);
    }
    if (source.consumed >= SAVED_VALUES_SEARCH_LIMIT) {
        // No end seen: whatever of the saved values or the plan lies beyond
        // is not read, and that is named.
        const bool all_read =
            section == PLAN_READ || (section == AFTER_SAVED_VALUES && !record.plan_in_saved_values);
        if (!all_read) {
            note_not_taken(record.section_lines, record.lines, nullptr, NOT_TAKEN_BEYOND_LIMIT, "");
        }
        return;
    }
    record.cut = cut_of(record, section, last_rule, last_ended);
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
    LineSource lines;
    start_lines(lines, source);
    FileLine line;
    std::int32_t line_number = 0;
    bool have_line = false;
    bool last_ended = false;
    for (const ReadLine& entry : READ_LINES) {
        // The lines in between are skipped; past the end of the file every
        // line reads as empty and matches nothing.
        while (line_number < entry.line) {
            have_line = next_line(lines, line);
            ++line_number;
            if (have_line) {
                record.lines = line_number;
                last_ended = line.ended;
            }
        }
        FoundValue& found = record.values[entry.field - FIRST_READ_FIELD];
        scan_read_line(entry, have_line ? &line : nullptr, found);
        if (found.matched) ++record.found;
        const int index = saved_index_of(layout_item_of(entry.field));
        record.printed[index] = found;
        // The value printed beside it, which its saved value must match too.
        const LayoutItem& right = layout_row_of(entry.field)->right;
        const int right_index = saved_index_of(&right);
        if (right_index >= 0) {
            record.printed[right_index].line = entry.line;
            if (have_line) {
                scan_printed_item(right, entry.line, usable_text(line),
                                  record.printed[right_index]);
            }
        }
    }
    if (extent == PARSE_VALUE_LINES) return record;
    read_after_value_lines(lines, record, last_ended);
    return record;
}
