/*
 * Keeps the program's help as fixed screens of text and shows them on the console, either one
 * after another or a single one picked by index. Both public functions draw through the same
 * helper, which clears the screen and writes one row of the page table line by line, then they
 * write their own prompt and wait on the caller's reply source. The pages are built at compile
 * time and nothing changes while the program runs, so there is no state to set up or reset. The
 * earlier screen is not restored on return; redrawing it is left to the caller.
 */
#include "screens/help.h"

#include <array>
#include <cstddef>
#include <cstdio>

#include "console/console_output.h"
#include "console/screen.h"

namespace {

// The banner and the rule as help lines: the shared texts without their line end.
template <std::size_t N>
constexpr std::array<char, N - 1> without_line_end(const char (&line)[N]) {
    // N counts the terminating NUL of the literal, so N - 1 leaves room for the text without its
    // last character, plus a NUL. The empty braces matter: they zero the whole array, and the loop
    // below never writes the last element, so that zero is what ends the string. Without them
    // data() could not be read as a C string, and a constexpr function before C++20 could not
    // declare the array at all.
    std::array<char, N - 1> text{};
    // Stops before the last character and the NUL. For "ab\n", N is 4: i takes 0 and 1, 'a' and
    // 'b' are copied, and text[2] stays the NUL. The last character is dropped whatever it is, so
    // a text passed here must end in exactly one line end, or a visible character is lost. The
    // test is written i + 2 < N because N - 2 in unsigned arithmetic would wrap round to a huge
    // number for an empty literal, where N is 1.
    for (std::size_t i = 0; i + 2 < N; ++i) text[i] = line[i];
    return text;
}

// These must be named objects at namespace scope. The page table stores the pointers data()
// returns, and a constexpr table may only hold addresses of objects with static storage; a
// temporary made inside the table would not do.
constexpr auto HELP_BANNER = without_line_end(BANNER_LINE);
// The table holds pointers, not copies, so this one array serves as the rule under the banner and
// as the rule that closes a page, on page after page.
constexpr auto HELP_RULE = without_line_end(RULE_LINE);

}  // namespace

