#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct EditCase {
    const char* name;
    std::string typed;
    std::string line;  // the text when the typing stops
    std::string echo;  // everything shown meanwhile
    LineStep last;     // the step of the last byte
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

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
};

class LineEditorTest : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditorTest, EditsAndEchoes) {
    const EditCase& c = GetParam();
    LineEditor editor;
    std::string echo;
    LineStep step = LINE_GOES_ON;
    for (char byte : c.typed) step = edit_line(editor, static_cast<unsigned char>(byte), echo);
    EXPECT_EQ(std::string(editor.text, editor.length), c.line);
    EXPECT_EQ(testing::PrintToString(echo), testing::PrintToString(c.echo));
    EXPECT_EQ(step, c.last);
}

INSTANTIATE_TEST_SUITE_P(Typed, LineEditorTest, testing::ValuesIn(EDITS),
                         [](const testing::TestParamInfo<EditCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LineEditor, TheUsersOwnEditingCharactersWorkBesideTheFixedOnes) {
    LineEditor editor;
    editor.keys.erase = '#';
    editor.keys.kill = '@';
    std::string echo;
    for (char byte : std::string("abc#d"))
        edit_line(editor, static_cast<unsigned char>(byte), echo);
    EXPECT_EQ(std::string(editor.text, editor.length), "abd");
    edit_line(editor, '@', echo);
    EXPECT_EQ(editor.length, 0u);
}

TEST(LineEditor, ALoneEscapeIsDroppedOnceItsWaitRunsOut) {
    LineEditor editor;
    std::string echo;
    edit_line(editor, 0x1b, echo);
    EXPECT_TRUE(line_sequence_pending(editor));
    end_line_sequence(editor);
    EXPECT_FALSE(line_sequence_pending(editor));
    edit_line(editor, 'x', echo);
    EXPECT_EQ(std::string(editor.text, editor.length), "x");
    EXPECT_EQ(echo, "x");
}

TEST(LineEditor, AFullLineTakesNoMore) {
    LineEditor editor;
    std::string echo;
    for (std::size_t i = 0; i < LINE_EDIT_CAPACITY + 5; ++i) edit_line(editor, 'a', echo);
    EXPECT_EQ(editor.length, LINE_EDIT_CAPACITY);
    EXPECT_EQ(echo.size(), LINE_EDIT_CAPACITY);
}

}  // namespace
