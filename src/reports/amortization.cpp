#include "reports/amortization.h"

#include <cstring>
#include <string_view>

#include "model/banner.h"
#include "model/number_format.h"
#include "model/text_output.h"

void write_schedule_headings(std::FILE* dest) {
    write_text(dest, "     %s", RULE_LINE);
    write_text(dest, "     ");
    write_text(dest, "Payment    Payment      Monthly    Principal     Interest    Remaining\n");
    write_text(dest, "     ");
    write_text(dest, "Paid-[X]   Due Date     Payment    Paid          Paid        Balance\n");
    write_text(dest, "     %s", RULE_LINE);
}

namespace {

// Room for a schedule row as its fields are written: its literal text, and
// for each of its eight fields the room a field may take.
constexpr std::size_t ROW_ROOM = 64 + 8 * FIELD_ROOM;

// `piece`, a literal, at `at`; where it ends.
template <std::size_t N>
char* put_piece(char* at, const char (&piece)[N]) {
    std::memcpy(at, piece, N - 1);
    return at + (N - 1);
}

// The row's text at `at`, the same characters as its format
// "     %4d-[%c]  %2d-1-%2d  %10.2f   %10.2f   %10.2f   %10.2f \n" gives,
// without reading a format for each of thousands of rows; null where a
// field needs the format after all. `payment` is the payment's field.
char* put_row(char* at, int k, char paid, YearMonth due, std::string_view payment,
              const AmortizationRow& row, bool crlf) {
    at = put_piece(at, "     ");
    if ((at = put_integer_field(at, k, 4)) == nullptr) return nullptr;
    at = put_piece(at, "-[");
    *at++ = paid;
    at = put_piece(at, "]  ");
    if ((at = put_integer_field(at, due.month, 2)) == nullptr) return nullptr;
    at = put_piece(at, "-1-");
    if ((at = put_integer_field(at, due.year, 2)) == nullptr) return nullptr;
    at = put_piece(at, "  ");
    std::memcpy(at, payment.data(), payment.size());
    at += payment.size();
    for (float value : {row.principal, row.interest, row.balance}) {
        at = put_piece(at, "   ");
        if ((at = put_fixed_field(at, static_cast<double>(value), 10, 2)) == nullptr)
            return nullptr;
    }
    at = put_piece(at, " ");
    if (crlf) *at++ = '\r';
    *at++ = '\n';
    return at;
}

}  // namespace

void write_schedule_rows(const LoanWorksheet& ws, std::FILE* dest, ScheduleState& state, int rows) {
    // The payment is the same in every row.
    char payment_field[FIELD_ROOM];
    const char* payment_end =
        put_fixed_field(payment_field, static_cast<double>(ws.monthly_payment), 10, 2);
    const std::size_t payment_length =
        payment_end == nullptr ? 0 : static_cast<std::size_t>(payment_end - payment_field);
    const bool quick = payment_end != nullptr && payment_length <= 32;
    const bool crlf = !is_console(dest);
    // A page of rows goes out in one write.
    char rows_text[ROW_ROOM * (AMORT_ROWS_PER_PAGE + 1)];
    std::size_t rows_filled = 0;
    int page_end = state.payment_number + rows - 1;
    for (; state.payment_number <= page_end && state.payment_number <= ws.term_months;
         ++state.payment_number) {
        int k = state.payment_number;
        AmortizationRow row = amortization_row(state.balance, ws.annual_rate, ws.monthly_payment);
        state.balance = row.balance;
        YearMonth due = payment_due_date(ws.first_payment, k);
        char paid = k <= ws.payments_paid ? 'X' : ' ';
        if (rows_filled + ROW_ROOM > sizeof rows_text) {
            std::fwrite(rows_text, 1, rows_filled, dest);
            rows_filled = 0;
        }
        const char* end = quick
                              ? put_row(rows_text + rows_filled, k, paid, due,
                                        std::string_view(payment_field, payment_length), row, crlf)
                              : nullptr;
        if (end != nullptr) {
            rows_filled = static_cast<std::size_t>(end - rows_text);
            continue;
        }
        std::fwrite(rows_text, 1, rows_filled, dest);
        rows_filled = 0;
        // The margin joins the row's own format, so a row is one write.
        write_text(dest,
                   "     "
                   "%4d-[%c]  %2d-1-%2d  %10.2f   %10.2f   %10.2f   %10.2f \n",
                   k, paid, due.month, due.year, static_cast<double>(ws.monthly_payment),
                   static_cast<double>(row.principal), static_cast<double>(row.interest),
                   static_cast<double>(row.balance));
    }
    std::fwrite(rows_text, 1, rows_filled, dest);
}

void write_amortization(const LoanWorksheet& ws, std::FILE* dest) {
    ScheduleState state{ws.amount_financed, 1};
    while (state.payment_number <= ws.term_months) {
        // The form feed stands alone on its line, so every printed page starts clean.
        write_text(dest, "\f\n\n     ");
        write_text(dest, "%s", BANNER_LINE);
        write_schedule_headings(dest);
        write_schedule_rows(ws, dest, state, AMORT_ROWS_PER_PAGE);
        write_text(dest, "     %s", RULE_LINE);
    }
}
