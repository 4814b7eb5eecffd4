#include "file/plan_block.h"

#include <array>
#include <cstring>
#include <string_view>

#include "calc/plan_fields.h"
#include "calc/plan_layout.h"
#include "calc/rate_changes.h"
#include "file/line_lexer.h"
#include "file/saved_values.h"
#include "model/banner.h"
#include "model/number_format.h"
#include "model/text_output.h"
#include "reports/amortization.h"
#include "reports/plan_report.h"

namespace {

// Files saved before the amounts joined the saved values hold them in lines
// of their own after the value rows: this label, then four amounts a line in
// field order, each in the shortest form that reads back as the same float.
constexpr char EXACT_LABEL[] = "Exact Values:";
constexpr int EXACT_PER_LINE = 4;
constexpr int PLAN_AMOUNT_COUNT = 2 + PLAN_ONE_TIME_CAPACITY;
constexpr int EXACT_LINES = (PLAN_AMOUNT_COUNT + EXACT_PER_LINE - 1) / EXACT_PER_LINE;

// Field of the amount-th amount, counted in field order.
constexpr PlanFieldId amount_field(int amount) {
    int seen = 0;
    for (const PlanLayoutItem& item : PLAN_LAYOUT) {
        if (plan_field_kind(item.field) != PLAN_VALUE_AMOUNT) continue;
        if (seen++ == amount) return item.field;
    }
    return PLAN_NO_FIELD;
}
static_assert(amount_field(PLAN_AMOUNT_COUNT - 1) != PLAN_NO_FIELD);

// The pattern of value row `row`: the margin, then each item's lead, "[ ] "
// and a word.
void row_pattern(int row, char* out, std::size_t capacity) {
    std::size_t used = static_cast<std::size_t>(format_text(out, capacity, " "));
    for (const PlanLayoutItem& item : PLAN_LAYOUT) {
        if (item.row != row || item.page != PLAN_PAGE_EXTRAS) continue;
        char lead[PLAN_ROW_CAPACITY];
        plan_lead_text(lead, sizeof lead, item);
        used += static_cast<std::size_t>(
            format_text(out + used, used < capacity ? capacity - used : 0, "%s[ ] #", lead));
    }
}

// The raw bytes of `word`, cut to the room there is.
void keep_word(char (&out)[PLAN_TEXT_KEPT], std::string_view word) {
    const std::size_t length = word.size() < sizeof out - 1 ? word.size() : sizeof out - 1;
    std::memcpy(out, word.data(), length);
    out[length] = '\0';
}

bool same_in_two_decimals(float a, float b) {
    char shown_a[64];
    char shown_b[64];
    format_text(shown_a, sizeof shown_a, "%.2f", static_cast<double>(a));
    format_text(shown_b, sizeof shown_b, "%.2f", static_cast<double>(b));
    return std::strcmp(shown_a, shown_b) == 0;
}

// One amount in full precision, where none came before it.
void keep_exact(PlanBlockRecord& record, PlanFieldId field, std::string_view word) {
    FieldValue value;
    if (record.have_exact[field] || !convert_word(word, SCAN_FLOAT, value)) return;
    record.exact[field] = value;
    record.have_exact[field] = true;
}

// A line of amounts in the form files saved before held them; false for
// any other line. Its amounts are taken all or none.
bool read_exact_line(PlanBlockRecord& record, int exact_line, const char* line) {
    const char* at = skip_blanks(line);
    if (!match_literal(at, EXACT_LABEL)) return false;
    const int first = exact_line * EXACT_PER_LINE;
    const int expected =
        PLAN_AMOUNT_COUNT - first < EXACT_PER_LINE ? PLAN_AMOUNT_COUNT - first : EXACT_PER_LINE;
    std::string_view words[EXACT_PER_LINE];
    int count = 0;
    for (at = skip_blanks(at); *at != '\0'; at = skip_blanks(at)) {
        const char* end = token_end(at);
        if (count == expected) return true;
        words[count++] = std::string_view(at, static_cast<std::size_t>(end - at));
        at = end;
    }
    if (count != expected) return true;
    for (int i = 0; i < expected; ++i) keep_exact(record, amount_field(first + i), words[i]);
    return true;
}

// Lines after the value rows to look at for the rates the page shows, at most.
constexpr int PAGE_LINES_LOOKED_AT = 64;

// A line of the page that shows the item `field` and, after "[ ] ", its
// value: where it does, `value` is what follows.
bool shows_item(const char* line, PlanFieldId field, const char** value) {
    char label[PLAN_ROW_CAPACITY];
    plan_lead_text(label, sizeof label, PLAN_LAYOUT[static_cast<std::size_t>(field)], true);
    const char* at = skip_blanks(line);
    if (!match_label(at, label) || !match_literal(at, " [ ] ")) return false;
    *value = at;
    return true;
}

// Where the page shows whole cents, which only a saved line gives.
void note_printed_arithmetic(PlanBlockRecord& record, const char* line, std::int32_t line_number) {
    const char* value = nullptr;
    const char* cents = plan_arithmetic_word(PLAN_WHOLE_CENTS);
    if (shows_item(line, PLAN_FIELD_ARITHMETIC, &value) &&
        std::strncmp(value, cents, std::strlen(cents)) == 0)
        record.printed_line[PLAN_FIELD_ARITHMETIC] = line_number;
}

// A line of the page after the value rows: the rule and each rate change
// set are noted where the page shows them. False at the rule line that
// closes the page, or once as many lines as the page has are passed.
bool note_printed_rates(PlanBlockRecord& record, const char* line, std::int32_t line_number) {
    if (*skip_blanks(line) == '-') return false;
    // The rule's field, then each change's payment field, as their saved lines.
    for (int slot = -1; slot < PLAN_RATE_CHANGE_CAPACITY; ++slot) {
        const PlanFieldId field = slot >= 0
                                      ? plan_field_id(PLAN_GROUP_CHANGE, slot, CHANGE_PAYMENT_PART)
                                      : PLAN_FIELD_RULE;
        const char* value = nullptr;
        if (!shows_item(line, field, &value)) continue;
        const char first = *skip_blanks(value);
        if (field == PLAN_FIELD_RULE || (first >= '0' && first <= '9'))
            record.printed_line[field] = line_number;
        break;
    }
    return record.lines_after_heading < PLAN_VALUE_ROWS + PAGE_LINES_LOOKED_AT;
}

}  // namespace

