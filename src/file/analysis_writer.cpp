#include "file/analysis_writer.h"

#include <sys/stat.h>

#include "file/analysis_reader.h"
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
    struct stat found {};
    if (fstat(fileno(existing), &found) == 0 && found.st_size == 0) return FILE_DONE;
    return holds_analysis(existing) ? FILE_DONE : FILE_NOT_ANALYSIS;
}

}  // namespace

FileOutcome save_analysis_as(const Analysis& analysis, const AnalysisResults& results,
                             const char* name, CalendarDate date, KeptCopy* kept) {
    AnalysisSave save{&analysis, &results, date};
    return save_file_safely(
        name, SaveRequest{write_saved_analysis, &save, check_replaceable, nullptr}, kept);
}

FileOutcome save_analysis_as(const Analysis& analysis, const char* name, CalendarDate date,
                             KeptCopy* kept) {
    return save_analysis_as(analysis, results_of(analysis), name, date, kept);
}
