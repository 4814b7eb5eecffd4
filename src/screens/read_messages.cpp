/*
 * Puts into words what a read of an analysis file left out. describe_not_taken builds the phrase
 * for one item, choosing its form by the reason, with NOT_TAKEN_TEXTS indexed by that reason and
 * cut_place naming where a file ends. format_read_report puts the line number before the first
 * item's phrase and the count of the others after it, within the width given. The results go into
 * the caller's buffer through snprintf.
 */
#include "screens/read_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Leaves out the blanks that pad a label; a label of blanks alone has length 0.
std::size_t trimmed_length(const char* label) {
    std::size_t length = std::strlen(label);
    while (length > 0 && label[length - 1] == ' ') --length;
    return length;
}

const char* cut_place(FileCut cut) {
    switch (cut) {
        case CUT_IN_BLOCK:
            return "inside its worksheet block";
        case CUT_BEFORE_SAVED_VALUES:
            return "before its saved values";
        case CUT_IN_SCHEDULE:
            return "inside its schedule";
        case CUT_IN_SAVED_VALUES:
            return "inside its saved values";
        case CUT_BEFORE_COSTS:
            return "before its costs page";
        case CUT_IN_COSTS:
            return "inside its costs page";
        case CUT_BEFORE_PLAN:
            return "before its prepayment plan";
        case CUT_IN_PLAN:
            return "inside its prepayment plan";
        case CUT_IN_LINE:
            return "inside its last line";
        case FILE_WHOLE:
            break;
    }
    // Reached for FILE_WHOLE and for a value without a case, so the caller gets a text to print
    // and not a null pointer.
    return "where it should";
}

// Why a value was not taken, in the order of NotTakenReason; a file cut
// short is said by where it ends, one too long by the limit.
constexpr const char* NOT_TAKEN_TEXTS[] = {
    "not found",
    "is not a number",
    "is not allowed",
    "does not fit the worksheet",
    "differs from line",
    "does not follow from the values read",
    "is not a saved value",
    "holds a NUL byte",
    "is too long to read",
    "the file ends",
    "the file goes on past",
    "has no saved line",
};
// The reason is used as an index, so a reason added at the end without its text must stop the
// build.
static_assert(std::size(NOT_TAKEN_TEXTS) == NOT_TAKEN_SAVED_LINE_MISSING + 1);

}  // namespace

int describe_not_taken(char* out, std::size_t capacity, const NotTaken& item) {
    const char* label = item.label != nullptr ? item.label : "";
    const int label_length = static_cast<int>(trimmed_length(label));
    const char* text = NOT_TAKEN_TEXTS[item.reason];
    // Tested before the general case of a cut, because this place alone also tells the loan's
    // number of payments.
    if (item.reason == NOT_TAKEN_CUT_SHORT && item.cut == CUT_IN_SCHEDULE) {
        return std::snprintf(out, capacity, "%s inside its schedule of %d payments", text,
                             item.term);
    }
    if (item.reason == NOT_TAKEN_CUT_SHORT) {
        return std::snprintf(out, capacity, "%s %s", text, cut_place(item.cut));
    }
    if (item.reason == NOT_TAKEN_BEYOND_LIMIT) {
        // The shift turns bytes into whole MB: 1048576 becomes 1.
        return std::snprintf(out, capacity, "%s %zu MB; the rest is not read", text,
                             SAVED_VALUES_SEARCH_LIMIT >> 20);
    }
    // A line not found names its text after a colon; a saved value names
    // the line it differs from.
    char reason[64];
    if (item.reason == NOT_TAKEN_NOT_FOUND) {
        std::snprintf(reason, sizeof reason, "%s%s", text, item.text[0] != '\0' ? ":" : "");
    } else if (item.reason == NOT_TAKEN_NOT_AS_PRINTED) {
        std::snprintf(reason, sizeof reason, "%s %d", text, item.printed_line);
    } else {
        std::snprintf(reason, sizeof reason, "%s", text);
    }
    // The label, the text and the reason, one blank between those there are;
    // a line not found shows its text after the reason.
    const int reason_length = static_cast<int>(std::strlen(reason));
    // All that stands beside the text: the label and its blank, the reason and the blank before
    // it. "Annual Rate (%)" with "is not a number" takes 15 + 1 + 15 + 1 = 32, so a capacity of
    // 128 leaves 95 for the text.
    const int fixed = label_length + (label_length > 0 ? 1 : 0) + reason_length + 1;
    // Signed, so a capacity too small gives a negative room and then no text, where an unsigned
    // value would wrap to a huge one.
    const int room = static_cast<int>(capacity) - 1 - fixed;
    const int text_length = room > 0 ? std::min(room, static_cast<int>(std::strlen(item.text))) : 0;
    if (item.reason == NOT_TAKEN_NOT_FOUND) {
        return std::snprintf(out, capacity, "%.*s %s%s%.*s", label_length, label, reason,
                             text_length > 0 ? " " : "", text_length, item.text);
    }
    // Without a text its blank must go too, or two would stand between label and reason.
    if (text_length == 0) {
        return std::snprintf(out, capacity, "%.*s%s%s", label_length, label,
                             label_length > 0 ? " " : "", reason);
    }
    return std::snprintf(out, capacity, "%.*s%s%.*s %s", label_length, label,
                         label_length > 0 ? " " : "", text_length, item.text, reason);
}

void format_read_report(char* out, std::size_t capacity, const ReadReport& report,
                        std::size_t columns) {
    if (capacity == 0) return;
    out[0] = '\0';
    if (report.kept == 0) return;
    const NotTaken& first = report.items[0];
    char prefix[32];
    char suffix[32] = "";
    // A file cut short is no value that failed to be read, so its line number stands without "not
    // read".
    std::snprintf(
        prefix, sizeof prefix,
        first.reason == NOT_TAKEN_CUT_SHORT ? "Line %d: " : "Line %d not read: ", first.line);
    // The total counts the item shown: with 4 not taken it says "(and 3 more)".
    if (report.total > 1) std::snprintf(suffix, sizeof suffix, " (and %d more)", report.total - 1);
    const std::size_t fixed = std::strlen(prefix) + std::strlen(suffix);
    // Columns or buffer, whichever is smaller; the return for capacity 0 above keeps the
    // subtraction from wrapping.
    const std::size_t limit = std::min(columns, capacity - 1);
    if (limit <= fixed) return;
    char described[128];
    describe_not_taken(described, std::min(sizeof described, limit - fixed + 1), first);
    std::snprintf(out, capacity, "%s%s%s", prefix, described, suffix);
}

int describe_incomplete(char* out, std::size_t capacity, const char* name, const char* copy) {
    return std::snprintf(out, capacity, "%s is incomplete; the analysis saved before is in %s",
                         name, copy);
}
