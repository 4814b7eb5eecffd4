// The name reply of the save and read prompts.
#include <gtest/gtest.h>

#include <cstring>

#include "screens/file_commands.h"

namespace {

TEST(NameReply, KeepsReplacesOrRefusesTheTitle) {
    struct Case {
        const char* reply;
        ReplyLength length;
        bool accepted;
        const char* title_after;
    };
    const Case cases[] = {
        {"", REPLY_WHOLE, true, "Devoziro"},        // Enter alone: the current name
        {" other", REPLY_WHOLE, true, "Devoziro"},  // a leading blank counts as no reply
        {"loan", REPLY_WHOLE, true, "loan"},
        {"abcdefghij", REPLY_WHOLE, true, "abcdefghij"},   // ten characters: stored whole
        {"abcdefghijk", REPLY_WHOLE, false, "Devoziro"},   // eleven: refused, nothing cut
        {"abc", REPLY_TOO_LONG, false, "Devoziro"},        // more typed than the reply buffer holds
        {"           ", REPLY_WHOLE, false, "Devoziro"},   // eleven blanks are over-long as well
        {"Crédit€€", REPLY_WHOLE, true, "Crédit€€"},       // characters are counted, not bytes
        {"日本語日本語", REPLY_WHOLE, false, "Devoziro"},  // twelve columns
        {"ab\xff", REPLY_WHOLE, false, "Devoziro"},        // no UTF-8
        {"a\x01", REPLY_WHOLE, false, "Devoziro"},         // a control character
        {"a\u202eb", REPLY_WHOLE, false, "Devoziro"},      // a right-to-left override
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reply '" << c.reply << "'");
        LoanWorksheet ws{};
        std::strcpy(ws.title, "Devoziro");
        EXPECT_EQ(take_name_reply(ws, c.reply, c.length), c.accepted);
        EXPECT_STREQ(ws.title, c.title_after);
    }
}

}  // namespace
