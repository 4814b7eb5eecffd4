/*
 * Types bytes into a `LineEditor` one at a time and checks the text it holds, the echo it produces
 * and the step it returns. The table cases run through one parameterized test, which begins a line
 * in a given room and gathers the echo of the whole typing. The single tests cover custom keys, a
 * lone Escape, a full line and a long paste. For the paste, the echo goes into a `ScreenModel`, so
 * the check is on what the row shows and not on the exact bytes.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include "console/frame_encoder.h"
#include "console/screen_model.h"
#include "console/screen_parser.h"

#include <ostream>
#include <string>

namespace {

struct EditCase {
    const char* name;
    // Built from a string literal, so a NUL byte in a case would cut the typing short there.
    std::string typed;
    std::string line;  // the text when the typing stops
    std::string echo;  // everything shown meanwhile
    // Steps returned for earlier bytes are not compared, so a case that cares about one must end
    // on that byte.
    LineStep last;     // the step of the last byte
    LineRoom room{};   // none: the echo runs on as typed
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `EditCase`. It makes a failing case print its name.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

// Six columns from column 5 of a row of 12: the seventh stays for the cursor.
constexpr LineRoom ROOM_OF_SIX = {5, 12};
// Column 0 of a row of 6 leaves five columns and one for the cursor. A redraw here needs only the
// carriage return, without the `\x1b[5C` that steps past a prompt.
constexpr LineRoom ROOM_AT_ROW_START = {0, 6};
// A prompt that leaves less than two columns: nothing to scroll in.
constexpr LineRoom ROOM_TOO_SMALL = {10, 12};

// A plain erase echoes backspaces, blanks and backspaces again, one of each per column. A scrolled
// line is redrawn instead: return to the room's start, `<`, the tail that fits, then clear to the
// end of the row. In ROOM_OF_SIX, `abcdefg` needs seven columns, so `<` and the last five,
// `cdefg`, are shown. A hex escape takes in all hex digits after it, so split the literal when
// such a letter or digit must follow one.
const EditCase EDITS[] = {
    {"TextEchoesAsTyped", "My Car", "My Car", "My Car", LINE_GOES_ON},
    {"EnterEndsTheLine", "12\r", "12", "12\n", LINE_ENTERED},
    {"LineFeedEndsItToo", "12\n", "12", "12\n", LINE_ENTERED},
    {"DeleteErasesOneCharacter", "ab\x7f", "a", "ab\b \b", LINE_GOES_ON},
    {"CtrlHErasesToo", "ab\b", "a", "ab\b \b", LINE_GOES_ON},
    {"EraseTakesAWholeUtf8Character", "x\xe2\x82\xac\x7f", "x", "x\xe2\x82\xac\b \b", LINE_GOES_ON},
    {"EraseTakesBothColumnsOfAWideCharacter", "\xe6\x97\xa5\x7f", "", "\xe6\x97\xa5\b\b  \b\b",
     LINE_GOES_ON},
    {"EraseTakesACombiningMarkWithItsCharacter", "ae\xcc\x81\x7f", "a", "ae\xcc\x81\b \b",
     LINE_GOES_ON},
    {"EraseOnAnEmptyLineDoesNothing", "\x7f", "", "", LINE_GOES_ON},
    {"ControlCharacterShowsAsCaretLetter", "a\x01", "a\x01", "a^A", LINE_GOES_ON},
    {"EraseTakesBothColumnsOfACaretLetter", "a\x01\x7f", "a", "a^A\b\b  \b\b", LINE_GOES_ON},
    {"InvalidByteErasesOneColumn", "a\xff\x7f", "a", "a\xff\b \b", LINE_GOES_ON},
    {"CtrlUErasesTheLine", "ab\xe6\x97\xa5\x15", "", "ab\xe6\x97\xa5\b\b\b\b    \b\b\b\b",
     LINE_GOES_ON},
    {"CtrlWErasesTheLastWordAndTheBlanksAfterIt", "one two  \x17", "one ",
     "one two  \b\b\b\b\b     \b\b\b\b\b", LINE_GOES_ON},
    {"CtrlDOnAnEmptyLineEndsInput", "\x04", "", "", LINE_END_OF_INPUT},
    {"CtrlDAfterTextDoesNothing", "ab\x04", "ab", "ab", LINE_GOES_ON},
    {"ArrowKeysAreSkipped", "a\x1b[Ab\x1bOD", "ab", "ab", LINE_GOES_ON},
    {"ModifiedKeysAreSkipped", "a\x1b[1;5Cb\x1b[11~", "ab", "ab", LINE_GOES_ON},

    // In a room of their own, as after a prompt.
    {"AReplyThatFitsItsRoomEchoesAsTyped", "abcdef\x7f", "abcde", "abcdef\b \b", LINE_GOES_ON,
     ROOM_OF_SIX},
    {"OneCharacterMoreShowsTheEnd", "abcdefg", "abcdefg", "abcdef\r\x1b[5C<cdefg\x1b[K",
     LINE_GOES_ON, ROOM_OF_SIX},
    {"EachFurtherCharacterShowsTheEndAgain", "abcdefgh", "abcdefgh",
     "abcdef\r\x1b[5C<cdefg\x1b[K\r\x1b[5C<defgh\x1b[K", LINE_GOES_ON, ROOM_OF_SIX},
    {"EnterEndsAScrolledLineAsTyped", "abcdefg\r", "abcdefg", "abcdef\r\x1b[5C<cdefg\x1b[K\n",
     LINE_ENTERED, ROOM_OF_SIX},
    {"EraseBackIntoTheRoomShowsTheWholeLine", "abcdefg\x7f", "abcdef",
     "abcdef\r\x1b[5C<cdefg\x1b[K\r\x1b[5Cabcdef\x1b[K", LINE_GOES_ON, ROOM_OF_SIX},
    {"EraseOnAScrolledLineShowsTheEndBeforeIt", "abcdefgh\x7f", "abcdefg",
     "abcdef\r\x1b[5C<cdefg\x1b[K\r\x1b[5C<defgh\x1b[K\r\x1b[5C<cdefg\x1b[K", LINE_GOES_ON,
     ROOM_OF_SIX},
    {"CtrlUOnAScrolledLineEmptiesTheRoom", "abcdefg\x15", "",
     "abcdef\r\x1b[5C<cdefg\x1b[K\r\x1b[5C\x1b[K", LINE_GOES_ON, ROOM_OF_SIX},
    {"CtrlWOnAScrolledLine", "abc defg\x17", "abc ",
     "abc de\r\x1b[5C<c def\x1b[K\r\x1b[5C< defg\x1b[K\r\x1b[5Cabc \x1b[K", LINE_GOES_ON,
     ROOM_OF_SIX},
    {"KeysThatChangeNothingRedrawNothing", "abcdefg\x04\x1b[A", "abcdefg",
     "abcdef\r\x1b[5C<cdefg\x1b[K", LINE_GOES_ON, ROOM_OF_SIX},
    {"AWideCharacterIsNeverCut", "ab\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5",
     "ab\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5",
     "ab\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\r\x1b[5C<\xe6\x97\xa5\xe6\x97\xa5\x1b[K", LINE_GOES_ON,
     ROOM_OF_SIX},
    {"ACaretLetterIsNeverCut", "abcd\x01\x02", "abcd\x01\x02", "abcd^A\r\x1b[5C<d^A^B\x1b[K",
     LINE_GOES_ON, ROOM_OF_SIX},
    {"ACombiningMarkGoesWithItsCharacter", "abcdefe\xcc\x81", "abcdefe\xcc\x81",
     "abcdef\r\x1b[5C<cdefe\x1b[K\r\x1b[5C<cdefe\x1b[K\r\x1b[5C<cdefe\xcc\x81\x1b[K", LINE_GOES_ON,
     ROOM_OF_SIX},
    // A character typed byte by byte shows once it is whole.
    {"ACharacterShowsOnceWhole", "abcdefg\xc3\xa9", "abcdefg\xc3\xa9",
     "abcdef\r\x1b[5C<cdefg\x1b[K\r\x1b[5C<cdefg\x1b[K\r\x1b[5C<defg\xc3\xa9\x1b[K", LINE_GOES_ON,
     ROOM_OF_SIX},
    {"ARoomAtTheStartOfTheRow", "abcdef", "abcdef", "abcde\r<cdef\x1b[K", LINE_GOES_ON,
     ROOM_AT_ROW_START},
    {"TooLittleRoomEchoesAsTyped", "abcd", "abcd", "abcd", LINE_GOES_ON, ROOM_TOO_SMALL},
};

class LineEditorTest : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditorTest, EditsAndEchoes) {
    const EditCase& c = GetParam();
    LineEditor editor;
    begin_line(editor, LineKeys{}, c.room);
    std::string echo;
    LineStep step = LINE_GOES_ON;
    // The cast keeps bytes above 127 positive where `char` is signed. `step` is overwritten each
    // time, which leaves the step of the last byte.
    for (char byte : c.typed) step = edit_line(editor, static_cast<unsigned char>(byte), echo);
    EXPECT_EQ(std::string(editor.text, editor.length), c.line);
    // Both sides are compared in printed form, where control bytes appear as escapes, so a failure
    // message can be read and does not move the terminal's cursor.
    EXPECT_EQ(testing::PrintToString(echo), testing::PrintToString(c.echo));
    EXPECT_EQ(step, c.last);
}

// The case name becomes the end of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Typed, LineEditorTest, testing::ValuesIn(EDITS),
                         [](const testing::TestParamInfo<EditCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LineEditor, TheUsersOwnEditingCharactersWorkBesideTheFixedOnes) {
    LineEditor editor;
    // The keys are set straight on the editor, which is then used without `begin_line`.
    editor.keys.erase = '#';
    editor.keys.kill = '@';
    std::string echo;
    for (char byte : std::string("abc#d"))
        edit_line(editor, static_cast<unsigned char>(byte), echo);
    // `#` took the `c` away and was not stored itself, so `d` follows `ab`.
    EXPECT_EQ(std::string(editor.text, editor.length), "abd");
    edit_line(editor, '@', echo);
    EXPECT_EQ(editor.length, 0u);
}

TEST(LineEditor, ALoneEscapeIsDroppedOnceItsWaitRunsOut) {
    LineEditor editor;
    std::string echo;
    edit_line(editor, 0x1b, echo);
    // Escape may be the start of an arrow key, so the editor holds it until more bytes come or the
    // caller ends the wait.
    EXPECT_TRUE(line_sequence_pending(editor));
    end_line_sequence(editor);
    EXPECT_FALSE(line_sequence_pending(editor));
    edit_line(editor, 'x', echo);
    EXPECT_EQ(std::string(editor.text, editor.length), "x");
    // The dropped Escape leaves no trace in the echo either.
    EXPECT_EQ(echo, "x");
}

// The echo as a terminal shows it: a paste far longer than the row, then
// the erase keys, all on the prompt's row.
TEST(LineEditor, ALongLineStaysOnThePromptRow) {
    ScreenModel screen;
    resize_screen(screen, 25, 80);
    const std::string prompt = "     Enter purchase price (af + dp) (0.00) : ";
    // The escape sequence counts rows from 1, so row 22 is index 21, and the newline moves on to
    // index 22, the row checked below.
    feed_screen(screen, "\x1b[22;1H\n" + prompt);
    LineEditor editor;
    // The prompt must be on the screen first, because the room starts where it left the cursor:
    // column 45, which leaves 34 columns and one for the cursor.
    begin_line(editor, LineKeys{}, LineRoom{screen.cursor_column, 80});
    auto type = [&](const std::string& bytes) {
        std::string echo;
        for (char byte : bytes) edit_line(editor, static_cast<unsigned char>(byte), echo);
        feed_screen(screen, echo);
    };
    // The row shows the prompt and `reply`, `columns` wide, the cursor after it.
    auto expect_row_columns = [&](const std::string& reply, int columns) {
        // Bytes of the prompt count as columns, which holds only while it is plain ASCII.
        int end = static_cast<int>(prompt.size()) + columns;
        EXPECT_EQ(screen_row_text(screen.grid, 22),
                  prompt + reply + std::string(static_cast<std::size_t>(80 - end), ' '));
        // A blank row below shows that the echo never wrapped.
        EXPECT_EQ(screen_row_text(screen.grid, 23), std::string(80, ' '));
        EXPECT_EQ(screen.cursor_row, 22);
        EXPECT_EQ(screen.cursor_column, end);
    };
    // Takes one column per byte, so replies with multibyte characters must use
    // `expect_row_columns` and give their width.
    auto expect_row = [&](const std::string& reply) {
        expect_row_columns(reply, static_cast<int>(reply.size()));
    };
    std::string digits;
    for (int i = 0; i < 300; ++i) digits += static_cast<char>('0' + i % 10);
    // These 305 bytes have to fit in LINE_EDIT_CAPACITY, or the tail would not be stored.
    type(digits + " tail");
    expect_row("<" + digits.substr(300 - 28) + " tail");  // 34 columns, one for the cursor
    type("\x7f\x7f");
    // With two characters erased, two more digits scroll in from the left: `<`, 30 digits and `
    // ta` again fill 34 columns.
    expect_row("<" + digits.substr(300 - 30) + " ta");
    type("\x17");
    // Ctrl-W takes `ta` but keeps the blank before it, so 32 digits show.
    expect_row("<" + digits.substr(300 - 32) + " ");
    type("\x15");
    expect_row("");
    type("12000");
    expect_row("12000");
    // Characters of two bytes, the room overflowing between the two bytes
    // of one: the row shows whole characters throughout.
    type("\x15");
    std::string accents;
    for (int i = 0; i < 40; ++i) accents += "\xc3\xa9";
    type(accents);
    // `<` and 33 accents fill the 34 columns. The first 7 of the 40 are scrolled out, two bytes
    // each, so the tail starts at byte 14.
    expect_row_columns("<" + accents.substr(2 * (40 - 33)), 34);
}

TEST(LineEditor, AFullLineTakesNoMore) {
    LineEditor editor;
    std::string echo;
    for (std::size_t i = 0; i < LINE_EDIT_CAPACITY + 5; ++i) edit_line(editor, 'a', echo);
    EXPECT_EQ(editor.length, LINE_EDIT_CAPACITY);
    // The five bytes beyond the capacity are not echoed, so the screen does not show text the line
    // lacks.
    EXPECT_EQ(echo.size(), LINE_EDIT_CAPACITY);
}

}  // namespace
