// Saving a file so that a failed save destroys nothing.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>

#include "file/file_outcome.h"

// Writes the whole content of the file into `dest`; false when it met a write
// error. `context` is the pointer given to save_file_safely with it.
using FileWriter = bool (*)(std::FILE* dest, void* context);

// Tells whether the regular file open as `existing`, the one the name held
// when the save began, may be replaced: FILE_DONE when it may, any other
// outcome is the save's.
using ReplaceCheck = FileOutcome (*)(std::FILE* existing, void* context);

struct SaveRequest {
    FileWriter writer;
    void* writer_context;
    ReplaceCheck check;  // null: any regular file may be replaced
    void* check_context;
};

// Where the save left the new content when it could not put it under the
// name (FILE_WRITE_KEPT_COPY).
struct KeptCopy {
    char path[PATH_MAX];
};

// Saves into the file `name`. The content goes to a file beside the target
// that has no name until it is whole and on disk, so that nothing is left
// however the save ends; where the file system allows no such file, a
// temporary name is used. It then takes the target's place in one exchange
// that is undone when the name no longer holds the file that was checked, or
// when a file appeared where there was none (FILE_CHANGED). A replaced file
// keeps its owner, group and permission bits, without set-id and sticky
// bits. A file with other hard links is written in place, from the complete
// copy, so its other names see the new content; if that fails half-way the
// copy stays under the name in `kept` (may be null). A symbolic link is
// followed, so the file it points to is replaced and the link stays. A name
// that exists and is not a regular file (a device, a FIFO) is written in
// place and never replaced or removed; one that cannot be opened without
// waiting (a FIFO no one reads) is not opened at all.
FileOutcome save_file_safely(const char* name, const SaveRequest& request, KeptCopy* kept);

// The same without a check, for any content.
FileOutcome save_file_safely(const char* name, FileWriter writer, void* context);

// The moments between the steps of a replacing save, where a test may act as
// another process would.
enum SaveStep : std::int8_t {
    SAVE_STEP_CHECKED,   // the target was opened and checked
    SAVE_STEP_WRITTEN,   // the content is written, not yet on disk
    SAVE_STEP_SYNCED,    // the content is on disk
    SAVE_STEP_SWAPPING,  // just before the content takes the name
};

using SaveStepHook = void (*)(SaveStep step, void* context);

// Called at each step of every save from now on; null for none.
void set_save_step_hook(SaveStepHook hook, void* context);
