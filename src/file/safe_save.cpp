#include "file/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "file/regular_file.h"

namespace {

// The stdio buffer a file is saved through: a whole analysis of the longest
// term goes out in a few dozen writes.
constexpr std::size_t FILE_BUFFER_BYTES = std::size_t{64} * 1024;

// As many symbolic links as the kernel itself follows before giving up.
constexpr int LINK_HOPS_MAX = 40;

// How long a save waits for another save of the same file to end, in steps
// of LOCK_RETRY_MS, before it gives up.
constexpr int LOCK_WAIT_MS = 1000;
constexpr int LOCK_RETRY_MS = 10;

// How often a save starts again, at most, when the file it opened was
// replaced before it held the lock: each time another save ended meanwhile.
constexpr int OPEN_ATTEMPTS_MAX = 100;

SaveStepHook step_hook = nullptr;
void* step_hook_context = nullptr;
SaveCallHook call_hook = nullptr;
void* call_hook_context = nullptr;

void reached(SaveStep step) {
    if (step_hook != nullptr) step_hook(step, step_hook_context);
}

// True when a test makes `call` fail; errno then holds its reason.
bool fails(SaveCall call) {
    if (call_hook == nullptr) return false;
    const int error = call_hook(call, call_hook_context);
    if (error == 0) return false;
    errno = error;
    return true;
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder that holds `path`: "." for a bare name.
void folder_of(const char* path, char* folder) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::memcpy(folder, ".", 2);
        return;
    }
    std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    std::memcpy(folder, path, length);
    folder[length] = '\0';
}

// The kernel's own rule for links in a folder anyone may write to that keeps
// each user's files their own (/tmp): one is followed only when it belongs to
// the user or to the folder's owner, so that a link planted there by another
// cannot aim a save at a file of its choosing.
bool link_may_be_followed(const char* folder, const struct stat& link) {
    if (link.st_uid == geteuid()) return true;
    struct stat holder {};
    if (stat(folder, &holder) != 0) return false;
    bool shared = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == holder.st_uid;
}

// `done` with `part` after it, a path as lstat takes it.
std::string joined(const std::string& done, const std::string& part) {
    if (done.empty()) return part;
    return done.back() == '/' ? done + part : done + "/" + part;
}

// `done` one folder up, where `done` holds no links.
void go_up(std::string& done) {
    const std::size_t slash = done.rfind('/');
    const std::string last = slash == std::string::npos ? done : done.substr(slash + 1);
    if (done.empty() || last == "..") {
        done = joined(done, "..");
    } else if (done != "/") {
        done.resize(slash == std::string::npos ? 0 : slash == 0 ? 1 : slash);
    }
}

// Follows `name` one step at a time to the path that is finally written, so
// that a save replaces the file a link points to and leaves the link, and
// every link on the way, not only the last, meets the kernel's rule for
// shared folders. FILE_CANNOT_OPEN when no such path can be worked out: a
// loop of links, a path too long, a component that is not a folder.
// FILE_LINK_REFUSED, with the link in `path`, for a link the rule would not
// follow.
FileOutcome resolve_target(const char* name, char* path, std::size_t capacity, struct stat* found,
                           bool* exists) {
    const std::size_t length = std::strlen(name);
    if (length == 0 || length >= capacity) return FILE_CANNOT_OPEN;
    std::string done = name[0] == '/' ? "/" : "";
    std::string rest = name;
    int hops = 0;
    for (;;) {
        const std::size_t start = rest.find_first_not_of('/');
        if (start == std::string::npos) break;
        const std::size_t end = rest.find('/', start);
        const std::string part = rest.substr(start, end - start);
        rest = end == std::string::npos ? "" : rest.substr(end);
        const bool last = rest.find_first_not_of('/') == std::string::npos;
        if (part == ".") continue;
        if (part == "..") {
            go_up(done);
            continue;
        }
        const std::string next = joined(done, part);
        if (next.size() >= capacity) return FILE_CANNOT_OPEN;
        if (lstat(next.c_str(), found) != 0) {
            // A new file; a missing folder shows when it is created.
            if (errno != ENOENT || !last) return FILE_CANNOT_OPEN;
            std::memcpy(path, next.c_str(), next.size() + 1);
            *exists = false;
            return FILE_DONE;
        }
        if (!S_ISLNK(found->st_mode)) {
            if (!last && !S_ISDIR(found->st_mode)) return FILE_CANNOT_OPEN;
            done = next;
            continue;
        }
        if (++hops > LINK_HOPS_MAX) return FILE_CANNOT_OPEN;
        if (!link_may_be_followed(done.empty() ? "." : done.c_str(), *found)) {
            std::memcpy(path, next.c_str(), next.size() + 1);
            return FILE_LINK_REFUSED;
        }
        char link[PATH_MAX];
        const ssize_t link_length = readlink(next.c_str(), link, sizeof link - 1);
        if (link_length <= 0) return FILE_CANNOT_OPEN;
        link[link_length] = '\0';
        // A relative link is relative to the folder that holds it.
        if (link[0] == '/') done.assign(1, '/');
        rest.insert(0, 1, '/');
        rest.insert(0, link);
        if (rest.size() >= capacity) return FILE_CANNOT_OPEN;
    }
    // The name ends in a folder (".", "..", "/"): it cannot be replaced.
    if (done.empty() || done.size() >= capacity || lstat(done.c_str(), found) != 0 ||
        S_ISDIR(found->st_mode))
        return FILE_CANNOT_OPEN;
    std::memcpy(path, done.c_str(), done.size() + 1);
    *exists = true;
    return FILE_DONE;
}

