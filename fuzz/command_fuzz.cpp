// The command line and the CSV export: a loan built from the input as the
// worksheet takes it, then `--csv loan` and arguments from the input, the
// plan options (--rate, --keep-payment, --cents, --plan, --extra, --yearly,
// --once) and the costs' among them, parsed and the schedule written as the program writes
// it. Every run ends with rows or with a reason, never a header alone for a
// loan that has a schedule; every row of whole cents adds up and the balance
// steps down to 0; and the order of the --rate options decides nothing.
//   input: 4 bytes amount in cents, 2 bytes rate in hundredths of a percent,
//          2 bytes term in months, month and 2 bytes year of the first
//          payment, one byte for the file's plan (bit 0 whole cents, the rest
//          a monthly extra in tens), then the arguments, each ended by a 0
//          byte. An argument whose first byte is 1 to 16 is an option by that
//          number (the plan's, then the costs'), the rest of it the option's
//          value where it takes one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/csv_export.h"
#include "calc/analysis.h"
#include "calc/recalculate.h"
#include "calc/row_walk.h"
#include "entry/field_editor.h"
#include "fuzz_checks.h"
#include "reports/schedule_csv.h"

namespace {

struct OptionCode {
    const char* name;
    bool takes_value;
};
constexpr OptionCode OPTION_CODES[] = {
    {"--rate", true},   {"--keep-payment", false}, {"--cents", false},  {"--plan", false},
    {"--extra", true},  {"--yearly", true},        {"--once", true},    {"--", false},
    {"--tax", true},    {"--insurance", true},     {"--dues", true},    {"--pmi", true},
    {"--points", true}, {"--fees", true},          {"--closing", true}, {"--day-count", true},
};

std::uint32_t bytes_of(const std::uint8_t* at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | at[i];
    return value;
}

// The loan's values typed into their fields, each recalculated as typed; a
// value the worksheet refuses leaves it as it was.
LoanWorksheet loan_of(const std::uint8_t* data) {
    LoanWorksheet ws = first_screen_worksheet();
    char line[32];
    std::snprintf(line, sizeof line, "%d-%d", 1 + data[8] % 12,
                  1 + static_cast<int>(bytes_of(data + 9, 2) % 2700));
    if (enter_field_value(ws, FIELD_FIRST_PAYMENT, line)) {
        static_cast<void>(recalculate(ws, FIELD_FIRST_PAYMENT));
    }
    const std::uint32_t cents = bytes_of(data, 4) % 1'000'000'000u;
    std::snprintf(line, sizeof line, "%u.%02u", cents / 100, cents % 100);
    if (enter_field_value(ws, FIELD_PURCHASE_PRICE, line)) {
        static_cast<void>(recalculate(ws, FIELD_PURCHASE_PRICE));
    }
    std::snprintf(line, sizeof line, "%u", 1 + bytes_of(data + 6, 2) % INT16_MAX);
    if (enter_field_value(ws, FIELD_TERM_MONTHS, line)) {
        static_cast<void>(recalculate(ws, FIELD_TERM_MONTHS));
    }
    const std::uint32_t rate = bytes_of(data + 4, 2);
    std::snprintf(line, sizeof line, "%u.%02u", rate / 100, rate % 100);
    if (enter_field_value(ws, FIELD_ANNUAL_RATE, line)) {
        static_cast<void>(recalculate(ws, FIELD_ANNUAL_RATE));
    }
    return ws;
}

struct Written {
    int status;
    std::string out;
    std::string err;
};

Written export_csv(const Analysis& read, const CommandPlan& given) {
    static Analysis analysis;
    analysis = read;
    char* out_text = nullptr;
    char* err_text = nullptr;
    std::size_t out_size = 0;
    std::size_t err_size = 0;
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    if (out == nullptr || err == nullptr) std::abort();
    Written written;
    written.status = write_analysis_csv(analysis, given, "loan", out, err);
    std::fclose(out);
    std::fclose(err);
    written.out.assign(out_text, out_size);
    written.err.assign(err_text, err_size);
    std::free(out_text);
    std::free(err_text);
    return written;
}

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s\n%.2000s\n", what, text.c_str());
    std::abort();
}

// An amount as the CSV writes it, two decimals and a point, in cents.
bool cents_of_cell(std::string_view cell, long long& cents) {
    const bool negative = !cell.empty() && cell[0] == '-';
    if (negative) cell.remove_prefix(1);
    const std::size_t point = cell.find('.');
    if (point == std::string_view::npos || point == 0 || cell.size() != point + 3) return false;
    long long value = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (i == point) continue;
        if (cell[i] < '0' || cell[i] > '9') return false;
        value = value * 10 + (cell[i] - '0');
    }
    cents = negative ? -value : value;
    return true;
}

