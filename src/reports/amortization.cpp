#include "reports/amortization.h"

void show_amortization(const LoanWorksheet&) {}
void write_amortization(const LoanWorksheet&, std::FILE*) {}
