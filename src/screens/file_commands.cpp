#include "screens/file_commands.h"

#include <limits.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_output.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/terminal_input.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "model/utf8_text.h"
#include "screens/read_messages.h"

namespace {

// Room for far more than a name of TITLE_MAX_CHARS characters, so that an
// over-long reply is seen as such and refused rather than cut.
constexpr std::size_t NAME_REPLY_CAPACITY = 256;

// The columns a refused name may take in its message: " %ERROR : ", the
// name and " is longer than 10 characters" stay within one row of the
// screen, its last column left free.
constexpr int SHOWN_NAME_COLUMNS = 40;
constexpr char CUT_MARK[] = "...";
constexpr int CUT_MARK_COLUMNS = 3;

struct ShownPiece {
    std::string_view text;
    int columns;
};

// A typed reply character by character as the screen shows it: one that
// cannot be shown (a control character, a direction control, a byte that is
// no UTF-8) as '?', so that nothing typed reaches the terminal raw.
std::vector<ShownPiece> shown_chars(std::string_view reply) {
    std::vector<ShownPiece> shown;
    while (!reply.empty()) {
        const ShownChar c = shown_char(reply);
        if (c.showable) {
            shown.push_back({reply.substr(0, c.length), c.columns});
        } else {
            shown.push_back({"?", 1});
        }
        reply.remove_prefix(c.length);
    }
    return shown;
}

// The reply as its message shows it: wider than SHOWN_NAME_COLUMNS, its
// first characters and "...", so that a paste cannot fill the rows below and
// scroll the worksheet away.
std::string shown_reply(std::string_view reply) {
    std::string whole;
    std::string cut;  // the characters that fit before CUT_MARK
    int columns = 0;
    for (const ShownPiece& c : shown_chars(reply)) {
        columns += c.columns;
        if (columns > SHOWN_NAME_COLUMNS) return cut + CUT_MARK;
        whole += c.text;
        if (columns <= SHOWN_NAME_COLUMNS - CUT_MARK_COLUMNS) cut = whole;
    }
    return whole;
}

// A reply given before its prompt, as the prompt's line editor shows it
// typed: wider than the `room` after the prompt, '<' and its end.
std::string shown_echo(std::string_view reply, int room) {
    std::vector<ShownPiece> shown = shown_chars(reply);
    int columns = 0;
    for (const ShownPiece& c : shown) columns += c.columns;
    std::size_t first = 0;
    if (columns > room) {
        columns += 1;  // the '<'
        while (first < shown.size() && columns > room) columns -= shown[first++].columns;
        // A mark that takes no column goes out of sight with its character.
        while (first < shown.size() && shown[first].columns == 0) ++first;
    }
    std::string echo = first > 0 ? "<" : "";
    for (std::size_t k = first; k < shown.size(); ++k) echo += shown[k].text;
    return echo;
}

// The row a reply typed ahead is shown on: the screens' 80 columns.
constexpr int TYPED_ROW_COLUMNS = 80;

enum FileCommand : std::int8_t { COMMAND_SAVE, COMMAND_READ };

// Over TITLE_MAX_CHARS characters or TITLE_MAX_COLUMNS columns, or more than
// the reply buffer held.
bool name_too_long(const char* reply, ReplyLength length) {
    TextMeasure name = measure_text(reply);
    return length == REPLY_TOO_LONG || name.visible > static_cast<std::size_t>(TITLE_MAX_CHARS) ||
           name.columns > TITLE_MAX_COLUMNS;
}

enum NameReply : std::int8_t {
    NAME_TAKEN,     // the title is the name to open
    NAME_TOO_LONG,  // over TITLE_MAX_CHARS characters or columns: nothing is opened
    NAME_REFUSED,   // no title (invalid UTF-8, a control character): nothing is opened
};

// `typed` is a reply given before the prompt was shown: it is written after
// the prompt as the terminal would have echoed it, and taken as typed.
NameReply ask_file_name(LoanWorksheet& ws, FileCommand command, char* reply, std::size_t capacity,
                        const char* typed) {
    open_prompt_area();
    char prompt[128];
    std::snprintf(prompt, sizeof prompt, "     Enter analysis file to %s (10 char max) (%s) : ",
                  command == COMMAND_SAVE ? "save" : "read", ws.title);
    console_write("\n%s", prompt);
    bool too_long = false;
    if (typed != nullptr) {
        // The last column stays for the cursor, as for a typed reply.
        int room = TYPED_ROW_COLUMNS - measure_text(prompt).columns - 1;
        console_write("%s\n", shown_echo(typed, room).c_str());
        too_long = std::strlen(typed) >= capacity;
        std::snprintf(reply, capacity, "%s", typed);
    } else if (!terminal_read_line(reply, capacity, &too_long)) {
        reply[0] = '\0';
    }
    ReplyLength length = too_long ? REPLY_TOO_LONG : REPLY_WHOLE;
    if (take_name_reply(ws, reply, length)) return NAME_TAKEN;
    return name_too_long(reply, length) ? NAME_TOO_LONG : NAME_REFUSED;
}

// The command loop redraws the main screen as soon as the command returns,
// which would wipe the message at once: it stays until Enter.
void hold_message(const ReplySource& next_reply) {
    console_write("     Press [Enter] to return to main screen... ");
    next_reply();
}

// A name that cannot be a title: nothing is opened and the title stays.
void show_name_too_long(const char* reply, const ReplySource& next_reply) {
    console_write("\n %%ERROR : %s is longer than %d characters\n", shown_reply(reply).c_str(),
                  TITLE_MAX_CHARS);
    hold_message(next_reply);
}

void show_save_failure(FileOutcome outcome, const char* name, const ReplySource& next_reply,
                       const char* kept = nullptr) {
    if (outcome == FILE_CANNOT_WRITE) {
        console_write("\n %%ERROR : Cannot write %s\n", name);
    } else if (outcome == FILE_NOT_ANALYSIS) {
        console_write("\n %%ERROR : %s is not an analysis file; it was not replaced\n", name);
    } else if (outcome == FILE_CHANGED) {
        console_write("\n %%ERROR : %s changed while saving; it was not replaced\n", name);
    } else if (outcome == FILE_LINK_REFUSED) {
        console_write("\n %%ERROR : %s: another user's link, not followed\n",
                      shown_reply(kept).c_str());
    } else {
        console_write("\n %%ERROR : Cannot open %s \n", name);
    }
    hold_message(next_reply);
}

// What stands at the backup's name that keeps it from taking the backup.
const char* backup_refusal_text(BackupRefusal refusal) {
    switch (refusal) {
        case BACKUP_OTHERS:
            return "is another user's file";
        case BACKUP_NOT_WRITABLE:
            return "cannot be written";
        case BACKUP_OTHER_DATA:
            return "holds other data";
        default:
            break;
    }
    return "cannot be made";
}

// A failed save, in the words of what happened. Paths from the file system,
// not from a title, are shown as a typed name is.
void show_save_outcome(FileOutcome outcome, const char* name, const SaveDetail& detail,
                       const ReplySource& next_reply) {
    const std::string path = shown_reply(detail.path);
    const char* reason = std::strerror(detail.error);
    if (outcome == FILE_WRITE_KEPT_BACKUP) {
        console_write("\n %%ERROR : Cannot write %s; the analysis saved before is in %s\n", name,
                      path.c_str());
    } else if (outcome == FILE_CANNOT_READ) {
        console_write("\n %%ERROR : Cannot read %s: %s; nothing was written\n",
                      detail.path[0] != '\0' ? path.c_str() : name, reason);
    } else if (outcome == FILE_BUSY) {
        console_write("\n %%ERROR : %s is being saved by another program; nothing was written\n",
                      name);
    } else if (outcome == FILE_CANNOT_LOCK) {
        console_write("\n %%ERROR : Cannot lock %s: %s; nothing was written\n", name, reason);
    } else if (outcome == FILE_BACKUP_REFUSED && detail.refusal == BACKUP_NO_NAME) {
        console_write("\n %%ERROR : %s not written: no backup name fits beside it\n", name);
    } else if (outcome == FILE_BACKUP_REFUSED && detail.refusal == BACKUP_FOLDER_LOCKED) {
        console_write("\n %%ERROR : %s not written: its folder cannot take the backup %s\n", name,
                      path.c_str());
    } else if (outcome == FILE_BACKUP_REFUSED) {
        console_write("\n %%ERROR : %s not written: its backup %s %s\n", name, path.c_str(),
                      backup_refusal_text(detail.refusal));
    } else if (outcome == FILE_SET_ID_KEPT) {
        console_write("\n %%ERROR : %s not written: only its owner can clear its set-ID bits\n",
                      name);
    } else if (outcome == FILE_REPLACED_WHILE_SAVING) {
        console_write("\n %%ERROR : %s was replaced while saving; the new analysis is not in it\n",
                      name);
    } else {
        show_save_failure(outcome, name, next_reply, detail.path);
        return;
    }
    hold_message(next_reply);
}

void show_read_failure(FileOutcome outcome, const char* name, const ReplySource& next_reply,
                       const char* /*kept*/ = nullptr) {
    if (outcome == FILE_NOT_ANALYSIS) {
        console_write("\n %%ERROR : %s is not an analysis file\n", name);
    } else if (outcome == FILE_CANNOT_READ) {
        console_write("\n %%ERROR : Cannot read %s: %s\n", name, std::strerror(errno));
    } else {
        console_write("\n %%ERROR : Cannot open %s\n", name);
    }
    hold_message(next_reply);
}

// A file cut short with the whole analysis saved before beside it: `line`
// says so, and the reply to the read prompt that reads the copy follows.
void show_whole_copy(const char* line, const char* copy, const ReplySource& next_reply) {
    console_write("\n %s\n", line);
    if (title_fits(copy) &&
        measure_text(copy).visible <= static_cast<std::size_t>(TITLE_MAX_CHARS)) {
        console_write(" Press r and type %s to read it.\n", copy);
    } else {
        console_write(
            " Its name is longer than %d characters: copy it to a shorter name to read it.\n",
            TITLE_MAX_CHARS);
    }
    hold_message(next_reply);
}

// A save to the terminal itself (/dev/tty, the name of its device) or to
// another device may have written over the screen, past what the program
// knows it shows.
bool is_character_device(const char* name) {
    struct stat status {};
    return stat(name, &status) == 0 && S_ISCHR(status.st_mode);
}

// Asks for the name and takes it as the title. A name that cannot be one is
// shown refused, `cannot_open` saying so for a name that is no title at all,
// and nothing is opened.
bool take_file_name(LoanWorksheet& ws, FileCommand command, const char* typed,
                    const ReplySource& next_reply,
                    void (*cannot_open)(FileOutcome, const char*, const ReplySource&,
                                        const char*)) {
    char reply[NAME_REPLY_CAPACITY];
    const NameReply name = ask_file_name(ws, command, reply, sizeof reply, typed);
    if (name == NAME_TAKEN) return true;
    if (name == NAME_TOO_LONG) {
        show_name_too_long(reply, next_reply);
    } else {
        cannot_open(FILE_CANNOT_OPEN, shown_reply(reply).c_str(), next_reply, nullptr);
    }
    return false;
}

}  // namespace

