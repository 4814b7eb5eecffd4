/*
 * Turns the comparison figures of several loans into one table, written either as aligned text or
 * as CSV. A static list of rows pairs each label with a small function that forms a typed cell for
 * one column. cell_of guards that call for loans without rows, and shown_text or csv_text then
 * turns the cell into characters. Both writers walk the same list in the same order, so a row
 * added there appears in both outputs. Nothing is kept between calls.
 */
#include "reports/comparison_report.h"

#include <cstring>
#include <iterator>
#include <string>

#include "calc/whole_cents.h"
#include "model/number_format.h"
#include "model/worksheet.h"

namespace {

// Decides which fields of a Cell carry meaning and how it is written. shown_text and csv_text both
// switch over these kinds, and a kind without a case in one of them comes out there as empty text.
enum CellKind : std::int8_t {
    CELL_AMOUNT,       // cents
    CELL_COUNT,        // a whole number
    CELL_DATE,         // a due date, marked when it is another month than the first column's
    CELL_RATE,         // an annual rate as typed
    CELL_HUNDREDTHS,   // a percentage with 2 decimals
    CELL_THOUSANDTHS,  // a percentage with 3 decimals
    CELL_BREAK_EVEN,
    CELL_NONE,  // a figure not formed
    CELL_SAME,  // the first column's own, where the others are measured against it
};

// One value before formatting. The kind selects what is read: number for amounts, counts and
// percentages, date with marked for a due date, rate for a typed rate, even for the break-even
// month. Fields the kind does not use are left at zero.
struct Cell {
    CellKind kind;
    std::int64_t number;  // cents, a count, or hundredths or thousandths of a percent
    YearMonth date;
    bool marked;
    float rate;
    BreakEven even;
};

Cell amount_cell(Cents cents) { return {CELL_AMOUNT, cents, {}, false, 0, {}}; }
Cell count_cell(std::int64_t count) { return {CELL_COUNT, count, {}, false, 0, {}}; }
Cell no_cell() { return {CELL_NONE, 0, {}, false, 0, {}}; }

using CellOf = Cell (*)(const ComparisonFigures& figures, int column);

// What a row's figure is formed from: a loan without rows in whole cents
// has none of those formed from its rows.
enum RowSource : std::int8_t {
    FROM_LOAN,       // the loan's own values
    FROM_ROWS,       // its rows
    FROM_BOTH_ROWS,  // its rows and the first column's
};

// source has to match what the cell function reads. A figure of rows listed as FROM_LOAN would
// pass cell_of unchecked and be printed for a loan that has no rows in whole cents.
struct ComparisonRow {
    const char* label;
    bool horizon;  // the label goes on with the horizon: "Cost in 5 Years"
    RowSource source;
    CellOf cell;
};

const ColumnFigures& at(const ComparisonFigures& figures, int c) { return figures.columns[c]; }

// Against the first column: the first column itself shows none.
Cell saving_cell(int c, Cents saving) {
    // Shows as a dash in the text and as an empty field in the CSV; an amount of 0.00 would read
    // as a saving that was measured and came to nothing.
    if (c == 0) return {CELL_SAME, 0, {}, false, 0, {}};
    return amount_cell(saving);
}

// The order here is the order of the text lines and of the CSV records. The lambdas capture
// nothing, which is what lets them convert to the plain function pointer CellOf.
constexpr ComparisonRow COMPARISON_ROWS[] = {
    {"Counts From", false, FROM_LOAN,
     [](const ComparisonFigures& f, int c) {
         return Cell{CELL_DATE, 0, at(f, c).from_date, at(f, c).from_other_month, 0, {}};
     }},
    {"From Payment", false, FROM_LOAN,
     [](const ComparisonFigures& f, int c) { return count_cell(at(f, c).from_payment); }},
    {"Amount Financed", false, FROM_LOAN,
     [](const ComparisonFigures& f, int c) { return amount_cell(at(f, c).amount_financed); }},
    {"Annual Rate (%)", false, FROM_LOAN,
     [](const ComparisonFigures& f, int c) {
         return Cell{CELL_RATE, 0, {}, false, at(f, c).annual_rate, {}};
     }},
    {"Payments", false, FROM_ROWS,
     [](const ComparisonFigures& f, int c) { return count_cell(at(f, c).payments); }},
    {"Monthly Payment", false, FROM_LOAN,
     [](const ComparisonFigures& f, int c) { return amount_cell(at(f, c).monthly_payment); }},
    {"Housing Payment", false, FROM_LOAN,
     [](const ComparisonFigures& f, int c) {
         // The housing payment may be unknown while the rest of the loan's own values are known,
         // so this row checks for itself; cell_of looks at nothing but missing rows.
         const KnownCents& housing = at(f, c).housing_payment;
         return housing.known ? amount_cell(housing.cents) : no_cell();
     }},
    {"Loan Costs", false, FROM_LOAN,
     [](const ComparisonFigures& f, int c) { return amount_cell(at(f, c).loan_costs); }},
    {"APR", false, FROM_LOAN,
     [](const ComparisonFigures& f, int c) {
         if (!at(f, c).apr_known) return no_cell();
         return Cell{CELL_THOUSANDTHS, at(f, c).apr_thousandths, {}, false, 0, {}};
     }},
    {"Total Interest %", false, FROM_ROWS,
     [](const ComparisonFigures& f, int c) {
         return Cell{CELL_HUNDREDTHS, at(f, c).interest_percentage_hundredths, {}, false, 0, {}};
     }},
    {"Paid in", true, FROM_ROWS,
     [](const ComparisonFigures& f, int c) { return amount_cell(at(f, c).horizon_paid); }},
    {"Principal in", true, FROM_ROWS,
     [](const ComparisonFigures& f, int c) { return amount_cell(at(f, c).horizon_principal); }},
    {"Cost in", true, FROM_ROWS,
     [](const ComparisonFigures& f, int c) { return amount_cell(at(f, c).horizon_cost); }},
    {"Saving in", true, FROM_BOTH_ROWS,
     [](const ComparisonFigures& f, int c) { return saving_cell(c, at(f, c).horizon_saving); }},
    {"Total Interest", false, FROM_ROWS,
     [](const ComparisonFigures& f, int c) { return amount_cell(at(f, c).total_interest); }},
    {"Total Cost", false, FROM_ROWS,
     [](const ComparisonFigures& f, int c) { return amount_cell(at(f, c).total_cost); }},
    {"Total Saving", false, FROM_BOTH_ROWS,
     [](const ComparisonFigures& f, int c) { return saving_cell(c, at(f, c).total_saving); }},
    {"Break-even Month", false, FROM_LOAN,
     [](const ComparisonFigures& f, int c) {
         return Cell{CELL_BREAK_EVEN, 0, {}, false, 0, at(f, c).break_even};
     }},
};
// Ties the list to the header's count, from which COMPARISON_TEXT_LINES is summed: 1 heading, 18
// rows and 3 notes make 22 lines. Adding a row means raising the count too.
static_assert(std::size(COMPARISON_ROWS) == COMPARISON_ROW_COUNT, "the line count says so");

// The row's cell for column `c`; a figure of rows a loan has not, none.
// A saving needs the first column's rows as well.
Cell cell_of(const ComparisonRow& row, const ComparisonFigures& figures, int c) {
    // Values of the loan itself stay available without rows: such a column still shows its amount
    // financed and monthly payment, but n/a for its total interest.
    const bool own_missing = row.source != FROM_LOAN && !figures.columns[c].has_loan;
    // If the first loan has no rows, the savings of the other columns become n/a while their total
    // costs still show. Column 0 is left out here because own_missing already covers it.
    const bool first_missing =
        row.source == FROM_BOTH_ROWS && c > 0 && !figures.columns[0].has_loan;
    if (own_missing || first_missing) return no_cell();
    return row.cell(figures, c);
}

// "Cost in 5 Years", "Cost in 1 Year".
std::string row_label(const ComparisonRow& row, int horizon_years) {
    if (!row.horizon) return row.label;
    char label[64];
    format_text(label, sizeof label, "%s %d Year%s", row.label, horizon_years,
                horizon_years == 1 ? "" : "s");
    return label;
}

// A percentage of `decimals` decimals held as a whole number of its last digit.
std::string fixed_text(std::int64_t number, int decimals) {
    // Becomes 10 to the power of decimals, 100 for two, and splits the number into its whole part
    // and its remainder.
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // The sign is written apart because a whole part of 0 would lose it: -5 with two decimals
    // splits into 0 and 05 and gives "-0.05".
    const std::int64_t magnitude = number < 0 ? -number : number;
    char text[48];
    format_text(text, sizeof text, "%s%lld.%0*lld", number < 0 ? "-" : "",
                static_cast<long long>(magnitude / scale), decimals,
                static_cast<long long>(magnitude % scale));
    return text;
}

// The rate as typed, in its shortest decimals, two at least: 6.80, 6.125.
std::string rate_text(float annual_rate) {
    DecimalRate rate{};
    if (!decimal_rate(annual_rate, rate)) return "";
    // A negative exponent is the count of decimals: significand 6125 with exponent -3 has three
    // and comes out as 6.125 unchanged.
    int decimals = rate.exponent < 0 ? -rate.exponent : 0;
    std::int64_t digits = rate.significand;
    // A positive exponent stands for trailing zeros that must go back into the digits: significand
    // 1 with exponent 1 becomes 10, and the padding below makes it 1000 with two decimals,
    // "10.00".
    for (int e = rate.exponent; e > 0; --e) digits *= 10;
    // Each added decimal also multiplies the digits by ten, so the value stays the same: 68 with
    // one decimal becomes 680 with two, "6.80".
    while (decimals < 2) {
        digits *= 10;
        ++decimals;
    }
    return fixed_text(digits, decimals);
}

std::string cents_text(Cents cents) {
    char text[32];
    format_cents(text, sizeof text, cents);
    return text;
}

// The value as its column shows it, at most `room` characters.
std::string shown_text(const Cell& cell, int room) {
    // Only amounts and the break-even ratio give way to `room`; the other kinds are returned at
    // whatever length they have.
    char text[64];
    switch (cell.kind) {
        case CELL_AMOUNT: {
            std::string amount = cents_text(cell.number);
            if (static_cast<int>(amount.size()) <= room) return amount;
            // Without the cents, rounded halves away from zero.
            const std::int64_t whole = (cell.number + (cell.number < 0 ? -50 : 50)) / 100;
            format_text(text, sizeof text, "%lld", static_cast<long long>(whole));
            if (static_cast<int>(std::strlen(text)) <= room) return text;
            // A number cut to fit would read as a smaller amount, so the whole room is filled with
            // '#' instead.
            return std::string(static_cast<std::size_t>(room), '#');
        }
        case CELL_COUNT:
            format_text(text, sizeof text, "%lld", static_cast<long long>(cell.number));
            return text;
        case CELL_DATE:
            // Month, day, year, with the day fixed at 1: a marked March 2030 shows as
            // "3-01-2030*".
            format_text(text, sizeof text, "%d-%02d-%d%s", cell.date.month, 1, cell.date.year,
                        cell.marked ? "*" : "");
            return text;
        case CELL_RATE:
            return rate_text(cell.rate);
        case CELL_HUNDREDTHS:
            return fixed_text(cell.number, 2);
        case CELL_THOUSANDTHS:
            return fixed_text(cell.number, 3);
        case CELL_BREAK_EVEN:
            switch (cell.even.kind) {
                case BREAK_EVEN_FIRST:
                    return "-";
                case BREAK_EVEN_NOT_NEEDED:
                    return "not needed";
                case BREAK_EVEN_NEVER:
                    return "never";
                case BREAK_EVEN_NO_LOAN:
                    return "n/a";
                case BREAK_EVEN_MONTH:
                    // The ratio is shown only if it fits beside the month. Month 120 with a ratio
                    // of 1250 hundredths makes "120 (12.50)", 11 characters, so a room of 10
                    // leaves just "120".
                    if (cell.even.has_ratio) {
                        format_text(text, sizeof text, "%d (%s)", cell.even.month,
                                    fixed_text(cell.even.ratio_hundredths, 2).c_str());
                        if (static_cast<int>(std::strlen(text)) <= room) return text;
                    }
                    format_text(text, sizeof text, "%d", cell.even.month);
                    return text;
            }
            return "";
        case CELL_NONE:
            return "n/a";
        case CELL_SAME:
            return "-";
    }
    return "";
}

// The value as its CSV field holds it, before quoting.
std::string csv_text(const Cell& cell) {
    // Differs from shown_text where a reading program would be misled: amounts keep their cents at
    // any width, and cells without a value are empty instead of "n/a" or "-".
    char text[64];
    switch (cell.kind) {
        case CELL_AMOUNT:
            return cents_text(cell.number);
        case CELL_DATE:
            // The mark for another month is left out, so the field stays a plain date.
            format_text(text, sizeof text, "%04d-%02d-01", cell.date.year, cell.date.month);
            return text;
        case CELL_BREAK_EVEN:
            // The month goes out alone, without its ratio, so the field remains a whole number.
            if (cell.even.kind == BREAK_EVEN_MONTH) {
                format_text(text, sizeof text, "%d", cell.even.month);
                return text;
            }
            if (cell.even.kind == BREAK_EVEN_FIRST || cell.even.kind == BREAK_EVEN_NO_LOAN) {
                return "";
            }
            // What is left here are the kinds written as words, "not needed" and "never", which
            // the text and the CSV share.
            return shown_text(cell, COMPARISON_VALUE_COLUMNS);
        case CELL_NONE:
        case CELL_SAME:
            return "";
        case CELL_COUNT:
        case CELL_RATE:
        case CELL_HUNDREDTHS:
        case CELL_THOUSANDTHS:
            return shown_text(cell, COMPARISON_VALUE_COLUMNS);
    }
    return "";
}

// A field quoted where it holds a comma, a quote or a line end.
std::string csv_field(const std::string& text) {
    // Quotes inside a quoted field are doubled: the title Plan "A" is written as "Plan ""A""".
    // Text with none of these characters passes unchanged.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// The notes under the table: what its figures are and what the marks say.
void write_notes(const ComparisonFigures& figures, TextSink dest) {
    // Writes exactly three lines whichever flags are set, as COMPARISON_NOTE_LINES promises; a
    // note that applies replaces another instead of adding a line.
    bool other_month = false;
    bool not_formed = false;
    bool without_rows = false;
    // One column is enough to set a flag for the whole table.
    for (int c = 0; c < figures.count; ++c) {
        without_rows = without_rows || !figures.columns[c].has_loan;
        other_month = other_month || figures.columns[c].from_other_month;
        not_formed = not_formed || !figures.columns[c].apr_known ||
                     !figures.columns[c].housing_payment.known;
    }
    write_text(dest, "%s\n",
               "In whole cents, at each loan's own rate, no plan, from its first payment left.");
    write_text(dest, "%s\n",
               other_month ? "* counts from another month than the first: savings are month by "
                             "month of each."
                           : "Savings and the break-even month are against the first column.");
    const char* last = "Costs added to a loan count in full; a loan under way paid its own.";
    // Only one explanation of n/a fits on the last line. Missing rows come first, since they blank
    // out the most figures; an unknown APR or housing payment is explained when every loan has
    // rows.
    if (without_rows) {
        last = "n/a: not formed; no payment is left, or none covers its interest in cents.";
    } else if (not_formed) {
        last = "n/a: not formed; a loan under way keeps the APR it was disclosed with.";
    }
    write_text(dest, "%s\n", last);
}

}  // namespace

void write_comparison_text(const ComparisonFigures& figures, const ComparisonTitles& titles,
                           TextSink dest) {
    // One column less than the value's width keeps a blank between neighbours: "not needed" takes
    // all 10 characters and still stands apart from the column before it.
    const int value_room = COMPARISON_VALUE_COLUMNS - 1;
    std::string line(static_cast<std::size_t>(COMPARISON_LABEL_COLUMNS), ' ');
    for (int c = 0; c < figures.count; ++c) {
        // A heading that is no title (the caller's to avoid) shows as none.
        LoanWorksheet heading{};
        if (title_fits(titles.title[c])) {
            std::snprintf(heading.title, sizeof heading.title, "%s", titles.title[c]);
        }
        line += ' ';
        line += right_aligned_title(heading).text;
    }
    write_text(dest, "%s\n", line.c_str());
    for (const ComparisonRow& row : COMPARISON_ROWS) {
        char label[64];
        // The width given here is a minimum: a shorter label is padded to 24 columns, while a
        // longer one would push its row's values to the right.
        format_text(label, sizeof label, "%-*s", COMPARISON_LABEL_COLUMNS,
                    row_label(row, figures.horizon_years).c_str());
        line = label;
        for (int c = 0; c < figures.count; ++c) {
            char value[64];
            format_text(value, sizeof value, "%*s", COMPARISON_VALUE_COLUMNS,
                        shown_text(cell_of(row, figures, c), value_room).c_str());
            line += value;
        }
        write_text(dest, "%s\n", line.c_str());
    }
    write_notes(figures, dest);
}

void write_comparison_csv(const ComparisonFigures& figures, const ComparisonTitles& titles,
                          std::FILE* dest) {
    // The records below carry their own CR LF, so the sink is told to leave line ends as they are.
    const TextSink sink{dest, LineEnds::AS_IS};
    std::string record = "Analysis";
    for (int c = 0; c < figures.count; ++c) {
        record += ',';
        // Every title up to figures.count must be a real string, not null, because a std::string
        // is built from it.
        record += csv_field(titles.title[c]);
    }
    write_text(sink, "%s\r\n", record.c_str());
    for (const ComparisonRow& row : COMPARISON_ROWS) {
        record = csv_field(row_label(row, figures.horizon_years));
        for (int c = 0; c < figures.count; ++c) {
            record += ',';
            // Quoting comes last, on the finished text, so the cell formatters need not know about
            // CSV syntax.
            record += csv_field(csv_text(cell_of(row, figures, c)));
        }
        write_text(sink, "%s\r\n", record.c_str());
    }
}
