// The plan's two pages as forms, in-process: the marker's moves over each
// page's cells, the rates page's marker kept while the extras stay open, and
// the pages drawn into the screen model as keys and typed lines are taken,
// without a terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/analysis_results.h"
#include "calc/plan_fields.h"
#include "console/frame_encoder.h"
#include "console/screen_parser.h"
#include "entry/plan_editor.h"
#include "form/main_screen.h"
#include "form/page.h"
#include "form/reason_line.h"
#include "model/clock.h"
#include "screens/plan_screen.h"
#include "support/captured_text.h"
#include "support/entered_loan.h"

// The command loop's own state, which the plan pages never look inside;
// this test program has no loop of its own.
struct LoopState {};

namespace {

// The house loan under the title the pty sessions type for it
// (THIRTY_YEAR_LOAN in tests/support/sessions.h).
LoanWorksheet thirty_year_loan() {
    LoanWorksheet ws = test_support::house_loan();
    std::strcpy(ws.title, "Worked");
    return ws;
}

// The plan's pages on a stack as the command loop runs them, drawn into a
// screen model of 80 x 25: each key is taken by the page's own key table,
// and `c` takes the line typed after it, up to its Enter, through the page's
// field table, where the loop's editor would have read it from the terminal.
class PlanPagesRun {
public:
    explicit PlanPagesRun(const LoanWorksheet& ws) : analysis_{ws, no_plan(ws)} {
        results_ = results_of(analysis_);
        resize_screen(screen_, 25, 80);
        pages_.push_back(open_page(PLAN_EXTRAS_PAGE, nullptr));
        draw();
    }

    void press(const std::string& keys) {
        for (std::size_t at = 0; at < keys.size(); ++at) {
            Page& page = pages_.back();
            const ScreenCell rest = page.kind->rest;
            shown([&] { clear_reason_line(page.reason, rest.row, rest.column); });
            const PageKey* entry = find_page_key(*page.kind, static_cast<unsigned char>(keys[at]));
            if (entry != nullptr && entry->action == PAGE_ACTION_CHANGE) {
                const std::size_t end = keys.find('\r', at + 1);
                ASSERT_NE(end, std::string::npos) << "a typed line ends with its Enter";
                const std::string line = keys.substr(at + 1, end - at - 1);
                page.kind->fields->take(analysis_, results_, page.marked, line.c_str(),
                                        page.reason);
                at = end;
                draw();
                continue;
            }
            const PageStep step = take_page_key(page, analysis_, results_,
                                                static_cast<unsigned char>(keys[at]), loop_);
            if (step == PAGE_OPEN) {
                const Page opened = open_page(*page.opens, &page);
                pages_.push_back(opened);
            } else if (step == PAGE_CLOSE) {
                ASSERT_GT(pages_.size(), 1U) << "the main screen is not run here";
                close_page(pages_.back(), pages_[pages_.size() - 2]);
                pages_.pop_back();
            }
            if (step != PAGE_KEEP_SCREEN) draw();
        }
    }

