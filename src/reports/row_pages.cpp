#include "reports/row_pages.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "calc/schedule.h"
#include "model/banner.h"
#include "model/number_format.h"
#include "model/text_output.h"

namespace {

// The plan schedule's rate column: "Rate", "(%)" and each rate within it.
constexpr int RATE_COLUMN_WIDTH = 5;

// Room for an amortization row as its fields are written: its literal text,
// and for each of its eight fields the room a field may take.
constexpr std::size_t ROW_ROOM = 64 + 8 * FIELD_ROOM;

// `piece`, a literal, at `at`; where it ends.
template <std::size_t N>
char* put_piece(char* at, const char (&piece)[N]) {
    std::memcpy(at, piece, N - 1);
    return at + (N - 1);
}

// The parts of an amortization row that follow from the row before: its
// number, and the month and year it falls due. Kept as text and stepped on
// by one, so that a row formats only its three amounts.
struct RowCounters {
    int payment_number = -1;  // none yet
    int month_index = 0;      // as the first payment's month index and the number give it
    YearMonth due{};
    // The number right-aligned in blanks, its last digit at NUMBER_END - 1.
    char number[16] = {};
    int number_begin = 0;
    // The year's field, "%2d" of it, and its length.
    char year[FIELD_ROOM] = {};
    std::size_t year_length = 0;
};

constexpr int NUMBER_END = 8;

// " 1" to "12": a month's "%2d".
constexpr char MONTH_FIELDS[] = " 1 2 3 4 5 6 7 8 9101112";

void set_year_field(RowCounters& counters) {
    const char* end = put_integer_field(counters.year, counters.due.year, 2);
    counters.year_length = end == nullptr ? 0 : static_cast<std::size_t>(end - counters.year);
}

// The counters for payment `k`: a step from the row before where there is
// one, read afresh otherwise; false where a field needs the format.
bool advance_counters(RowCounters& counters, const LoanWorksheet& ws, int k) {
    const int month_index = ws.first_payment + (k - 1);
    if (k == counters.payment_number + 1 && counters.payment_number > 0 &&
        month_index == counters.month_index + 1 && month_index <= INT16_MAX &&
        counters.number_begin > 0) {
        // One more: the last digit up, nines carried.
        int i = NUMBER_END - 1;
        for (; counters.number[i] == '9'; --i) counters.number[i] = '0';
        counters.number[i] =
            counters.number[i] == ' ' ? '1' : static_cast<char>(counters.number[i] + 1);
        if (i < counters.number_begin) counters.number_begin = i;
        if (++counters.due.month > 12) {
            counters.due.month = 1;
            ++counters.due.year;
            set_year_field(counters);
        }
    } else {
        if (k < 1) return false;
        std::memset(counters.number, ' ', sizeof counters.number);
        char digits[FIELD_ROOM];
        const char* end = put_integer_field(digits, k, 1);
        const auto length = static_cast<int>(end - digits);
        if (length >= NUMBER_END) return false;
        counters.number_begin = NUMBER_END - length;
        std::memcpy(counters.number + counters.number_begin, digits,
                    static_cast<std::size_t>(length));
        counters.due = payment_due_date(ws.first_payment, k);
        set_year_field(counters);
    }
    counters.payment_number = k;
    counters.month_index = month_index;
    return counters.year_length > 0 && counters.year_length <= 8 && counters.due.month >= 1 &&
           counters.due.month <= 12 && counters.number_begin > 0;
}

// The amortization row's text at `at`, the same characters as its format
// "     %4d-[%c]  %2d-1-%2d  %10.2f   %10.2f   %10.2f   %10.2f \n" gives,
// without reading a format for each of thousands of rows; null where a
// field needs the format after all. `payment` is the payment's field, the
// same in every row of the table.
char* put_amortization_row(char* at, RowCounters& counters, const LoanWorksheet& ws,
                           const ScheduleRow& row, std::string_view payment, bool crlf) {
    const int k = row.payment_number;
    if (!advance_counters(counters, ws, k)) return nullptr;
    at = put_piece(at, "     ");
    // The number's "%4d": at least four characters, more for a longer number.
    const int number_begin =
        counters.number_begin < NUMBER_END - 4 ? counters.number_begin : NUMBER_END - 4;
    std::memcpy(at, counters.number + number_begin, 8);
    at += NUMBER_END - number_begin;
    at = put_piece(at, "-[");
    *at++ = k <= ws.payments_paid ? 'X' : ' ';
    at = put_piece(at, "]  ");
    std::memcpy(at, MONTH_FIELDS + std::ptrdiff_t{2} * (counters.due.month - 1), 2);
    at += 2;
    at = put_piece(at, "-1-");
    // Fixed-size moves, with no library call: what they put past a field
    // is written over by what follows.
    std::memcpy(at, counters.year, 8);
    at += counters.year_length;
    at = put_piece(at, "  ");
    std::memcpy(at, payment.data(), 32);
    at += payment.size();
    for (const RowAmount& value : {row.principal, row.interest, row.balance}) {
        at = put_piece(at, "   ");
        if ((at = put_money_field(at, value.stored, 10)) == nullptr) return nullptr;
    }
    at = put_piece(at, " ");
    if (crlf) *at++ = '\r';
    *at++ = '\n';
    return at;
}

// One page of the amortization table's rows, gathered and written at once:
// a save of thousands of rows spends its time here.
void write_amortization_rows(RowWalk& walk, int rows, TextSink dest) {
    const LoanWorksheet& ws = walk.analysis->ws;
    char rows_text[ROW_ROOM * 64];
    std::size_t filled = 0;
    char payment_field[FIELD_ROOM];
    std::string_view payment;
    float payment_value = 0;
    RowCounters counters;
    ScheduleRow row;
    for (int written = 0; written < rows && next_row(walk, row); ++written) {
        if (written == 0 || row.payment.stored != payment_value ||
            std::signbit(row.payment.stored) != std::signbit(payment_value)) {
            payment_value = row.payment.stored;
            const char* end = put_money_field(payment_field, payment_value, 10);
            const auto length = end == nullptr ? 0 : static_cast<std::size_t>(end - payment_field);
            // A field the row's fixed move of 32 bytes takes whole.
            payment = length <= 32 ? std::string_view(payment_field, length) : std::string_view();
        }
        if (filled + ROW_ROOM > sizeof rows_text) {
            std::fwrite(rows_text, 1, filled, dest.stream);
            filled = 0;
        }
        // Rows in whole cents are printed from their integers, row by row.
        const char* end = payment.empty() || row.payment.in_cents
                              ? nullptr
                              : put_amortization_row(rows_text + filled, counters, ws, row, payment,
                                                     dest.ends == LineEnds::CR_LF);
        if (end != nullptr) {
            filled = static_cast<std::size_t>(end - rows_text);
            continue;
        }
        std::fwrite(rows_text, 1, filled, dest.stream);
        filled = 0;
        counters = RowCounters{};
        write_table_row(TABLE_AMORTIZATION, ws, row, dest);
    }
    std::fwrite(rows_text, 1, filled, dest.stream);
}

}  // namespace

