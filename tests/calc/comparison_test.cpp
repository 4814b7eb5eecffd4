#include "calc/comparison.h"

#include <gtest/gtest.h>

#include "calc/recalculate.h"
#include "support/entered_loan.h"

namespace {

constexpr MonthIndex FIRST_DUE_2027 = 2027 * 12 + 1;

// A new loan of `amount` over `months` at `rate` from January 2027.
LoanWorksheet compared_loan(const char* title, float amount, int months, float rate) {
    return test_support::entered_loan(title, {{FIELD_FIRST_PAYMENT, FIRST_DUE_2027},
                                              {FIELD_PURCHASE_PRICE, amount},
                                              {FIELD_TERM_MONTHS, months},
                                              {FIELD_ANNUAL_RATE, rate}});
}

// What one column shows, every amount in cents; the walked figures below
// come from an independent walk in whole cents (a short Python script with
// exact decimals: each month's interest rounded half up, the last payment
// settling the loan).
struct ColumnCase {
    Cents monthly_payment;
    int payments;
    std::int64_t interest_percentage_hundredths;
    Cents horizon_paid;
    Cents horizon_principal;
    Cents horizon_cost;
    Cents total_interest;
    Cents total_cost;
};

void expect_column(const ColumnFigures& got, const ColumnCase& want, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(got.has_loan);
    EXPECT_EQ(got.monthly_payment, want.monthly_payment);
    EXPECT_EQ(got.payments, want.payments);
    EXPECT_EQ(got.interest_percentage_hundredths, want.interest_percentage_hundredths);
    EXPECT_EQ(got.horizon_paid, want.horizon_paid);
    EXPECT_EQ(got.horizon_principal, want.horizon_principal);
    EXPECT_EQ(got.horizon_cost, want.horizon_cost);
    EXPECT_EQ(got.total_interest, want.total_interest);
    EXPECT_EQ(got.total_cost, want.total_cost);
}

// Two loans of the same amount at two rates, the second with loan costs:
// points on an offer of its own, or closing costs on the refinance of the
// first. The APRs, by Appendix J with no odd days, from an independent
// solver (exact decimals, bisection).
struct PairCase {
    const char* name;
    float amount;
    int months;
    float first_rate;
    float second_rate;
    Cents second_costs;
    float points;  // the second's, in percent; 0: it refinances the first
    std::int64_t first_apr_thousandths;
    std::int64_t second_apr_thousandths;
    ColumnCase first;
    ColumnCase second;
    BreakEvenKind kind;
    int month;
    std::int64_t ratio_hundredths;  // 0 for none shown
    Cents total_saving;
    Cents horizon_saving;
};

const PairCase PAIRS[] = {
    // The published refinance: 250,000 left at 6.8 % with 300 payments to go,
    // refinanced at 5.8 % over 300 months with 5,000 paid up front. The
    // published saving, 154.85 × 300 − 5,000 = 41,455.00, takes every payment
    // as equal; walked, each last payment settles its loan, giving 41,456.17.
    {"published refinance",
     250000,
     300,
     6.8f,
     5.8f,
     500000,
     0,
     6800,
     6012,
     {173518, 300, 10822, 10411080, 2268559, 8142521, 27055431, 27055431},
     {158033, 300, 8964, 9981980, 2582124, 7399856, 22409814, 22909814},
     BREAK_EVEN_MONTH,
     33,
     3229,
     4145617,
     742665},
    // A state's consumer worksheet: 150,000 over 30 years at 8.25 % against
    // 7 %, 3,750 of costs: 29.08 months of savings pay them, so month 30.
    {"state worksheet",
     150000,
     360,
     8.25f,
     7.0f,
     375000,
     0,
     8250,
     7253,
     {112690, 360, 17046, 6761400, 707408, 6053992, 25568383, 25568383},
     {99795, 360, 13951, 6362700, 880236, 5482464, 20926634, 21301634},
     BREAK_EVEN_MONTH,
     30,
     2908,
     4266749,
     571528},
    // The worked loan's two offers: 200,000 at 6.5 % with no points against
    // 6.125 % with 1.5 points (3,000).
    {"two purchase offers",
     200000,
     360,
     6.5f,
     6.125f,
     300000,
     1.5f,
     6500,
     6268,
     {126414, 360, 12754, 7584840, 1277836, 6307004, 25508582, 25508582},
     {121522, 360, 11874, 7591320, 1360603, 6230717, 23748040, 24048040},
     BREAK_EVEN_MONTH,
     62,
     6132,
     1460542,
     76287},
    // Three points (6,000) for an eighth of a point: 16.40 a month saved
    // would take 365.85 months to pay them, past the 360 of the loan, which
    // then costs 100.24 more.
    {"never breaks even",
     200000,
     360,
     6.5f,
     6.375f,
     600000,
     3,
     6500,
     6668,
     {126414, 360, 12754, 7584840, 1277836, 6307004, 25508582, 25508582},
     {124774, 360, 12459, 8086440, 1304954, 6781486, 24918606, 25518606},
     BREAK_EVEN_NEVER,
     0,
     0,
     -10024,
     -474482},
};

TEST(CompareColumns, PairsOfLoansAgreeWithAnIndependentWalk) {
    for (const PairCase& c : PAIRS) {
        SCOPED_TRACE(c.name);
        const Analysis first =
            analysis_of(compared_loan("first", c.amount, c.months, c.first_rate));
        Analysis second{};
        ComparisonColumn second_column{};
        if (c.points > 0) {
            second = analysis_of(compared_loan("second", c.amount, c.months, c.second_rate));
            second.costs.points = c.points;
            second_column = column_of(second);
        } else {
            const RefinanceTerms terms = {c.second_rate, static_cast<std::int16_t>(c.months),
                                          static_cast<float>(c.second_costs) / 100,
                                          COSTS_PAID_UP_FRONT};
            ASSERT_EQ(refinance_analysis(first, terms, second), REFUSAL_NONE);
            second_column = refinance_column(second, terms);
        }
        const ComparisonColumn columns[] = {column_of(first), second_column};
        ComparisonFigures figures;
        compare_columns(columns, 2, DEFAULT_HORIZON_YEARS, figures);
        ASSERT_EQ(figures.count, 2);
        expect_column(figures.columns[0], c.first, "first");
        expect_column(figures.columns[1], c.second, "second");
        EXPECT_EQ(figures.columns[0].break_even.kind, BREAK_EVEN_FIRST);
        const BreakEven& even = figures.columns[1].break_even;
        EXPECT_EQ(even.kind, c.kind);
        EXPECT_EQ(even.month, c.month);
        EXPECT_EQ(even.has_ratio, c.ratio_hundredths != 0);
        if (even.has_ratio) {
            EXPECT_EQ(even.ratio_hundredths, c.ratio_hundredths);
        }
        EXPECT_EQ(figures.columns[1].total_saving, c.total_saving);
        EXPECT_EQ(figures.columns[1].horizon_saving, c.horizon_saving);
        EXPECT_EQ(figures.columns[1].amount_financed, cents_shown(c.amount));
        EXPECT_FALSE(figures.columns[1].from_other_month);
        EXPECT_EQ(figures.columns[1].loan_costs, c.second_costs);
        for (int k = 0; k < 2; ++k) {
            const ColumnFigures& column = figures.columns[k];
            EXPECT_TRUE(column.apr_known);
            EXPECT_EQ(column.apr_thousandths,
                      k == 0 ? c.first_apr_thousandths : c.second_apr_thousandths);
            // No mortgage insurance, escrow or dues: the payment itself.
            EXPECT_EQ(column.housing_payment.known, true);
            EXPECT_EQ(column.housing_payment.cents, column.monthly_payment);
        }
    }
}

TEST(CompareColumns, AColumnCheaperUpFrontNeedsNoBreakEven) {
    const Analysis first = analysis_of(compared_loan("points", 200000, 360, 6.125f));
    const Analysis second = analysis_of(compared_loan("none", 200000, 360, 6.5f));
    const ComparisonColumn columns[] = {{&first, 300000, false}, {&second, 0, false}};
    ComparisonFigures figures;
    compare_columns(columns, 2, DEFAULT_HORIZON_YEARS, figures);
    EXPECT_EQ(figures.columns[1].break_even.kind, BREAK_EVEN_NOT_NEEDED);
    EXPECT_EQ(figures.columns[1].total_saving, -1460542);
}

TEST(CompareColumns, TheHorizonCountsItsMonthsAndStopsAtTheLoansEnd) {
    const Analysis first = analysis_of(compared_loan("first", 250000, 300, 6.8f));
    const Analysis second = analysis_of(compared_loan("second", 250000, 300, 5.8f));
    const ComparisonColumn columns[] = {{&first, 0, false}, {&second, 500000, false}};
    ComparisonFigures figures;
    // One year: twelve payments; beyond the loan: the whole loan.
    compare_columns(columns, 2, 1, figures);
    EXPECT_EQ(figures.columns[0].horizon_paid, 12 * 173518);
    EXPECT_EQ(figures.columns[1].horizon_paid, 12 * 158033 + 500000);
    compare_columns(columns, 2, 40, figures);
    EXPECT_EQ(figures.columns[0].horizon_cost, figures.columns[0].total_cost);
    EXPECT_EQ(figures.columns[1].horizon_cost, figures.columns[1].total_cost);
    EXPECT_EQ(figures.columns[1].horizon_principal, 25000000);
}

// The worksheet's loan five years on, refinanced: its column counts from
// payment 61, as the refinance does, and its costs are past.
TEST(CompareColumns, ALoanUnderWayCountsFromItsNextPayment) {
    LoanWorksheet ws = compared_loan("house", 200000, 360, 6.5f);
    ws.payments_paid = 60;
    ASSERT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
    const Analysis under_way = analysis_of(ws);
    Analysis refinance{};
    ASSERT_EQ(
        refinance_analysis(analysis_of(ws), {5.5f, 300, 4000, COSTS_PAID_UP_FRONT}, refinance),
        REFUSAL_NONE);
    EXPECT_STREQ(refinance.ws.title, "Refinance");
    EXPECT_EQ(refinance.ws.first_payment, FIRST_DUE_2027 + 60);
    EXPECT_EQ(refinance.ws.amount_financed, ws.remaining_balance);
    EXPECT_EQ(refinance.ws.term_months, 300);
    const Analysis new_offer = analysis_of(compared_loan("offer", 180000, 300, 5.5f));
    const ComparisonColumn columns[] = {
        {&under_way, 250000, false},
        refinance_column(refinance, {5.5f, 300, 4000, COSTS_PAID_UP_FRONT}),
        column_of(new_offer)};
    ComparisonFigures figures;
    compare_columns(columns, 3, DEFAULT_HORIZON_YEARS, figures);
    const ColumnFigures& kept = figures.columns[0];
    EXPECT_EQ(kept.from_payment, 61);
    EXPECT_EQ(kept.from_date.year, 2032);
    EXPECT_EQ(kept.from_date.month, 1);
    EXPECT_EQ(kept.loan_costs, 0);  // paid five years ago
    EXPECT_EQ(kept.payments, 300);
    // The balance in whole cents after 60 rows, and what the 300 rows left pay.
    EXPECT_EQ(kept.amount_financed, 18722164);
    EXPECT_EQ(kept.total_interest, 19201578);
    const ColumnFigures& refinanced = figures.columns[1];
    EXPECT_EQ(refinanced.from_payment, 1);
    EXPECT_FALSE(refinanced.from_other_month);
    EXPECT_EQ(refinanced.amount_financed, cents_shown(ws.remaining_balance));
    EXPECT_EQ(ws.remaining_balance, 187222.0f);
    EXPECT_EQ(refinanced.monthly_payment, 114971);
    EXPECT_EQ(refinanced.loan_costs, 400000);
    EXPECT_EQ(refinanced.break_even.kind, BREAK_EVEN_MONTH);
    EXPECT_EQ(refinanced.break_even.month, 35);
    // The new offer starts in 2027, not in 2032 with the loan kept.
    EXPECT_TRUE(figures.columns[2].from_other_month);
}

TEST(CompareColumns, ALoanWithNothingLeftHasNoFiguresToBreakEvenWith) {
    LoanWorksheet ws = compared_loan("paid", 1000, 3, 12);
    ws.payments_paid = 3;
    ASSERT_TRUE(recalculate(ws, FIELD_PAYMENTS_PAID));
    const Analysis paid = analysis_of(ws);
    const Analysis other = analysis_of(compared_loan("other", 1000, 3, 6));
    const ComparisonColumn columns[] = {{&paid, 0, false}, {&other, 1000, false}};
    ComparisonFigures figures;
    compare_columns(columns, 2, DEFAULT_HORIZON_YEARS, figures);
    EXPECT_FALSE(figures.columns[0].has_loan);
    EXPECT_EQ(figures.columns[0].payments, 0);
    EXPECT_EQ(figures.columns[1].break_even.kind, BREAK_EVEN_NO_LOAN);
    Analysis refinance{};
    EXPECT_EQ(refinance_analysis(analysis_of(ws), {5, 12, 0, COSTS_PAID_UP_FRONT}, refinance),
              REFUSAL_REFINANCE_NOTHING_OWED);
}

TEST(RefinanceAnalysis, FinancedCostsGoIntoTheNewLoan) {
    const LoanWorksheet ws = compared_loan("old", 250000, 300, 6.8f);
    Analysis refinance{};
    ASSERT_EQ(refinance_analysis(analysis_of(ws), {5.8f, 300, 5000, COSTS_FINANCED}, refinance),
              REFUSAL_NONE);
    EXPECT_EQ(refinance.ws.amount_financed, 255000.0f);
    const Analysis old = analysis_of(ws);
    const ComparisonColumn columns[] = {
        column_of(old), refinance_column(refinance, {5.8f, 300, 5000, COSTS_FINANCED})};
    ComparisonFigures figures;
    compare_columns(columns, 2, DEFAULT_HORIZON_YEARS, figures);
    const ColumnFigures& column = figures.columns[1];
    // Nothing is paid at closing; the costs are a cost all the same.
    EXPECT_EQ(column.horizon_paid, 60 * column.monthly_payment);
    EXPECT_EQ(column.total_cost, column.total_interest + 500000);
}

TEST(RefinanceAnalysis, RefusesTermsNoWorksheetHolds) {
    const LoanWorksheet ws = compared_loan("old", 250000, 300, 6.8f);
    struct Case {
        RefinanceTerms terms;
        Refusal problem;
    };
    const Case cases[] = {
        {{-1, 300, 0, COSTS_PAID_UP_FRONT}, REFUSAL_REFINANCE_RATE},
        {{5, 0, 0, COSTS_PAID_UP_FRONT}, REFUSAL_REFINANCE_TERM},
        {{5, 300, -1, COSTS_PAID_UP_FRONT}, REFUSAL_REFINANCE_COSTS},
        {{5, 32767, 0, COSTS_PAID_UP_FRONT}, REFUSAL_REFINANCE_TOO_LATE},
    };
    for (const Case& c : cases) {
        Analysis refinance{};
        EXPECT_EQ(refinance_analysis(analysis_of(ws), c.terms, refinance), c.problem);
    }
}

}  // namespace