bool write_plan_block(const Analysis& analysis, const AnalysisResults& results, TextSink dest) {
    if (!plan_is_set(analysis.plan)) return !std::ferror(dest.stream);
    write_text(dest, "\f\n\n     %s", BANNER_LINE);
    write_text(dest, "     %s", RULE_LINE);
    write_plan_heading(analysis.ws, dest);
    // Unmarked, so that every value row reads back by its pattern.
    write_plan_values(analysis, PLAN_NO_FIELD, false, dest);
    write_text(dest, "\n");
    write_plan_figures(results.comparison, dest);
    if (plan_has_rate_change(analysis.plan)) {
        write_text(dest, "\n");
        write_plan_rates(analysis, results, PLAN_NO_FIELD, dest);
    }
    write_text(dest, "     %s", RULE_LINE);
    if (std::ferror(dest.stream)) return false;
    RowWalk walk = start_rows(analysis, plan_row_rules(analysis.plan, EXTRAS_OF_PLAN));
    write_row_pages(walk, plan_table(analysis.plan), dest, printed_pages());
    return !std::ferror(dest.stream);
}

void write_plan_saved_values(const PrepaymentPlan& plan, TextSink dest) {
    if (!plan_is_set(plan)) return;
    for (const PlanLayoutItem& item : PLAN_LAYOUT) {
        if (plan_field_kind(item.field) != PLAN_VALUE_AMOUNT) continue;
        char label[PLAN_ROW_CAPACITY];
        plan_lead_text(label, sizeof label, item, true);
        char value[64];
        std::snprintf(value, sizeof value, SAVED_FLOAT_FORMAT,
                      static_cast<double>(plan_field_value(plan, item.field).x));
        write_text(dest, "     %-19s %s\n", label, value);
    }
    char label[PLAN_ROW_CAPACITY];
    // Without a rate change the lines are as before there were any.
    if (plan_has_rate_change(plan)) {
        plan_lead_text(label, sizeof label, PLAN_LAYOUT[PLAN_FIELD_RULE], true);
        write_text(dest, "     %-19s %d\n", label, plan.payment_rule);
        for (int i = 0; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
            const RateChange& change = plan.rate_changes[i];
            if (!rate_change_is_set(change)) continue;
            plan_lead_text(
                label, sizeof label,
                PLAN_LAYOUT[static_cast<std::size_t>(plan_field_id(PLAN_GROUP_CHANGE, i))], true);
            char rate[64];
            std::snprintf(rate, sizeof rate, SAVED_FLOAT_FORMAT,
                          static_cast<double>(change.annual_rate));
            write_text(dest, "     %-19s %d %s\n", label, change.payment, rate);
        }
    }
    // Only whole cents is written, so that a plan in the worksheet's
    // arithmetic is saved as it was before the choice existed.
    if (plan.arithmetic == PLAN_WHOLE_CENTS) {
        plan_lead_text(label, sizeof label, PLAN_LAYOUT[PLAN_FIELD_ARITHMETIC], true);
        write_text(dest, "     %-19s %s\n", label, SAVED_CENTS_WORD);
    }
}

