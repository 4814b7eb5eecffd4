#include "file/analysis_reader.h"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "calc/commit.h"
#include "calc/field_rules.h"
#include "calc/recalculate.h"
#include "file/regular_file.h"
#include "file/safe_save.h"
#include "file/saved_values.h"
#include "model/banner.h"
#include "model/worksheet_layout.h"

namespace {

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
        note_not_taken(report, saved.line, item->label, NOT_TAKEN_NOT_AS_PRINTED, saved.text,
                       printed.line);
    } else if (!saved_member_follows(ws, field, saved.value.x)) {
        note_not_taken(report, saved.line, item->label, NOT_TAKEN_DOES_NOT_FOLLOW, saved.text);
    } else {
        member = saved.value.x;
    }
}

// In line order, so that the first named is the first in the file; a cut
// named first stays first, as it explains the rest.
void put_in_line_order(ReadReport& report) {
    NotTaken* from = report_names_cut(report) ? report.items + 1 : report.items;
    std::stable_sort(from, report.items + report.kept,
                     [](const NotTaken& a, const NotTaken& b) { return a.line < b.line; });
}

// One application of a record under way: the worksheet it fills, the
// recalculation after each value, and what it has not taken.
struct Application {
    LoanWorksheet* ws;
    Recalculation recalc;
    ReadReport report;
};

const int REMAINING_PAYMENTS_INDEX =
    saved_index_of(layout_item_showing(&LoanWorksheet::remaining_payments));

// The value of one line, and the members it lets the saved values give.
void apply_line(Application& to, const AnalysisRecord& record, const ReadLine& entry) {
    LoanWorksheet& ws = *to.ws;
    ReadReport& report = to.report;
    const LayoutItem& item = *layout_item_of(entry.field);
    const int index = saved_index_of(&item);
    const FoundValue& found = record.values[entry.field - FIRST_READ_FIELD];
    const FoundValue& saved = record.saved[index];
    const bool use_saved = saved_as_printed(found, saved, item);
    if (saved.matched && !use_saved) {
        note_not_taken(report, saved.line, item.label, NOT_TAKEN_NOT_AS_PRINTED, saved.text,
                       entry.line);
    }
    if (!found.matched) note_not_taken(report, entry.line, item.label, found.failure, found.text);
    // A count of remaining payments stands until a recalculation can count
    // them: the count saved is what the worksheet kept.
    const FoundValue& count = record.saved[REMAINING_PAYMENTS_INDEX];
    if (entry.field == FIELD_REMAINING_PAYMENT && count.matched) {
        ws.remaining_payments = count.value.n;
    }
    LoanWorksheet before = ws;
    bool taken = false;
    if (found.matched) {
        // A hand-edited value the editor would refuse (a negative price,
        // payments beyond the term) is refused here too, and the line then
        // counts as one that gave nothing: the recalculation runs all the
        // same.
        taken = apply_field_rule(ws, entry.field, use_saved ? saved.value : found.value,
                                 use_saved ? VALUE_SAVED : VALUE_FROM_FILE);
        if (!taken) note_not_taken(report, entry.line, item.label, NOT_TAKEN_REFUSED, found.text);
    }
    if (!to.recalc(ws, entry.field) && found.matched) {
        // The recalculation refused the value (its results would not fit the
        // worksheet) and changed nothing. Take the value back and go on as
        // for a line that does not match, so a crafted file cannot leave the
        // worksheet in a state the recalculation refused. A refusal of this
        // second run leaves the worksheet as it was too.
        ws = before;
        static_cast<void>(to.recalc(ws, entry.field));
        if (taken) {
            note_not_taken(report, entry.line, item.label, NOT_TAKEN_DOES_NOT_FIT, found.text);
        }
    }
    // The members the nine values do not fix, where the values that tie them
    // have been read; the next recalculation derives the rest.
    if (entry.field == FIELD_DOWN_PAYMENT) {
        take_saved_member(ws, record, FIELD_AMOUNT_FINANCED, report);
        take_saved_member(ws, record, FIELD_PERCENT_DOWN, report);
    } else if (entry.field == FIELD_TERM_MONTHS) {
        take_saved_member(ws, record, FIELD_TERM_YEARS, report);
    }
}

