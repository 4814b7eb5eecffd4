// The loan's costs given on the command line (--tax, --insurance, --dues,
// --pmi, --points, --fees, --closing, --day-count): read as the costs page
// reads a typed value, in place of the costs of the analysis file.
#pragma once

#include <string_view>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/cost_fields.h"
#include "calc/loan_costs.h"
#include "calc/refusals.h"

struct CommandCosts {
    bool given;                // some cost option was given
    LoanCosts costs;           // the values given, the others as no costs have them
    const char* closing_text;  // the --closing value as given, or nullptr
};

// The cost field the long option `name` gives, or -1.
CostFieldId cost_option_field(std::string_view name);

// One cost option's value into `given`: REFUSAL_NONE, or why not. The
// closing is checked against the loan once the analysis is read.
Refusal read_cost_option(CostFieldId field, const char* value, CommandCosts& given);

// The costs given in place of the analysis's: REFUSAL_NONE, or
// REFUSAL_CLOSING_NOT_BEFORE where the closing given does not come before
// the first payment of the loan read, and then nothing changes. The costs
// are committed with the results held beside the analysis.
Refusal take_command_costs(Analysis& analysis, AnalysisResults& results, const CommandCosts& given);
