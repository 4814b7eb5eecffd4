/*
 * Opens a name without waiting, checks the type on the open descriptor so that the file checked is
 * the file read, then restores blocking reads and wraps it in a stream.
 */
#include "file/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::FILE* open_regular_file(const char* name) {
    // Without O_NONBLOCK the open of a FIFO would wait for a writer.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat found {};
    if (fstat(fd, &found) != 0) {
        // close may set errno itself, so fstat's reason is carried across it.
        int reason = errno;
        close(fd);
        errno = reason;
        return nullptr;
    }
    if (!S_ISREG(found.st_mode)) {
        close(fd);
        errno = S_ISDIR(found.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    return read_stream_of(fd);
}

std::FILE* read_stream_of(int fd) {
    int flags = fcntl(fd, F_GETFL);
    std::FILE* file =
        flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, "r") : nullptr;
    // Once fdopen succeeds the stream owns fd, and fclose closes it.
    if (file == nullptr) close(fd);
    return file;
}
