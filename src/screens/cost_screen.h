// The costs page behind `m`: the loan's costs, the monthly housing payment
// with mortgage insurance and escrow, and what the loan really costs.
#pragma once

#include "calc/analysis.h"

// Runs the costs page until Enter or 0 (or the end of input). The costs
// change as values are typed; the worksheet and the plan do not.
void show_costs(Analysis& analysis);