namespace {

TEST(ComparisonPageValues, EachLineIsTakenOrRefusedAsTyped) {
    struct Case {
        ComparisonValue value;
        const char* line;
        Refusal refusal;
        const char* kept;  // the value as its prompt then shows it
    };
    const Case cases[] = {
        {COMPARISON_RATE, "5.8", REFUSAL_NONE, "5.80"},
        {COMPARISON_RATE, "", REFUSAL_NONE, "5.80"},    // Enter keeps it
        {COMPARISON_RATE, " 9", REFUSAL_NONE, "5.80"},  // so does a blank first
        {COMPARISON_RATE, "-1", REFUSAL_REFINANCE_RATE, "5.80"},
        {COMPARISON_RATE, "12abc", REFUSAL_NOT_A_NUMBER, "5.80"},
        {COMPARISON_MONTHS, "300", REFUSAL_NONE, "300"},
        {COMPARISON_MONTHS, "0", REFUSAL_REFINANCE_TERM, "300"},
        {COMPARISON_MONTHS, "1.5", REFUSAL_NOT_WHOLE, "300"},
        {COMPARISON_COSTS, "5,000", REFUSAL_NONE, "5000.00"},
        {COMPARISON_COSTS, "5,00", REFUSAL_GROUPING, "5000.00"},
        {COMPARISON_PAID, "f", REFUSAL_NONE, "f"},
        {COMPARISON_PAID, "x", REFUSAL_NOT_PAID_OR_FINANCED, "f"},
        {COMPARISON_PAID, "P", REFUSAL_NONE, "p"},
        {COMPARISON_HORIZON, "10", REFUSAL_NONE, "10"},
        {COMPARISON_HORIZON, "2732", REFUSAL_HORIZON, "10"},
    };
    ComparisonPage page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(take_comparison_line(page, c.value, c.line), c.refusal);
        EXPECT_STREQ(comparison_kept_text(page, c.value).text, c.kept);
    }
}

