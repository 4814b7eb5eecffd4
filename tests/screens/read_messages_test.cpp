// What row 24 and --csv say of the values a read did not take.
#include "screens/read_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "model/worksheet_layout.h"

namespace {

// What the message line and --csv say for each reason, and how a long text is
// cut to the line.
TEST(SavedValues, NamesEachValueNotTaken) {
    // The labels come from the worksheet layout while the wanted texts below spell them out, so
    // renaming a label there makes these cases fail.
    const char* rate = layout_item_of(FIELD_ANNUAL_RATE)->label;
    const char* years = layout_item_of(FIELD_TERM_YEARS)->label;
    struct Case {
        NotTaken item;
        const char* said;
    };
    const Case cases[] = {
        {{13, rate, NOT_TAKEN_NOT_FOUND, 0, "Anual Rate 7.19"},
         "Annual Rate (%) not found: Anual Rate 7.19"},
        {{13, rate, NOT_TAKEN_NOT_FOUND, 0, ""}, "Annual Rate (%) not found"},
        {{13, rate, NOT_TAKEN_NOT_A_NUMBER, 0, "abc"}, "Annual Rate (%) abc is not a number"},
        {{13, rate, NOT_TAKEN_REFUSED, 0, "-5.00"}, "Annual Rate (%) -5.00 is not allowed"},
        {{13, rate, NOT_TAKEN_DOES_NOT_FIT, 0, "167784.16"},
         "Annual Rate (%) 167784.16 does not fit the worksheet"},
        {{73, rate, NOT_TAKEN_NOT_AS_PRINTED, 13, "7.1875"},
         "Annual Rate (%) 7.1875 differs from line 13"},
        {{80, years, NOT_TAKEN_DOES_NOT_FOLLOW, 0, "2.55"},
         "Loan Term (Years) 2.55 does not follow from the values read"},
        {{81, nullptr, NOT_TAKEN_NOT_A_SAVED_VALUE, 0, "Balloon Years 1"},
         "Balloon Years 1 is not a saved value"},
        {{82, nullptr, NOT_TAKEN_HOLDS_NUL, 0, "Annual Rate (%) 7.1875?"},
         "Annual Rate (%) 7.1875? holds a NUL byte"},
        {{83, nullptr, NOT_TAKEN_TOO_LONG, 0, "Annual Rate (%) 7.1875"},
         "Annual Rate (%) 7.1875 is too long to read"},
        {{84, nullptr, NOT_TAKEN_CUT_SHORT, 0, "", CUT_IN_SAVED_VALUES},
         "the file ends inside its saved values"},
        {{85, nullptr, NOT_TAKEN_CUT_SHORT, 0, "", CUT_BEFORE_PLAN},
         "the file ends before its prepayment plan"},
        {{86, nullptr, NOT_TAKEN_CUT_SHORT, 0, "", CUT_BEFORE_COSTS},
         "the file ends before its costs page"},
        {{87, nullptr, NOT_TAKEN_CUT_SHORT, 0, "", CUT_IN_COSTS},
         "the file ends inside its costs page"},
        {{182, nullptr, NOT_TAKEN_CUT_SHORT, 0, "", CUT_IN_SCHEDULE, 360},
         "the file ends inside its schedule of 360 payments"},
        {{349600, nullptr, NOT_TAKEN_BEYOND_LIMIT, 0, ""},
         "the file goes on past 32 MB; the rest is not read"},
        {{140, "Change 1 at payment", NOT_TAKEN_SAVED_LINE_MISSING, 0, ""},
         "Change 1 at payment has no saved line"},
    };
    // EXPECT rather than ASSERT, so one wrong message does not hide the cases after it.
    for (const Case& c : cases) {
        char said[128];
        describe_not_taken(said, sizeof said, c.item);
        EXPECT_STREQ(said, c.said);
    }

    ReadReport report;
    report.items[0] = {21058, rate, NOT_TAKEN_NOT_A_NUMBER, 0,
                       "1234567890123456789012345678901234567890123456"};
    // One item is kept out of 12 counted, and the line names that one, hence "and 11 more".
    report.kept = 1;
    report.total = 12;
    char line[128];
    // The limit is the 75 columns passed in, not the 128 bytes of the buffer.
    format_read_report(line, sizeof line, report, 75);
    // The fixed words and the count take 67 of the 75 columns, so only 8 of the 46 digits stay.
    // The value is what gets cut; the reason and the count after it remain whole.
    EXPECT_STREQ(line,
                 "Line 21058 not read: Annual Rate (%) 12345678 is not a number (and 11 more)");
    EXPECT_EQ(std::string(line).size(), 75u);

    // A cut is named by the line the file ends on, not as a line not read.
    report.items[0] = {32790, nullptr, NOT_TAKEN_CUT_SHORT, 0, "", CUT_BEFORE_SAVED_VALUES};
    // The kept count is still 1 from above, so 3 in total leaves "and 2 more".
    report.total = 3;
    format_read_report(line, sizeof line, report, 75);
    EXPECT_STREQ(line, "Line 32790: the file ends before its saved values (and 2 more)");

    // The buffer still holds the last message, so the empty result shows that a report with no
    // items overwrites it.
    report = ReadReport{};
    format_read_report(line, sizeof line, report, 75);
    EXPECT_STREQ(line, "");

    // Both file names are passed in, the incomplete file first and the earlier copy second.
    describe_incomplete(line, sizeof line, "car", "car~");
    EXPECT_STREQ(line, "car is incomplete; the analysis saved before is in car~");
}

}  // namespace