// After the last line: a count saved that no recalculation kept, and the
// section's lines that held no value, all in line order.
void finish_application(Application& to, const AnalysisRecord& record, ReadReport* report_out) {
    ReadReport& report = to.report;
    const FoundValue& count = record.saved[REMAINING_PAYMENTS_INDEX];
    if (count.matched && to.ws->remaining_payments != count.value.n) {
        const LayoutItem& item = *SAVED_VALUE_ITEMS[REMAINING_PAYMENTS_INDEX];
        const FoundValue& printed = record.printed[REMAINING_PAYMENTS_INDEX];
        note_not_taken(report, count.line, item.label,
                       saved_as_printed(printed, count, item) ? NOT_TAKEN_DOES_NOT_FOLLOW
                                                              : NOT_TAKEN_NOT_AS_PRINTED,
                       count.text, printed.line);
    }
    if (report_out == nullptr) return;
    for (int i = 0; i < record.section_lines.kept; ++i) {
        const NotTaken& item = record.section_lines.items[i];
        note_not_taken(report, item.line, item.label, item.reason, item.text);
    }
    report.total += record.section_lines.total - record.section_lines.kept;
    put_in_line_order(report);
    // A file cut short is named before anything else: it explains the rest.
    if (record.cut != FILE_WHOLE) {
        if (report.kept == NOT_TAKEN_CAPACITY) --report.kept;
        std::copy_backward(report.items, report.items + report.kept,
                           report.items + report.kept + 1);
        ++report.kept;
        ++report.total;
        report.items[0] = NotTaken{};
        report.items[0].line = record.lines;
        report.items[0].reason = NOT_TAKEN_CUT_SHORT;
        report.items[0].cut = record.cut;
        report.items[0].term = record.values[FIELD_TERM_MONTHS - FIRST_READ_FIELD].value.n;
    }
    *report_out = report;
}

}  // namespace

void apply_analysis(LoanWorksheet& ws, const AnalysisRecord& record, Recalculation recalc,
                    ReadReport* report) {
    Application to{&ws, recalc, {}};
    for (const ReadLine& entry : READ_LINES) apply_line(to, record, entry);
    finish_application(to, record, report);
}

std::int16_t take_analysis(LoanWorksheet& ws, const AnalysisRecord& record, ReadReport* report) {
    // The lines come in FieldId order, not in the order the values were
    // typed: halfway through, a rate may stand beside the full term before
    // the balloon that shortens the total has been read, and that total need
    // not fit its column. So the record is applied with results that need
    // only be finite, and taken when the worksheet it ends with fits the
    // screen, as every file the program writes does. Only where it does not
    // is the record applied again from the start, refusing each value whose
    // results do not fit.
    LoanWorksheet whole = ws;
    Application to_whole{&whole, recalculate_finite, {}};
    for (const ReadLine& entry : READ_LINES) apply_line(to_whole, record, entry);
    ReadReport taken;
    if (worksheet_fits_screen(whole)) {
        finish_application(to_whole, record, &taken);
        ws = whole;
    } else {
        Application to_fitting{&ws, recalculate_fitting, {}};
        for (const ReadLine& entry : READ_LINES) apply_line(to_fitting, record, entry);
        finish_application(to_fitting, record, &taken);
    }
    if (report != nullptr) *report = taken;
    return record.found;
}

std::int16_t read_analysis_from(Analysis& analysis, AnalysisResults& results, std::FILE* source,
                                ReadReport* report) {
    // One pass gives the worksheet block, the saved values and the plan
    // block; the plan is checked against the worksheet the same file gave.
    return read_record(analysis, results, parse_analysis(source), report);
}

std::int16_t read_record(Analysis& analysis, AnalysisResults& results, const AnalysisRecord& record,
                         ReadReport* report) {
    Analysis candidate = analysis;
    const std::int16_t found = take_analysis(candidate.ws, record, report);
    PlanTaken plan = take_plan_block(record.plan, candidate.ws);
    candidate.plan = plan.plan;
    const CostsTaken costs = take_cost_lines(record.costs, candidate.ws);
    candidate.costs = costs.costs;
    // The worksheet, its plan and its costs are committed as one change. Each rate
    // change has been entered on the plan screen's terms, one that cannot
    // work with this worksheet left out and noted, so the commit takes what
    // is left; were it refused all the same, the file's rate changes are
    // left out whole, each noted, and the rest is taken.
    if (!rate_check_passed(commit_analysis(analysis, results, candidate, PLAN_AS_GIVEN))) {
        leave_out_rate_changes(plan, record.plan);
        candidate.plan = plan.plan;
        static_cast<void>(commit_analysis(analysis, results, candidate, PLAN_AS_GIVEN));
    }
    for (int i = 0; report != nullptr && i < plan.note_count; ++i) {
        const PlanLineNote& item = plan.notes[i];
        static constexpr NotTakenReason REASONS[] = {NOT_TAKEN_NOT_FOUND, NOT_TAKEN_NOT_A_NUMBER,
                                                     NOT_TAKEN_REFUSED,
                                                     NOT_TAKEN_SAVED_LINE_MISSING};
        note_not_taken(*report, item.line, plan_field_label(item.field), REASONS[item.failure],
                       item.text);
    }
    for (int i = 0; report != nullptr && i < costs.note_count; ++i) {
        const CostLineNote& item = costs.notes[i];
        note_not_taken(
            *report, item.line, COST_FIELDS[item.field].label,
            item.failure == COST_LINE_REFUSED ? NOT_TAKEN_REFUSED : NOT_TAKEN_NOT_A_NUMBER,
            item.text);
    }
    // The rate changes and the costs stand among the saved values, before the plan block.
    if (report != nullptr) put_in_line_order(*report);
    return found;
}

