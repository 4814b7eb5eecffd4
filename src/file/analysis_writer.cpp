#include "file/analysis_writer.h"

#include <sys/stat.h>

#include "file/analysis_reader.h"
#include "file/cost_block.h"
#include "file/plan_block.h"
#include "file/safe_save.h"
#include "file/saved_values.h"
#include "model/banner.h"
#include "model/text_output.h"
#include "model/worksheet_layout.h"
#include "reports/amortization.h"
#include "reports/graph.h"

void write_worksheet_block(const LoanWorksheet& ws, TextSink dest, CalendarDate date) {
    const LayoutView view{NO_FIELD, false, true};
    write_text(dest, "\n\n     ");
    write_text(dest, "%s", BANNER_LINE);
    write_text(dest, "     ");
    write_text(dest, "%s", RULE_LINE);
    std::int16_t screen_row = WORKSHEET_LAYOUT[0].screen_row;
    for (const LayoutRow& row : WORKSHEET_LAYOUT) {
        for (; screen_row < row.screen_row; ++screen_row) write_text(dest, "\n");
        char text[LAYOUT_ROW_CAPACITY];
        format_layout_row(text, sizeof text, row, ws, view, date);
        write_text(dest, "%s", text);
        ++screen_row;
    }
    write_text(dest, "     ");
    write_text(dest, "%s", RULE_LINE);
    write_text(dest, "\n");
}

void write_saved_values(const Analysis& analysis, TextSink dest) {
    const LoanWorksheet& ws = analysis.ws;
    write_text(dest, "\n     %s\n", SAVED_VALUES_HEADING);
    for (const LayoutItem* item : SAVED_VALUE_ITEMS) {
        if (item->real != nullptr) {
            char value[64];
            std::snprintf(value, sizeof value, SAVED_FLOAT_FORMAT,
                          static_cast<double>(ws.*item->real));
            write_text(dest, "     %s %s\n", item->label, value);
        } else if (item->value == LAYOUT_MONTH) {
            const YearMonth date = decode_month_index(ws.*item->whole);
            write_text(dest, "     %s %d-%d\n", item->label, date.month, date.year);
        } else {
            write_text(dest, "     %s %d\n", item->label, ws.*item->whole);
        }
    }
    write_plan_saved_values(analysis.plan, dest);
    write_cost_saved_values(analysis.costs, dest);
    write_text(dest, "     %s\n", SAVED_VALUES_END);
}

bool write_analysis(const Analysis& analysis, const AnalysisResults& results, std::FILE* stream,
                    CalendarDate date) {
    // An analysis file's lines end in CR LF.
    const TextSink dest{stream, LineEnds::CR_LF};
    const LoanWorksheet& ws = analysis.ws;
    // The stream's error flag is sticky: once a write has failed nothing more
    // is worth writing, and the caller's flush and close report it as well.
    write_worksheet_block(ws, dest, date);
    if (std::ferror(stream)) return false;
    if (ws.amount_financed > 0) {
        // The graph heading shows the same date as line 5, also across midnight.
        write_graph(ws, dest, date);
        if (std::ferror(stream)) return false;
    }
    write_amortization(analysis, dest);
    if (std::ferror(stream)) return false;
    write_saved_values(analysis, dest);
    if (std::ferror(stream)) return false;
    if (!write_cost_block(analysis, dest)) return false;
    return write_plan_block(analysis, results, dest);
}

bool write_analysis(const Analysis& analysis, std::FILE* stream, CalendarDate date) {
    return write_analysis(analysis, results_of(analysis), stream, date);
}

namespace {

struct AnalysisSave {
    const Analysis* analysis;
    const AnalysisResults* results;
    CalendarDate date;
};

bool write_saved_analysis(std::FILE* dest, void* context) {
    const auto* save = static_cast<const AnalysisSave*>(context);
    return write_analysis(*save->analysis, *save->results, dest, save->date);
}

// A save may replace a new file, an empty one or an analysis; any other
// regular file (a program, a letter) is someone's data that the name happens
// to match. `existing` is the file the name held when the save began, so
// that what was checked is what the save replaces.
FileOutcome check_replaceable(std::FILE* existing, void* /*context*/) {
    if (holds_analysis(existing)) return FILE_DONE;
    // Empty, or a file of the program's own that a save cut off before its
    // first value: no more than its first lines.
    constexpr long CUT_START_MAX_BYTES = 512;
    if (std::ferror(existing) || std::fseek(existing, 0, SEEK_END) != 0) return FILE_NOT_ANALYSIS;
    const long size = std::ftell(existing);
    return size >= 0 && size < CUT_START_MAX_BYTES && begins_as_written(existing)
               ? FILE_DONE
               : FILE_NOT_ANALYSIS;
}

// Whether an analysis ends as the writer ends one: a file written in place
// and cut off by a kill does not.
bool holds_whole_analysis(std::FILE* file, void* /*context*/) {
    const AnalysisRecord record = parse_analysis(file);
    return record.found > 0 && record.cut == FILE_WHOLE && !std::ferror(file);
}

}  // namespace

FileOutcome save_analysis_as(const Analysis& analysis, const AnalysisResults& results,
                             const char* name, CalendarDate date, SaveDetail* detail) {
    AnalysisSave save{&analysis, &results, date};
    return save_file_safely(
        name,
        SaveRequest{write_saved_analysis, &save, check_replaceable, nullptr, holds_whole_analysis},
        detail);
}

FileOutcome save_analysis_as(const Analysis& analysis, const char* name, CalendarDate date,
                             SaveDetail* detail) {
    return save_analysis_as(analysis, results_of(analysis), name, date, detail);
}