TEST(ComparisonPageValues, AColumnRemovedMovesTheOnesAfterItUp) {
    ComparisonPage page;
    page.file_count = 3;
    for (int k = 0; k < 3; ++k) page.files[k].ws.term_months = static_cast<std::int16_t>(k + 1);
    page.refinance_set = true;
    EXPECT_EQ(page_column_count(page), 5);
    EXPECT_STREQ(comparison_kept_text(page, COMPARISON_REMOVE).text, "5");
    EXPECT_EQ(take_comparison_line(page, COMPARISON_REMOVE, "1"), REFUSAL_NO_SUCH_COLUMN);
    EXPECT_EQ(take_comparison_line(page, COMPARISON_REMOVE, "6"), REFUSAL_NO_SUCH_COLUMN);
    EXPECT_EQ(take_comparison_line(page, COMPARISON_REMOVE, "5"), REFUSAL_NONE);  // the refinance
    EXPECT_FALSE(page.refinance_set);
    EXPECT_EQ(take_comparison_line(page, COMPARISON_REMOVE, "3"), REFUSAL_NONE);
    ASSERT_EQ(page.file_count, 2);
    EXPECT_EQ(page.files[0].ws.term_months, 1);
    EXPECT_EQ(page.files[1].ws.term_months, 3);
}

}  // namespace

