// What became of a save or a read of a named file.
#pragma once

#include <cstdint>

enum [[nodiscard]] FileOutcome : std::int16_t{
    FILE_DONE,
    FILE_CANNOT_OPEN,            // nothing was written or read
    FILE_CANNOT_WRITE,           // the save failed; a file saved before is left as it was
    FILE_NOT_ANALYSIS,           // none of the nine value lines was found: nothing was read
                                 // from it, and a save does not replace it
    FILE_CHANGED,                // another file took the name, or the file went, while the
                                 // save ran: nothing was replaced
    FILE_WRITE_KEPT_BACKUP,      // writing a file in place failed half-way; the analysis
                                 // saved before stays whole in its backup
    FILE_LINK_REFUSED,           // a symbolic link in a folder anyone may write to and
                                 // that keeps each user's files their own (/tmp) belongs
                                 // to another user: it is not followed, nothing is written
    FILE_CANNOT_READ,            // the file the name holds could not be read: nothing was
                                 // written, nothing taken
    FILE_BUSY,                   // another save of the same file holds its lock
    FILE_CANNOT_LOCK,            // the file cannot be locked against other saves
    FILE_BACKUP_REFUSED,         // a file to write in place, and no backup can be kept:
                                 // nothing was written
    FILE_SET_ID_KEPT,            // a file to write in place whose set-id bits only its
                                 // owner may clear: nothing was written
    FILE_REPLACED_WHILE_SAVING,  // the name held another file once the new content
                                 // was written: it is not under the name
    FILE_CUT_SHORT,              // a read: the file is empty or ends before its first
                                 // value line, as a save cut off leaves it
};