// The order of the rows is part of the interface: callers choose a page by its index, as the costs
// page does with HELP_COSTS_PAGE, so a page moved or inserted needs those constants kept in step.
// Each row has to fill all HELP_LINES_PER_PAGE places. A string too many does not compile, but a
// string too few does, and leaves a null pointer at the end of the row for draw_help_page to pass
// on as a format. A blank line is therefore written as a string of spaces, not left out.
constexpr const char* const HELP_PAGES[HELP_PAGE_COUNT][HELP_LINES_PER_PAGE] = {
    {
        HELP_BANNER.data(),
        HELP_RULE.data(),
        "Help                                                       Page 1 of 5",
        "                                                                      ",
        "o About:                                                              ",
        "                                                                      ",
        "Tallyvista lets you try out the figures that describe a purchase paid ",
        "for with a loan. Any variable shown with [ ] beside it can be changed,",
        "and the moment you change it every variable that depends on it is     ",
        "worked out again. The screen thus acts as an interactive matrix in    ",
        "which the effect of each change on the loan can be studied at once.   ",
        "                                                                      ",
        "o Moving:                                                             ",
        "                                                                      ",
        "To change a variable marked [ ], first bring the marker X to it. The  ",
        "arrow keys move the marker up, down, left and right; the space key    ",
        "moves it one step in the direction currently in force. Then press     ",
        "Enter or c and type the new value at the prompt. At the start the     ",
        "space key moves the marker forward through the fields; the forward,   ",
        "backward and leftright commands (f, b and l) change that direction.   ",
        HELP_RULE.data(),
    },
    {
        HELP_BANNER.data(),
        HELP_RULE.data(),
        "Help                                                       Page 2 of 5",
        "                                                                      ",
        "o Commands:                                                           ",
        "              To execute a command enter the letter in [ ].           ",
        "                                                                      ",
        "  amortize  - Displays a amortization table for each payment.         ",
        "  change    - To change the variable where the marker X resides.      ",
        "  exit      - Allows you to terminate Tallyvista.                     ",
        "  graph     - Displays a graph of the loan analysis.                  ",
        "  help      - Displays five help screens.                             ",
        "  newloan   - Provides a way of entering in a new loan by prompting   ",
        "              for each of the important variables.                    ",
        "  read      - Provides a way to read a previously saved loan analysis.",
        "  save      - Provides a way to save a loan analysis.                 ",
        "  display   - Refreshes the screen.                                   ",
        "  forward   - To set the direction of the marker flow to forwards.    ",
        "  backward  - To set the direction of the marker flow to backwards.   ",
        "  leftright - To set the direction of the marker flow to left-right.  ",
        HELP_RULE.data(),
    },
    {
        HELP_BANNER.data(),
        HELP_RULE.data(),
        "Help                                                       Page 3 of 5",
        "                                                                      ",
        "o Variable definitions:                                               ",
        "                                                                      ",
        "  Analysis Title     [ ]- Name of the loan, used to save and read it. ",
        "  First Payment Date [ ]- Month in which the first payment is due.    ",
        "  Purchase Price     [ ]- Total cost of the item being bought.        ",
        "  Down Payment       [ ]- Amount paid at the time of purchase, before ",
        "                          the amount financed is worked out.          ",
        "  Loan Term (Months) [ ]- Length of the loan in months.               ",
        "  Annual Rate (%%)    [ ]- Yearly interest rate, as a percentage.      ",
        "  Balloon (Years)    [ ]- Number of years until the balloon balance   ",
        "                          falls due.                                  ",
        "  No. Payments Paid  [ ]- Number of payments made on the loan so far. ",
        "  Remaining Payment  [ ]- Amount you would like to pay each month on  ",
        "                          the remaining balance of the loan.          ",
        "  Interest Loan Year [ ]- Year of the loan for which the interest     ",
        "                          paid is to be found.                        ",
        HELP_RULE.data(),
    },
    {
        HELP_BANNER.data(),
        HELP_RULE.data(),
        "Help                                                       Page 4 of 5",
        "                                                                      ",
        "o Variable definitions: continued                                     ",
        "                                                                      ",
        "  Total Loan Cost       - Total cost of the loan: the amount financed ",
        "                          plus the total interest.                    ",
        "  Total Investment      - Amount financed plus down payment plus      ",
        "                          balloon payment plus total interest: all    ",
        "                          that the purchase costs in the end.         ",
        "  Last Payment Date  [ ]- Month in which the last payment is due.     ",
        "  Amount Finance     [ ]- Amount you would like to borrow.            ",
        "  Percentage Down    [ ]- Down payment as a percentage of the price.  ",
        "  Loan Term (Years)  [ ]- Length of the loan in years.                ",
        "  Monthly Payment    [ ]- Amount due each month of the loan.          ",
        "  Balloon Balance       - Amount still owed on the loan once the      ",
        "                          balloon date has come.                      ",
        "  Remaining Balance     - Balance still owed on the loan after the    ",
        "                          number of payments paid.                    ",
        HELP_RULE.data(),
    },
    {
        HELP_BANNER.data(),
        HELP_RULE.data(),
        "Help                                                       Page 5 of 5",
        "                                                                      ",
        "o Variable definitions: continued                                     ",
        "                                                                      ",
        "  Remaining Payments    - Number of payments still to make when the   ",
        "                          remaining payment is paid each month.       ",
        "  Interest Paid         - Interest paid during the year chosen as the ",
        "                          interest loan year.                         ",
        "  Total Interest Cost   - Interest paid over the whole loan.          ",
        "  Marker Direction Mode - Direction in which the marker now moves.    ",
        "                                                                      ",
        "o Printing                                                            ",
        "                                                                      ",
        "There are two ways to print. Where the keyboard has a print-screen    ",
        "key, it prints the screen as it stands. Otherwise save the analysis   ",
        "into a file with the save command and print that file with a print    ",
        "command outside Tallyvista. The saved file holds the main screen, a   ",
        "graph and an amortization table of the loan, laid out for printing.   ",
        HELP_RULE.data(),
    },
    // The plan's own pages, after the five of the worksheet: its first page,
    // then its rate changes.
    {
        HELP_BANNER.data(),
        HELP_RULE.data(),
        "Help                                                   Prepayment Plan",
        "                                                                      ",
        "o Prepayment plan:                                                    ",
        "                                                                      ",
        "Key p on the main screen opens the plan: extra payments on top of the ",
        "monthly payment, with every payment from one of your choice, once a   ",
        "year with the payment due in a month of your choice, and up to eight  ",
        "one-time extras. Its first page sets the loan as it stands (today's   ",
        "rate, no extra) beside the whole plan, and shows what the plan saves. ",
        "Arithmetic: unrounded, each row as the worksheet computes it, or whole",
        "cents, as a lender keeps a loan: each month's interest rounded to the ",
        "cent, every row adding up, the last payment settling the loan to 0.00.",
        "  change    - To change the plan value where the marker X resides.    ",
        "  amortize  - Displays the plan's payments, the extras in a column.   ",
        "  graph     - Draws the balance owed, without and with the plan.      ",
        "  rates     - The rate changes; h on their page says more.            ",
        "  Enter, 0  - Returns to the main screen. The plan is saved and read  ",
        "              with the analysis; newloan clears it.                   ",
        HELP_RULE.data(),
    },
    // The rate changes.
    {
        HELP_BANNER.data(),
        HELP_RULE.data(),
        "Help                                                      Rate Changes",
        "                                                                      ",
        "o Rate changes:                                                       ",
        "                                                                      ",
        "Key r on the plan turns to up to eight rate changes, each from payment",
        "K on at the annual rate R, shown in payment order and checked as one  ",
        "plan. A new change starts at the rate in force at its payment, so its ",
        "payment alone changes nothing; a payment of 0 removes a change. At a  ",
        "change the payment is re-amortized, worked out again over the rest of ",
        "the term, or kept, and the number of payments moves; a kept payment   ",
        "must stay above the month's interest. Today's Rate is the loan as it  ",
        "stands, Plan's Rates its changes without extras, Rates + Extras the   ",
        "whole plan; the last line is what the whole plan saves.               ",
        "  change    - To change the value where the marker X resides.         ",
        "  amortize  - Displays the plan's payments with the rate of each row. ",
        "  graph     - Draws the balance owed, without and with the plan.      ",
        "  Enter, 0  - Returns to the plan's first page.                       ",
        "                                                                      ",
        HELP_RULE.data(),
    },
    // The costs' own page, after the plan's.
    {
        HELP_BANNER.data(),
        HELP_RULE.data(),
        "Help                                                        Loan Costs",
        "                                                                      ",
        "o Loan costs:                                                         ",
        "                                                                      ",
        "Key m on the main screen opens the costs: property tax, insurance and ",
        "dues, mortgage insurance, points, other finance charges, the closing  ",
        "date and the days of a year. It shows the monthly housing payment for ",
        "each stretch of payments, where mortgage insurance ends by itself (78 ",
        "percent of the price) and may be cancelled on request (80 percent),   ",
        "again with the plan and what it saves, and the loan's true cost: the  ",
        "finance charge, the amount financed and the APR, in whole cents.      ",
        "                                                                      ",
        "  change    - To change the cost where the marker X resides.          ",
        "  Enter, 0  - Returns to the main screen. The costs are saved and read",
        "              with the analysis; newloan clears them.                 ",
        "                                                                      ",
        "                                                                      ",
        "                                                                      ",
        HELP_RULE.data(),
    },
    // The comparison's, after the costs'.
    {
        HELP_BANNER.data(),
        HELP_RULE.data(),
        "Help                                                Loans Side by Side",
        "                                                                      ",
        "o Loans side by side:                                                 ",
        "                                                                      ",
        "Key v on the main screen sets the worksheet's loan beside up to three ",
        "analysis files and a refinance: the payment, the costs over a horizon ",
        "and over the whole loan, and the break-even month, the first month at ",
        "which what a loan saves in payments pays back what it costs more up   ",
        "front than the first. A loan with payments made counts from its next. ",
        "                                                                      ",
        "  read      - Reads an analysis file into a column, as read does.     ",
        "  x         - Removes a column, given its number from 2.              ",
        "  refinance - f: what is left of the loan at a new rate and term, with",
        "              closing costs paid up front or added to the new loan.   ",
        "  save      - Saves the refinance as an analysis of its own.          ",
        "  years     - y: the horizon in years, 5 at first, as a Loan Estimate.",
        "                                                                      ",
        "  Enter, 0  - Returns to the main screen.                             ",
        HELP_RULE.data(),
    },
};

