#include "file/file_commands.h"

#include <cstdio>
#include <cstring>

#include "console/screen.h"
#include "console/terminal.h"
#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "model/utf8_text.h"

namespace {

// Room for far more than a name of TITLE_MAX_CHARS characters, so that an
// over-long reply is seen as such and refused rather than cut.
constexpr std::size_t NAME_REPLY_CAPACITY = 256;

enum FileCommand : std::int8_t { COMMAND_SAVE, COMMAND_READ };

// `typed` is a reply given before the prompt was shown: it is written after
// the prompt as the terminal would have echoed it, and taken as typed.
bool ask_file_name(LoanWorksheet& ws, FileCommand command, char* reply, std::size_t capacity,
                   const char* typed) {
    open_prompt_area();
    std::printf("\n     ");
    if (command == COMMAND_SAVE) {
        std::printf("Enter analysis file to save (10 char max) (%s) : ", ws.title);
    } else {
        std::printf("Enter analysis file to read (10 char max) (%s) : ", ws.title);
    }
    bool too_long = false;
    if (typed != nullptr) {
        std::printf("%s\n", typed);
        too_long = std::strlen(typed) >= capacity;
        std::snprintf(reply, capacity, "%s", typed);
    } else if (!terminal_read_line(reply, capacity, &too_long)) {
        reply[0] = '\0';
    }
    return take_name_reply(ws, reply, too_long ? REPLY_TOO_LONG : REPLY_WHOLE);
}

// The command loop redraws the main screen as soon as the command returns,
// which would wipe the message at once: it stays until Enter.
void hold_message(const ReplySource& next_reply) {
    std::printf("     Press [Enter] to return to main screen... ");
    next_reply();
}

void show_save_failure(FileOutcome outcome, const char* name, const ReplySource& next_reply) {
    if (outcome == FILE_CANNOT_WRITE) {
        std::printf("\n %%ERROR : Cannot write %s\n", name);
    } else {
        std::printf("\n %%ERROR : Cannot open %s \n", name);
    }
    hold_message(next_reply);
}

void show_read_failure(const char* name, const ReplySource& next_reply) {
    std::printf("\n %%ERROR : Cannot open %s\n", name);
    hold_message(next_reply);
}

}  // namespace

void save_analysis(LoanWorksheet& ws, CalendarDate date, const ReplySource& next_reply) {
    char reply[NAME_REPLY_CAPACITY];
    if (!ask_file_name(ws, COMMAND_SAVE, reply, sizeof reply, nullptr)) {
        show_save_failure(FILE_CANNOT_OPEN, reply, next_reply);
        return;
    }
    FileOutcome outcome = save_analysis_as(ws, ws.title, date);
    if (outcome != FILE_DONE) show_save_failure(outcome, ws.title, next_reply);
}

void read_analysis(LoanWorksheet& ws, const ReplySource& next_reply) {
    read_analysis_as_typed(ws, nullptr, next_reply);
}

void read_analysis_as_typed(LoanWorksheet& ws, const char* reply_typed,
                            const ReplySource& next_reply) {
    char reply[NAME_REPLY_CAPACITY];
    if (!ask_file_name(ws, COMMAND_READ, reply, sizeof reply, reply_typed)) {
        show_read_failure(reply, next_reply);
        return;
    }
    if (read_analysis_named(ws, ws.title) == FILE_CANNOT_OPEN) {
        show_read_failure(ws.title, next_reply);
    }
}

bool take_name_reply(LoanWorksheet& ws, const char* reply, ReplyLength length) {
    TextMeasure name = measure_text(reply);
    if (length == REPLY_TOO_LONG || name.characters > static_cast<std::size_t>(TITLE_MAX_CHARS) ||
        name.columns > TITLE_MAX_COLUMNS) {
        return false;
    }
    if (reply[0] == '\0' || reply[0] == ' ') return true;
    if (!title_fits(reply)) return false;
    std::memcpy(ws.title, reply, std::strlen(reply) + 1);
    return true;
}
