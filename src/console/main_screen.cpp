#include "console/main_screen.h"

#include <cstdio>

#include "console/screen.h"

bool worksheet_has_sufficient_data(const LoanWorksheet& ws) {
    return ws.purchase_price > 0 && ws.amount_financed > 0 && ws.term_months > 0 &&
           ws.monthly_payment > 0;
}

void draw_main_screen(const LoanWorksheet& ws, FieldId marked, CalendarDate date) {
    YearMonth first = decode_month_index(ws.first_payment);
    YearMonth last = decode_month_index(ws.last_payment);
    char marker[FIELD_COUNT];
    for (char& cell : marker) cell = ' ';
    if (marked >= 0 && marked < FIELD_COUNT) marker[marked] = 'X';

    hide_cursor();
    clear_screen();
    std::printf("\n");
    std::printf("     %s", BANNER_LINE);
    std::printf("     %s", RULE_LINE);
    std::printf("     ");
    if (worksheet_has_sufficient_data(ws)) {
        // The full year: a count of years since 1900 would read 12-20-126.
        std::printf("Analysis Title     [%c] %10s    Date of Analysis         %2d-%02d-%4d\n",
                    marker[FIELD_TITLE], right_aligned_title(ws).text, date.month, date.day,
                    date.year);
    } else {
        std::printf("Analysis Title     [%c] %10s    Insufficient Data - Need Input\n",
                    marker[FIELD_TITLE], right_aligned_title(ws).text);
    }
    std::printf("\n     ");
    std::printf("First Payment Date [%c] %2d-01-%4d    Last Payment Date  [%c] %2d-01-%4d\n",
                marker[FIELD_FIRST_PAYMENT], first.month, first.year, marker[FIELD_LAST_PAYMENT],
                last.month, last.year);
    std::printf("\n     ");
    std::printf("Purchase Price     [%c] %10.2f    Amount Financed    [%c] %10.2f\n",
                marker[FIELD_PURCHASE_PRICE], static_cast<double>(ws.purchase_price),
                marker[FIELD_AMOUNT_FINANCED], static_cast<double>(ws.amount_financed));
    std::printf("     ");
    std::printf("Down Payment       [%c] %10.2f    Percentage Down    [%c] %10.2f\n",
                marker[FIELD_DOWN_PAYMENT], static_cast<double>(ws.down_payment),
                marker[FIELD_PERCENT_DOWN], static_cast<double>(ws.percent_down));
    std::printf("\n");
    std::printf("     ");
    std::printf("Loan Term (Months) [%c] %7d.00    Loan Term (Years)  [%c] %10.2f\n",
                marker[FIELD_TERM_MONTHS], ws.term_months, marker[FIELD_TERM_YEARS],
                static_cast<double>(ws.term_years));
    std::printf("     ");
    std::printf("Annual Rate (%%)    [%c] %10.2f    Monthly Payment    [%c] %10.2f\n",
                marker[FIELD_ANNUAL_RATE], static_cast<double>(ws.annual_rate),
                marker[FIELD_MONTHLY_PAYMENT], static_cast<double>(ws.monthly_payment));
    std::printf("     ");
    std::printf("Balloon (Years)    [%c] %10.2f    Balloon Balance      %12.2f\n",
                marker[FIELD_BALLOON_YEARS], static_cast<double>(ws.balloon_years),
                static_cast<double>(ws.balloon_balance));
    std::printf("\n");
    std::printf("     ");
    std::printf("No. Payments Paid  [%c] %7d.00    Remaining Balance    %12.2f\n",
                marker[FIELD_PAYMENTS_PAID], ws.payments_paid,
                static_cast<double>(ws.remaining_balance));
    std::printf("     ");
    std::printf("Remaining Payment  [%c] %10.2f    Remaining Payments     %7d.00\n",
                marker[FIELD_REMAINING_PAYMENT], static_cast<double>(ws.remaining_payment),
                ws.remaining_payments);
    std::printf("     ");
    std::printf("Interest Loan Year [%c]       %4d    Interest Paid        %12.2f\n",
                marker[FIELD_INTEREST_YEAR], ws.interest_year,
                static_cast<double>(ws.interest_paid));
    std::printf("\n");
    std::printf("     ");
    std::printf("Total Loan Cost      %12.2f    Total Interest Cost  %12.2f\n",
                static_cast<double>(ws.total_loan_cost), static_cast<double>(ws.total_interest));
    std::printf("     ");
    std::printf("Total Investment     %12.2f    Marker Direction Mode [         ]\n",
                static_cast<double>(ws.total_investment));
    std::printf("     %s", RULE_LINE);
    std::printf("     ");
    std::printf("Enter letter in [ ] or use arrow keys to move marker to desired field.\n");
    std::printf("     ");
    std::printf("[a]mortize,[c]hange,[e]xit,[g]raph,[h]elp,[n]ewloan,[r]ead,[s]ave: ");
    show_cursor();
}
