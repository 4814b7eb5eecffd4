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

// Room for a schedule row: 73 characters and a line end, with room to spare.
constexpr std::size_t ROW_CAPACITY = 128;

// Rows of the schedule, formatted field by field into one text that goes
// out in one write: the same characters as the row's format
// "     %4d-[%c]  %2d-1-%2d  %10.2f   %10.2f   %10.2f   %10.2f \n" gives,
// without reading a format for each of thousands of rows.
struct RowText {
    char text[ROW_CAPACITY];
    std::size_t length = 0;
    bool fits = true;

    void put(std::string_view piece) {
        if (length + piece.size() > sizeof text) {
            fits = false;
            return;
        }
        std::memcpy(text + length, piece.data(), piece.size());
        length += piece.size();
    }
    void put_integer(int value, int width) {
        int count = format_integer_field(text + length, sizeof text - length, value, width);
        if (count < 0) fits = false;
        length += count < 0 ? 0 : static_cast<std::size_t>(count);
    }
    void put_money(float value) {
        int count = format_fixed_field(text + length, sizeof text - length,
                                       static_cast<double>(value), 10, 2);
        if (count < 0) fits = false;
        length += count < 0 ? 0 : static_cast<std::size_t>(count);
    }
};

}  // namespace

void write_schedule_rows(const LoanWorksheet& ws, std::FILE* dest, ScheduleState& state, int rows) {
    // The payment is the same in every row.
    RowText payment;
    payment.put_money(ws.monthly_payment);
    const std::string_view line_end = is_console(dest) ? "\n" : "\r\n";
    // A page of rows goes out in one write.
    char rows_text[ROW_CAPACITY * AMORT_ROWS_PER_PAGE];
    std::size_t rows_filled = 0;
    int page_end = state.payment_number + rows - 1;
    for (; state.payment_number <= page_end && state.payment_number <= ws.term_months;
         ++state.payment_number) {
        int k = state.payment_number;
        AmortizationRow row = amortization_row(state.balance, ws.annual_rate, ws.monthly_payment);
        state.balance = row.balance;
        YearMonth due = payment_due_date(ws.first_payment, k);
        char paid = k <= ws.payments_paid ? 'X' : ' ';
        RowText line;
        line.put("     ");
        line.put_integer(k, 4);
        line.put("-[");
        line.put(std::string_view(&paid, 1));
        line.put("]  ");
        line.put_integer(due.month, 2);
        line.put("-1-");
        line.put_integer(due.year, 2);
        line.put("  ");
        line.put(std::string_view(payment.text, payment.length));
        line.put("   ");
        line.put_money(row.principal);
        line.put("   ");
        line.put_money(row.interest);
        line.put("   ");
        line.put_money(row.balance);
        line.put(" ");
        line.put(line_end);
        if (line.fits && payment.fits) {
            if (rows_filled + line.length > sizeof rows_text) {
                std::fwrite(rows_text, 1, rows_filled, dest);
                rows_filled = 0;
            }
            std::memcpy(rows_text + rows_filled, line.text, line.length);
            rows_filled += line.length;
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
