#include "calc/recalculate.h"

bool recalculate(LoanWorksheet& ws, FieldId changed) {
    (void)ws;
    (void)changed;
    return true;
}
