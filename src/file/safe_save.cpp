#include "file/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "file/regular_file.h"

namespace {

// The stdio buffer a file is saved through: a whole analysis of the longest
// term goes out in a few dozen writes.
constexpr std::size_t FILE_BUFFER_BYTES = std::size_t{64} * 1024;

// As many symbolic links as the kernel itself follows before giving up.
constexpr int LINK_HOPS_MAX = 40;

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
bool link_may_be_followed(const char* path, const struct stat& link) {
    if (link.st_uid == geteuid()) return true;
    char folder[PATH_MAX];
    folder_of(path, folder);
    struct stat holder {};
    if (stat(folder, &holder) != 0) return false;
    bool shared = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == holder.st_uid;
}

// Follows symbolic links from `name` to the path that is finally written, so
// that a save replaces the file a link points to and leaves the link.
// FILE_CANNOT_OPEN when no such path can be worked out: a loop of links, a
// path too long, a component that is not a folder. FILE_LINK_REFUSED, with
// the link in `path`, for a link the kernel's rule would not follow.
FileOutcome resolve_target(const char* name, char* path, std::size_t capacity, struct stat* found,
                           bool* exists) {
    std::size_t length = std::strlen(name);
    if (length == 0 || length >= capacity) return FILE_CANNOT_OPEN;
    std::memcpy(path, name, length + 1);
    for (int hop = 0; hop <= LINK_HOPS_MAX; ++hop) {
        if (lstat(path, found) != 0) {
            *exists = false;
            // A new file; a missing folder shows when it is created.
            return errno == ENOENT ? FILE_DONE : FILE_CANNOT_OPEN;
        }
        if (!S_ISLNK(found->st_mode)) {
            *exists = true;
            return FILE_DONE;
        }
        if (!link_may_be_followed(path, *found)) return FILE_LINK_REFUSED;
        char link[PATH_MAX];
        ssize_t link_length = readlink(path, link, sizeof link - 1);
        if (link_length < 0) return FILE_CANNOT_OPEN;
        link[link_length] = '\0';
        // A relative link is relative to the folder that holds it.
        const char* slash = link[0] == '/' ? nullptr : std::strrchr(path, '/');
        std::size_t folder_length =
            slash == nullptr ? 0 : static_cast<std::size_t>(slash - path + 1);
        if (folder_length + static_cast<std::size_t>(link_length) >= capacity)
            return FILE_CANNOT_OPEN;
        std::memcpy(path + folder_length, link, static_cast<std::size_t>(link_length) + 1);
    }
    return FILE_CANNOT_OPEN;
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
    return finish_stream(file, written) ? FILE_DONE : FILE_CANNOT_WRITE;
}

// Makes the rename itself last; a failure here cannot undo a complete save.
void sync_folder(const char* path) {
    char folder[PATH_MAX];
    folder_of(path, folder);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

SaveStepHook step_hook = nullptr;
void* step_hook_context = nullptr;

void reached(SaveStep step) {
    if (step_hook != nullptr) step_hook(step, step_hook_context);
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Bytes of the target's name kept in a temporary name: with the dot, the
// separator and the six random characters it stays well within NAME_MAX.
constexpr std::size_t TEMPORARY_BASE_MAX = 200;
constexpr char TEMPORARY_SUFFIX[] = "XXXXXX";

// `path`'s folder, then "." and its name, cut to TEMPORARY_BASE_MAX bytes at
// a character boundary, then "." and the pattern mkstemp fills in.
bool temporary_pattern(const char* path, char* out, std::size_t capacity) {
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
                               static_cast<int>(base_length), base, TEMPORARY_SUFFIX);
    return length >= 0 && static_cast<std::size_t>(length) < capacity;
}

// Fills the pattern's last six characters with random letters and digits.
void fill_pattern(char* pattern) {
    static constexpr char LETTERS[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char noise[sizeof TEMPORARY_SUFFIX - 1] = {};
    if (getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise)) {
        auto seed = static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(std::time(nullptr));
        for (unsigned char& byte : noise) {
            seed = seed * 1103515245U + 12345U;
            byte = static_cast<unsigned char>(seed >> 16);
        }
    }
    char* end = pattern + std::strlen(pattern) - (sizeof noise);
    for (std::size_t i = 0; i < sizeof noise; ++i)
        end[i] = LETTERS[noise[i] % (sizeof LETTERS - 1)];
}

// The new content, in a file that has no name until it is needed, so that
// nothing is left behind whatever ends the save.
struct NewFile {
    int fd;
    bool named;  // the file system refused an unnamed file, or it was given `name`
    char name[PATH_MAX];
};

bool open_new_file(const char* path, NewFile* file) {
    char folder[PATH_MAX];
    folder_of(path, folder);
    file->named = false;
    file->fd = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file->fd >= 0) return true;
    if (!temporary_pattern(path, file->name, sizeof file->name)) return false;
    file->fd = mkostemp(file->name, O_CLOEXEC);
    file->named = file->fd >= 0;
    return file->fd >= 0;
}

// Drops the new file: closed, and its name if it has one removed.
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
    if (!temporary_pattern(path, file->name, sizeof file->name)) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fill_pattern(file->name);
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

ssize_t write_to_new_file(void* cookie, const char* data, std::size_t size) {
    auto* stream = static_cast<NewFileStream*>(cookie);
    std::size_t left = size;
    while (left > 0) {
        ssize_t count = write(stream->fd, data, left);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return -1;
        data += count;
        left -= static_cast<std::size_t>(count);
    }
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
    if (ok && fsync(file.fd) != 0) ok = false;
    reached(SAVE_STEP_SYNCED);
    return ok;
}

// Puts the new file in the place of the checked one in one exchange, then
// looks at what the exchange took out: when it is not the checked file,
// another took the name meanwhile, and the exchange is undone.
FileOutcome swap_in(const char* path, const struct stat& checked, NewFile* file) {
    if (renameat2(AT_FDCWD, file->name, AT_FDCWD, path, RENAME_EXCHANGE) != 0) {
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
        unlink(file->name);  // the old file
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

bool write_all_at(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t count = write(fd, data, size);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

// Copies the whole new file over the content of `out`, from its start.
bool copy_in_place(int from, int out) {
    if (ftruncate(out, 0) != 0) return false;
    char buffer[FILE_BUFFER_BYTES];
    off_t offset = 0;
    for (;;) {
        ssize_t count = pread(from, buffer, sizeof buffer, offset);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) break;
        reached(SAVE_STEP_WRITING_IN_PLACE);
        if (!write_all_at(out, buffer, static_cast<std::size_t>(count))) return false;
        offset += count;
    }
    return fsync(out) == 0;
}

// Opens the regular file the name holds and asks whether it may be replaced;
// `checked` is then the file opened, the one the save may replace.
FileOutcome check_existing(const char* path, const struct stat& found, const SaveRequest& request,
                           struct stat* checked) {
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // An empty file holds nothing to lose, even one that cannot be read.
        if (errno != EACCES || found.st_size != 0) return FILE_CANNOT_OPEN;
        *checked = found;
        return FILE_DONE;
    }
    if (fstat(fd, checked) != 0 || !S_ISREG(checked->st_mode)) {
        close(fd);
        return FILE_CHANGED;
    }
    if (request.check == nullptr) {
        close(fd);
        return FILE_DONE;
    }
    std::FILE* existing = read_stream_of(fd);
    if (existing == nullptr) return FILE_CANNOT_OPEN;
    FileOutcome outcome = request.check(existing, request.check_context);
    std::fclose(existing);
    return outcome;
}

// A name beside `path` may take the complete copy when nothing stands there,
// or an empty file or one the save's own check would let it replace (the
// copy a killed save left), never someone's other data.
bool backup_may_take(const char* backup, const SaveRequest& request) {
    struct stat found {};
    if (lstat(backup, &found) != 0) return errno == ENOENT;
    if (!S_ISREG(found.st_mode)) return false;
    struct stat checked {};
    return check_existing(backup, found, request, &checked) == FILE_DONE;
}

// A file with other hard links keeps its inode, so that every name sees the
// new content. The complete copy is on disk first and named beside it, as
// editors keep a backup: if the writing in place fails half-way, or the
// program is killed meanwhile, the copy is whole, and the message names it.
// The copy goes only once the file written in place is complete on disk.
FileOutcome write_in_place(const char* path, const struct stat& checked, NewFile* file,
                           const SaveRequest& request, KeptCopy* kept) {
    if (!name_new_file(path, file)) return FILE_CANNOT_WRITE;
    char backup[PATH_MAX];
    if (backup_name_of(path, backup, sizeof backup) && backup_may_take(backup, request) &&
        std::rename(file->name, backup) == 0) {
        std::memcpy(file->name, backup, std::strlen(backup) + 1);
    }
    sync_folder(path);  // the copy's name lasts before the file is cut
    reached(SAVE_STEP_SWAPPING);
    int out = open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (out < 0) return errno == ENOENT || errno == ELOOP ? FILE_CHANGED : FILE_CANNOT_WRITE;
    struct stat now {};
    if (fstat(out, &now) != 0 || !same_file(now, checked)) {
        close(out);
        return FILE_CHANGED;
    }
    // No moment with new content and old set-id bits. Where the bits cannot
    // be changed, the saver is not root, and the kernel drops them at the
    // first write.
    if ((now.st_mode & 07000) != 0) (void)fchmod(out, now.st_mode & 0777);
    bool copied = copy_in_place(file->fd, out);
    if (close(out) != 0) copied = false;
    if (!copied) {
        if (kept != nullptr) std::snprintf(kept->path, sizeof kept->path, "%s", file->name);
        file->named = false;  // the copy stays
        return FILE_WRITE_KEPT_COPY;
    }
    return FILE_DONE;
}

// Whether any process this one can see holds `file` open: a save of the same
// name still running in another.
bool open_by_any_process(const struct stat& file) {
    DIR* processes = opendir("/proc");
    if (processes == nullptr) return true;  // nothing can be told: it may be
    bool found = false;
    while (!found) {
        const dirent* process = readdir(processes);
        if (process == nullptr) break;
        if (process->d_name[0] < '0' || process->d_name[0] > '9') continue;
        int process_fd =
            openat(dirfd(processes), process->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int fd_folder =
            process_fd < 0 ? -1 : openat(process_fd, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (process_fd >= 0) close(process_fd);
        DIR* descriptors = fd_folder < 0 ? nullptr : fdopendir(fd_folder);
        if (descriptors == nullptr) {
            if (fd_folder >= 0) close(fd_folder);
            continue;
        }
        while (!found) {
            const dirent* descriptor = readdir(descriptors);
            if (descriptor == nullptr) break;
            struct stat held {};
            found = fstatat(dirfd(descriptors), descriptor->d_name, &held, 0) == 0 &&
                    S_ISREG(held.st_mode) && same_file(held, file);
        }
        closedir(descriptors);
    }
    closedir(processes);
    return found;
}

// A name temporary_pattern gives, its six characters filled in.
bool is_temporary_name(const char* entry, const char* prefix, std::size_t prefix_length) {
    if (std::strncmp(entry, prefix, prefix_length) != 0) return false;
    const char* random = entry + prefix_length;
    if (std::strlen(random) != sizeof TEMPORARY_SUFFIX - 1) return false;
    for (const char* at = random; *at != '\0'; ++at) {
        bool letter = (*at >= 'a' && *at <= 'z') || (*at >= 'A' && *at <= 'Z');
        if (!letter && (*at < '0' || *at > '9')) return false;
    }
    return true;
}

// A save killed between naming its temporary file and the exchange leaves
// that name behind: a later save of the same name removes it, when it is the
// saver's own regular file and no process holds it open.
void remove_earlier_temporaries(const char* path) {
    char pattern[PATH_MAX];
    if (!temporary_pattern(path, pattern, sizeof pattern)) return;
    const char* slash = std::strrchr(pattern, '/');
    const char* prefix = slash == nullptr ? pattern : slash + 1;
    std::size_t prefix_length = std::strlen(prefix) - (sizeof TEMPORARY_SUFFIX - 1);
    char folder[PATH_MAX];
    folder_of(path, folder);
    DIR* entries = opendir(folder);
    if (entries == nullptr) return;
    for (const dirent* entry; (entry = readdir(entries)) != nullptr;) {
        if (!is_temporary_name(entry->d_name, prefix, prefix_length)) continue;
        struct stat found {};
        if (fstatat(dirfd(entries), entry->d_name, &found, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(found.st_mode) || found.st_uid != geteuid() || open_by_any_process(found))
            continue;
        unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
}

FileOutcome save_replacing(const char* path, const struct stat* checked, mode_t mode,
                           const SaveRequest& request, KeptCopy* kept) {
    remove_earlier_temporaries(path);
    NewFile file{};
    if (!open_new_file(path, &file)) return FILE_CANNOT_OPEN;
    if (checked != nullptr) {
        // Only root may give a file away; anyone may keep a group they are in.
        if (fchown(file.fd, checked->st_uid, checked->st_gid) != 0)
            (void)!fchown(file.fd, static_cast<uid_t>(-1), checked->st_gid);
    }
    if (fchmod(file.fd, mode) != 0 || !write_new_file(file, request)) {
        discard_new_file(&file);
        return FILE_CANNOT_WRITE;
    }
    FileOutcome outcome = FILE_DONE;
    if (checked == nullptr) {
        reached(SAVE_STEP_SWAPPING);
        if (!link_new_file_as(path, &file))
            outcome = errno == EEXIST ? FILE_CHANGED : FILE_CANNOT_WRITE;
    } else if (checked->st_nlink > 1) {
        outcome = write_in_place(path, *checked, &file, request, kept);
    } else {
        // The old file is held open until it is removed: for the moment the
        // exchange has put it under the temporary name, another save of the
        // name sees it in use and leaves it alone. Opened before the
        // temporary name is given, so that the name stands no longer.
        int held = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (!name_new_file(path, &file)) {
            outcome = FILE_CANNOT_WRITE;
        } else {
            reached(SAVE_STEP_SWAPPING);
            outcome = swap_in(path, *checked, &file);
        }
        if (held >= 0) close(held);
    }
    discard_new_file(&file);
    if (outcome == FILE_DONE) sync_folder(path);
    return outcome;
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

FileOutcome save_file_safely(const char* name, const SaveRequest& request, KeptCopy* kept) {
    char path[PATH_MAX];
    struct stat found {};
    bool exists = false;
    FileOutcome resolved = resolve_target(name, path, sizeof path, &found, &exists);
    if (resolved == FILE_LINK_REFUSED && kept != nullptr)
        std::snprintf(kept->path, sizeof kept->path, "%s", path);
    if (resolved != FILE_DONE) return resolved;
    if (exists && !S_ISREG(found.st_mode))
        return save_in_place(path, request.writer, request.writer_context);
    if (!exists) {
        reached(SAVE_STEP_CHECKED);
        // What a file created by fopen would get.
        mode_t mask = umask(0);
        umask(mask);
        return save_replacing(path, nullptr, 0666 & ~mask, request, kept);
    }
    struct stat checked {};
    FileOutcome outcome = check_existing(path, found, request, &checked);
    if (outcome != FILE_DONE) return outcome;
    reached(SAVE_STEP_CHECKED);
    // Set-id and sticky bits are not carried over to a file the saver owns.
    return save_replacing(path, &checked, checked.st_mode & 0777, request, kept);
}

FileOutcome save_file_safely(const char* name, FileWriter writer, void* context) {
    return save_file_safely(name, SaveRequest{writer, context, nullptr, nullptr}, nullptr);
}
