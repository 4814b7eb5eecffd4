// What became of a save or a read of a named file.
#pragma once

#include <cstdint>

enum [[nodiscard]] FileOutcome : std::int16_t{
    FILE_DONE,
    FILE_CANNOT_OPEN,      // nothing was written or read
    FILE_CANNOT_WRITE,     // the save failed; a file saved before is left as it was
    FILE_NOT_ANALYSIS,     // none of the nine value lines was found: nothing was read
                           // from it, and a save does not replace it
    FILE_CHANGED,          // another file took the name, or the file went, while the
                           // save ran: nothing was replaced
    FILE_WRITE_KEPT_COPY,  // writing a hard-linked file in place failed; the whole
                           // new content stays in a file beside it
    FILE_LINK_REFUSED,     // a symbolic link in a folder anyone may write to and
                           // that keeps each user's files their own (/tmp) belongs
                           // to another user: it is not followed, nothing is written
};