namespace {

// Mortgage insurance counts in the payments saved: 225,000 of a 250,000
// house at 6.5 % with 0.5 % a year of it (93.75 a month, paid with the 109
// payments whose balance before them is above 78 % of the price), against
// the same loan without it for 2,000 of fees. Both pay 3,000 of tax and
// 1,200 of insurance a year: escrow of 350.00 a month, in the housing
// payment and in neither's savings. Worked out apart from the program.
TEST(CompareColumns, MortgageInsuranceIsPartOfThePaymentsSaved) {
    LoanWorksheet ws = test_support::entered_loan("insured", {{FIELD_FIRST_PAYMENT, FIRST_DUE_2027},
                                                              {FIELD_PURCHASE_PRICE, 250000},
                                                              {FIELD_DOWN_PAYMENT, 25000},
                                                              {FIELD_TERM_MONTHS, 360},
                                                              {FIELD_ANNUAL_RATE, 6.5f}});
    Analysis insured = analysis_of(ws);
    insured.costs.property_tax = 3000;
    insured.costs.insurance = 1200;
    insured.costs.mortgage_insurance = 0.5f;
    Analysis with_fees = insured;
    with_fees.costs.mortgage_insurance = 0;
    with_fees.costs.fees = 2000;
    const ComparisonColumn columns[] = {column_of(insured), column_of(with_fees)};
    ComparisonFigures figures;
    compare_columns(columns, 2, DEFAULT_HORIZON_YEARS, figures);
    const ColumnFigures& first = figures.columns[0];
    const ColumnFigures& second = figures.columns[1];
    EXPECT_EQ(first.monthly_payment, 142215);
    EXPECT_EQ(first.housing_payment.cents, 142215 + 9375 + 35000);
    EXPECT_EQ(second.housing_payment.cents, 142215 + 35000);
    EXPECT_EQ(first.total_cost - first.total_interest, 109 * 9375);
    EXPECT_EQ(second.loan_costs, 200000);
    EXPECT_EQ(first.horizon_cost, 7657895);
    EXPECT_EQ(second.horizon_cost, 7295395);
    EXPECT_EQ(second.total_saving, 109 * 9375 - 200000);
    EXPECT_EQ(second.break_even.kind, BREAK_EVEN_MONTH);
    EXPECT_EQ(second.break_even.month, 22);
    EXPECT_TRUE(second.break_even.has_ratio);
    EXPECT_EQ(second.break_even.ratio_hundredths, 2133);
}

}  // namespace