namespace {

// A saved line of the rule ("# ") or of a rate change ("# #").
bool read_rate_saved_line(PlanBlockRecord& record, const char* start, std::int32_t line_number) {
    // The rule's field, then each change's payment field; its rate follows it.
    for (int slot = -1; slot < PLAN_RATE_CHANGE_CAPACITY; ++slot) {
        const bool change = slot >= 0;
        const PlanFieldId field =
            change ? plan_field_id(PLAN_GROUP_CHANGE, slot, CHANGE_PAYMENT_PART) : PLAN_FIELD_RULE;
        char label[PLAN_ROW_CAPACITY];
        plan_lead_text(label, sizeof label, PLAN_LAYOUT[static_cast<std::size_t>(field)], true);
        const char* at = start;
        if (!match_label(at, label)) continue;
        std::string_view words[2];
        FieldValue number;
        FieldValue rate;
        if (record.have_exact[field] ||
            !match_pattern(at, change ? " # #" : " #", words, change ? 2 : 1) ||
            !convert_word(words[0], SCAN_INTEGER, number) ||
            (change && !convert_word(words[1], SCAN_FLOAT, rate))) {
            return false;
        }
        record.exact[field] = number;
        record.have_exact[field] = true;
        if (change) {
            const PlanFieldId rate_field = plan_field_id(PLAN_GROUP_CHANGE, slot, CHANGE_RATE_PART);
            record.exact[rate_field] = rate;
            record.have_exact[rate_field] = true;
        }
        // The values after the label, for a message should the plan not take them.
        record.line[field] = line_number;
        std::snprintf(record.text[field], sizeof record.text[field], "%s", skip_blanks(at));
        return true;
    }
    return false;
}

}  // namespace

bool read_plan_saved_line(PlanBlockRecord& record, const char* line, std::int32_t line_number) {
    const char* start = skip_blanks(line);
    for (const PlanLayoutItem& item : PLAN_LAYOUT) {
        const PlanValueKind kind = plan_field_kind(item.field);
        if (kind != PLAN_VALUE_AMOUNT && kind != PLAN_VALUE_CHOICE) continue;
        char label[PLAN_ROW_CAPACITY];
        plan_lead_text(label, sizeof label, item, true);
        const char* at = start;
        if (!match_label(at, label)) continue;
        std::string_view word[1];
        FieldValue value;
        if (kind == PLAN_VALUE_CHOICE) {
            // The arithmetic is read here alone, as a value row would hold it.
            if (record.line[item.field] != 0 || !match_pattern(at, " #", word, 1)) return false;
            record.line[item.field] = line_number;
            record.row_matched[item.field] = true;
            keep_word(record.text[item.field], word[0]);
            record.found[item.field] =
                convert_plan_text(word[0], kind, record.shown[item.field]) == REFUSAL_NONE;
            return true;
        }
        if (record.have_exact[item.field] || !match_pattern(at, " #", word, 1) ||
            !convert_word(word[0], SCAN_FLOAT, value)) {
            return false;
        }
        record.exact[item.field] = value;
        record.have_exact[item.field] = true;
        return true;
    }
    return read_rate_saved_line(record, start, line_number);
}

