#include "file/analysis_file.h"

void save_analysis(LoanWorksheet&) {}
void read_analysis(LoanWorksheet&) {}
