// What became of a save or a read of a named file.
#pragma once

#include <cstdint>

enum [[nodiscard]] FileOutcome : std::int16_t{
    FILE_DONE,
    FILE_CANNOT_OPEN,   // nothing was written or read
    FILE_CANNOT_WRITE,  // the save failed; a file saved before is left as it was
    FILE_NOT_ANALYSIS,  // none of the nine value lines was found: nothing was read
                        // from it, and a save does not replace it
};
