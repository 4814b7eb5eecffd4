/*
 * Writes a loan's costs as fixed-width text: a heading, the cost values two to a row, then the
 * figures worked out from them. write_costs_text runs these three steps in order and works out the
 * figures itself; write_cost_figures takes them ready-made. The figures are a housing table, the
 * mortgage insurance, the disclosure and the notes, and each of these keeps its line count in
 * every case, so the block has a constant height.
 */
#include "reports/cost_report.h"

#include "model/number_format.h"
#include "model/text_output.h"

namespace {

// Holds the text by value, so a call such as money(x).text can stand directly among the arguments
// of a write: the temporary lives until that full statement ends. A pointer kept beyond the
// statement would dangle.
struct Money {
    char text[32];
};

Money money(Cents cents) {
    Money shown;
    format_cents(shown.text, sizeof shown.text, cents);
    return shown;
}

// A percentage in hundredths with two decimals.
Money hundredths(std::int64_t value) {
    Money shown;
    // The sign is taken off first and written apart, so a value between -1 and 0 percent keeps its
    // minus: -25 gives "-0.25".
    const std::int64_t magnitude = value < 0 ? -value : value;
    format_text(shown.text, sizeof shown.text, "%s%lld.%02lld", value < 0 ? "-" : "",
                static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
    return shown;
}

// A row of the housing payment's table: its label, then a column for each
// stretch, without the blanks of a column no stretch fills.
void write_table_row(TextSink dest, const char* label, const char* first, const char* second) {
    char line[128];
    // The columns add up to 5 + 22 + 24 + 24 = 75 characters. `used` is taken as the length of the
    // line, from which the loop below steps back over the trailing blanks of an empty column.
    int used = format_text(line, sizeof line, "     %-22s%24s%24s", label, first, second);
    while (used > 0 && line[used - 1] == ' ') --used;
    line[used] = '\0';
    write_text(dest, "%s\n", line);
}

void write_housing_table(const CostFigures& f, TextSink dest) {
    // Zeroed, so a stretch that does not exist has an empty heading, which write_table_row then
    // trims away; the amounts below rely on the same.
    char headings[HOUSING_STRETCH_CAPACITY][32] = {};
    for (int i = 0; i < f.stretch_count; ++i) {
        format_text(headings[i], sizeof headings[i], "Payments %d to %d", f.stretches[i].first,
                    f.stretches[i].last);
    }
    static_assert(HOUSING_STRETCH_CAPACITY == 2, "the table holds two stretches side by side");
    write_table_row(dest, "Each Month", headings[0], headings[1]);
    struct Line {
        const char* label;
        // A pointer to member lets one loop print the same field of each stretch, so a further
        // line needs just an entry in LINES. It also adds to the height that COST_FIGURE_LINES
        // counts.
        Cents HousingStretch::*amount;
    };
    constexpr Line LINES[] = {
        {"Principal & Interest", &HousingStretch::principal_interest},
        {"Mortgage Insurance", &HousingStretch::mortgage_insurance},
        {"Escrow", &HousingStretch::escrow},
        {"Other Costs", &HousingStretch::other},
        {"Total Monthly Payment", &HousingStretch::total},
    };
    for (const Line& line : LINES) {
        Money amounts[HOUSING_STRETCH_CAPACITY] = {};
        for (int i = 0; i < f.stretch_count; ++i) amounts[i] = money(f.stretches[i].*line.amount);
        write_table_row(dest, line.label, amounts[0].text, amounts[1].text);
    }
}

// Where mortgage insurance can be cancelled on request, after a comma.
struct RequestText {
    char text[40];
};

RequestText on_request(const MortgageInsuranceEnds& ends) {
    RequestText shown;
    // Zero or less stands for no payment from which it can be cancelled.
    if (ends.cancellable_from > 0) {
        format_text(shown.text, sizeof shown.text, "on request from %d", ends.cancellable_from);
    } else {
        format_text(shown.text, sizeof shown.text, "%s", "never on request");
    }
    return shown;
}

// Where it ends by itself and where on request, as scheduled, then with the
// plan and what the plan saves. Every number at its widest (payment 16384,
// a premium of a whole amount financed) keeps each line within 80 columns.
void write_insurance(const CostFigures& f, TextSink dest) {
    // Each path through this function writes two lines: the extra line end here stands in for the
    // plan's line, as does the empty line when there is no plan.
    if (f.monthly_mortgage_insurance == 0) {
        write_text(dest, "     No mortgage insurance.\n\n");
        return;
    }
    if (f.scheduled.last_paid > 0) {
        write_text(dest, "     Mortgage insurance: by itself after payment %d, %s\n",
                   f.scheduled.last_paid, on_request(f.scheduled).text);
    } else {
        write_text(dest, "     Mortgage insurance is never paid: 78 %% or less from the start\n");
    }
    if (!f.has_plan) {
        write_text(dest, "\n");
        return;
    }
    char ends[24];
    if (f.planned.last_paid > 0) {
        format_text(ends, sizeof ends, "after %d", f.planned.last_paid);
    } else {
        format_text(ends, sizeof ends, "%s", "never paid");
    }
    write_text(dest, "     With the plan: %s, %s; saves %s\n", ends, on_request(f.planned).text,
               money(f.insurance_saved).text);
}

void write_disclosure(const CostFigures& f, TextSink dest) {
    // Both halves have fixed widths, 5 + 25 + 12 + 3 + 19 + 12 = 76 columns, so the five lines
    // align as long as labels and values keep within theirs.
    const auto pair = [&](const char* left, const char* left_value, const char* right,
                          const char* right_value) {
        write_text(dest, "     %-25s%12s   %-19s%12s\n", left, left_value, right, right_value);
    };
    const char* unknown = "none";
    char apr[32];
    if (f.apr.found) {
        format_text(apr, sizeof apr, "%.3Lf %%", f.apr.rate);
    } else {
        format_text(apr, sizeof apr, "%s", unknown);
    }
    char interest[32];
    if (f.has_interest_percentage) {
        format_text(interest, sizeof interest, "%s %%", hundredths(f.interest_percentage).text);
    } else {
        format_text(interest, sizeof interest, "%s", unknown);
    }
    char last[32];
    // The label carries the payment's number: 360 payments give "Last Payment 360", and a balloon
    // at the 84th gives "Balloon at 84".
    format_text(last, sizeof last, "%s %d", f.balloon ? "Balloon at" : "Last Payment", f.payments);
    // Without a known closing there are no days to charge for, so the text says "none" instead of
    // showing an amount of zero.
    pair("Prepaid Interest", f.closing_known ? money(f.prepaid_interest).text : unknown,
         "Amount Financed", money(f.amount_financed).text);
    pair("Prepaid Finance Charges", money(f.prepaid_finance_charges).text, "Finance Charge",
         money(f.finance_charge).text);
    pair("Annual Percentage Rate", apr, "Total of Payments", money(f.total_of_payments).text);
    pair("Total Interest Percentage", interest, last, money(f.last_payment).text);
    pair("In 5 Years", money(f.five_year_paid).text, "principal paid off",
         money(f.five_year_principal).text);
}

void write_notes(const CostFigures& f, const LoanWorksheet& ws, TextSink dest) {
    if (f.closing_known) {
        write_text(dest, "     Whole cents, as a lender discloses them; %d days at %s a day.\n",
                   f.prepaid_days, money(f.interest_per_day).text);
    } else {
        write_text(dest, "     %s\n",
                   "Whole cents, as a lender discloses them; no APR: closing after payment 1.");
    }
    if (f.plan_rate_changes) {
        write_text(dest, "     The APR assumes the worksheet's rate of %.2f %% throughout.\n",
                   static_cast<double>(ws.annual_rate));
    } else {
        // Keeps the notes at two lines when the rate does not change.
        write_text(dest, "\n");
    }
}

}  // namespace

void write_costs_heading(const LoanWorksheet& ws, TextSink dest) {
    write_text(dest, "%s           %s    Monthly Payment     %10.2f\n", COST_BLOCK_HEADING,
               right_aligned_title(ws).text, static_cast<double>(ws.monthly_payment));
}

void write_cost_values(const Analysis& analysis, CostFieldId marked, TextSink dest) {
    for (int row = 0; row < COST_VALUE_ROWS; ++row) {
        write_text(dest, "     ");
        for (int side = 0; side < 2; ++side) {
            // Fields run across before they run down: row 0 holds fields 0 and 1, row 1 holds 2
            // and 3. COST_FIELDS must therefore have two entries for each value row.
            const auto field = static_cast<CostFieldId>(2 * row + side);
            char value[32];
            cost_value_text(value, sizeof value, analysis.costs, field, analysis.ws);
            // COST_NO_FIELD is -1, which no field computed above can equal, so passing it leaves
            // every cell without an X.
            write_text(dest, "%s%-19s [%c] %10s", side == 0 ? "" : "    ", COST_FIELDS[field].label,
                       field == marked ? 'X' : ' ', value);
        }
        write_text(dest, "\n");
    }
}

void write_cost_figures(const CostFigures& figures, const LoanWorksheet& ws, TextSink dest) {
    if (!figures.has_rows) {
        // A payment that, to the cent, pays no more than the first month's
        // interest: in whole cents the balance would never fall.
        write_text(dest, "     %s\n",
                   "In whole cents the payment repays no principal: there is nothing to cost.");
        // Starts at 1 because the sentence above is the first line; 14 empty ones bring the block
        // to the same 15 lines as the full figures.
        for (int line = 1; line < COST_FIGURE_LINES; ++line) write_text(dest, "\n");
        return;
    }
    // The parts take 6, 2, 5 and 2 lines, together the 15 of COST_FIGURE_LINES. A change to the
    // height of one has to be made in that constant too.
    write_housing_table(figures, dest);
    write_insurance(figures, dest);
    write_disclosure(figures, dest);
    write_notes(figures, ws, dest);
}

void write_costs_text(const Analysis& analysis, TextSink dest) {
    write_costs_heading(analysis.ws, dest);
    write_cost_values(analysis, COST_NO_FIELD, dest);
    write_cost_figures(cost_figures(analysis), analysis.ws, dest);
}
