// Opening a file to read, for the reader and the save's check alike.
#pragma once

#include <cstdio>

// Opens `name` for reading, as a regular file only: a FIFO, a device or a
// folder is not opened, so no name can hold the program waiting. Null with
// errno set when it cannot be opened so.
std::FILE* open_regular_file(const char* name);
