#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "reports/report_capture.h"
#include "screens/help.h"

namespace {

using namespace report_test;

// Drops trailing blanks only, so indentation still counts in a comparison. A line of nothing but
// blanks finds no last character and gives "".
std::string trimmed(const std::string& text) {
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// line counts from 1, as on the page
std::string line(int page, int line) { return shown(HELP_PAGES[page - 1][line - 1]); }

// The width is measured after formatting: a line holding "%%" is 71 characters in the table and 70
// on the page.
TEST(HelpPages, EveryLineIsSeventyCharacters) {
    int lines_with_percent = 0;
    for (int page = 1; page <= HELP_PAGE_COUNT; ++page) {
        for (int n = 1; n <= HELP_LINES_PER_PAGE; ++n) {
            const std::string format = HELP_PAGES[page - 1][n - 1];
            EXPECT_EQ(line(page, n).size(), 70u) << "page " << page << " line " << n;
            // A percent sign stands only doubled, so the format prints it once.
            for (std::size_t at = format.find('%'); at != std::string::npos;
                 at = format.find('%', at + 2)) {
                // The search resumes two characters on, past the pair just checked. An odd run
                // such as "%%%" still fails, because its third sign has no partner.
                EXPECT_EQ(format.compare(at, 2, "%%"), 0) << "page " << page << " line " << n;
            }
            if (format.find('%') != std::string::npos) ++lines_with_percent;
        }
    }
    // Counts lines, not signs. The one line is the "Annual Rate (%)" definition on page 3, so a
    // percent sign added anywhere else in the help needs this number changed.
    EXPECT_EQ(lines_with_percent, 1);
}

// Each title fills the 70 columns: "Help" is 4, the gap 55 and "Page 1 of 5" 11. A named title
// takes a gap shorter or longer by its own length, as 4 + 51 + 15 for "Prepayment Plan".
TEST(HelpPages, LinesCommonToEveryPage) {
    const std::string banner(BANNER_LINE, 70);
    const std::string rule(RULE_LINE, 70);
    for (int page = 1; page <= HELP_PAGE_COUNT; ++page) {
        EXPECT_EQ(line(page, 1), banner);
        EXPECT_EQ(line(page, 2), rule);
        // The five pages of the worksheet count themselves; the plan's and
        // the costs' and the comparison's are named.
        std::string title =
            "Help" + std::string(55, ' ') + "Page " + std::to_string(page) + " of 5";
        // The page constants index the table from 0 while `page` counts from 1, hence the + 1 here
        // and below.
        if (page == HELP_PLAN_PAGE + 1) title = "Help" + std::string(51, ' ') + "Prepayment Plan";
        if (page == HELP_RATES_PAGE + 1) title = "Help" + std::string(54, ' ') + "Rate Changes";
        if (page == HELP_COSTS_PAGE + 1) title = "Help" + std::string(56, ' ') + "Loan Costs";
        if (page == HELP_COMPARISON_PAGE + 1)
            title = "Help" + std::string(48, ' ') + "Loans Side by Side";
        EXPECT_EQ(line(page, 3), title);
        EXPECT_EQ(trimmed(line(page, 4)), "");
        EXPECT_EQ(line(page, 21), rule);
    }
}

struct FixedLine {
    int page;
    int line;
    const char* text;  // as shown, without the padding
};

// Pins the headings, the blank lines and the whole command list word for word; a reworded command
// must be changed here too. An empty text means the line is blank.
TEST(HelpPages, FixedLines) {
    const FixedLine fixed[] = {
        {1, 5, "o About:"},
        {1, 6, ""},
        {1, 12, ""},
        {1, 13, "o Moving:"},
        {1, 14, ""},
        {2, 5, "o Commands:"},
        {2, 6, "              To execute a command enter the letter in [ ]."},
        {2, 7, ""},
        {2, 8, "  amortize  - Displays a amortization table for each payment."},
        {2, 9, "  change    - To change the variable where the marker X resides."},
        {2, 10, "  exit      - Allows you to terminate Tallyvista."},
        {2, 11, "  graph     - Displays a graph of the loan analysis."},
        {2, 12, "  help      - Displays five help screens."},
        {2, 13, "  newloan   - Provides a way of entering in a new loan by prompting"},
        {2, 14, "              for each of the important variables."},
        {2, 15, "  read      - Provides a way to read a previously saved loan analysis."},
        {2, 16, "  save      - Provides a way to save a loan analysis."},
        {2, 17, "  display   - Refreshes the screen."},
        {2, 18, "  forward   - To set the direction of the marker flow to forwards."},
        {2, 19, "  backward  - To set the direction of the marker flow to backwards."},
        {2, 20, "  leftright - To set the direction of the marker flow to left-right."},
        {3, 5, "o Variable definitions:"},
        {3, 6, ""},
        {4, 5, "o Variable definitions: continued"},
        {4, 6, ""},
        {5, 5, "o Variable definitions: continued"},
        {5, 6, ""},
        {5, 13, ""},
        {5, 14, "o Printing"},
        {5, 15, ""},
    };
    for (const FixedLine& f : fixed) {
        EXPECT_EQ(trimmed(line(f.page, f.line)), f.text) << "page " << f.page << " line " << f.line;
    }
}

// `lines` is how many page lines the definition takes, its first included. A wrong count shifts
// the check of each definition after it on that page.
struct Definition {
    const char* label;
    bool changeable;
    int lines;
};

// Each definition: the label at column 3, the change mark in columns 22 to 24,
// "- " and the text from column 27, further lines indented by 26 blanks.
void expect_definitions(int page, const std::vector<Definition>& definitions) {
    int n = 7;
    for (const Definition& d : definitions) {
        std::string first = line(page, n);
        std::string label = d.label;
        // The label column is 22 wide: 19 for the label and 3 for the mark. "Marker Direction
        // Mode" has 21 characters, so it runs into the mark's place and gets one blank;
        // `changeable` has no effect on such a label. A label over 22 characters would make the
        // subtraction wrap round.
        std::string column = label.size() <= 19 ? label + std::string(19 - label.size(), ' ') +
                                                      (d.changeable ? "[ ]" : "   ")
                                                : label + std::string(22 - label.size(), ' ');
        EXPECT_EQ(first.substr(0, 26), "  " + column + "- ") << d.label;
        EXPECT_NE(first[26], ' ') << d.label;
        for (int more = 1; more < d.lines; ++more) {
            std::string next = line(page, n + more);
            EXPECT_EQ(next.substr(0, 26), std::string(26, ' ')) << d.label;
            EXPECT_NE(next[26], ' ') << d.label;
        }
        n += d.lines;
    }
    EXPECT_EQ(line(page, n).substr(0, 2), page == 5 ? "  " : "--") << "page " << page;
}

TEST(HelpPages, VariableDefinitions) {
    expect_definitions(3, {{"Analysis Title", true, 1},
                           {"First Payment Date", true, 1},
                           {"Purchase Price", true, 1},
                           {"Down Payment", true, 2},
                           {"Loan Term (Months)", true, 1},
                           {"Annual Rate (%)", true, 1},
                           {"Balloon (Years)", true, 2},
                           {"No. Payments Paid", true, 1},
                           {"Remaining Payment", true, 2},
                           {"Interest Loan Year", true, 2}});
    expect_definitions(4, {{"Total Loan Cost", false, 2},
                           {"Total Investment", false, 3},
                           {"Last Payment Date", true, 1},
                           {"Amount Finance", true, 1},
                           {"Percentage Down", true, 1},
                           {"Loan Term (Years)", true, 1},
                           {"Monthly Payment", true, 1},
                           {"Balloon Balance", false, 2},
                           {"Remaining Balance", false, 2}});
    expect_definitions(5, {{"Remaining Payments", false, 2},
                           {"Interest Paid", false, 2},
                           {"Total Interest Cost", false, 1},
                           {"Marker Direction Mode", false, 1}});
}

struct FlowCase {
    const char* name;
    std::vector<std::int16_t> replies;
    std::size_t pages;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FlowCase; failures then show the case's name instead of its raw bytes.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class HelpFlow : public ::testing::TestWithParam<FlowCase> {};

ConsoleRun help_shown(std::vector<std::int16_t> replies) {
    return run_on_console(std::move(replies),
                          [](const ReplySource& next_reply) { show_help(next_reply); });
}

TEST_P(HelpFlow, PagesShownForReplies) {
    const FlowCase& c = GetParam();
    const ConsoleRun run = help_shown(c.replies);
    const std::string& text = run.text;
    // One clear, one prompt and one reply for each page, so a page drawn twice or a key read
    // without a prompt fails.
    EXPECT_EQ(count_of(text, CLEAR_SEQUENCE), c.pages);
    EXPECT_EQ(count_of(text, HELP_PROMPT), c.pages);
    EXPECT_EQ(run.replies_taken, c.pages);
    // Only the first five titles carry "of 5"; later pages are covered by the counts above.
    for (std::size_t page = 1; page <= 5; ++page) {
        bool present = text.find("Page " + std::to_string(page) + " of 5") != std::string::npos;
        EXPECT_EQ(present, page <= c.pages) << "page " << page;
    }
}

// Of the replies used here only '0' stops the help early; 'x' and a blank turn the page as Enter
// does. With no replies at all, the nine pages are still shown and nine replies asked for, so end
// of input cannot hang the help.
INSTANTIATE_TEST_SUITE_P(
    Replies, HelpFlow,
    ::testing::Values(
        FlowCase{"EnterThroughout", {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'}, 9},
        FlowCase{"ZeroAfterPageOne", {'0'}, 1},
        FlowCase{"ZeroAfterPageFour", {'\n', 'x', ' ', '0'}, 4},
        FlowCase{"ZeroAfterPageFive", {'\n', '\n', '\n', '\n', '0'}, 5},
        FlowCase{"ZeroAfterThePlansPage", {'\n', '\n', '\n', '\n', 'x', '0'}, 6},
        FlowCase{"ZeroAfterTheRatesPage", {'\n', '\n', '\n', '\n', '\n', '\n', '0'}, 7},
        FlowCase{"ZeroAfterTheCostsPage", {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '0'}, 8},
        FlowCase{"ZeroAfterTheComparisonsPage",
                 {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '0'},
                 9},
        FlowCase{"EndOfInput", {}, 9}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// Whole-text equality also proves that nothing is printed after the prompt once '0' is taken. The
// newline follows the clear sequence, and each line has a margin of five blanks on top of its 70
// characters.
TEST(HelpFlow, PageLayout) {
    std::string text = help_shown({'0'}).text;
    std::string expected = std::string(CLEAR_SEQUENCE) + "\n";
    for (int n = 1; n <= HELP_LINES_PER_PAGE; ++n) expected += "     " + line(1, n) + "\n";
    expected += HELP_PROMPT;
    EXPECT_EQ(text, expected);
}

}  // namespace
