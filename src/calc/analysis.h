// The analysis: everything the user has, in one record. A save writes it, a
// read replaces it, `n` starts it again and the exit asks whether it differs
// from what the last save or read left.
#pragma once

#include "calc/loan_costs.h"
#include "calc/prepayment_plan.h"
#include "model/worksheet.h"

struct Analysis {
    LoanWorksheet ws;
    PrepaymentPlan plan;  // no_plan(ws) when the user has set none
    LoanCosts costs{};    // LoanCosts{} when the user has set none
};

// The worksheet `ws` with no plan.
Analysis analysis_of(const LoanWorksheet& ws);

// Every member and the title, as a file would hold them; bits, not values,
// so that a -0 shows as the change it is.
bool same_worksheet(const LoanWorksheet& a, const LoanWorksheet& b);

// The worksheets by same_worksheet, the plans, of which two that are both no
// plan are the same whatever their payment numbers, and the costs.
bool same_analysis(const Analysis& a, const Analysis& b);

// The loan's own rule for its plan, beside its rule for the balloon: after a
// change of the loan a plan set keeps its values as typed (a payment number
// past the term names no row until the term grows again), and a plan not set
// starts at the loan's first payment not yet made. commit_analysis applies
// it to every change of the loan.
void keep_plan_within_loan(Analysis& analysis);
