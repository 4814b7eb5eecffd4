// Save and read back: a worksheet built from the input through the field
// editor is saved and read into a fresh worksheet; every member must come
// back bit for bit, the reader must take every value of the file, and the
// prepayment plan saved with it must come back exactly. The text saved, cut
// at a point the input chooses, must read with the cut named, or read
// everything, or end where a file without saved values ends.
//   record: field, then an amount in cents (4 bytes, signed) for a money,
//           rate or years field, or a whole number (2 bytes) for the others.
//           A field byte of 0xE0 or more is a plan value instead: the plan
//           field (byte % PLAN_FIELD_RULE, one of the extras; for 0xFF, the
//           next byte % PLAN_FIELD_COUNT, the rate changes and the payment
//           rule among them), then 4 bytes of an amount or a rate in
//           thousandths, 2 bytes of a whole number otherwise. A field byte
//           of 0xFE is a cost instead: the next byte % COST_FIELD_COUNT,
//           then 4 bytes of an amount or a percentage in thousandths, for
//           the closing a month, a day and two bytes of a year, for the day
//           count one byte choosing 365, 360 or 364. The costs must come
//           back exactly too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/commit.h"
#include "calc/plan_fields.h"
#include "calc/rate_changes.h"
#include "calc/recalculate.h"
#include "entry/cost_editor.h"
#include "entry/field_editor.h"
#include "entry/plan_editor.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file/plan_block.h"
#include "fuzz_checks.h"
#include "screens/read_messages.h"