bool save_analysis(Analysis& analysis, const AnalysisResults& results, CalendarDate date,
                   const ReplySource& next_reply, ReasonLine& reason) {
    LoanWorksheet& ws = analysis.ws;
    if (!take_file_name(ws, COMMAND_SAVE, nullptr, next_reply, show_save_failure)) return false;
    SaveDetail detail{};
    FileOutcome outcome = save_analysis_as(analysis, results, ws.title, date, &detail);
    if (is_character_device(ws.title)) terminal_repaint_whole();
    if (outcome == FILE_DONE) {
        // Without it the main screen comes back as before, and nothing tells
        // a save that worked from one that was never made.
        set_reason(reason, "Saved in %s", ws.title);
        return true;
    }
    show_save_outcome(outcome, ws.title, detail, next_reply);
    return false;
}

bool read_analysis(Analysis& analysis, AnalysisResults& results, const ReplySource& next_reply,
                   ReasonLine& reason) {
    return read_analysis_as_typed(analysis, results, nullptr, next_reply, reason);
}

bool read_analysis_as_typed(Analysis& analysis, AnalysisResults& results, const char* reply_typed,
                            const ReplySource& next_reply, ReasonLine& reason) {
    LoanWorksheet& ws = analysis.ws;
    char title_before[sizeof ws.title];
    std::memcpy(title_before, ws.title, sizeof title_before);
    if (!take_file_name(ws, COMMAND_READ, reply_typed, next_reply, show_read_failure)) return false;
    ReadReport report;
    FileOutcome outcome = read_analysis_named(analysis, results, ws.title, &report);
    char copy[PATH_MAX];
    const bool cut =
        outcome == FILE_CUT_SHORT || (outcome == FILE_DONE && report_names_cut(report));
    if (cut && whole_copy_beside(ws.title, copy, sizeof copy)) {
        // A save in place was cut off: the whole analysis saved before is
        // named, and how to read it. What the cut file held is read all the same.
        char line[REASON_MAX_CHARS * 4 + 1];
        describe_incomplete(line, sizeof line, ws.title, shown_reply(copy).c_str());
        show_whole_copy(line, copy, next_reply);
        if (outcome == FILE_DONE) set_reason(reason, "%s", line);
        return false;
    }
    if (outcome == FILE_DONE) {
        if (report.total > 0) {
            char line[REASON_MAX_CHARS + 1];
            format_read_report(line, sizeof line, report, REASON_MAX_CHARS);
            set_reason(reason, "%s", line);
        }
        // A file cut short does not hold the worksheet read from it.
        return !cut;
    }
    // Empty, or cut before its first value, without a whole copy: as good as
    // no analysis.
    if (outcome == FILE_CUT_SHORT) outcome = FILE_NOT_ANALYSIS;
    char name[sizeof ws.title];
    std::memcpy(name, ws.title, sizeof name);
    // A file that is no analysis is not taken for one: not even its name
    // becomes the title, so a save that follows cannot aim at it.
    if (outcome == FILE_NOT_ANALYSIS) std::memcpy(ws.title, title_before, sizeof ws.title);
    show_read_failure(outcome, name, next_reply);
    return false;
}

bool take_name_reply(LoanWorksheet& ws, const char* reply, ReplyLength length) {
    if (name_too_long(reply, length)) return false;
    if (reply[0] == '\0' || reply[0] == ' ') return true;
    if (!title_fits(reply)) return false;
    std::memcpy(ws.title, reply, std::strlen(reply) + 1);
    return true;
}