// The rows of a CSV the export wrote: its header one of the three, every
// record CR LF ended with the header's cells, payments numbered from 1, and
// in whole cents principal and interest adding up to the payment and the
// balance stepping down by principal and extra to 0.
int check_csv(const std::string& csv, bool whole_cents, long long financed) {
    const std::size_t header_end = csv.find("\r\n");
    if (header_end == std::string::npos) fail("no header", csv);
    std::string header = csv.substr(0, header_end);
    // With costs, two columns more at the end of every record.
    const std::string cost_columns = CSV_COST_COLUMNS;
    const bool costs =
        header.size() > cost_columns.size() &&
        header.compare(header.size() - cost_columns.size(), std::string::npos, cost_columns) == 0;
    if (costs) header.resize(header.size() - cost_columns.size());
    const bool rates = header ==
                       "payment,due_date,annual_rate,monthly_payment,extra,principal,"
                       "interest,balance";
    const bool plan = rates || header ==
                                   "payment,due_date,monthly_payment,extra,principal,"
                                   "interest,balance";
    if (!plan && header != "payment,due_date,monthly_payment,principal,interest,balance") {
        fail("an unknown header", csv);
    }
    const std::size_t cells = (rates ? 8 : plan ? 7 : 6) + (costs ? 2 : 0);
    const std::size_t money = rates ? 3 : 2;  // the first amount's cell
    long long balance = financed;
    int rows = 0;
    std::size_t at = header_end + 2;
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        if (end == std::string::npos) fail("a record without CR LF", csv.substr(at));
        std::vector<std::string_view> cell;
        std::string_view record(csv.data() + at, end - at);
        for (std::size_t comma; (comma = record.find(',')) != std::string_view::npos;) {
            cell.push_back(record.substr(0, comma));
            record.remove_prefix(comma + 1);
        }
        cell.push_back(record);
        if (cell.size() != cells) fail("a record with other cells", csv.substr(at, end - at));
        ++rows;
        if (cell[0] != std::to_string(rows)) fail("a payment out of turn", csv.substr(at, 80));
        long long amounts[5] = {};
        const std::size_t count = cells - money - (costs ? 2 : 0);
        for (std::size_t i = 0; i < count; ++i) {
            if (!cents_of_cell(cell[money + i], amounts[i]))
                fail("an amount", std::string(cell[i]));
        }
        const long long payment = amounts[0];
        const long long extra = plan ? amounts[1] : 0;
        const long long principal = amounts[plan ? 2 : 1];
        const long long interest = amounts[plan ? 3 : 2];
        const long long left = amounts[plan ? 4 : 3];
        if (left < 0 || extra < 0) fail("a balance or extra below 0", csv.substr(at, 120));
        if (whole_cents &&
            (principal + interest != payment || balance - principal - extra != left)) {
            fail("a row in whole cents that does not add up", csv.substr(at, 120));
        }
        balance = left;
        at = end + 2;
    }
    if (whole_cents && rows > 0 && balance != 0) fail("whole cents leave a balance", csv);
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t LOAN_BYTES = 12;
    if (size < LOAN_BYTES) return 0;
    Analysis read = {loan_of(data), {}};
    read.plan = no_plan(read.ws);
    read.plan.arithmetic = (data[11] & 1) != 0 ? PLAN_WHOLE_CENTS : PLAN_WORKSHEET_ARITHMETIC;
    read.plan.monthly_extra = static_cast<float>((data[11] >> 1) * 10);
    check_worksheet(read.ws);

    std::vector<std::string> arguments = {"tallyvista", "--csv", "loan"};
    std::string piece;
    for (std::size_t at = LOAN_BYTES; at < size && arguments.size() < 40; ++at) {
        if (data[at] != 0) {
            piece += static_cast<char>(data[at]);
            if (at + 1 < size) continue;
        }
        const auto code = static_cast<unsigned char>(piece.empty() ? 0xFF : piece[0]);
        if (code >= 1 && code <= sizeof OPTION_CODES / sizeof OPTION_CODES[0]) {
            const OptionCode& option = OPTION_CODES[code - 1];
            arguments.emplace_back(option.name);
            if (option.takes_value) arguments.push_back(piece.substr(1));
        } else {
            arguments.push_back(piece);
        }
        piece.clear();
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    const CommandLine command = parse_command_line(static_cast<int>(argv.size() - 1), argv.data());
    if (command.request != REQUEST_CSV) return 0;
    const CommandPlan& given = command.plan;

    const Written written = export_csv(read, given);
    if (std::getenv("COMMAND_SHOW") != nullptr) {
        for (const std::string& argument : arguments) std::fprintf(stderr, "%s ", argument.c_str());
        std::fprintf(stderr, "\nstatus %d\n%.600s%s", written.status, written.out.c_str(),
                     written.err.c_str());
    }
    if (written.status != 0) {
        if (!written.out.empty()) fail("output beside a refusal", written.out);
        if (written.err.empty() || written.err.back() != '\n') fail("no reason", written.err);
        return 0;
    }
    if (!written.err.empty()) fail("a reason beside the rows", written.err);
    const bool whole_cents = given.whole_cents || (given.source == PLAN_SOURCE_FILE &&
                                                   read.plan.arithmetic == PLAN_WHOLE_CENTS);
    Cents financed = 0;
    static_cast<void>(cents_of_amount(read.ws.amount_financed, financed));
    const int rows = check_csv(written.out, whole_cents, financed);
    // A loan with a schedule has rows; only one with nothing to amortize
    // (in whole cents, nothing financed as the screen shows it) gives the
    // header alone.
    if (rows == 0 && has_schedule(read.ws) && (!whole_cents || financed > 0)) {
        fail("a header alone", written.out);
    }

    // The same options with the rate changes in the other order.
    if (given.rate_count >= 2) {
        CommandPlan reversed = given;
        for (int i = 0; i < given.rate_count; ++i) {
            reversed.plan.rate_changes[i] = given.plan.rate_changes[given.rate_count - 1 - i];
            reversed.rate_text[i] = given.rate_text[given.rate_count - 1 - i];
        }
        const Written again = export_csv(read, reversed);
        if (again.status != written.status || again.out != written.out) {
            fail("the order of the rate changes decides", again.err);
        }
    }
    return 0;
}
