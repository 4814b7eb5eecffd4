// Saving a file so that a failed save destroys nothing.
#pragma once

#include <climits>
#include <cstddef>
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

// The path a failed save names besides the name: where it left the new
// content when it could not put it under the name (FILE_WRITE_KEPT_COPY), or
// the link it would not follow (FILE_LINK_REFUSED).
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
// copy, so its other names see the new content, and loses its set-id bits
// too. While that runs the copy, on disk, stands beside it under the name
// backup_name_of gives; it goes once the file is complete on disk again. If
// the writing in place fails half-way the copy stays, and its name is in
// `kept` (may be null). A symbolic link is followed, so the file it points
// to is replaced and the link stays; in a folder anyone may write to with
// the sticky bit (/tmp), only a link of the saver's own or of the folder's
// owner, as the kernel follows them (FILE_LINK_REFUSED, the link in `kept`).
// Temporary names an earlier save of the name left, killed, are removed. A
// target that exists and is not a regular file (a device, a FIFO) is written
// in place and never replaced or removed; one that cannot be opened without
// waiting (a FIFO no one reads) is not opened at all.
FileOutcome save_file_safely(const char* name, const SaveRequest& request, KeptCopy* kept);

// The name the complete copy of a file written in place stands under: the
// file's path with "~" after it, as editors name a backup. False when no
// such name fits beside it; the copy then has a hidden temporary name.
bool backup_name_of(const char* path, char* out, std::size_t capacity);

// The same without a check, for any content.
FileOutcome save_file_safely(const char* name, FileWriter writer, void* context);

// The moments between the steps of a replacing save, where a test may act as
// another process would.
enum SaveStep : std::int8_t {
    SAVE_STEP_CHECKED,           // the target was opened and checked
    SAVE_STEP_WRITTEN,           // the content is written, not yet on disk
    SAVE_STEP_SYNCED,            // the content is on disk
    SAVE_STEP_SWAPPING,          // just before the content takes the name
    SAVE_STEP_WRITING_IN_PLACE,  // before each write of a file written in place
};

using SaveStepHook = void (*)(SaveStep step, void* context);

// Called at each step of every save from now on; null for none.
void set_save_step_hook(SaveStepHook hook, void* context);
