#include "reports/schedule_csv.h"

#include "model/text_output.h"
#include "reports/amortization.h"

void write_schedule_csv(const LoanWorksheet& ws, std::FILE* dest) {
    write_text_as_is(dest, "%s\r\n", SCHEDULE_CSV_HEADER);
    // The same guard as the saved file's schedule.
    if (!(ws.monthly_payment > 0 && ws.amount_financed > 0)) return;
    float balance = ws.amount_financed;
    // An int count, as in the printed schedule: a term of 32767 months
    // reaches its last row without wrapping.
    for (int k = 1; k <= ws.term_months; ++k) {
        AmortizationRow row = amortization_row(balance, ws.annual_rate, ws.monthly_payment);
        balance = row.balance;
        YearMonth due = payment_due_date(ws.first_payment, k);
        // Numbers are always written in the C locale, so the decimal mark is
        // '.' and no field needs quoting.
        write_text_as_is(dest, "%d,%04d-%02d-01,%.2f,%.2f,%.2f,%.2f\r\n", k, due.year, due.month,
                         static_cast<double>(ws.monthly_payment),
                         static_cast<double>(row.principal), static_cast<double>(row.interest),
                         static_cast<double>(row.balance));
    }
}
