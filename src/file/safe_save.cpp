#include "file/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The stdio buffer a file is saved through: a whole analysis of the longest
// term goes out in a few dozen writes.
constexpr std::size_t FILE_BUFFER_BYTES = std::size_t{64} * 1024;

// As many symbolic links as the kernel itself follows before giving up.
constexpr int LINK_HOPS_MAX = 40;

// Follows symbolic links from `name` to the path that is finally written, so
// that a save replaces the file a link points to and leaves the link. False
// when no such path can be worked out: a loop of links, a path too long, a
// component that is not a folder.
bool resolve_target(const char* name, char* path, std::size_t capacity, struct stat* found,
                    bool* exists) {
    std::size_t length = std::strlen(name);
    if (length == 0 || length >= capacity) return false;
    std::memcpy(path, name, length + 1);
    for (int hop = 0; hop <= LINK_HOPS_MAX; ++hop) {
        if (lstat(path, found) != 0) {
            *exists = false;
            return errno == ENOENT;  // a new file; a missing folder shows when it is created
        }
        if (!S_ISLNK(found->st_mode)) {
            *exists = true;
            return true;
        }
        char link[PATH_MAX];
        ssize_t link_length = readlink(path, link, sizeof link - 1);
        if (link_length < 0) return false;
        link[link_length] = '\0';
        // A relative link is relative to the folder that holds it.
        const char* slash = link[0] == '/' ? nullptr : std::strrchr(path, '/');
        std::size_t folder_length =
            slash == nullptr ? 0 : static_cast<std::size_t>(slash - path + 1);
        if (folder_length + static_cast<std::size_t>(link_length) >= capacity) return false;
        std::memcpy(path + folder_length, link, static_cast<std::size_t>(link_length) + 1);
    }
    return false;
}

enum Durability : std::int8_t {
    LEFT_TO_THE_SYSTEM,  // a device or a FIFO: there is nothing to keep
    SYNCED_TO_DISK,      // a file about to be renamed over the one saved before
};

// Flushes and closes `file` after its writer has run; false when any of it failed.
bool finish_stream(std::FILE* file, bool written, Durability durability) {
    bool ok = written;
    if (std::fflush(file) != 0 || std::ferror(file)) ok = false;
    if (ok && durability == SYNCED_TO_DISK && fsync(fileno(file)) != 0) ok = false;
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

// Devices and FIFOs cannot be replaced by a rename: they are written where
// they are. The open must not wait: a FIFO without a reader fails at once and
// is reported as not opened, and a device that would wait for its line opens
// without waiting. Once open, writes block as they would on any file.
FileOutcome save_in_place(const char* path, FileWriter writer, void* context) {
    int fd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FILE_CANNOT_OPEN;
    struct stat found {};
    int flags = fcntl(fd, F_GETFL);
    // Written in place and never truncated, so it must still be no regular file.
    bool usable = fstat(fd, &found) == 0 && !S_ISREG(found.st_mode) && flags >= 0 &&
                  fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    std::FILE* file = usable ? fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        close(fd);
        return FILE_CANNOT_OPEN;
    }
    bool written = writer(file, context);
    return finish_stream(file, written, LEFT_TO_THE_SYSTEM) ? FILE_DONE : FILE_CANNOT_WRITE;
}

// Makes the rename itself last; a failure here cannot undo a complete save.
void sync_folder(const char* path) {
    char folder[PATH_MAX];
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::strcpy(folder, ".");
    } else {
        std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
        std::memcpy(folder, path, length);
        folder[length] = '\0';
    }
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

FileOutcome save_replacing(const char* path, mode_t mode, FileWriter writer, void* context) {
    // The temporary file stands beside the target, so the rename stays within
    // one filesystem and is atomic.
    const char* slash = std::strrchr(path, '/');
    std::size_t folder_length = slash == nullptr ? 0 : static_cast<std::size_t>(slash - path + 1);
    const char* base = path + folder_length;
    if (*base == '\0') return FILE_CANNOT_OPEN;
    char temporary[PATH_MAX];
    int length = std::snprintf(temporary, sizeof temporary, "%.*s.%s.XXXXXX",
                               static_cast<int>(folder_length), path, base);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof temporary) return FILE_CANNOT_OPEN;

    int fd = mkstemp(temporary);
    if (fd < 0) return FILE_CANNOT_OPEN;
    std::FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "w") : nullptr;
    if (file == nullptr) {
        close(fd);
        unlink(temporary);
        return FILE_CANNOT_WRITE;
    }
    // The file goes out in a few large writes rather than hundreds of small
    // ones; the buffer outlives the stream, which is closed below.
    char buffer[FILE_BUFFER_BYTES];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
    bool written = writer(file, context);
    if (!finish_stream(file, written, SYNCED_TO_DISK) || std::rename(temporary, path) != 0) {
        unlink(temporary);
        return FILE_CANNOT_WRITE;
    }
    sync_folder(path);
    return FILE_DONE;
}

}  // namespace

FileOutcome save_file_safely(const char* name, FileWriter writer, void* context) {
    char path[PATH_MAX];
    struct stat found {};
    bool exists = false;
    if (!resolve_target(name, path, sizeof path, &found, &exists)) return FILE_CANNOT_OPEN;
    if (exists && !S_ISREG(found.st_mode)) return save_in_place(path, writer, context);
    mode_t mode;
    if (exists) {
        mode = found.st_mode & 07777;
    } else {
        // What a file created by fopen would get.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    return save_replacing(path, mode, writer, context);
}
