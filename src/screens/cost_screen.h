// The costs page behind `m`: the loan's costs, the monthly housing payment
// with mortgage insurance and escrow, and what the loan really costs. A form
// over the costs' fields; the worksheet and the plan stay as they are.
#pragma once

#include "form/page.h"

extern const PageKind COSTS_PAGE;
