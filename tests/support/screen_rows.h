// Screen rows as the terminal harness reads them: every row is exactly as
// wide as the terminal, blanks included.
#pragma once

#include <string>
#include <vector>

#include "terminal_session.h"

namespace test_support {

constexpr std::size_t SCREEN_COLUMNS = 80;

// `text` as a whole row shows it: blanks up to the last column. A longer text
// is left as it is, so comparing it with a row fails instead of passing cut.
inline std::string padded(std::string text) {
    if (text.size() < SCREEN_COLUMNS) text.resize(SCREEN_COLUMNS, ' ');
    return text;
}

// Row 24 of the main screen while no reason or note stands there.
inline const std::string PLAN_HINT_ROW =
    "     p: prepayment plan   m: monthly and loan costs   v: loans side by side";

// Rows `first` to `last`, counted from 1.
inline std::vector<std::string> screen_rows(const TerminalSession& term, int first, int last) {
    std::vector<std::string> rows;
    for (int r = first; r <= last; ++r) rows.push_back(term.row(r));
    return rows;
}

}  // namespace test_support