bool feed_plan_block_line(PlanBlockRecord& record, const char* line, std::int32_t line_number) {
    if (!record.heading) {
        record.heading = std::strncmp(line, PLAN_BLOCK_HEADING, sizeof PLAN_BLOCK_HEADING - 1) == 0;
        return true;
    }
    // The value rows, each where it stands. The arithmetic's row, the first,
    // stands where files saved before it held a line of their own: it is
    // passed over, and the arithmetic read from the saved values.
    const int row = record.lines_after_heading++;
    if (row == PLAN_CHOICE_ROW) {
        note_printed_arithmetic(record, line, line_number);
        return true;
    }
    if (row < PLAN_VALUE_ROWS) {
        char pattern[PLAN_ROW_CAPACITY];
        row_pattern(row, pattern, sizeof pattern);
        const int count = plan_row_field_count(row);
        const PlanFieldId first = plan_row_first_field(row);
        std::string_view words[PLAN_FIELD_COUNT];
        const bool matched = match_pattern(line, pattern, words, count);
        for (int i = 0; i < count; ++i) {
            const auto field = static_cast<PlanFieldId>(first + i);
            record.line[field] = line_number;
            record.row_matched[field] = matched;
            if (!matched) {
                keep_word(record.text[field], skip_blanks(line));
                continue;
            }
            keep_word(record.text[field], words[i]);
            record.found[field] = convert_plan_text(words[i], plan_field_kind(field),
                                                    record.shown[field]) == REFUSAL_NONE;
        }
        return true;
    }
    // A file saved before the amounts joined the saved values: its lines of
    // amounts follow the rows. Then the rest of the page, for the rates it
    // shows.
    const int exact_line = row - PLAN_VALUE_ROWS;
    if (!record.past_exact_lines && exact_line < EXACT_LINES &&
        read_exact_line(record, exact_line, line))
        return true;
    record.past_exact_lines = true;
    return note_printed_rates(record, line, line_number);
}

