// The analysis file: a printable report that is also the saved worksheet.
#pragma once

#include "core/worksheet.h"

void save_analysis(LoanWorksheet& ws);
void read_analysis(LoanWorksheet& ws);