// Flushes and closes `file` after its writer has run; false when any of it failed.
bool finish_stream(std::FILE* file, bool written) {
    bool ok = written;
    if (std::fflush(file) != 0 || std::ferror(file)) ok = false;
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

// Devices and FIFOs cannot be replaced by a rename: they are written where
// they are. The open must not wait: a FIFO without a reader fails at once and
// is reported as not opened, and a device that would wait for its line opens
// without waiting. Once open, writes block as they would on any file.
FileOutcome save_to_device(const char* path, FileWriter writer, void* context) {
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
    return finish_stream(file, written) ? FILE_DONE : FILE_CANNOT_WRITE;
}

// Makes the rename itself last; a failure here cannot undo a complete save.
void sync_folder(const char* path) {
    char folder[PATH_MAX];
    folder_of(path, folder);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (!fails(CALL_SYNC_FOLDER)) fsync(fd);
    close(fd);
}

// A temporary name: the target's name hidden, then a tag and random letters
// and digits, a form no person would give a file. Bytes of the target's name
// kept in it: with the rest it stays well within NAME_MAX.
constexpr std::size_t TEMPORARY_BASE_MAX = 200;
constexpr char TEMPORARY_TAG[] = "tallyvista-save-";
constexpr std::size_t TEMPORARY_RANDOM_CHARS = 12;

// `path`'s folder, then "." and its name, cut to TEMPORARY_BASE_MAX bytes at
// a character boundary, then "." and the tag. The random characters follow.
bool temporary_prefix(const char* path, char* out, std::size_t capacity) {
    const char* slash = std::strrchr(path, '/');
    std::size_t folder_length = slash == nullptr ? 0 : static_cast<std::size_t>(slash - path + 1);
    const char* base = path + folder_length;
    std::size_t base_length = std::strlen(base);
    if (base_length > TEMPORARY_BASE_MAX) {
        base_length = TEMPORARY_BASE_MAX;
        while (base_length > 0 && (static_cast<unsigned char>(base[base_length]) & 0xc0U) == 0x80)
            --base_length;
    }
    int length = std::snprintf(out, capacity, "%.*s.%.*s.%s", static_cast<int>(folder_length), path,
                               static_cast<int>(base_length), base, TEMPORARY_TAG);
    return length >= 0 && static_cast<std::size_t>(length) + TEMPORARY_RANDOM_CHARS < capacity;
}

// A fresh temporary name for `path`: the prefix and random characters.
bool temporary_name(const char* path, char* out, std::size_t capacity) {
    static constexpr char LETTERS[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    if (!temporary_prefix(path, out, capacity)) return false;
    unsigned char noise[TEMPORARY_RANDOM_CHARS] = {};
    if (getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise)) {
        auto seed = static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(std::time(nullptr)) ^
                    static_cast<unsigned>(clock());
        for (unsigned char& byte : noise) {
            seed = seed * 1103515245U + 12345U;
            byte = static_cast<unsigned char>(seed >> 16);
        }
    }
    char* end = out + std::strlen(out);
    for (std::size_t i = 0; i < sizeof noise; ++i)
        end[i] = LETTERS[noise[i] % (sizeof LETTERS - 1)];
    end[sizeof noise] = '\0';
    return true;
}

// The new content, in a file that has no name until it is needed, so that
// nothing is left behind whatever ends the save. Locked while it lives, so
// that no later save takes it, under its temporary name, for one a killed
// save left.
struct NewFile {
    int fd;
    bool named;  // the file system refused an unnamed file, or it was given `name`
    char name[PATH_MAX];
};

bool open_new_file(const char* path, NewFile* file) {
    char folder[PATH_MAX];
    folder_of(path, folder);
    file->named = false;
    file->fd = fails(CALL_OPEN_NEW) ? -1 : open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file->fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    for (int attempt = 0; file->fd < 0 && attempt < 100; ++attempt) {
        // A file system without unnamed files.
        if (!temporary_name(path, file->name, sizeof file->name)) return false;
        file->fd = open(file->name, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file->fd < 0 && errno != EEXIST) return false;
        file->named = file->fd >= 0;
    }
    if (file->fd < 0) return false;
    // No other process has it yet: the lock cannot be refused.
    (void)flock(file->fd, LOCK_EX | LOCK_NB);
    return true;
}

// Drops the new file: its name if it has one removed, then closed.
void discard_new_file(NewFile* file) {
    if (file->named) unlink(file->name);
    close(file->fd);
}

int link_from_descriptor(int fd, const char* name) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, proc, AT_FDCWD, name, AT_SYMLINK_FOLLOW);
}