    // Row `r`, counted from 1, without its trailing blanks, as the pty
    // harness's row_text gives it.
    std::string row_text(int r) const {
        std::string text = screen_row_text(screen_.grid, r - 1);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    std::vector<std::string> rows(int first, int last) const {
        std::vector<std::string> text;
        for (int r = first; r <= last; ++r) text.push_back(row_text(r));
        return text;
    }
    int cursor_row() const { return screen_.cursor_row + 1; }
    int cursor_column() const { return screen_.cursor_column + 1; }

    // Reopens the extras page, as Enter and `p` do from the main screen.
    void reopen() {
        pages_.assign(1, open_page(PLAN_EXTRAS_PAGE, nullptr));
        draw();
    }

private:
    template <typename Draw>
    void shown(Draw draw) {
        feed_screen(screen_, test_support::capture_stdout(draw));
    }
    // The page, then row 24's reason, as the loop draws them after a step.
    void draw() {
        Page& page = pages_.back();
        shown([&] {
            page.kind->draw(page, analysis_, results_, loop_);
            reason_drawn_over(page.reason);
            show_reason_unless_shown(page.reason, page.kind->rest.row, page.kind->rest.column);
        });
    }

    Analysis analysis_;
    AnalysisResults results_;
    LoopState loop_;
    std::vector<Page> pages_;
    ScreenModel screen_;
};

// The extras page: the arithmetic (row 0), the monthly extra and its start,
// the yearly extra and its month, then four rows of two one-time extras,
// each an amount and its payment. The rates page: the rule, then one change
// a row, its payment and its rate.
TEST(PlanPages, MarkerMovesOverTheRowsOfItsPage) {
    const PlanFieldId last_once = plan_field_id(PLAN_GROUP_ONCE, PLAN_ONE_TIME_CAPACITY - 1, 1);
    const PlanFieldId first_change = plan_field_id(PLAN_GROUP_CHANGE, 0, CHANGE_PAYMENT_PART);
    const PlanFieldId last_change_row =
        plan_field_id(PLAN_GROUP_CHANGE, PLAN_RATE_CHANGE_CAPACITY - 1);
    const PlanFieldId last_rate =
        plan_field_id(PLAN_GROUP_CHANGE, PLAN_RATE_CHANGE_CAPACITY - 1, CHANGE_RATE_PART);
    struct Case {
        int page;
        PlanFieldId from;
        Movement movement;
        PlanFieldId to;
    };
    const Case cases[] = {
        // Round the page's ends, by number.
        {PLAN_PAGE_EXTRAS, last_once, MOVE_NEXT, PLAN_FIELD_ARITHMETIC},
        {PLAN_PAGE_EXTRAS, PLAN_FIELD_ARITHMETIC, MOVE_PREVIOUS, last_once},
        {PLAN_PAGE_RATES, last_rate, MOVE_NEXT, PLAN_FIELD_RULE},
        {PLAN_PAGE_RATES, PLAN_FIELD_RULE, MOVE_PREVIOUS, last_rate},
        // Up and down keep the place in the row, or take the row's last.
        {PLAN_PAGE_EXTRAS, PLAN_FIELD_START, MOVE_ROW_DOWN, PLAN_FIELD_MONTH},
        {PLAN_PAGE_EXTRAS, PLAN_FIELD_MONTH, MOVE_ROW_DOWN, plan_field_id(PLAN_GROUP_ONCE, 0, 1)},
        {PLAN_PAGE_EXTRAS, plan_field_id(PLAN_GROUP_ONCE, 1, 1), MOVE_ROW_UP, PLAN_FIELD_MONTH},
        {PLAN_PAGE_EXTRAS, PLAN_FIELD_ARITHMETIC, MOVE_ROW_UP,
         plan_field_id(PLAN_GROUP_ONCE, PLAN_ONE_TIME_CAPACITY - 2)},
        {PLAN_PAGE_EXTRAS, last_once, MOVE_ROW_DOWN, PLAN_FIELD_ARITHMETIC},
        {PLAN_PAGE_RATES, PLAN_FIELD_RULE, MOVE_ROW_UP, last_change_row},
        {PLAN_PAGE_RATES, last_rate, MOVE_ROW_DOWN, PLAN_FIELD_RULE},
        {PLAN_PAGE_RATES, plan_field_id(PLAN_GROUP_CHANGE, 0, CHANGE_RATE_PART), MOVE_ROW_DOWN,
         plan_field_id(PLAN_GROUP_CHANGE, 1, CHANGE_RATE_PART)},
        {PLAN_PAGE_RATES, PLAN_FIELD_RULE, MOVE_ROW_DOWN, first_change},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << ", from " << c.from << ", move "
                                        << static_cast<int>(c.movement));
        EXPECT_EQ(next_field(PLAN_FORMS[c.page].cells, c.from, c.movement), c.to);
    }
}

// `r` opens the rates page where its marker last stood while the extras
// page stayed open; a new extras page starts the rates page afresh.
TEST(PlanPages, RatesMarkerIsKeptByTheExtrasPage) {
    Page extras = open_page(PLAN_EXTRAS_PAGE, nullptr);
    EXPECT_EQ(extras.marked, PLAN_FIELD_MONTHLY);
    Page rates = open_page(PLAN_RATES_PAGE, &extras);
    EXPECT_EQ(rates.marked, PLAN_FIELD_RULE);
    rates.marked = next_field(PLAN_FORMS[PLAN_PAGE_RATES].cells, rates.marked, MOVE_ROW_DOWN);
    close_page(rates, extras);
    EXPECT_EQ(open_page(PLAN_RATES_PAGE, &extras).marked, rates.marked);
    const Page again = open_page(PLAN_EXTRAS_PAGE, nullptr);
    EXPECT_EQ(open_page(PLAN_RATES_PAGE, &again).marked, PLAN_FIELD_RULE);
}

// On the rates page: the marker to change 1's payment, 61, then its rate, 8.
constexpr char RATE_EIGHT_FROM_61[] = " c61\r c8\r";

TEST(PlanPages, EightPercentFromPayment61) {
    PlanPagesRun run(thirty_year_loan());
    run.press("r");
    EXPECT_EQ(run.row_text(4),
              "     Prepayment Plan            Worked    Monthly Payment        1264.14");
    EXPECT_EQ(run.row_text(5), "     At a rate change [X] re-amortize");
    EXPECT_EQ(run.row_text(6),
              "     Rate Changes                            New Payment:  No Extra With Extra");
    EXPECT_EQ(run.row_text(7), "     Change 1 at payment [ ]       rate [ ]");
    EXPECT_EQ(run.row_text(14), "     Change 8 at payment [ ]       rate [ ]");
    EXPECT_EQ(run.row_text(22),
              "     [r]ates: arrow keys or space move the marker to the value to change.");
    EXPECT_EQ(run.row_text(23),
              "     [a]mortize,[c]hange,[g]raph,[h]elp,[Enter] or [0] back to the extras:");
    EXPECT_EQ(run.cursor_row(), 23);
    EXPECT_EQ(run.cursor_column(), 76);

    // The new payment is the annuity payment on the balance after payment
    // 60, 187222.00, over the 300 months left at 8 %.
    run.press(RATE_EIGHT_FROM_61);
    EXPECT_EQ(run.row_text(7),
              "     Change 1 at payment [ ]    61 rate [X]       8.00     1445.01    1445.01");
    EXPECT_EQ(run.row_text(16),
              "                           Today's Rate   Plan's Rates Rates + Extras");
    EXPECT_EQ(run.row_text(17),
              "     Number of Payments             360            360            360");
    EXPECT_EQ(run.row_text(18),
              "     Most Paid in a Month       1264.14        1445.01        1445.01");
    EXPECT_EQ(run.row_text(19),
              "     Total Interest           255089.06      309350.36      309350.36");
    EXPECT_EQ(run.row_text(20),
              "     Payments Saved                   0    Interest Saved      -54261.30");

    // Keeping the payment, the term grows to 718 payments; at 9 % the
    // payment no longer covers a month's interest and the change is refused.
    run.press("8c2\r");
    EXPECT_EQ(run.row_text(5), "     At a rate change [X] keep the payment");
    EXPECT_EQ(run.row_text(7),
              "     Change 1 at payment [ ]    61 rate [ ]       8.00     1264.14    1264.14");
    EXPECT_EQ(run.row_text(17),
              "     Number of Payments             360            718            718");
    run.press("26c9\r");
    EXPECT_EQ(run.row_text(24),
              "     Payment 1264.14 must be above the interest 1404.17 at payment 61.");
    EXPECT_EQ(run.row_text(7),
              "     Change 1 at payment [ ]    61 rate [X]       8.00     1264.14    1264.14");
    // A rate the main screen refuses for the Annual Rate field, with its reason.
    run.press("c9999999\r");
    EXPECT_EQ(run.row_text(24), "     A result would be too wide for its column on the screen");
    EXPECT_EQ(run.row_text(7),
              "     Change 1 at payment [ ]    61 rate [X]       8.00     1264.14    1264.14");
    // A second change at payment 61 is refused too; the marker goes down
    // to change 2's rate, then left to its payment.
    run.press("24c61\r");
    EXPECT_EQ(run.row_text(24), "     Two rate changes cannot be at the same payment.");
    EXPECT_EQ(run.row_text(8), "     Change 2 at payment [X]       rate [ ]");

    // Enter goes back to the extras, whose figures count the rate change.
    run.press("\r");
    EXPECT_EQ(run.row_text(5),
              "     Arithmetic    [ ] unrounded    Today's rate against the whole plan");
    EXPECT_EQ(run.row_text(6), "     Monthly Extra [X]       0.00  from payment [ ]     1");
    EXPECT_EQ(run.row_text(13),
              "     Number of Payments             360            718            358");
    EXPECT_EQ(run.row_text(23),
              "     [a]mortize,[c]hange,[g]raph,[h]elp,[r]ates,[Enter] or [0] return:");
}

// Each plan value refused says why on row 24; the whole reply is the value,
// as on the command line, and payment numbers are whole numbers from the
// first payment not yet made to the term's last.
TEST(PlanPages, RefusalsSayWhy) {
    struct Refused {
        const char* keys;  // from the monthly extra's cell
        const char* reply;
        const char* row24;
    };
    const Refused refused[] = {
        {"", "-1", "An extra payment cannot be negative."},
        {"", "10000000", "An extra payment must fit its column: at most 9999999.00."},
        {"", "2,00", "Commas must group the digits in threes"},
        {"", "123456789012", "At most 11 characters"},
        {"", "12abc", "Not a number: 12abc"},
        {"", "x", "Not a number: x"},
        {" ", "1.5", "Not a whole number: 1.5"},
        {" ", "12abc", "Not a number: 12abc"},
        {" ", "24", "The payment number must be 25 to 360."},
        {" ", "361", "The payment number must be 25 to 360."},
        {"2 ", "13.7", "Not a whole number: 13.7"},
        {"2 ", "13", "The month must be 1 to 12."},
        {"22 ", "0", "The payment number must be 25 to 360."},
        {"22 ", "99999", "Not a whole number from -32768 to 32767: 99999"},
    };
    // 24 payments made, as the main screen shows them.
    LoanWorksheet ws = thirty_year_loan();
    ws.payments_paid = 24;
    ASSERT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
    std::string main_screen = test_support::capture_stdout([&] {
        draw_main_screen(ws, FIELD_PAYMENTS_PAID, {2027, 1, 4});
    });
    ScreenModel model;
    resize_screen(model, 25, 80);
    feed_screen(model, main_screen);
    ASSERT_EQ(screen_row_text(model.grid, 14).substr(0, 38),
              "     No. Payments Paid  [X]      24.00");
    PlanPagesRun run(ws);
    const std::vector<std::string> before = run.rows(5, 20);
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.reply);
        run.press(r.keys);
        run.press(std::string("c") + r.reply + "\r");
        EXPECT_EQ(run.row_text(24), std::string("     ") + r.row24);
        // Back to the monthly extra: nothing changed but the marker.
        run.reopen();
        EXPECT_EQ(run.rows(5, 20), before);
    }
}

}  // namespace
