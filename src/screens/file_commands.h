// The commands behind `s` and `r`: ask for the file name over the main
// screen, then save or read. A failure is shown as one message line, held on
// screen until a reply from `next_reply`.
#pragma once

#include <cstdint>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "console/input.h"
#include "form/reason_line.h"
#include "model/clock.h"
#include "model/worksheet.h"

// `date` is the date of analysis the file shows. Each returns true when the
// analysis was saved into, or read from, the file its title names: a save
// writes the plan block when a plan is set, and a read takes the file's plan
// or none. A save that succeeds says so in `reason`, for the reason line under
// the main screen; a read that leaves values of the file untaken names there
// the first of them and how many more.
// `results` are those held beside the analysis: a save reads its figures
// there, and a read commits the file's analysis with them.
bool save_analysis(Analysis& analysis, const AnalysisResults& results, CalendarDate date,
                   const ReplySource& next_reply, ReasonLine& reason);
bool read_analysis(Analysis& analysis, AnalysisResults& results, const ReplySource& next_reply,
                   ReasonLine& reason);

// The `r` command as if `reply` had been typed at its prompt: the prompt
// shows it, and the same rules, messages and title follow.
bool read_analysis_as_typed(Analysis& analysis, AnalysisResults& results, const char* reply,
                            const ReplySource& next_reply, ReasonLine& reason);

enum ReplyLength : std::int8_t {
    REPLY_WHOLE,     // the reply buffer holds everything typed
    REPLY_TOO_LONG,  // more was typed than the reply buffer holds
};

// The name reply of either prompt: an empty reply or one that begins with a
// blank keeps the title; any other reply that fits a title (title_fits)
// becomes the title. Returns false, leaving the title as it was, for a
// longer reply, for invalid UTF-8 and for control characters.
bool take_name_reply(LoanWorksheet& ws, const char* reply, ReplyLength length);