// Gives the unnamed file a fresh temporary name beside `path`.
bool name_new_file(const char* path, NewFile* file) {
    if (file->named) return true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!temporary_name(path, file->name, sizeof file->name)) return false;
        if (fails(CALL_NAME_NEW)) return false;
        if (link_from_descriptor(file->fd, file->name) == 0) {
            file->named = true;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Puts the new file under `path`, where no file stood when the save was
// checked. Fails with EEXIST when one stands there now.
bool link_new_file_as(const char* path, NewFile* file) {
    if (fails(CALL_NAME_NEW)) return false;
    if (!file->named) return link_from_descriptor(file->fd, path) == 0;
    if (renameat2(AT_FDCWD, file->name, AT_FDCWD, path, RENAME_NOREPLACE) == 0) {
        file->named = false;
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a link cannot replace either.
    if (link(file->name, path) != 0) return false;
    unlink(file->name);
    file->named = false;
    return true;
}

// Bytes written to the new file after which the disk is asked to take them:
// the disk then writes while the rest is formatted, and the final flush to
// disk waits only for the last of it.
constexpr off_t EARLY_WRITEBACK_BYTES = off_t{512} * 1024;

// The stream's way to the new file: every write whole, and the disk set to
// work early.
struct NewFileStream {
    int fd;
    off_t written;
    off_t handed_to_disk;
};

bool write_all_to(int fd, const char* data, std::size_t size, SaveCall call) {
    while (size > 0) {
        if (fails(call)) return false;
        ssize_t count = write(fd, data, size);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

ssize_t write_to_new_file(void* cookie, const char* data, std::size_t size) {
    auto* stream = static_cast<NewFileStream*>(cookie);
    if (!write_all_to(stream->fd, data, size, CALL_WRITE_NEW)) return -1;
    stream->written += static_cast<off_t>(size);
    off_t pending = stream->written - stream->handed_to_disk;
    if (pending >= EARLY_WRITEBACK_BYTES) {
        // Only a start: a file system that cannot do it loses nothing.
        (void)sync_file_range(stream->fd, stream->handed_to_disk, pending, SYNC_FILE_RANGE_WRITE);
        stream->handed_to_disk = stream->written;
    }
    return static_cast<ssize_t>(size);
}

// Writes the content through a buffered stream, then puts it on disk; the
// file stays open for what follows.
bool write_new_file(const NewFile& file, const SaveRequest& request) {
    NewFileStream target{file.fd, 0, 0};
    cookie_io_functions_t functions{};
    functions.write = write_to_new_file;
    std::FILE* stream = fopencookie(&target, "w", functions);
    if (stream == nullptr) return false;
    // The file goes out in a few large writes rather than hundreds of small
    // ones; the buffer outlives the stream, which is closed below.
    char buffer[FILE_BUFFER_BYTES];
    std::setvbuf(stream, buffer, _IOFBF, sizeof buffer);
    bool written = request.writer(stream, request.writer_context);
    bool ok = finish_stream(stream, written);
    reached(SAVE_STEP_WRITTEN);
    if (ok && (fails(CALL_SYNC_NEW) || fsync(file.fd) != 0)) ok = false;
    reached(SAVE_STEP_SYNCED);
    return ok;
}

// Puts the new file in the place of the checked one in one exchange, then
// looks at what the exchange took out: when it is not the checked file,
// another took the name meanwhile, and the exchange is undone.
FileOutcome swap_in(const char* path, const struct stat& checked, NewFile* file) {
    if (fails(CALL_EXCHANGE) ||
        renameat2(AT_FDCWD, file->name, AT_FDCWD, path, RENAME_EXCHANGE) != 0) {
        if (errno == ENOENT) return FILE_CHANGED;  // the name holds nothing now
        if (errno != EINVAL && errno != ENOSYS) return FILE_CANNOT_WRITE;
        // A file system that cannot exchange: the check and the rename are
        // as close as they can be.
        struct stat now {};
        if (lstat(path, &now) != 0 || !same_file(now, checked)) return FILE_CHANGED;
        if (std::rename(file->name, path) != 0) return FILE_CANNOT_WRITE;
        file->named = false;
        return FILE_DONE;
    }
    struct stat taken_out {};
    if (lstat(file->name, &taken_out) == 0 && same_file(taken_out, checked)) {
        // The old file, held locked by this save until it is gone. A kill
        // before this leaves it under the temporary name, for a later save.
        if (!fails(CALL_REMOVE_OLD)) unlink(file->name);
        file->named = false;
        return FILE_DONE;
    }
    struct stat ours {};
    fstat(file->fd, &ours);
    if (renameat2(AT_FDCWD, file->name, AT_FDCWD, path, RENAME_EXCHANGE) != 0 ||
        lstat(file->name, &taken_out) != 0 || !same_file(taken_out, ours)) {
        // Whatever stands under the temporary name now is not ours to remove.
        file->named = false;
    }
    return FILE_CHANGED;
}

// A stream that reads an open file from its start without moving its
// offset, each read a call a test may make fail; `error` keeps the reason.
struct ReadingStream {
    int fd;
    off_t offset;
    int error;
};

ssize_t read_from_file(void* cookie, char* data, std::size_t size) {
    auto* stream = static_cast<ReadingStream*>(cookie);
    for (;;) {
        if (fails(CALL_READ_EXISTING)) {
            stream->error = errno;
            return -1;
        }
        const ssize_t count = pread(stream->fd, data, size, stream->offset);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            stream->error = errno;
            return -1;
        }
        stream->offset += count;
        return count;
    }
}

int seek_in_file(void* cookie, off64_t* offset, int whence) {
    auto* stream = static_cast<ReadingStream*>(cookie);
    struct stat found {};
    off64_t base = whence == SEEK_SET ? 0 : stream->offset;
    if (whence == SEEK_END) base = fstat(stream->fd, &found) == 0 ? found.st_size : -1;
    if (base >= 0 && base + *offset >= 0 &&
        (whence == SEEK_SET || whence == SEEK_CUR || whence == SEEK_END)) {
        stream->offset = base + *offset;
    } else {
        errno = EINVAL;
        return -1;
    }
    *offset = stream->offset;
    return 0;
}

// Runs `look` over the file open as `fd`, from its start. False with errno
// set when a read failed: what `look` said then is not to be trusted.
template <typename Look>
bool read_through(int fd, Look look) {
    ReadingStream reading{fd, 0, 0};
    cookie_io_functions_t functions{};
    functions.read = read_from_file;
    functions.seek = seek_in_file;
    std::FILE* stream = fopencookie(&reading, "r", functions);
    if (stream == nullptr) return false;
    look(stream);
    std::fclose(stream);
    if (reading.error == 0) return true;
    errno = reading.error;
    return false;
}

// The file the name held when the save began: open, locked against other
// saves of it, and checked.
struct Target {
    int fd = -1;  // -1 for an empty file that cannot be read
    struct stat status {};
};

void release_target(Target* target) {
    if (target->fd >= 0) close(target->fd);  // and its lock with it
    target->fd = -1;
}

// Takes the lock from another save, waiting for it to end until `waited`,
// counted over every file the save opened, reaches LOCK_WAIT_MS.
FileOutcome lock_target(int fd, int* waited, SaveDetail* detail) {
    for (;; *waited += LOCK_RETRY_MS) {
        if (!fails(CALL_LOCK) && flock(fd, LOCK_EX | LOCK_NB) == 0) return FILE_DONE;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            detail->error = errno;
            return FILE_CANNOT_LOCK;
        }
        if (*waited >= LOCK_WAIT_MS) return FILE_BUSY;
        const struct timespec pause { 0, LOCK_RETRY_MS * 1000000L };
        nanosleep(&pause, nullptr);
    }
}

// Opens and locks the regular file the name holds and asks whether it may
// be replaced. FILE_CHANGED, with nothing held, when the name no longer
// holds the file opened once the lock is taken: `replaced` then tells that
// it was replaced meanwhile, as another save does.
FileOutcome open_target(const char* path, const struct stat& found, const SaveRequest& request,
                        Target* target, int* waited, bool* replaced, SaveDetail* detail) {
    *replaced = false;
    target->fd =
        fails(CALL_OPEN_EXISTING) ? -1 : open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (target->fd < 0) {
        // An empty file holds nothing to lose, even one that cannot be read.
        if (errno == EACCES && found.st_size == 0) {
            target->status = found;
            return FILE_DONE;
        }
        if (errno == ENOENT || errno == ELOOP) return FILE_CHANGED;
        if (errno == EACCES || errno == EPERM || errno == ENXIO) return FILE_CANNOT_OPEN;
        detail->error = errno;
        return FILE_CANNOT_READ;
    }
    FileOutcome outcome = lock_target(target->fd, waited, detail);
    if (outcome == FILE_DONE &&
        (fails(CALL_STAT_EXISTING) || fstat(target->fd, &target->status) != 0)) {
        detail->error = errno;
        outcome = FILE_CANNOT_READ;
    }
    struct stat now {};
    if (outcome == FILE_DONE && (!S_ISREG(target->status.st_mode) || lstat(path, &now) != 0 ||
                                 !same_file(now, target->status))) {
        outcome = FILE_CHANGED;
        *replaced = S_ISREG(target->status.st_mode);
    }
    if (outcome == FILE_DONE && request.check != nullptr) {
        FileOutcome checked = FILE_DONE;
        if (!read_through(target->fd, [&](std::FILE* existing) {
                checked = request.check(existing, request.check_context);
            })) {
            detail->error = errno;
            checked = FILE_CANNOT_READ;
        }
        outcome = checked;
    }
    if (outcome != FILE_DONE) release_target(target);
    return outcome;
}

// Whether the file open as `fd` holds its content whole. False with errno
// set where it could not be read: `*whole` is then unknown.
bool is_whole(int fd, const SaveRequest& request, bool* whole) {
    *whole = true;
    if (request.whole == nullptr) return true;
    return read_through(
        fd, [&](std::FILE* file) { *whole = request.whole(file, request.check_context); });
}

// Copies the whole content of `from`, from its start, to `out`, then puts
// it on disk.
bool copy_file_over(int from, int out, SaveCall write_call, SaveCall sync_call) {
    char buffer[FILE_BUFFER_BYTES];
    off_t offset = 0;
    for (;;) {
        if (fails(CALL_READ_EXISTING)) return false;
        ssize_t count = pread(from, buffer, sizeof buffer, offset);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) break;
        if (!write_all_to(out, buffer, static_cast<std::size_t>(count), write_call)) return false;
        offset += count;
    }
    return !fails(sync_call) && fsync(out) == 0;
}

// The backup of a file written in place: where the analysis saved before
// stays whole while the file is cut and written.
struct Backup {
    bool kept = false;     // `path` holds the whole analysis saved before
    bool created = false;  // this save made it: it goes once the save is complete
    char path[PATH_MAX] = {};
    struct stat status {};
};

bool is_member_of(gid_t group) {
    if (getegid() == group) return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int listed = getgroups(count, groups.data());
    for (int i = 0; i < listed; ++i) {
        if (groups[static_cast<std::size_t>(i)] == group) return true;
    }
    return false;
}

// A new backup beside the file: unnamed until it is whole and on disk, then
// given the backup name, which must still be free. Readable by no one the
// file itself is not.
FileOutcome create_backup(const Target& target, Backup* backup, SaveDetail* detail) {
    char folder[PATH_MAX];
    folder_of(backup->path, folder);
    bool named = false;
    int fd = fails(CALL_OPEN_BACKUP) ? -1 : open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: the name itself, which the
        // file keeps while it lives whole.
        fd = open(backup->path, O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        named = fd >= 0;
    }
    if (fd < 0) {
        if (errno == EEXIST) return FILE_CHANGED;
        if (errno != EACCES && errno != EROFS && errno != EPERM) return FILE_CANNOT_WRITE;
        detail->refusal = BACKUP_FOLDER_LOCKED;
        return FILE_BACKUP_REFUSED;
    }
    const struct stat& of = target.status;
    if (fchown(fd, of.st_uid, of.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), of.st_gid);
    struct stat made {};
    fstat(fd, &made);
    mode_t mode = of.st_mode & 0777;
    if (made.st_gid != of.st_gid) mode &= 0700;  // the group could not be kept
    const bool copied =
        fchmod(fd, mode) == 0 && copy_file_over(target.fd, fd, CALL_WRITE_BACKUP, CALL_SYNC_BACKUP);
    if (copied && !named &&
        (fails(CALL_NAME_BACKUP) || link_from_descriptor(fd, backup->path) != 0)) {
        const int reason = errno;
        close(fd);
        return reason == EEXIST ? FILE_CHANGED : FILE_CANNOT_WRITE;
    }
    if (!copied) {
        const int reason = errno;
        if (named) unlink(backup->path);
        close(fd);
        detail->error = reason;
        return FILE_CANNOT_WRITE;
    }
    fstat(fd, &backup->status);
    close(fd);
    backup->kept = true;
    backup->created = true;
    sync_folder(backup->path);  // the backup's name lasts before the file is cut
    return FILE_DONE;
}

// Where a backup name is taken: its file may take the backup only when it
// is the saver's own (or, for root, the file's owner's), the saver may write
// it, it has no other links and it holds nothing but what the check accepts.
// Where the file is cut short and that backup is whole, it stays as it is.
FileOutcome reuse_backup(const Target& target, const SaveRequest& request, Backup* backup,
                         SaveDetail* detail) {
    int fd = fails(CALL_OPEN_BACKUP)
                 ? -1
                 : open(backup->path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat found {};
    if (fd < 0 || fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
        if (fd >= 0) close(fd);
        detail->refusal = fd < 0 && errno == EACCES ? BACKUP_NOT_WRITABLE : BACKUP_OTHER_DATA;
        return FILE_BACKUP_REFUSED;
    }
    const uid_t saver = geteuid();
    FileOutcome outcome = FILE_DONE;
    if (found.st_uid != saver && !(saver == 0 && found.st_uid == target.status.st_uid)) {
        detail->refusal = BACKUP_OTHERS;
        outcome = FILE_BACKUP_REFUSED;
    } else if (faccessat(AT_FDCWD, backup->path, W_OK, AT_EACCESS) != 0) {
        detail->refusal = BACKUP_NOT_WRITABLE;
        outcome = FILE_BACKUP_REFUSED;
    } else if (found.st_nlink != 1) {
        detail->refusal = BACKUP_OTHER_DATA;
        outcome = FILE_BACKUP_REFUSED;
    } else if (found.st_size > 0 && request.check != nullptr) {
        FileOutcome checked = FILE_DONE;
        if (!read_through(fd, [&](std::FILE* file) {
                checked = request.check(file, request.check_context);
            })) {
            detail->error = errno;
            checked = FILE_CANNOT_READ;
        }
        if (checked == FILE_CANNOT_READ) {
            std::snprintf(detail->path, sizeof detail->path, "%s", backup->path);
            outcome = FILE_CANNOT_READ;
        } else if (checked != FILE_DONE) {
            detail->refusal = BACKUP_OTHER_DATA;
            outcome = FILE_BACKUP_REFUSED;
        }
    }
    bool name_whole = true;
    bool backup_whole = false;
    if (outcome == FILE_DONE && found.st_size > 0 && !is_whole(target.fd, request, &name_whole)) {
        detail->error = errno;
        outcome = FILE_CANNOT_READ;
    }
    if (outcome == FILE_DONE && !name_whole && !is_whole(fd, request, &backup_whole)) {
        detail->error = errno;
        outcome = FILE_CANNOT_READ;
    }
    close(fd);
    if (outcome != FILE_DONE) return outcome;
    backup->status = found;
    backup->kept = true;
    // A whole analysis is never replaced by one cut short.
    if (!name_whole && backup_whole && found.st_size > 0) return FILE_DONE;
    // Rewritten where it stands: the name holds the whole file meanwhile.
    int out = fails(CALL_OPEN_BACKUP)
                  ? -1
                  : open(backup->path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat now {};
    if (out < 0 || fstat(out, &now) != 0 || !same_file(now, found)) {
        if (out >= 0) close(out);
        return FILE_CHANGED;
    }
    bool copied = !fails(CALL_TRUNCATE) && ftruncate(out, 0) == 0 &&
                  copy_file_over(target.fd, out, CALL_WRITE_BACKUP, CALL_SYNC_BACKUP);
    const int reason = errno;
    close(out);
    if (!copied) {
        detail->error = reason;
        return FILE_CANNOT_WRITE;
    }
    return FILE_DONE;
}

// Makes the backup hold the whole analysis the name holds, before the name
// is cut: nothing to do for an empty file.
FileOutcome keep_backup(const char* path, const Target& target, const SaveRequest& request,
                        Backup* backup, SaveDetail* detail) {
    if (target.status.st_size == 0) return FILE_DONE;
    if (!backup_name_of(path, backup->path, sizeof backup->path)) {
        detail->refusal = BACKUP_NO_NAME;
        return FILE_BACKUP_REFUSED;
    }
    std::snprintf(detail->path, sizeof detail->path, "%s", backup->path);
    struct stat found {};
    if (lstat(backup->path, &found) == 0) return reuse_backup(target, request, backup, detail);
    if (errno != ENOENT) return FILE_CANNOT_WRITE;
    return create_backup(target, backup, detail);
}

// Removes the backup this save made, once the file is complete on disk, and
// only while its name still holds it.
void drop_backup(const Backup& backup) {
    if (!backup.created) return;
    struct stat now {};
    if (lstat(backup.path, &now) != 0 || !same_file(now, backup.status)) return;
    if (fails(CALL_REMOVE_BACKUP)) return;
    unlink(backup.path);
    sync_folder(backup.path);
}

// The content in memory, where nothing beside the file can hold it.
struct MemoryContent {
    char* data = nullptr;
    std::size_t size = 0;
};

bool write_to_memory(const SaveRequest& request, MemoryContent* content) {
    std::FILE* stream = open_memstream(&content->data, &content->size);
    if (stream == nullptr) return false;
    const bool written = request.writer(stream, request.writer_context);
    const bool ok = finish_stream(stream, written);
    reached(SAVE_STEP_WRITTEN);
    reached(SAVE_STEP_SYNCED);
    return ok;
}

// Writes the whole content over the file where it stands, from its start.
bool write_over(int out, const MemoryContent& content, bool* cut) {
    *cut = false;
    if (fails(CALL_TRUNCATE) || ftruncate(out, 0) != 0) return false;
    *cut = true;
    std::size_t at = 0;
    while (at < content.size) {
        const std::size_t piece = std::min(FILE_BUFFER_BYTES, content.size - at);
        reached(SAVE_STEP_WRITING_IN_PLACE);
        if (!write_all_to(out, content.data + at, piece, CALL_WRITE_IN_PLACE)) return false;
        at += piece;
    }
    return !fails(CALL_SYNC_IN_PLACE) && fsync(out) == 0;
}

// A file that keeps its inode: one with other hard links, so that every name
// sees the new content; one whose owner or group a new file could not be
// given; one in a folder that takes no new file. The backup holds the whole
// analysis saved before while the file is cut and written, as an editor's
// backup by copying does.
FileOutcome write_in_place(const char* path, const Target& target, const SaveRequest& request,
                           SaveDetail* detail) {
    const struct stat& checked = target.status;
    const uid_t saver = geteuid();
    // Only the owner can clear set-id bits, and the new content never runs
    // with them.
    if ((checked.st_mode & 06000) != 0 && saver != 0 && saver != checked.st_uid)
        return FILE_SET_ID_KEPT;
    MemoryContent content;
    if (!write_to_memory(request, &content)) {
        std::free(content.data);
        return FILE_CANNOT_WRITE;
    }
    Backup backup;
    FileOutcome outcome = target.fd < 0 && checked.st_size > 0
                              ? FILE_CANNOT_OPEN
                              : keep_backup(path, target, request, &backup, detail);
    int out = -1;
    if (outcome == FILE_DONE) {
        reached(SAVE_STEP_SWAPPING);
        out = fails(CALL_OPEN_IN_PLACE)
                  ? -1
                  : open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat now {};
        if (out < 0) {
            outcome = errno == ENOENT || errno == ELOOP ? FILE_CHANGED : FILE_CANNOT_WRITE;
        } else if (fstat(out, &now) != 0 || !same_file(now, checked)) {
            outcome = FILE_CHANGED;
        }
    }
    bool cut = false;
    if (outcome == FILE_DONE) {
        // No moment with new content and old set-id or sticky bits.
        if ((checked.st_mode & 07000) != 0) (void)fchmod(out, checked.st_mode & 0777);
        if (!write_over(out, content, &cut)) outcome = FILE_CANNOT_WRITE;
    }
    std::free(content.data);
    if (out >= 0 && close(out) != 0 && outcome == FILE_DONE) outcome = FILE_CANNOT_WRITE;
    struct stat now {};
    if (outcome == FILE_DONE &&
        (fails(CALL_RECHECK) || lstat(path, &now) != 0 || !same_file(now, checked))) {
        // Written, but into a file the name no longer holds: the backup stays.
        return FILE_REPLACED_WHILE_SAVING;
    }
    if (outcome == FILE_CANNOT_WRITE && cut) {
        // Cut and not whole again: the backup holds what it held.
        if (!backup.kept) return FILE_CANNOT_WRITE;
        std::snprintf(detail->path, sizeof detail->path, "%s", backup.path);
        return FILE_WRITE_KEPT_BACKUP;
    }
    if (outcome != FILE_BACKUP_REFUSED && outcome != FILE_CANNOT_READ) detail->path[0] = '\0';
    // Complete, or nothing written: a backup this save made is no longer needed.
    drop_backup(backup);
    return outcome;
}

// A temporary name for `prefix`, its random characters filled in.
bool is_temporary_name(const char* entry, const char* prefix, std::size_t prefix_length) {
    if (std::strncmp(entry, prefix, prefix_length) != 0) return false;
    const char* random = entry + prefix_length;
    if (std::strlen(random) != TEMPORARY_RANDOM_CHARS) return false;
    for (const char* at = random; *at != '\0'; ++at) {
        bool letter = (*at >= 'a' && *at <= 'z') || (*at >= 'A' && *at <= 'Z');
        if (!letter && (*at < '0' || *at > '9')) return false;
    }
    return true;
}

// A save killed between naming its temporary file and removing the old one
// leaves a temporary name behind. A later save of the same name removes one
// only where nothing else can be meant: the name has the form only a save
// gives, the file is a regular one with no other link, of the saver or of
// the target's owner (whom root's saves give their files), it holds what the
// check accepts and nothing less, and its lock is free, so no save of it is
// under way. Without a check nothing is removed.
void remove_earlier_temporaries(const char* path, const SaveRequest& request, uid_t owner) {
    if (request.check == nullptr) return;
    char prefix_path[PATH_MAX];
    if (!temporary_prefix(path, prefix_path, sizeof prefix_path)) return;
    const char* slash = std::strrchr(prefix_path, '/');
    const char* prefix = slash == nullptr ? prefix_path : slash + 1;
    const std::size_t prefix_length = std::strlen(prefix);
    char folder[PATH_MAX];
    folder_of(path, folder);
    DIR* entries = opendir(folder);
    if (entries == nullptr) return;
    for (const dirent* entry; (entry = readdir(entries)) != nullptr;) {
        if (!is_temporary_name(entry->d_name, prefix, prefix_length)) continue;
        const int fd =
            openat(dirfd(entries), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat found {};
        const bool candidate = fstat(fd, &found) == 0 && S_ISREG(found.st_mode) &&
                               found.st_nlink == 1 && found.st_size > 0 &&
                               (found.st_uid == geteuid() || found.st_uid == owner) &&
                               flock(fd, LOCK_EX | LOCK_NB) == 0;
        FileOutcome checked = FILE_NOT_ANALYSIS;
        if (candidate && !read_through(fd, [&](std::FILE* file) {
                checked = request.check(file, request.check_context);
            }))
            checked = FILE_CANNOT_READ;
        struct stat now {};
        if (checked == FILE_DONE &&
            fstatat(dirfd(entries), entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            same_file(now, found))
            unlinkat(dirfd(entries), entry->d_name, 0);
        close(fd);  // and the lock with it, once the name is gone
    }
    closedir(entries);
}

// Checks, as the last step, that the name holds the file the save wrote.
bool name_holds(const char* path, int fd) {
    struct stat ours {};
    struct stat now {};
    return !fails(CALL_RECHECK) && fstat(fd, &ours) == 0 && lstat(path, &now) == 0 &&
           same_file(now, ours);
}

// A new file, or one of one link replaced by an exchange. `folder_locked`
// is set when the folder takes no new file, before anything was done.
FileOutcome save_replacing(const char* path, const Target* target, mode_t mode,
                           const SaveRequest& request, bool* folder_locked) {
    *folder_locked = false;
    remove_earlier_temporaries(path, request,
                               target != nullptr ? target->status.st_uid : geteuid());
    NewFile file{};
    if (!open_new_file(path, &file)) {
        *folder_locked = errno == EACCES || errno == EROFS || errno == EPERM;
        return FILE_CANNOT_OPEN;
    }
    if (target != nullptr) {
        // Only root may give a file away; anyone may keep a group they are in.
        if (fchown(file.fd, target->status.st_uid, target->status.st_gid) != 0)
            (void)!fchown(file.fd, static_cast<uid_t>(-1), target->status.st_gid);
    }
    if (fchmod(file.fd, mode) != 0 || !write_new_file(file, request)) {
        discard_new_file(&file);
        return FILE_CANNOT_WRITE;
    }
    FileOutcome outcome = FILE_DONE;
    if (target == nullptr) {
        reached(SAVE_STEP_SWAPPING);
        if (!link_new_file_as(path, &file))
            outcome = errno == EEXIST ? FILE_CHANGED : FILE_CANNOT_WRITE;
    } else if (!name_new_file(path, &file)) {
        outcome = FILE_CANNOT_WRITE;
    } else {
        reached(SAVE_STEP_SWAPPING);
        outcome = swap_in(path, target->status, &file);
    }
    if (outcome == FILE_DONE) {
        sync_folder(path);
        if (!name_holds(path, file.fd)) outcome = FILE_REPLACED_WHILE_SAVING;
    }
    discard_new_file(&file);
    return outcome;
}

// Whether a new file could be given the target's owner and group, as a
// replaced file keeps them: root can, an owner can keep a group they are in.
bool can_keep_owner(const struct stat& target) {
    const uid_t saver = geteuid();
    return saver == 0 || (saver == target.st_uid && is_member_of(target.st_gid));
}

FileOutcome save_existing(const char* path, const Target& target, const SaveRequest& request,
                          SaveDetail* detail) {
    const struct stat& checked = target.status;
    if (checked.st_nlink == 1 && can_keep_owner(checked)) {
        bool folder_locked = false;
        // Set-id and sticky bits are not carried over to a file the saver owns.
        const FileOutcome outcome =
            save_replacing(path, &target, checked.st_mode & 0777, request, &folder_locked);
        if (!folder_locked) return outcome;
    }
    return write_in_place(path, target, request, detail);
}

}  // namespace

bool backup_name_of(const char* path, char* out, std::size_t capacity) {
    const char* slash = std::strrchr(path, '/');
    std::size_t base_length = std::strlen(slash == nullptr ? path : slash + 1);
    if (base_length == 0 || base_length + 1 > NAME_MAX) return false;
    int length = std::snprintf(out, capacity, "%s~", path);
    return length >= 0 && static_cast<std::size_t>(length) < capacity;
}

void set_save_step_hook(SaveStepHook hook, void* context) {
    step_hook = hook;
    step_hook_context = context;
}

void set_save_call_hook(SaveCallHook hook, void* context) {
    call_hook = hook;
    call_hook_context = context;
}

FileOutcome save_file_safely(const char* name, const SaveRequest& request, SaveDetail* detail) {
    SaveDetail ignored{};
    if (detail == nullptr) detail = &ignored;
    detail->path[0] = '\0';
    detail->error = 0;
    detail->refusal = BACKUP_NOT_REFUSED;
    int waited = 0;  // for other saves of the file, in milliseconds
    for (int attempt = 1;; ++attempt) {
        char path[PATH_MAX];
        struct stat found {};
        bool exists = false;
        FileOutcome resolved = resolve_target(name, path, sizeof path, &found, &exists);
        if (resolved == FILE_LINK_REFUSED)
            std::snprintf(detail->path, sizeof detail->path, "%s", path);
        if (resolved != FILE_DONE) return resolved;
        if (exists && !S_ISREG(found.st_mode))
            return save_to_device(path, request.writer, request.writer_context);
        if (!exists) {
            reached(SAVE_STEP_CHECKED);
            // What a file created by fopen would get.
            mode_t mask = umask(0);
            umask(mask);
            bool folder_locked = false;
            return save_replacing(path, nullptr, 0666 & ~mask, request, &folder_locked);
        }
        Target target;
        bool replaced = false;
        FileOutcome outcome =
            open_target(path, found, request, &target, &waited, &replaced, detail);
        // Replaced by another save while this one waited: start again, as
        // long as the wait allows.
        if (replaced && attempt < OPEN_ATTEMPTS_MAX && waited < LOCK_WAIT_MS) continue;
        if (replaced) return FILE_BUSY;
        if (outcome != FILE_DONE) return outcome;
        reached(SAVE_STEP_CHECKED);
        outcome = save_existing(path, target, request, detail);
        release_target(&target);
        return outcome;
    }
}

FileOutcome save_file_safely(const char* name, FileWriter writer, void* context) {
    return save_file_safely(name, SaveRequest{writer, context, nullptr, nullptr}, nullptr);
}
