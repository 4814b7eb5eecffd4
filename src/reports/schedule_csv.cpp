/*
 * Streams a walk's rows out as comma-separated records, each written as next_row yields it, so no
 * table is gathered here. The table chosen settles both the header and the format of the records,
 * and the two must keep the same columns in the same order. The call uses the walk up.
 */
#include "reports/schedule_csv.h"

#include "calc/schedule.h"
#include "model/number_format.h"
#include "model/text_output.h"

void write_schedule_csv(RowWalk& walk, RowTable table, std::FILE* dest,
                        const CsvCostColumns* costs) {
    // The formats below spell out their own CR LF, so the sink must not add a CR to each line end.
    const TextSink sink{dest, LineEnds::AS_IS};
    const bool plan = table != TABLE_AMORTIZATION;
    const bool rates = table == TABLE_PLAN_RATES;
    // Rates is tested before plan, here and in the loop, because a rates table counts as a plan
    // too.
    const char* header = rates  ? PLAN_RATES_CSV_HEADER
                         : plan ? PLAN_CSV_HEADER
                                : SCHEDULE_CSV_HEADER;
    write_text(sink, "%s%s\r\n", header, costs != nullptr ? CSV_COST_COLUMNS : "");
    const MonthIndex first_payment = walk.analysis->ws.first_payment;
    ScheduleRow row;
    while (next_row(walk, row)) {
        const YearMonth due = payment_due_date(first_payment, row.payment_number);
        // Numbers are always written in the C locale, so the decimal mark is
        // '.' and no field needs quoting.
        if (rates) {
            // The rate in full, so that a row's interest can be worked out again from it.
            char rate[64];
            format_rate(rate, sizeof rate, row.annual_rate);
            write_text(sink, "%d,%04d-%02d-01,%s,%s,%s,%s,%s,%s", row.payment_number, due.year,
                       due.month, rate, amount_text(row.payment).text, amount_text(row.extra).text,
                       amount_text(row.principal).text, amount_text(row.interest).text,
                       amount_text(row.balance).text);
        } else if (plan) {
            write_text(sink, "%d,%04d-%02d-01,%s,%s,%s,%s,%s", row.payment_number, due.year,
                       due.month, amount_text(row.payment).text, amount_text(row.extra).text,
                       amount_text(row.principal).text, amount_text(row.interest).text,
                       amount_text(row.balance).text);
        } else {
            write_text(sink, "%d,%04d-%02d-01,%s,%s,%s,%s", row.payment_number, due.year, due.month,
                       amount_text(row.payment).text, amount_text(row.principal).text,
                       amount_text(row.interest).text, amount_text(row.balance).text);
        }
        if (costs != nullptr) {
            // With last_insured at 24, row 24 carries the insurance and row 25 a zero amount, so
            // every record keeps the same number of fields.
            const Cents insurance =
                row.payment_number <= costs->last_insured ? costs->mortgage_insurance : 0;
            write_text(sink, ",%s,%s", amount_text(cents_amount(insurance)).text,
                       amount_text(cents_amount(costs->escrow)).text);
        }
        // Ended apart from the row's values, so that the cost fields can still join the record.
        write_text(sink, "\r\n");
    }
}