namespace {

// Writes one page and leaves the cursor at the start of the row below it, where the caller puts
// its prompt. The index is used as it comes, with no check here: show_help stays in range through
// its loop bounds, and show_help_page tests the number first. A new caller must do the same, since
// an index outside the table reads past its end.
void draw_help_page(int page) {
    // The clearing comes first so that the empty top row and the page land on a blank screen; the
    // other way round, the line feed would act on the old screen and the page would lose its top
    // margin.
    clear_screen();
    console_write("\n");
    // HELP_PAGES[page] is an array, not a pointer, so the loop knows its length and visits each of
    // the HELP_LINES_PER_PAGE entries without an end marker. The pages have 21 lines: with the
    // empty row above them they take 22 rows, which leaves row 23 for the prompt. A longer page
    // would push the prompt down and could scroll the banner off a screen of 24 rows.
    for (const char* line : HELP_PAGES[page]) {
        // The margin is written on its own because the line that follows is itself the format and
        // cannot be passed as an argument to a "%s" without showing its doubled percent signs. A
        // line of 70 characters then ends in column 75, inside an 80-column screen. The line with
        // "(%%)" is 71 characters long in the table for this reason: it prints as "(%)" and so
        // comes out at 70 like its neighbours.
        console_write("     ");
        // Each line is its own format, so the doubled percent sign prints once.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        console_write(line);
#pragma GCC diagnostic pop
        // The table's strings carry no line end, so this is the one place that ends a row. It is
        // also why the banner and the rule are stripped beforehand: with their own line end kept,
        // each would be followed by an empty row, three more on a page with one banner and two
        // rules.
        console_write("\n");
    }
}

}  // namespace

