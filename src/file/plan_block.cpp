#include "file/plan_block.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "calc/plan_fields.h"
#include "file/analysis_reader.h"
#include "model/banner.h"
#include "model/number_format.h"
#include "model/number_scan.h"
#include "model/text_output.h"
#include "reports/amortization.h"
#include "reports/plan_report.h"

namespace {

constexpr char EXACT_LABEL[] = "Exact Values:";

// Room for any float in its shortest form that reads back as itself.
constexpr std::size_t EXACT_TOKEN_CAPACITY = 32;

// The amounts in field order, each in the shortest form that reads back as
// the same float, EXACT_PER_LINE to a line so that a line stays within 80
// columns whatever the amounts. The payment numbers and the month are whole
// and stand exactly in the value rows already.
constexpr int EXACT_PER_LINE = 4;
constexpr int PLAN_AMOUNT_COUNT = 2 + PLAN_ONE_TIME_CAPACITY;
constexpr int EXACT_LINES = (PLAN_AMOUNT_COUNT + EXACT_PER_LINE - 1) / EXACT_PER_LINE;

PlanFieldId amount_field(int amount) {
    return static_cast<PlanFieldId>(amount < 2 ? 2 * amount
                                               : PLAN_FIELD_FIRST_ONCE + 2 * (amount - 2));
}

void write_exact_lines(const PrepaymentPlan& plan, std::FILE* dest) {
    for (int first = 0; first < PLAN_AMOUNT_COUNT; first += EXACT_PER_LINE) {
        char line[EXACT_PER_LINE * (EXACT_TOKEN_CAPACITY + 1) + 32];
        std::size_t used =
            static_cast<std::size_t>(format_text(line, sizeof line, "     %s", EXACT_LABEL));
        for (int amount = first; amount < first + EXACT_PER_LINE && amount < PLAN_AMOUNT_COUNT;
             ++amount) {
            line[used++] = ' ';
            const float value = plan_field_value(plan, amount_field(amount)).x;
            used = static_cast<std::size_t>(
                std::to_chars(line + used, line + used + EXACT_TOKEN_CAPACITY, value).ptr - line);
        }
        line[used] = '\0';
        write_text(dest, "%s\n", line);
    }
}

// The tokens after the label of one full-precision line, at most `capacity`.
// Returns how many, or -1 for a line that is not one.
int exact_tokens(const char* line, std::string_view* tokens, int capacity) {
    while (is_scan_space(*line)) ++line;
    if (std::strncmp(line, EXACT_LABEL, sizeof EXACT_LABEL - 1) != 0) return -1;
    line += sizeof EXACT_LABEL - 1;
    int count = 0;
    for (;;) {
        while (is_scan_space(*line)) ++line;
        if (*line == '\0') return count;
        const char* start = line;
        while (*line != '\0' && !is_scan_space(*line)) ++line;
        if (count == capacity) return -1;
        tokens[count++] = std::string_view(start, static_cast<std::size_t>(line - start));
    }
}

// Matches `pattern` at `text`: a blank matches any run of white space, also
// none; '#' matches one token up to the next white space, which goes into
// the next of `tokens`; every other character matches itself.
bool match_pattern(const char* text, const char* pattern, std::string_view* tokens, int count) {
    int taken = 0;
    for (; *pattern != '\0'; ++pattern) {
        if (*pattern == ' ') {
            while (is_scan_space(*text)) ++text;
        } else if (*pattern == '#') {
            while (is_scan_space(*text)) ++text;
            const char* start = text;
            while (*text != '\0' && !is_scan_space(*text)) ++text;
            if (text == start || taken == count) return false;
            tokens[taken++] = std::string_view(start, static_cast<std::size_t>(text - start));
        } else if (*text == *pattern) {
            ++text;
        } else {
            return false;
        }
    }
    while (is_scan_space(*text)) ++text;
    return *text == '\0' && taken == count;
}

// A token converted as a typed value of `form` is: grouping commas dropped,
// and the number must take the whole token.
bool convert_token(std::string_view token, ScanForm form, FieldValue& value) {
    char plain[FILE_LINE_CAPACITY];
    const std::ptrdiff_t length = drop_digit_grouping(token, plain, sizeof plain);
    if (length <= 0) return false;
    const char* at = plain;
    const bool scanned = form == SCAN_FLOAT ? scan_float(at, value.x) : scan_int16(at, value.n);
    return scanned && at == plain + length;
}

// The fields of value row `row`, in the order they stand.
int row_fields(int row, PlanFieldId* fields) {
    if (row < 2) {
        fields[0] = static_cast<PlanFieldId>(2 * row);
        fields[1] = static_cast<PlanFieldId>(2 * row + 1);
        return 2;
    }
    for (int i = 0; i < 4; ++i) {
        fields[i] = static_cast<PlanFieldId>(PLAN_FIELD_FIRST_ONCE + (row - 2) * 4 + i);
    }
    return 4;
}

void row_pattern(int row, char* out, std::size_t capacity) {
    if (row == 0) {
        format_text(out, capacity, " Monthly Extra [ ] # from payment [ ] #");
    } else if (row == 1) {
        format_text(out, capacity, " Yearly Extra [ ] # in month [ ] #");
    } else {
        const int left = (row - 2) * 2 + 1;
        format_text(out, capacity, " Once %d [ ] # at [ ] # Once %d [ ] # at [ ] #", left,
                    left + 1);
    }
}

bool same_in_two_decimals(float a, float b) {
    char shown_a[64];
    char shown_b[64];
    format_text(shown_a, sizeof shown_a, "%.2f", static_cast<double>(a));
    format_text(shown_b, sizeof shown_b, "%.2f", static_cast<double>(b));
    return std::strcmp(shown_a, shown_b) == 0;
}

}  // namespace

