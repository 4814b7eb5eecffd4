// The amortization schedule: one row per payment, paged on the console or
// written into an analysis file.
#pragma once

#include <cstdio>

#include "core/worksheet.h"

// Pages the schedule on the console, 15 rows to a screen.
void show_amortization(const LoanWorksheet& ws);

// Writes the schedule into `dest` in printed pages of 57 rows.
void write_amortization(const LoanWorksheet& ws, std::FILE* dest);
