#include "file/analysis_writer.h"

#include <sys/stat.h>

#include "console/screen.h"
#include "file/analysis_reader.h"
#include "file/safe_save.h"
#include "model/text_output.h"
#include "reports/amortization.h"
#include "reports/graph.h"

void write_worksheet_block(const LoanWorksheet& ws, std::FILE* dest, CalendarDate date) {
    YearMonth first = decode_month_index(ws.first_payment);
    YearMonth last = decode_month_index(ws.last_payment);
    write_text(dest, "\n\n     ");
    write_text(dest, "%s", BANNER_LINE);
    write_text(dest, "     ");
    write_text(dest, "%s", RULE_LINE);
    write_text(dest, "     ");
    // The full year, as on the main screen: a count of years since 1900
    // would read 12-20-126.
    write_text(dest, "Analysis Title     [ ] %10s    Date of Analysis         %2d-%02d-%4d\n",
               right_aligned_title(ws).text, date.month, date.day, date.year);
    write_text(dest, "\n     ");
    write_text(dest, "First Payment Date [ ] %2d-01-%4d    Last Payment Date  [ ] %2d-01-%4d\n",
               first.month, first.year, last.month, last.year);
    write_text(dest, "\n     ");
    write_text(dest, "Purchase Price     [ ] %10.2f    Amount Financed    [ ] %10.2f\n",
               static_cast<double>(ws.purchase_price), static_cast<double>(ws.amount_financed));
    write_text(dest, "     ");
    write_text(dest, "Down Payment       [ ] %10.2f    Percentage Down    [ ] %10.2f\n",
               static_cast<double>(ws.down_payment), static_cast<double>(ws.percent_down));
    write_text(dest, "\n");
    write_text(dest, "     ");
    write_text(dest, "Loan Term (Months) [ ] %7d.00    Loan Term (Years)  [ ] %10.2f\n",
               ws.term_months, static_cast<double>(ws.term_years));
    write_text(dest, "     ");
    write_text(dest, "Annual Rate (%%)    [ ] %10.2f    Monthly Payment    [ ] %10.2f\n",
               static_cast<double>(ws.annual_rate), static_cast<double>(ws.monthly_payment));
    write_text(dest, "     ");
    write_text(dest, "Balloon (Years)    [ ] %10.2f    Balloon Balance      %12.2f\n",
               static_cast<double>(ws.balloon_years), static_cast<double>(ws.balloon_balance));
    write_text(dest, "\n");
    write_text(dest, "     ");
    write_text(dest, "No. Payments Paid  [ ] %7d.00    Remaining Balance    %12.2f\n",
               ws.payments_paid, static_cast<double>(ws.remaining_balance));
    write_text(dest, "     ");
    write_text(dest, "Remaining Payment  [ ] %10.2f    Remaining Payments     %7d.00\n",
               static_cast<double>(ws.remaining_payment), ws.remaining_payments);
    write_text(dest, "     ");
    write_text(dest, "Interest Loan Year [ ]       %4d    Interest Paid        %12.2f\n",
               ws.interest_year, static_cast<double>(ws.interest_paid));
    write_text(dest, "\n");
    write_text(dest, "     ");
    write_text(dest, "Total Loan Cost      %12.2f    Total Interest Cost  %12.2f\n",
               static_cast<double>(ws.total_loan_cost), static_cast<double>(ws.total_interest));
    write_text(dest, "     ");
    write_text(dest, "Total Investment     %12.2f    \n", static_cast<double>(ws.total_investment));
    write_text(dest, "     ");
    write_text(dest, "%s", RULE_LINE);
    write_text(dest, "\n");
}

bool write_analysis(const LoanWorksheet& ws, std::FILE* dest, CalendarDate date) {
    // The stream's error flag is sticky: once a write has failed nothing more
    // is worth writing, and the caller's flush and close report it as well.
    write_worksheet_block(ws, dest, date);
    if (std::ferror(dest)) return false;
    if (ws.amount_financed > 0) {
        // The graph heading shows the same date as line 5, also across midnight.
        draw_graph(ws, dest, date, nullptr);
        if (std::ferror(dest)) return false;
    }
    if (ws.monthly_payment > 0 && ws.amount_financed > 0) write_amortization(ws, dest);
    return !std::ferror(dest);
}

namespace {

struct AnalysisSave {
    const LoanWorksheet* ws;
    CalendarDate date;
};

bool write_saved_analysis(std::FILE* dest, void* context) {
    const auto* save = static_cast<const AnalysisSave*>(context);
    return write_analysis(*save->ws, dest, save->date);
}

// A save may replace a new file, an empty one or an analysis; any other
// regular file (a program, a letter) is someone's data that the name happens
// to match. `existing` is the file the name held when the save began, so
// that what was checked is what the save replaces.
FileOutcome check_replaceable(std::FILE* existing, void* /*context*/) {
    struct stat found {};
    if (fstat(fileno(existing), &found) == 0 && found.st_size == 0) return FILE_DONE;
    return holds_analysis(existing) ? FILE_DONE : FILE_NOT_ANALYSIS;
}

}  // namespace

FileOutcome save_analysis_as(const LoanWorksheet& ws, const char* name, CalendarDate date,
                             KeptCopy* kept) {
    AnalysisSave save{&ws, date};
    return save_file_safely(
        name, SaveRequest{write_saved_analysis, &save, check_replaceable, nullptr}, kept);
}