std::int16_t read_analysis_from(Analysis& analysis, std::FILE* source, ReadReport* report) {
    AnalysisResults results{};  // not kept
    return read_analysis_from(analysis, results, source, report);
}

bool begins_as_written(std::FILE* source) {
    // The first lines the writer writes, as far as the file goes; a CR may
    // stand before each line end, or not.
    static const std::string start =
        std::string("\n\n     ") + BANNER_LINE + "     " + RULE_LINE + "     Analysis Title";
    if (std::fseek(source, 0, SEEK_SET) != 0) return false;
    std::size_t matched = 0;
    for (int ch; matched < start.size() && (ch = std::getc(source)) != EOF;) {
        if (ch == '\r' && start[matched] == '\n') continue;
        if (ch != static_cast<unsigned char>(start[matched])) return false;
        ++matched;
    }
    return !std::ferror(source);
}

FileOutcome read_analysis_named(Analysis& analysis, AnalysisResults& results, const char* name,
                                ReadReport* report) {
    std::FILE* source = open_regular_file(name);
    if (source == nullptr) return FILE_CANNOT_OPEN;
    // Read into a copy, committed there: a file that is no analysis changes
    // nothing at all.
    Analysis read = analysis;
    AnalysisResults read_results = results;
    ReadReport read_report;
    const AnalysisRecord record = parse_analysis(source);
    if (std::ferror(source)) {
        const int reason = errno;
        std::fclose(source);
        errno = reason;
        return FILE_CANNOT_READ;
    }
    const std::int16_t found = read_record(read, read_results, record, &read_report);
    // Empty, or cut off before its first value line, as a save cut off
    // leaves a file: that is named, not taken for another kind of file.
    const bool cut_before_values = found == 0 && record.cut == CUT_IN_BLOCK &&
                                   record.lines <= READ_LINES[0].line && begins_as_written(source);
    std::fclose(source);
    if (cut_before_values) return FILE_CUT_SHORT;
    if (found == 0) return FILE_NOT_ANALYSIS;
    analysis = read;
    results = read_results;
    if (report != nullptr) *report = read_report;
    return FILE_DONE;
}

FileOutcome read_analysis_named(Analysis& analysis, const char* name, ReadReport* report) {
    AnalysisResults results{};  // not kept
    return read_analysis_named(analysis, results, name, report);
}

bool report_names_cut(const ReadReport& report) {
    return report.kept > 0 && report.items[0].reason == NOT_TAKEN_CUT_SHORT;
}

bool whole_copy_beside(const char* name, char* shown, std::size_t capacity) {
    char real[PATH_MAX];
    char copy[PATH_MAX];
    if (realpath(name, real) == nullptr || !backup_name_of(real, copy, sizeof copy)) return false;
    std::FILE* source = open_regular_file(copy);
    if (source == nullptr) return false;
    const AnalysisRecord record = parse_analysis(source);
    std::fclose(source);
    if (record.found == 0 || record.cut != FILE_WHOLE) return false;
    // Beside a name that is no link, the copy is that name and a tilde;
    // beside a link's target, the copy's own path says where it is.
    struct stat link {};
    const bool plain = lstat(name, &link) == 0 && !S_ISLNK(link.st_mode);
    const int length = plain ? std::snprintf(shown, capacity, "%s~", name)
                             : std::snprintf(shown, capacity, "%s", copy);
    return length >= 0 && static_cast<std::size_t>(length) < capacity;
}

bool holds_analysis(std::FILE* source) {
    return parse_analysis(source, PARSE_VALUE_LINES).found > 0;
}
