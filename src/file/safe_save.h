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

// Tells whether the file open as `file` holds its content whole, as a save
// ends it, rather than cut short.
using WholeCheck = bool (*)(std::FILE* file, void* context);

struct SaveRequest {
    FileWriter writer;
    void* writer_context;
    ReplaceCheck check;  // null: any regular file may be replaced
    void* check_context;
    WholeCheck whole = nullptr;  // null: every file counts as whole
};

// Why the backup of a file written in place could not be kept under its name.
enum BackupRefusal : std::int8_t {
    BACKUP_NOT_REFUSED,
    BACKUP_NO_NAME,        // no name with "~" fits beside the file
    BACKUP_OTHERS,         // the name holds another user's file
    BACKUP_NOT_WRITABLE,   // the name holds a file the saver cannot write
    BACKUP_OTHER_DATA,     // the name holds other data, or a file with other links
    BACKUP_FOLDER_LOCKED,  // the folder cannot take a new file
};

// What a failed save names besides the name: the backup that holds the
// analysis saved before (FILE_WRITE_KEPT_BACKUP, FILE_BACKUP_REFUSED), or the
// link it would not follow (FILE_LINK_REFUSED); the system's reason for
// FILE_CANNOT_READ and FILE_CANNOT_LOCK.
struct SaveDetail {
    char path[PATH_MAX];
    int error;
    BackupRefusal refusal;
};

// Saves into the file `name`, and changes no file but `name` and those it
// creates itself. Before anything is written, the file the name holds is
// opened, locked against other saves (a save that finds it locked waits a
// moment, then gives up with FILE_BUSY) and checked.
//
// A file with one link that the saver could give back its owner and group
// is replaced: the content goes to a file beside the target that has no
// name until it is whole and on disk, then takes the target's place in one
// exchange that is undone when the name no longer holds the file that was
// checked, or when a file appeared where there was none (FILE_CHANGED). The
// replaced file keeps its owner, group and permission bits, without set-id
// and sticky bits.
//
// A file with other hard links, one whose owner or group the saver cannot
// give a new file, or one in a folder that takes no new file, is written in
// place, as editors write such a file: first its whole content is copied to
// the backup name backup_name_of gives and put on disk, so that at every
// moment either the name or the backup holds the whole analysis saved
// before. A backup name already taken is used only for an empty file or one
// the check would let the save replace, of the saver's own, that the saver
// may write and that has no other links; where the name is cut short and
// the backup is whole, the backup stays as it is. Otherwise nothing is
// written (FILE_BACKUP_REFUSED). A backup this save made goes once the file
// is complete on disk; one that stood there before stays. A failure after
// the writing in place began keeps the backup (FILE_WRITE_KEPT_BACKUP).
//
// A symbolic link is followed, so the file it points to is saved and the
// link stays; in a folder anyone may write to with the sticky bit (/tmp), at
// any step of the path, only a link of the saver's own or of the folder's
// owner, as the kernel's protection follows them (FILE_LINK_REFUSED, the
// link in `detail`). A name that exists and is not a regular file (a device,
// a FIFO) is written in place and never replaced or removed; one that cannot
// be opened without waiting (a FIFO no one reads) is not opened at all.
//
// A temporary name beside the target that a killed save left is removed
// only when it is of the form no person would choose, holds what the check
// accepts, and no save holds its lock. Before "done" is said, the name is
// checked to hold the file written (FILE_REPLACED_WHILE_SAVING).
FileOutcome save_file_safely(const char* name, const SaveRequest& request, SaveDetail* detail);

// The name the backup of a file written in place stands under: the file's
// path with "~" after it, as editors name a backup. False when no such name
// fits beside it.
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

// The system calls of a save that change or read a file, in the order a save
// may make them, where a test may stop the save or make the call fail.
enum SaveCall : std::int8_t {
    CALL_OPEN_EXISTING,   // open of the file the name holds
    CALL_LOCK,            // its lock against other saves
    CALL_STAT_EXISTING,   // fstat of it
    CALL_READ_EXISTING,   // each read of it
    CALL_OPEN_NEW,        // creation of the file for the new content
    CALL_WRITE_NEW,       // each write to it
    CALL_SYNC_NEW,        // its fsync
    CALL_NAME_NEW,        // its temporary name
    CALL_EXCHANGE,        // the exchange with the target
    CALL_REMOVE_OLD,      // removal of what the exchange took out
    CALL_SYNC_FOLDER,     // fsync of the folder
    CALL_OPEN_BACKUP,     // creation or opening of the backup
    CALL_WRITE_BACKUP,    // each write to it
    CALL_SYNC_BACKUP,     // its fsync
    CALL_NAME_BACKUP,     // its name
    CALL_OPEN_IN_PLACE,   // open of the target for writing in place
    CALL_TRUNCATE,        // the target cut to nothing
    CALL_WRITE_IN_PLACE,  // each write to it
    CALL_SYNC_IN_PLACE,   // its fsync
    CALL_RECHECK,         // the last look at what the name holds
    CALL_REMOVE_BACKUP,   // removal of the backup this save made
};

// Returns 0 to let the call go on, or an errno value the call then fails with.
using SaveCallHook = int (*)(SaveCall call, void* context);

// Called before each of those calls of every save from now on; null for none.
void set_save_call_hook(SaveCallHook hook, void* context);
