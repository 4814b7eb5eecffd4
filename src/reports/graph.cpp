#include "reports/graph.h"

void draw_graph(const LoanWorksheet&, std::FILE*) {}