PlanTaken take_plan_block(const PlanBlockRecord& record, const LoanWorksheet& ws) {
    PlanTaken taken;
    taken.plan = no_plan(ws);
    if (!record.heading) return taken;
    auto note = [&](PlanFieldId field, PlanLineFailure failure) {
        taken.notes[taken.note_count++] = {record.line[field], field, failure, record.text[field]};
    };
    for (PlanFieldId field = 0; field < PLAN_FIELD_RULE; ++field) {
        if (record.line[field] == 0) continue;
        if (!record.row_matched[field]) {
            // One row, one line: named once, by its first value.
            if (field == plan_row_first_field(PLAN_LAYOUT[static_cast<std::size_t>(field)].row)) {
                note(field, PLAN_LINE_NOT_FOUND);
            }
            continue;
        }
        if (!record.found[field]) {
            // A word that names no arithmetic is no number either, but it
            // is refused as a word: it is not allowed.
            note(field, plan_field_kind(field) == PLAN_VALUE_CHOICE ? PLAN_LINE_REFUSED
                                                                    : PLAN_LINE_NOT_A_NUMBER);
            continue;
        }
        FieldValue value = record.shown[field];
        if (record.have_exact[field] && same_in_two_decimals(record.exact[field].x, value.x)) {
            value.x = record.exact[field].x;
        }
        if (apply_plan_value(taken.plan, ws, field, value, PLAN_SAVED) != REFUSAL_NONE) {
            note(field, PLAN_LINE_REFUSED);
        }
    }
    // A setting the page shows that no saved line gives is lost: named.
    for (PlanFieldId field = 0; field < PLAN_FIELD_COUNT; ++field) {
        const bool saved =
            field == PLAN_FIELD_ARITHMETIC ? record.line[field] != 0 : record.have_exact[field];
        if (record.printed_line[field] != 0 && !saved) {
            taken.notes[taken.note_count++] = {record.printed_line[field], field,
                                               PLAN_LINE_NOT_SAVED, ""};
        }
    }
    // The rule, then each change, on the terms of the plan screen.
    RateChange changes[PLAN_RATE_CHANGE_CAPACITY] = {};
    PlanFieldId change_fields[PLAN_RATE_CHANGE_CAPACITY] = {};
    int count = 0;
    for (int slot = 0; slot < PLAN_RATE_CHANGE_CAPACITY; ++slot) {
        const PlanFieldId field = plan_field_id(PLAN_GROUP_CHANGE, slot, CHANGE_PAYMENT_PART);
        if (!record.have_exact[field]) continue;
        change_fields[count] = field;
        changes[count++] = {
            record.exact[field].n,
            record.exact[plan_field_id(PLAN_GROUP_CHANGE, slot, CHANGE_RATE_PART)].x};
    }
    if (!record.have_exact[PLAN_FIELD_RULE] && count == 0) return taken;
    const std::int16_t rule =
        record.have_exact[PLAN_FIELD_RULE] ? record.exact[PLAN_FIELD_RULE].n : PAYMENT_REAMORTIZED;
    // A candidate's plan, not yet the analysis's: its results are not kept.
    Analysis analysis = {ws, taken.plan};
    AnalysisResults results{};
    PlanEntry entries[PLAN_RATE_CHANGE_CAPACITY + 1];
    enter_rate_changes(analysis, results, rule, changes, count, entries, PLAN_SAVED);
    taken.plan = analysis.plan;
    if (record.have_exact[PLAN_FIELD_RULE] && !entries[count].stored) {
        note(PLAN_FIELD_RULE, PLAN_LINE_REFUSED);
    }
    for (int i = 0; i < count; ++i) {
        if (!entries[i].stored) note(change_fields[i], PLAN_LINE_REFUSED);
    }
    return taken;
}

void leave_out_rate_changes(PlanTaken& taken, const PlanBlockRecord& record) {
    for (RateChange& change : taken.plan.rate_changes) change.payment = 0;
    for (int slot = 0; slot < PLAN_RATE_CHANGE_CAPACITY; ++slot) {
        const PlanFieldId field = plan_field_id(PLAN_GROUP_CHANGE, slot, CHANGE_PAYMENT_PART);
        if (!record.have_exact[field]) continue;
        bool noted = false;
        for (int i = 0; i < taken.note_count; ++i) noted = noted || taken.notes[i].field == field;
        if (!noted && taken.note_count < PLAN_FIELD_COUNT) {
            taken.notes[taken.note_count++] = {record.line[field], field, PLAN_LINE_REFUSED,
                                               record.text[field]};
        }
    }
}

const char* plan_field_label(PlanFieldId field) {
    // An amount, the rule and a change by their own lead; a payment number or
    // month by the amount it belongs to, a rate by its change (the first part
    // of its slot), then its own lead.
    static const auto labels = [] {
        std::array<std::array<char, PLAN_ROW_CAPACITY>, PLAN_FIELD_COUNT> built{};
        for (const PlanLayoutItem& item : PLAN_LAYOUT) {
            char* out = built[static_cast<std::size_t>(item.field)].data();
            int used = 0;
            const PlanField& field = plan_field(item.field);
            if (field.part > 0) {
                const PlanFieldId first_part = plan_field_id(field.group, field.slot);
                used = plan_lead_text(out, PLAN_ROW_CAPACITY,
                                      PLAN_LAYOUT[static_cast<std::size_t>(first_part)], true);
                out[used++] = ' ';
            }
            plan_lead_text(out + used, PLAN_ROW_CAPACITY - static_cast<std::size_t>(used), item,
                           true);
        }
        return built;
    }();
    if (field < 0 || field >= PLAN_FIELD_COUNT) return "";
    return labels[static_cast<std::size_t>(field)].data();
}