void write_row_headings(RowTable table, TextSink dest) {
    write_text(dest, "     %s", RULE_LINE);
    if (table == TABLE_AMORTIZATION) {
        write_text(dest, "     ");
        write_text(dest,
                   "Payment    Payment      Monthly    Principal     Interest    Remaining\n");
        write_text(dest, "     ");
        write_text(dest, "Paid-[X]   Due Date     Payment    Paid          Paid        Balance\n");
    } else if (table == TABLE_PLAN_RATES) {
        write_text(dest, "  %-9s%-7s %5s %10s %10s %10s %10s %10s\n", "Payment", "Payment", "Rate",
                   "Monthly", "Extra", "Principal", "Interest", "Remaining");
        write_text(dest, "  %-9s%-7s %5s %10s %10s %10s %10s %10s\n", "Paid-[X]", "Due", "(%)",
                   "Payment", "Payment", "Paid", "Paid", "Balance");
    } else {
        write_text(dest, "     %-9s%-9s %10s %10s %10s %10s %10s\n", "Payment", "Payment",
                   "Monthly", "Extra", "Principal", "Interest", "Remaining");
        write_text(dest, "     %-9s%-9s %10s %10s %10s %10s %10s\n", "Paid-[X]", "Due Date",
                   "Payment", "Payment", "Paid", "Paid", "Balance");
    }
    write_text(dest, "     %s", RULE_LINE);
}

