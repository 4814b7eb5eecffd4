#include "reports/row_pages.h"

#include <cstring>
#include <string_view>

#include "calc/schedule.h"
#include "model/banner.h"
#include "model/number_format.h"
#include "model/text_output.h"

namespace {

// Room for an amortization row as its fields are written: its literal text,
// and for each of its eight fields the room a field may take.
constexpr std::size_t ROW_ROOM = 64 + 8 * FIELD_ROOM;

// `piece`, a literal, at `at`; where it ends.
template <std::size_t N>
char* put_piece(char* at, const char (&piece)[N]) {
    std::memcpy(at, piece, N - 1);
    return at + (N - 1);
}

// The amortization row's text at `at`, the same characters as its format
// "     %4d-[%c]  %2d-1-%2d  %10.2f   %10.2f   %10.2f   %10.2f \n" gives,
// without reading a format for each of thousands of rows; null where a
// field needs the format after all. `payment` is the payment's field, the
// same in every row of the table.
char* put_amortization_row(char* at, const LoanWorksheet& ws, const ScheduleRow& row,
                           std::string_view payment, bool crlf) {
    const int k = row.payment_number;
    const YearMonth due = payment_due_date(ws.first_payment, k);
    at = put_piece(at, "     ");
    if ((at = put_integer_field(at, k, 4)) == nullptr) return nullptr;
    at = put_piece(at, "-[");
    *at++ = k <= ws.payments_paid ? 'X' : ' ';
    at = put_piece(at, "]  ");
    if ((at = put_integer_field(at, due.month, 2)) == nullptr) return nullptr;
    at = put_piece(at, "-1-");
    if ((at = put_integer_field(at, due.year, 2)) == nullptr) return nullptr;
    at = put_piece(at, "  ");
    std::memcpy(at, payment.data(), payment.size());
    at += payment.size();
    for (const RowAmount& value : {row.principal, row.interest, row.balance}) {
        at = put_piece(at, "   ");
        if ((at = put_fixed_field(at, amount_value(value), 10, 2)) == nullptr) return nullptr;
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
    double payment_value = 0;
    ScheduleRow row;
    for (int written = 0; written < rows && next_row(walk, row); ++written) {
        if (written == 0 || amount_value(row.payment) != payment_value) {
            payment_value = amount_value(row.payment);
            const char* end = put_fixed_field(payment_field, payment_value, 10, 2);
            const auto length = end == nullptr ? 0 : static_cast<std::size_t>(end - payment_field);
            payment = length <= 32 ? std::string_view(payment_field, length) : std::string_view();
        }
        if (filled + ROW_ROOM > sizeof rows_text) {
            std::fwrite(rows_text, 1, filled, dest.stream);
            filled = 0;
        }
        // Rows in whole cents are printed from their integers, row by row.
        const char* end = payment.empty() || row.payment.in_cents
                              ? nullptr
                              : put_amortization_row(rows_text + filled, ws, row, payment,
                                                     dest.ends == LineEnds::CR_LF);
        if (end != nullptr) {
            filled = static_cast<std::size_t>(end - rows_text);
            continue;
        }
        std::fwrite(rows_text, 1, filled, dest.stream);
        filled = 0;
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
            format_text(rate, sizeof rate, "%.2f", static_cast<double>(row.annual_rate));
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

void write_row_pages(RowWalk& walk, RowTable table, TextSink dest, const PageFrame& frame) {
    const LoanWorksheet& ws = walk.analysis->ws;
    while (!walk.ended) {
        frame.begin_page(dest);
        write_text(dest, "%s", BANNER_LINE);
        write_row_headings(table, dest);
        if (table == TABLE_AMORTIZATION) {
            write_amortization_rows(walk, frame.rows_per_page, dest);
        } else {
            ScheduleRow row;
            for (int written = 0; written < frame.rows_per_page && next_row(walk, row); ++written) {
                write_table_row(table, ws, row, dest);
            }
        }
        write_text(dest, "     %s", RULE_LINE);
        if (!frame.end_page(dest)) return;
    }
}
