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

void write_exact_line(const PrepaymentPlan& plan, std::FILE* dest) {
    char line[PLAN_FIELD_COUNT * (EXACT_TOKEN_CAPACITY + 1) + 32] = "     ";
    std::size_t used = std::strlen(line);
    std::memcpy(line + used, EXACT_LABEL, sizeof EXACT_LABEL - 1);
    used += sizeof EXACT_LABEL - 1;
    for (PlanFieldId field = 0; field < PLAN_FIELD_COUNT; ++field) {
        line[used++] = ' ';
        const FieldValue value = plan_field_value(plan, field);
        char* end = line + used + EXACT_TOKEN_CAPACITY;
        const std::to_chars_result result = plan_field_form(field) == SCAN_FLOAT
                                                ? std::to_chars(line + used, end, value.x)
                                                : std::to_chars(line + used, end, value.n);
        used = static_cast<std::size_t>(result.ptr - line);
    }
    line[used] = '\0';
    write_text(dest, "%s\n", line);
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
    write_exact_line(plan, dest);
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

PrepaymentPlan read_plan_block(std::FILE* source, const LoanWorksheet& ws) {
    PrepaymentPlan plan = no_plan(ws);
    char line[FILE_LINE_CAPACITY];
    bool heading = false;
    while (read_file_line(source, line, sizeof line)) {
        if (std::strncmp(line, PLAN_BLOCK_HEADING, sizeof PLAN_BLOCK_HEADING - 1) == 0) {
            heading = true;
            break;
        }
    }
    if (!heading) return plan;

    // The value rows, then the full-precision line, each where it stands.
    FieldValue shown[PLAN_FIELD_COUNT];
    bool found[PLAN_FIELD_COUNT] = {};
    if (!read_file_line(source, line, sizeof line)) return plan;  // the empty line
    for (int row = 0; row < PLAN_VALUE_ROWS; ++row) {
        if (!read_file_line(source, line, sizeof line)) break;
        PlanFieldId fields[4];
        const int count = row_fields(row, fields);
        char pattern[128];
        row_pattern(row, pattern, sizeof pattern);
        std::string_view tokens[4];
        if (!match_pattern(line, pattern, tokens, count)) continue;
        for (int i = 0; i < count; ++i) {
            found[fields[i]] =
                convert_token(tokens[i], plan_field_form(fields[i]), shown[fields[i]]);
        }
    }
    // " Exact Values:" and a token for each field.
    char exact_pattern[sizeof EXACT_LABEL + std::size_t{2} * PLAN_FIELD_COUNT + 2];
    auto filled = static_cast<std::size_t>(
        format_text(exact_pattern, sizeof exact_pattern, " %s", EXACT_LABEL));
    for (int i = 0; i < PLAN_FIELD_COUNT; ++i) {
        exact_pattern[filled++] = ' ';
        exact_pattern[filled++] = '#';
    }
    exact_pattern[filled] = '\0';
    std::string_view exact[PLAN_FIELD_COUNT];
    const bool have_exact = read_file_line(source, line, sizeof line) &&
                            match_pattern(line, exact_pattern, exact, PLAN_FIELD_COUNT);

    for (PlanFieldId field = 0; field < PLAN_FIELD_COUNT; ++field) {
        if (!found[field]) continue;
        FieldValue value = shown[field];
        FieldValue full;
        if (have_exact && plan_field_form(field) == SCAN_FLOAT &&
            convert_token(exact[field], SCAN_FLOAT, full) &&
            same_in_two_decimals(full.x, value.x)) {
            value.x = full.x;
        }
        static_cast<void>(apply_plan_value(plan, ws, field, value));
    }
    return plan;
}