namespace {

constexpr std::uint8_t PLAN_RECORD = 0xE0;
constexpr std::uint8_t PLAN_ANY_FIELD = 0xFF;
constexpr std::uint8_t COST_RECORD = 0xFE;

std::uint32_t four_bytes(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// One cost record after its code: the value typed on the costs page. Returns
// the bytes it took, or 0 where the input ends first.
std::size_t enter_cost_record(Analysis& analysis, AnalysisResults& results,
                              const std::uint8_t* data, std::size_t left) {
    if (left < 1) return 0;
    const auto field = static_cast<CostFieldId>(data[0] % COST_FIELD_COUNT);
    char line[32];
    std::size_t used = 1;
    switch (COST_FIELDS[field].kind) {
        case COST_VALUE_AMOUNT:
        case COST_VALUE_PERCENT: {
            if (left < 5) return 0;
            const std::uint32_t thousandths = four_bytes(data + 1);
            std::snprintf(line, sizeof line, "%u.%03u", thousandths / 1000 % 100000000,
                          thousandths % 1000);
            used += 4;
            break;
        }
        case COST_VALUE_DATE:
            if (left < 5) return 0;
            std::snprintf(line, sizeof line, "%d-%d-%04d", data[1] % 13, data[2] % 32,
                          (data[3] | data[4] << 8) % 2800);
            used += 4;
            break;
        case COST_VALUE_DAY_COUNT: {
            if (left < 2) return 0;
            static constexpr const char* COUNTS[] = {"365", "360", "364"};
            std::snprintf(line, sizeof line, "%s", COUNTS[data[1] % 3]);
            used += 1;
            break;
        }
    }
    static_cast<void>(enter_cost_value(analysis, results, field, line));
    return used;
}

// Aborts unless the costs read back are the costs saved, bit for bit.
void expect_same_costs(const LoanCosts& saved, const LoanCosts& back) {
    if (same_costs(saved, back)) return;
    for (CostFieldId field = 0; field < COST_FIELD_COUNT; ++field) {
        char a[64];
        char b[64];
        cost_saved_text(a, sizeof a, saved, field);
        cost_saved_text(b, sizeof b, back, field);
        std::fprintf(stderr, "%s saved %s, read back %s\n", COST_FIELDS[field].label, a, b);
    }
    std::abort();
}

bool is_integer_field(FieldId field) {
    return field == FIELD_TERM_MONTHS || field == FIELD_PAYMENTS_PAID ||
           field == FIELD_INTEREST_YEAR;
}

// Where the saved text is cut: a point anywhere in it that the input's last
// four bytes choose, as a fraction of the text, so that a mutation of them
// moves the cut and nothing else the fuzzer learns to aim at.
std::size_t cut_point(const std::uint8_t* data, std::size_t size, std::size_t length) {
    std::uint32_t fraction = 0;
    for (std::size_t i = size < 4 ? 0 : size - 4; i < size; ++i) fraction = fraction << 8 | data[i];
    return static_cast<std::size_t>((static_cast<std::uint64_t>(fraction) * (length + 1)) >> 32);
}

// True when `text` ends as a whole file of the form without saved values
// ends: after its worksheet block alone, or after a rule line that closes
// the graph or a page. Such a cut cannot be told from that file.
bool ends_as_file_without_saved_values(std::string_view text) {
    if (text.find("Saved Values (full precision)") != std::string_view::npos) return false;
    if (std::count(text.begin(), text.end(), '\n') == WORKSHEET_BLOCK_LINES) return true;
    const std::string_view rule =
        "----------------------------------------------------------------------\r\n";
    return text.size() >= rule.size() && text.substr(text.size() - rule.size()) == rule;
}

// The saved text cut at `cut` reads either with the cut named first, or
// everything in it (the worksheet and, from a whole file, the plan), or,
// where the cut cannot be told, as a file without saved values reads.
void check_cut_read(const char* text, std::size_t length, std::size_t cut,
                    const LoanWorksheet& saved, const PrepaymentPlan* saved_plan,
                    const LoanCosts* saved_costs) {
    if (cut == 0) return;  // an empty text is no analysis
    std::FILE* part = fmemopen(const_cast<char*>(text), cut, "r");
    if (part == nullptr) return;
    LoanWorksheet back = first_screen_worksheet();
    static ReadReport report;
    const AnalysisRecord record = parse_analysis(part);
    static_cast<void>(take_analysis(back, record, &report));
    std::fclose(part);
    if (record.found == 0 || report_names_cut(report)) return;
    if (cut < length && ends_as_file_without_saved_values(std::string_view(text, cut))) return;
    if (report.total != 0) {
        std::fprintf(stderr, "cut at %zu of %zu: not named, %d values not read\n", cut, length,
                     report.total);
        std::abort();
    }
    expect_same_worksheet(saved, back);
    if (saved_plan != nullptr)
        expect_same_plan(*saved_plan, take_plan_block(record.plan, back).plan);
    if (saved_costs != nullptr)
        expect_same_costs(*saved_costs, take_cost_lines(record.costs, back).costs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Analysis analysis = {first_screen_worksheet(), {}};
    LoanWorksheet& ws = analysis.ws;
    PrepaymentPlan& plan = analysis.plan;
    plan = no_plan(ws);
    AnalysisResults results = results_of(analysis);
    std::size_t at = 0;
    while (at < size) {
        if (data[at] == COST_RECORD) {
            const std::size_t used =
                enter_cost_record(analysis, results, data + at + 1, size - at - 1);
            if (used == 0) break;
            at += 1 + used;
            continue;
        }
        if (data[at] >= PLAN_RECORD) {
            // 0xFF names any field in the byte after it; the other codes
            // name the extras' fields alone, as seeds written before the
            // rate changes have them.
            PlanFieldId field = static_cast<PlanFieldId>(data[at] % PLAN_FIELD_RULE);
            if (data[at++] == PLAN_ANY_FIELD) {
                if (at >= size) break;
                field = static_cast<PlanFieldId>(data[at++] % PLAN_FIELD_COUNT);
            }
            char line[32];
            if (plan_field_kind(field) == PLAN_VALUE_CHOICE) {
                // The arithmetic, by its words: w, worksheet, c or cents.
                if (at + 1 > size) break;
                static constexpr const char* WORDS[] = {"w", "worksheet", "c", "cents"};
                std::snprintf(line, sizeof line, "%s", WORDS[data[at++] % 4]);
            } else if (plan_field_form(field) == SCAN_FLOAT) {
                if (at + 4 > size) break;
                const std::uint32_t thousandths = static_cast<std::uint32_t>(data[at]) |
                                                  static_cast<std::uint32_t>(data[at + 1]) << 8 |
                                                  static_cast<std::uint32_t>(data[at + 2]) << 16 |
                                                  static_cast<std::uint32_t>(data[at + 3]) << 24;
                at += 4;
                std::snprintf(line, sizeof line, "%u.%03u", thousandths / 1000 % 100000000,
                              thousandths % 1000);
            } else {
                if (at + 2 > size) break;
                std::snprintf(line, sizeof line, "%d",
                              static_cast<std::int16_t>(data[at] | data[at + 1] << 8));
                at += 2;
            }
            PlanFieldId marked = field;
            enter_plan_value(analysis, results, marked, line);
            continue;
        }
        FieldId field = static_cast<FieldId>(1 + data[at++] % 14);
        char line[32];
        if (field == FIELD_FIRST_PAYMENT || field == FIELD_LAST_PAYMENT) {
            if (at + 3 > size) break;
            int month = 1 + data[at] % 12;
            int year = 1 + ((data[at + 1] | data[at + 2] << 8) % 2700);
            at += 3;
            std::snprintf(line, sizeof line, "%d-%d", month, year);
        } else if (is_integer_field(field)) {
            if (at + 2 > size) break;
            std::snprintf(line, sizeof line, "%d",
                          static_cast<std::int16_t>(data[at] | data[at + 1] << 8));
            at += 2;
        } else {
            if (at + 4 > size) break;
            std::int32_t cents =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(data[at]) |
                                          static_cast<std::uint32_t>(data[at + 1]) << 8 |
                                          static_cast<std::uint32_t>(data[at + 2]) << 16 |
                                          static_cast<std::uint32_t>(data[at + 3]) << 24);
            at += 4;
            long long whole = cents / 100;
            int part = static_cast<int>(std::llabs(cents % 100));
            std::snprintf(line, sizeof line, "%s%lld.%02d", cents < 0 && whole == 0 ? "-" : "",
                          whole, part);
        }
        // As the command loop takes an edit: on a copy, committed with the
        // plan. Refused values, recalculations and commits change nothing;
        // the checks below hold either way.
        LoanWorksheet candidate = ws;
        static_cast<void>(enter_field_value(candidate, field, line));
        static_cast<void>(recalculate(candidate, field));
        static_cast<void>(commit_worksheet(analysis, results, candidate));
    }
    check_worksheet(ws);
    // The commit holds no analysis whose rate changes the rule refuses.
    if (check_rate_changes(analysis).problem != RATE_PROBLEM_NONE) {
        std::fprintf(stderr, "an analysis whose rate changes cannot work was committed\n");
        std::abort();
    }
    // The commits kept the results held beside the analysis in step; the
    // save reads them.
    if (!same_results(results, results_of(analysis))) {
        std::fprintf(stderr, "the results held are not the analysis's own\n");
        std::abort();
    }
    // The plan entered, over a term of more than 1,200 months, where whole
    // cents meet a payment within a hair of the interest; a shorter one is
    // checked as it reads back, below.
    if (ws.term_months > 1200) check_plan(plan, ws, INT16_MAX);

    // The whole file for loans of up to fifty years; beyond that the block
    // and the saved values alone, since writing thousands of schedule rows
    // would slow every run and the reader does not read them.
    static char buffer[4 << 20];
    std::FILE* file = fmemopen(buffer, sizeof buffer, "w+");
    if (file == nullptr) return 0;
    const CalendarDate date{2026, 12, 20};
    const bool whole = ws.term_months <= 600;
    if (whole) {
        if (!write_analysis(analysis, results, file, date)) std::abort();
    } else {
        // Without the plan block, the plan's lines would announce a block
        // the text does not hold: the plan is left out with it.
        write_worksheet_block(ws, {file, LineEnds::CR_LF}, date);
        write_saved_values({ws, no_plan(ws)}, {file, LineEnds::CR_LF});
    }
    if (std::getenv("ROUNDTRIP_SHOW") != nullptr) {
        std::fflush(file);
        std::fputs(buffer, stderr);
    }
    std::fflush(file);
    const auto length = static_cast<std::size_t>(std::ftell(file));
    std::rewind(file);
    LoanWorksheet back = first_screen_worksheet();
    static ReadReport report;
    const AnalysisRecord record = parse_analysis(file);
    static_cast<void>(take_analysis(back, record, &report));
    const PlanTaken taken = take_plan_block(record.plan, back);
    const PrepaymentPlan& plan_back = taken.plan;
    const CostsTaken costs_taken = take_cost_lines(record.costs, back);
    if (costs_taken.note_count != 0) {
        std::fprintf(stderr, "cost line %d not read\n", costs_taken.notes[0].line);
        std::abort();
    }
    // Every plan value saved reads back.
    if (taken.note_count != 0) {
        std::fprintf(stderr, "plan line %d not read\n", taken.notes[0].line);
        std::abort();
    }
    std::fclose(file);
    check_worksheet(back);
    check_plan(plan_back, back);
    if (report.total != 0) {
        char described[128];
        describe_not_taken(described, sizeof described, report.items[0]);
        std::fprintf(stderr, "line %d not read: %s\n", report.items[0].line, described);
        std::abort();
    }
    expect_same_worksheet(ws, back);
    if (whole) expect_same_costs(analysis.costs, costs_taken.costs);
    // The same loan reads back the plan exactly, or no plan when none was set;
    // the rule and the rates of changes not set are no part of the plan.
    const PrepaymentPlan expected = plan_is_set(plan) ? plan : no_plan(back);
    if (whole) expect_same_plan(expected, plan_back);
    check_cut_read(buffer, length, cut_point(data, size, length), ws, whole ? &expected : nullptr,
                   whole ? &analysis.costs : nullptr);
    return 0;
}