void write_table_row(RowTable table, const LoanWorksheet& ws, const ScheduleRow& row,
                     TextSink dest) {
    const int k = row.payment_number;
    const YearMonth due = payment_due_date(ws.first_payment, k);
    const char paid = k <= ws.payments_paid ? 'X' : ' ';
    if (table == TABLE_AMORTIZATION) {
        // The margin joins the row's own format, so a row is one write.
        write_text(dest,
                   "     "
                   "%4d-[%c]  %2d-1-%2d  %10s   %10s   %10s   %10s \n",
                   k, paid, due.month, due.year, amount_text(row.payment).text,
                   amount_text(row.principal).text, amount_text(row.interest).text,
                   amount_text(row.balance).text);
        return;
    }
    char date[16];
    if (table == TABLE_PLAN_RATES) {
        // The month and year only, and a narrower margin: the rate's column
        // then fits in 80.
        format_text(date, sizeof date, "%d-%d", due.month, due.year);
        char rate[32] = "";
        if (row.annual_rate != ws.annual_rate) {
            format_rate(rate, sizeof rate, row.annual_rate, RATE_COLUMN_WIDTH);
        }
        write_text(dest, "  %4d-[%c] %-7s %5s %10s %10s %10s %10s %10s\n", k, paid, date, rate,
                   amount_text(row.payment).text, amount_text(row.extra).text,
                   amount_text(row.principal).text, amount_text(row.interest).text,
                   amount_text(row.balance).text);
        return;
    }
    format_text(date, sizeof date, "%2d-1-%d", due.month, due.year);
    write_text(dest, "     %4d-[%c] %-9s %10s %10s %10s %10s %10s\n", k, paid, date,
               amount_text(row.payment).text, amount_text(row.extra).text,
               amount_text(row.principal).text, amount_text(row.interest).text,
               amount_text(row.balance).text);
}

RowTable plan_table(const PrepaymentPlan& plan) {
    return plan_has_rate_change(plan) ? TABLE_PLAN_RATES : TABLE_PLAN;
}

namespace {

// Text the same on every page, written once into memory and then copied
// a page at a time: the banner and the headings above the rows, the rule
// below them. Empty where it did not fit, and is then written each time.
struct PageText {
    char head[2048];
    std::size_t head_length = 0;
    char foot[256];
    std::size_t foot_length = 0;
};

// What `write` writes to a sink of `ends`, held in `text`; its length, or 0.
template <std::size_t N, typename Write>
std::size_t hold_text(char (&text)[N], LineEnds ends, Write write) {
    std::FILE* memory = fmemopen(text, N, "w");
    if (memory == nullptr) return 0;
    write(TextSink{memory, ends});
    const long length = std::ftell(memory);
    const bool whole = std::fflush(memory) == 0 && std::ferror(memory) == 0 && length > 0 &&
                       static_cast<std::size_t>(length) < N - 1;
    std::fclose(memory);
    return whole ? static_cast<std::size_t>(length) : 0;
}

void hold_page_text(PageText& page, RowTable table, LineEnds ends) {
    page.head_length = hold_text(page.head, ends, [table](TextSink memory) {
        write_text(memory, "%s", BANNER_LINE);
        write_row_headings(table, memory);
    });
    page.foot_length = hold_text(page.foot, ends,
                                 [](TextSink memory) { write_text(memory, "     %s", RULE_LINE); });
}

}  // namespace

void write_row_pages(RowWalk& walk, RowTable table, TextSink dest, const PageFrame& frame) {
    const LoanWorksheet& ws = walk.analysis->ws;
    PageText page;
    if (!walk.ended) hold_page_text(page, table, dest.ends);
    while (!walk.ended) {
        frame.begin_page(dest);
        if (page.head_length > 0) {
            std::fwrite(page.head, 1, page.head_length, dest.stream);
        } else {
            write_text(dest, "%s", BANNER_LINE);
            write_row_headings(table, dest);
        }
        if (table == TABLE_AMORTIZATION) {
            write_amortization_rows(walk, frame.rows_per_page, dest);
        } else {
            ScheduleRow row;
            for (int written = 0; written < frame.rows_per_page && next_row(walk, row); ++written) {
                write_table_row(table, ws, row, dest);
            }
        }
        if (page.foot_length > 0) {
            std::fwrite(page.foot, 1, page.foot_length, dest.stream);
        } else {
            write_text(dest, "     %s", RULE_LINE);
        }
        if (!frame.end_page(dest)) return;
    }
}
