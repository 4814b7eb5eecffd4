/*
 * Checks where the X that marks the current field goes after a key press, first in the function
 * that picks the next field and then on the whole screen. The first test compares the function
 * with a table of expected fields. The second starts a terminal session for each walk, presses its
 * keys one step at a time and looks at the screen after every step. Each step starts from the
 * field and mode the previous one left, so the order of steps in a walk matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/main_screen.h"
#include "model/worksheet_layout.h"
#include "terminal_session.h"

namespace {

// The next field for every current field, by mode: columns for modes 0 and 7,
// 1 and 6, 2, 3, 4 and 5.
// clang-format off
constexpr FieldId NEXT_FIELD[FIELD_COUNT][6] = {
    { 1, 14,  1,  9,  0,  0},  // 0
    { 2,  0, 10, 10,  1, 10},  // 1
    { 3,  1, 11, 11,  2, 11},  // 2
    { 4,  2, 12, 12,  3, 12},  // 3
    { 5,  3, 13, 13,  4, 13},  // 4
    { 6,  4, 14, 14,  5, 14},  // 5
    { 7,  5,  7,  5,  6,  6},  // 6
    { 8,  6,  8,  6,  7,  7},  // 7
    { 9,  7,  9,  7,  8,  8},  // 8
    {10,  8,  0,  8,  9,  9},  // 9
    {11,  9,  2,  0,  1, 10},  // 10
    {12, 10,  3,  1,  2, 11},  // 11
    {13, 11,  4,  2,  3, 12},  // 12
    {14, 12,  5,  3,  4, 13},  // 13
    { 0, 13,  6,  4,  5, 14},  // 14
};
// clang-format on
constexpr int NEXT_FIELD_COLUMN[8] = {0, 1, 2, 3, 4, 5, 1, 0};  // by MarkerMode

// Modes that share a column must agree: from field 4, modes 1 and 6 both read column 1 and expect
// field 3, while mode 3 reads column 3 and expects 13.
TEST(NextMarkerField, EveryFieldInEveryMode) {
    for (FieldId current = 0; current < FIELD_COUNT; ++current) {
        for (MarkerMode mode = MARKER_FORWARD; mode <= MARKER_DOWN; ++mode) {
            EXPECT_EQ(next_marker_field(current, mode),
                      NEXT_FIELD[current][NEXT_FIELD_COLUMN[mode]])
                << "field " << current << ", mode " << mode;
        }
    }
}

// Each word is padded on the left to ten characters, so that it fills columns 65 to 74 and the
// closing bracket always falls in column 75.
constexpr const char* FORWARD = "  [forward";
constexpr const char* BACKWARD = " [backward";
constexpr const char* LEFTRIGHT = "[leftright";

constexpr const char* UP = "\x1b[A";
constexpr const char* DOWN = "\x1b[B";
constexpr const char* RIGHT = "\x1b[C";
constexpr const char* LEFT = "\x1b[D";

struct Step {
    const char* keys;
    FieldId field;     // where the X stands afterwards
    const char* word;  // the mode word afterwards
};

struct Walk {
    const char* name;
    std::vector<Step> steps;
};

// The screen with the marker cells and the mode word blanked: a step may
// change nothing else.
std::vector<std::string> fixed_part(const TerminalSession& term) {
    // Screen rows and columns count from 1 and the strings from 0, hence each minus one.
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(term.row(r));
    for (const ScreenCell& cell : MARKER_CELLS) rows[cell.row - 1][cell.column - 1] = ' ';
    // The bracket in column 75 is not blanked, so it is still compared.
    for (int c = 65; c <= 74; ++c) rows[20 - 1][c - 1] = ' ';
    return rows;
}

void expect_marker(const TerminalSession& term, FieldId field, const char* word) {
    int marks = 0;
    for (int r = 1; r <= 25; ++r) {
        for (char ch : term.row(r)) marks += ch == 'X';
    }
    // Counting over all 25 rows catches an old X left behind, which the check of the expected cell
    // alone would miss. It also means that no other text on the screen may hold a capital X.
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(term.cell(MARKER_CELLS[field].row, MARKER_CELLS[field].column), 'X');
    EXPECT_EQ(term.row(20).substr(64, 11), std::string(word) + "]");
    EXPECT_EQ(term.cell(23, 73), ' ');
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
    EXPECT_TRUE(term.cursor_visible());
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Walk; a failure
// then shows the walk's name instead of its bytes.
void PrintTo(const Walk& walk, std::ostream* os) { *os << walk.name; }

class MarkerWalk : public testing::TestWithParam<Walk> {};

TEST_P(MarkerWalk, OneXAtTheExpectedCellAfterEveryStep) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    expect_marker(term, FIELD_TITLE, FORWARD);
    // Taken once before any key, so a stray change is reported even if it builds up over several
    // steps.
    const std::vector<std::string> fixed = fixed_part(term);
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i + 1 << ", to field " << step.field);
        term.press(step.keys);
        expect_marker(term, step.field, step.word);
        EXPECT_EQ(fixed_part(term), fixed);
    }
}

Step space(FieldId field, const char* word) { return {" ", field, word}; }

std::vector<Step> spaces(std::vector<FieldId> fields, const char* word) {
    std::vector<Step> steps;
    for (FieldId field : fields) steps.push_back(space(field, word));
    return steps;
}

// Takes the first list by value, so the caller's list is not changed by the append.
std::vector<Step> then(std::vector<Step> first, const std::vector<Step>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// A space repeats the last move, whichever key chose it. What "l" does depends on the direction
// before it: after "b" has led to field 14 it goes up to 4, where the downward order would give 6.
// An arrow or its digit brings back the word forward, even after "b".
const Walk WALKS[] = {
    {"Forward",
     then({{"f", 1, FORWARD}}, spaces({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0}, FORWARD))},
    {"Backward",
     then({{"b", 14, BACKWARD}}, spaces({13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, BACKWARD))},
    // Reading order, row by row from the top.
    {"LeftRight", then({{"l", 1, LEFTRIGHT}},
                       spaces({10, 2, 11, 3, 12, 4, 13, 5, 14, 6, 7, 8, 9, 0}, LEFTRIGHT))},
    // Rows from the bottom up, the left field of a row still first.
    {"LeftRightBack", then({{"b", 14, BACKWARD}, {"l", 4, LEFTRIGHT}},
                           spaces({13, 3, 12, 2, 11, 1, 10, 0, 9, 8, 7, 6, 5, 14, 4}, LEFTRIGHT))},
    {"Left",
     {{"b", 14, BACKWARD},
      {"b", 13, BACKWARD},
      {"b", 12, BACKWARD},
      {"b", 11, BACKWARD},
      {LEFT, 2, FORWARD},
      space(2, FORWARD),
      {"4", 2, FORWARD}}},
    {"Right",
     {{RIGHT, 0, FORWARD},
      {"f", 1, FORWARD},
      {RIGHT, 10, FORWARD},
      space(10, FORWARD),
      {"b", 9, BACKWARD},
      {"b", 8, BACKWARD},
      {"b", 7, BACKWARD},
      {"6", 7, FORWARD}}},
    {"Up", {{UP, 14, FORWARD}, space(13, FORWARD), {"8", 12, FORWARD}, space(11, FORWARD)}},
    {"Down",
     {{"b", 14, BACKWARD},
      {DOWN, 0, FORWARD},
      space(1, FORWARD),
      {"2", 2, FORWARD},
      {"l", 11, LEFTRIGHT}}},
};

// The walk's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryMode, MarkerWalk, testing::ValuesIn(WALKS),
                         [](const testing::TestParamInfo<Walk>& info) { return info.param.name; });

}  // namespace
