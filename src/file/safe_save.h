// Saving a file so that a failed save destroys nothing.
#pragma once

#include <cstdio>

#include "file/file_outcome.h"

// Writes the whole content of the file into `dest`; false when it met a write
// error. `context` is the pointer given to save_file_safely with it.
using FileWriter = bool (*)(std::FILE* dest, void* context);

// Saves into the file `name`: the content goes to a temporary file beside the
// target, is flushed to disk and only then renamed over it, keeping the old
// file's permission bits. A symbolic link is followed, so the file it points
// to is replaced and the link stays. A name that exists and is not a regular
// file (a device, a FIFO) is written in place and never replaced or removed;
// one that cannot be opened without waiting (a FIFO no one reads) is not
// opened at all.
FileOutcome save_file_safely(const char* name, FileWriter writer, void* context);