bool write_plan_block(const LoanWorksheet& ws, const PrepaymentPlan& plan, std::FILE* dest) {
    if (!plan_is_set(plan)) return !std::ferror(dest);
    write_text(dest, "\f\n\n     %s", BANNER_LINE);
    write_text(dest, "     %s", RULE_LINE);
    write_plan_heading(ws, dest);
    write_text(dest, "\n");
    for (int row = 0; row < PLAN_VALUE_ROWS; ++row) {
        char text[128];
        format_plan_value_row(text, sizeof text, row, plan, PLAN_NO_FIELD);
        write_text(dest, "%s", text);
    }
    write_exact_lines(plan, dest);
    write_text(dest, "\n");
    write_plan_figures(compare_plan(ws, plan), dest);
    write_text(dest, "     %s", RULE_LINE);
    if (std::ferror(dest)) return false;
    PlanWalk walk = start_plan_walk(ws);
    for (;;) {
        PlanWalk probe = walk;
        PlanRow row;
        if (!next_plan_row(ws, &plan, probe, row)) break;
        write_text(dest, "\f\n\n     %s", BANNER_LINE);
        write_plan_schedule_headings(dest);
        write_plan_schedule_rows(ws, plan, dest, walk, AMORT_ROWS_PER_PAGE);
        write_text(dest, "     %s", RULE_LINE);
        if (std::ferror(dest)) return false;
    }
    return !std::ferror(dest);
}

bool feed_plan_block_line(PlanBlockRecord& record, const char* line) {
    if (!record.heading) {
        record.heading = std::strncmp(line, PLAN_BLOCK_HEADING, sizeof PLAN_BLOCK_HEADING - 1) == 0;
        return true;
    }
    // The empty line, the value rows, then the full-precision lines, each
    // where it stands.
    const int at = record.lines_after_heading++;
    if (at == 0) return true;
    const int row = at - 1;
    if (row < PLAN_VALUE_ROWS) {
        PlanFieldId fields[4];
        const int count = row_fields(row, fields);
        char pattern[128];
        row_pattern(row, pattern, sizeof pattern);
        std::string_view tokens[4];
        if (match_pattern(line, pattern, tokens, count)) {
            for (int i = 0; i < count; ++i) {
                record.found[fields[i]] =
                    convert_token(tokens[i], plan_field_form(fields[i]), record.shown[fields[i]]);
            }
        }
        return true;
    }
    // An amount's line in full or none of it, converted at once since the
    // next line reuses the caller's buffer.
    const int exact_line = row - PLAN_VALUE_ROWS;
    std::string_view tokens[EXACT_PER_LINE];
    const int first = exact_line * EXACT_PER_LINE;
    const int expected =
        PLAN_AMOUNT_COUNT - first < EXACT_PER_LINE ? PLAN_AMOUNT_COUNT - first : EXACT_PER_LINE;
    if (exact_tokens(line, tokens, EXACT_PER_LINE) == expected) {
        for (int i = 0; i < expected; ++i) {
            const PlanFieldId field = amount_field(first + i);
            record.have_exact[field] = convert_token(tokens[i], SCAN_FLOAT, record.exact[field]);
        }
    }
    return exact_line + 1 < EXACT_LINES;
}

PrepaymentPlan take_plan_block(const PlanBlockRecord& record, const LoanWorksheet& ws) {
    PrepaymentPlan plan = no_plan(ws);
    if (!record.heading) return plan;
    for (PlanFieldId field = 0; field < PLAN_FIELD_COUNT; ++field) {
        if (!record.found[field]) continue;
        FieldValue value = record.shown[field];
        if (record.have_exact[field] && same_in_two_decimals(record.exact[field].x, value.x)) {
            value.x = record.exact[field].x;
        }
        static_cast<void>(apply_plan_value(plan, ws, field, value));
    }
    return plan;
}
