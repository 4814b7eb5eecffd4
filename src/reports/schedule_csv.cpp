#include "reports/schedule_csv.h"

#include "calc/schedule.h"
#include "model/text_output.h"

void write_schedule_csv(RowWalk& walk, RowTable table, std::FILE* dest) {
    const TextSink sink{dest, LineEnds::AS_IS};
    const bool plan = table != TABLE_AMORTIZATION;
    const bool rates = table == TABLE_PLAN_RATES;
    const char* header = rates  ? PLAN_RATES_CSV_HEADER
                         : plan ? PLAN_CSV_HEADER
                                : SCHEDULE_CSV_HEADER;
    write_text(sink, "%s\r\n", header);
    const MonthIndex first_payment = walk.analysis->ws.first_payment;
    ScheduleRow row;
    while (next_row(walk, row)) {
        const YearMonth due = payment_due_date(first_payment, row.payment_number);
        // Numbers are always written in the C locale, so the decimal mark is
        // '.' and no field needs quoting.
        if (rates) {
            write_text(sink, "%d,%04d-%02d-01,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f\r\n",
                       row.payment_number, due.year, due.month,
                       static_cast<double>(row.annual_rate), shown_amount(row.payment),
                       shown_amount(row.extra), shown_amount(row.principal),
                       shown_amount(row.interest), shown_amount(row.balance));
        } else if (plan) {
            write_text(sink, "%d,%04d-%02d-01,%.2f,%.2f,%.2f,%.2f,%.2f\r\n", row.payment_number,
                       due.year, due.month, shown_amount(row.payment), shown_amount(row.extra),
                       shown_amount(row.principal), shown_amount(row.interest),
                       shown_amount(row.balance));
        } else {
            write_text(sink, "%d,%04d-%02d-01,%.2f,%.2f,%.2f,%.2f\r\n", row.payment_number,
                       due.year, due.month, shown_amount(row.payment), shown_amount(row.principal),
                       shown_amount(row.interest), shown_amount(row.balance));
        }
    }
}
