/*
 * Fills an analysis from a named file, turning a failed read into a line on standard error and an
 * exit status, and closes standard output so that a failed write ends in a status too. A caller
 * stops on a nonzero status from the read, else writes its output and finishes with the closing
 * call. A flag set at the start of the program makes that last call fail although the writes to
 * /dev/null succeed.
 */
#include "app/export_read.h"

#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/command_loop.h"
#include "file/analysis_reader.h"
#include "model/clock.h"
#include "screens/read_messages.h"

namespace {

// Standard output was closed when the program started: it was opened on
// /dev/null, and what went there was not written anywhere.
bool output_was_closed = false;

// Names every value the read did not take; the figures follow from the rest.
void name_values_not_taken(const std::string& shown, const ReadReport& report) {
    for (int i = 0; i < report.kept; ++i) {
        char described[128];
        describe_not_taken(described, sizeof described, report.items[i]);
        std::fprintf(stderr, "tallyvista: %s: line %d: %s\n", shown.c_str(), report.items[i].line,
                     described);
    }
    // The total can exceed the items kept: with 12 refused and 10 kept, this adds "2 more values
    // not read".
    if (report.total > report.kept) {
        std::fprintf(stderr, "tallyvista: %s: %d more values not read\n", shown.c_str(),
                     report.total - report.kept);
    }
}

}  // namespace

int read_analysis_file(const char* name, Analysis& analysis, AnalysisResults& results) {
    start_worksheet(analysis.ws, today());
    static ReadReport report;
    results = results_of(analysis);
    FileOutcome outcome = read_analysis_named(analysis, results, name, &report);
    // Saved before shell_quoted and stat, which may change errno before the messages use it.
    int reason = errno;
    std::string shown = shell_quoted(name);
    if (outcome == FILE_CANNOT_OPEN) {
        // Looked at only once the open failed: a FIFO is never opened to wait.
        struct stat found {};
        // If stat fails as well, or finds a directory or a regular file, the reason saved from the
        // open is given.
        if (stat(name, &found) == 0 && !S_ISREG(found.st_mode) && !S_ISDIR(found.st_mode)) {
            std::fprintf(stderr, "tallyvista: %s: not a regular file\n", shown.c_str());
        } else {
            std::fprintf(stderr, "tallyvista: %s: %s\n", shown.c_str(), std::strerror(reason));
        }
        return EXIT_TROUBLE;
    }
    if (outcome == FILE_CANNOT_READ) {
        std::fprintf(stderr, "tallyvista: %s: %s\n", shown.c_str(), std::strerror(reason));
        return EXIT_TROUBLE;
    }
    char copy[PATH_MAX];
    const bool cut = outcome == FILE_CUT_SHORT || report_names_cut(report);
    // A cut file with a whole copy beside it passes here to get its own message below. One that
    // was read to the end with names cut, but has no such copy, is accepted.
    if (outcome != FILE_DONE && !(cut && whole_copy_beside(name, copy, sizeof copy))) {
        std::fprintf(stderr, "tallyvista: %s: not an analysis file\n", shown.c_str());
        return EXIT_TROUBLE;
    }
    if (cut && whole_copy_beside(name, copy, sizeof copy)) {
        char text[2 * PATH_MAX + 64];
        describe_incomplete(text, sizeof text, shown.c_str(), shell_quoted(copy).c_str());
        std::fprintf(stderr, "tallyvista: %s\n", text);
        return EXIT_TROUBLE;
    }
    name_values_not_taken(shown, report);
    return 0;
}

void note_output_closed() { output_was_closed = true; }

int finish_standard_output() {
    if (output_was_closed) {
        std::fprintf(stderr, "tallyvista: write error: %s\n", std::strerror(EBADF));
        return EXIT_TROUBLE;
    }
    // Cleared so that an error from an earlier write, still flagged by ferror when this flush
    // succeeds, is not given a stale reason.
    errno = 0;
    bool failed = std::fflush(stdout) != 0;
    int reason = errno;
    if (std::ferror(stdout)) failed = true;
    // The stream is closed even after a failed flush, whose reason is then kept.
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        reason = errno;
    }
    if (!failed) return 0;
    if (reason != 0) {
        std::fprintf(stderr, "tallyvista: write error: %s\n", std::strerror(reason));
    } else {
        std::fprintf(stderr, "tallyvista: write error\n");
    }
    return EXIT_TROUBLE;
}
