// Opening a file to read, for the reader and the save's check alike.
#pragma once

#include <cstdio>

// Opens `name` for reading, as a regular file only: a FIFO, a device or a
// folder is not opened, so no name can hold the program waiting. Null with
// errno set when it cannot be opened so.
std::FILE* open_regular_file(const char* name);

// A stream reading `fd`, a file opened with O_NONBLOCK so that the open could
// not wait: its reads wait again, as a regular file's do. Null, with `fd`
// closed, when no stream can be made.
std::FILE* read_stream_of(int fd);