// Goes through the table from index 0, one reply to a page, until a '0' is given or the pages run
// out. With the replies Enter, Enter, '0' it draws the pages at indexes 0, 1 and 2 and returns
// from the third. The first page is drawn before a reply is asked for, so at least one is shown.
void show_help(const ReplySource& next_reply) {
    for (int page = 0; page < HELP_PAGE_COUNT; ++page) {
        draw_help_page(page);
        // The prompt has to go out before the reply is read, since next_reply waits for the user.
        // Only the character '0' ends the help early; any other value leads to the next page, and
        // after the last page to the return.
        console_write(HELP_PROMPT);
        // End of input counts as any other reply, so the pages run out and help ends.
        if (next_reply() == '0') return;
    }
}

// Shows a single page for a screen that has help of its own. The reply source is passed in, as for
// show_help, so the caller decides where replies come from; the costs page gives read_reply. That
// page then asks for a redraw, which it needs because the help has cleared its screen.
void show_help_page(int page, const ReplySource& next_reply) {
    // An index outside the table returns before anything is drawn and before a reply is taken, so
    // the screen stays as it was and the next key still belongs to the caller. Both bounds are
    // needed because page is signed.
    if (page < 0 || page >= HELP_PAGE_COUNT) return;
    draw_help_page(page);
    console_write(HELP_RETURN_PROMPT);
    // The value is dropped on purpose: there is no further page to choose, so any reply returns,
    // '0' and the end of input included. The call itself must stay, or the caller's redraw would
    // wipe the page at once.
    next_reply();
}
