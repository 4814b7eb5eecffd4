#include "file/file_commands.h"

#include <cstdio>
#include <cstring>

#include "console/input.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "model/clock.h"

namespace {

// Room for far more than a name of TITLE_MAX_CHARS characters, so that an
// over-long reply is seen as such and refused rather than cut.
constexpr std::size_t NAME_REPLY_CAPACITY = 256;

enum FileCommand : std::int8_t { COMMAND_SAVE, COMMAND_READ };

bool ask_file_name(LoanWorksheet& ws, FileCommand command, char* reply, std::size_t capacity) {
    open_prompt_area();
    std::printf("\n     ");
    if (command == COMMAND_SAVE) {
        std::printf("Enter analysis file to save (10 char max) (%s) : ", ws.title);
    } else {
        std::printf("Enter analysis file to read (10 char max) (%s) : ", ws.title);
    }
    bool too_long = false;
    if (!terminal_read_line(reply, capacity, &too_long)) reply[0] = '\0';
    return take_name_reply(ws, reply, too_long ? REPLY_TOO_LONG : REPLY_WHOLE);
}

// The command loop redraws the main screen as soon as the command returns,
// which would wipe the message at once: it stays until Enter.
void hold_message() {
    std::printf("     Press [Enter] to return to main screen... ");
    read_reply();
}

// A name that cannot be a title: nothing is opened and the title stays.
void show_name_too_long(const char* reply) {
    std::printf("\n %%ERROR : %s is longer than %d characters\n", reply, TITLE_MAX_CHARS);
    hold_message();
}

void show_save_failure(FileOutcome outcome, const char* name) {
    if (outcome == FILE_CANNOT_WRITE) {
        std::printf("\n %%ERROR : Cannot write %s\n", name);
    } else if (outcome == FILE_NOT_ANALYSIS) {
        std::printf("\n %%ERROR : %s is not an analysis file; it was not replaced\n", name);
    } else {
        std::printf("\n %%ERROR : Cannot open %s \n", name);
    }
    hold_message();
}

void show_read_failure(FileOutcome outcome, const char* name) {
    if (outcome == FILE_NOT_ANALYSIS) {
        std::printf("\n %%ERROR : %s is not an analysis file\n", name);
    } else {
        std::printf("\n %%ERROR : Cannot open %s\n", name);
    }
    hold_message();
}

}  // namespace

void save_analysis(LoanWorksheet& ws) {
    CalendarDate date = today();
    char reply[NAME_REPLY_CAPACITY];
    if (!ask_file_name(ws, COMMAND_SAVE, reply, sizeof reply)) {
        show_name_too_long(reply);
        return;
    }
    FileOutcome outcome = save_analysis_as(ws, ws.title, date);
    if (outcome != FILE_DONE) show_save_failure(outcome, ws.title);
}

void read_analysis(LoanWorksheet& ws) {
    char title_before[sizeof ws.title];
    std::memcpy(title_before, ws.title, sizeof title_before);
    char reply[NAME_REPLY_CAPACITY];
    if (!ask_file_name(ws, COMMAND_READ, reply, sizeof reply)) {
        show_name_too_long(reply);
        return;
    }
    FileOutcome outcome = read_analysis_named(ws, ws.title);
    if (outcome == FILE_DONE) return;
    char name[sizeof ws.title];
    std::memcpy(name, ws.title, sizeof name);
    // A file that is no analysis is not taken for one: not even its name
    // becomes the title, so a save that follows cannot aim at it.
    if (outcome == FILE_NOT_ANALYSIS) std::memcpy(ws.title, title_before, sizeof ws.title);
    show_read_failure(outcome, name);
}

bool take_name_reply(LoanWorksheet& ws, const char* reply, ReplyLength length) {
    std::size_t chars = std::strlen(reply);
    if (length == REPLY_TOO_LONG || chars > static_cast<std::size_t>(TITLE_MAX_CHARS)) return false;
    if (chars == 0 || reply[0] == ' ') return true;
    std::memcpy(ws.title, reply, chars + 1);
    return true;
}
