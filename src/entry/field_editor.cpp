#include "entry/field_editor.h"

bool enter_field_value(LoanWorksheet&, FieldId, std::string_view) { return false; }
void edit_field(LoanWorksheet&, FieldId) {}
void enter_new_loan(LoanWorksheet&) {}
