/*
 * Carries a loan's costs out to an analysis file and back. Writing and reading both walk
 * COST_FIELDS, so one table of labels decides what is written and what is recognised. Reading has
 * two stages: read_cost_saved_line stores each word and its conversion in a CostBlockRecord, and
 * take_cost_lines later applies them against the worksheet.
 */
#include "file/cost_block.h"

#include <cstring>
#include <string_view>

#include "file/line_lexer.h"
#include "model/banner.h"
#include "reports/cost_report.h"

void write_cost_saved_values(const LoanCosts& costs, TextSink dest) {
    for (const CostField& field : COST_FIELDS) {
        if (!cost_field_is_set(costs, field.field)) continue;
        char value[64];
        cost_saved_text(value, sizeof value, costs, field.field);
        write_text(dest, "     %-19s %s\n", field.label, value);
    }
}

bool write_cost_block(const Analysis& analysis, TextSink dest) {
    // Without costs nothing is written, but an earlier write error on the stream still gives
    // false.
    if (!costs_are_set(analysis.costs)) return !std::ferror(dest.stream);
    write_text(dest, "\f\n\n     %s", BANNER_LINE);
    write_text(dest, "     %s", RULE_LINE);
    write_costs_text(analysis, dest);
    write_text(dest, "     %s", RULE_LINE);
    return !std::ferror(dest.stream);
}

bool read_cost_saved_line(CostBlockRecord& record, const char* line, std::int32_t line_number) {
    const char* start = skip_blanks(line);
    for (const CostField& field : COST_FIELDS) {
        const char* at = start;
        if (!match_label(at, field.label)) continue;
        std::string_view word[1];
        // A repeated label returns false here, so the first line's value stands.
        if (record.line[field.field] != 0 || !match_pattern(at, " #", word, 1)) return false;
        record.any = true;
        record.line[field.field] = line_number;
        // Cuts only the kept text: a 60-character word leaves 47 and the NUL, while the conversion
        // below sees all 60.
        const std::size_t length =
            word[0].size() < COST_TEXT_KEPT - 1 ? word[0].size() : COST_TEXT_KEPT - 1;
        std::memcpy(record.text[field.field], word[0].data(), length);
        record.text[field.field][length] = '\0';
        FieldValue& value = record.value[field.field];
        // Amounts and percentages at full precision, as the writer gives them.
        record.converted[field.field] =
            field.kind == COST_VALUE_AMOUNT || field.kind == COST_VALUE_PERCENT
                ? convert_word(word[0], SCAN_FLOAT, value)
                : convert_cost_text(word[0], field.kind, value) == REFUSAL_NONE;
        return true;
    }
    return false;
}

CostsTaken take_cost_lines(const CostBlockRecord& record, const LoanWorksheet& ws) {
    CostsTaken taken;
    // Values go in by ascending field, each applied to the costs accepted so far.
    for (CostFieldId field = 0; field < COST_FIELD_COUNT; ++field) {
        if (record.line[field] == 0) continue;
        CostLineFailure failure = COST_LINE_NOT_A_NUMBER;
        if (record.converted[field]) {
            if (apply_cost_value(taken.costs, ws, field, record.value[field], COST_SAVED) ==
                REFUSAL_NONE) {
                continue;
            }
            failure = COST_LINE_REFUSED;
        }
        // At most one note per field, so the array cannot overflow; its text points into `record`,
        // which must outlive the result.
        taken.notes[taken.note_count++] = {record.line[field], field, failure, record.text[field]};
    }
    return taken;
}
