// The physical floor of a save, as a process of its own: started by exec as
// the program is, it maps the saved bytes from a file the page cache holds,
// writes them under a temporary name, puts them on disk, renames them over
// the target and puts the rename on disk too. Only libc and no allocation,
// so that it is as small as a process gets.
//
//   save_floor SOURCE TARGET FOLDER
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool write_all(int fd, const char* bytes, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
        ssize_t written = write(fd, bytes + done, count - done);
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The whole of `source`, mapped from the page cache: the bytes in memory
// without a copy, and without faulting in a fresh buffer for them, which
// costs more than the write itself. Null when it cannot be mapped.
const char* map_whole(const char* source, std::size_t* count) {
    int fd = open(source, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0 || status.st_size <= 0) return nullptr;
    *count = static_cast<std::size_t>(status.st_size);
    void* bytes = mmap(nullptr, *count, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    close(fd);
    return bytes == MAP_FAILED ? nullptr : static_cast<const char*>(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    std::size_t count = 0;
    const char* bytes = map_whole(argv[1], &count);
    if (bytes == nullptr) return 1;
    char temporary[4096];
    if (std::snprintf(temporary, sizeof temporary, "%s.floor", argv[2]) >=
        static_cast<int>(sizeof temporary))
        return 1;
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || !write_all(fd, bytes, count) || fsync(fd) != 0 || close(fd) != 0) return 1;
    if (std::rename(temporary, argv[2]) != 0) return 1;
    int folder = open(argv[3], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0) return 1;
    return 0;
}
