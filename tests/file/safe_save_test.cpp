// Saving never destroys the analysis saved before, and every failure to save
// or read is reported. The cases fail for root as well.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file/safe_save.h"
#include "file_test_support.h"

namespace {

using namespace file_test;

mode_t mode_of(const std::string& path) {
    struct stat found {};
    if (stat(path.c_str(), &found) != 0) return 0;
    return found.st_mode & 07777;
}

bool is_link(const std::string& path) {
    struct stat found {};
    return lstat(path.c_str(), &found) == 0 && S_ISLNK(found.st_mode);
}

TEST(FileFailures, AreReportedAndLeaveEverythingAsItWas) {
    struct Case {
        const char* what;
        bool saving;
        std::string name;  // inside the scratch folder unless it begins with '/'
        FileOutcome expected;
    };
    const Case cases[] = {
        {"reading a missing file", false, "missing", FILE_CANNOT_OPEN},
        {"reading a folder", false, "folder", FILE_CANNOT_OPEN},
        {"saving over a folder", true, "folder", FILE_CANNOT_OPEN},
        {"reading a path under a regular file", false, "plain/x", FILE_CANNOT_OPEN},
        {"saving a path under a regular file", true, "plain/x", FILE_CANNOT_OPEN},
        {"saving into a missing folder", true, "missing/x", FILE_CANNOT_OPEN},
        {"saving through a loop of links", true, "loop", FILE_CANNOT_OPEN},
        {"saving under an empty name", true, "", FILE_CANNOT_OPEN},
        {"reading an empty name", false, "", FILE_CANNOT_OPEN},
        {"saving onto a full device", true, "/dev/full", FILE_CANNOT_WRITE},
        {"saving through a link onto a full device", true, "to-full", FILE_CANNOT_WRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        ASSERT_EQ(mkdir((folder / "folder").c_str(), 0755), 0);
        write_all(folder / "plain", "plain text\r\n");
        ASSERT_EQ(symlink("loop", (folder / "loop").c_str()), 0);
        ASSERT_EQ(symlink("/dev/full", (folder / "to-full").c_str()), 0);
        const std::set<std::string> before = folder.entries();
        std::string name = c.name.empty() || c.name[0] == '/' ? c.name : folder / c.name;

        LoanWorksheet ws = fixture_loan();
        if (c.saving) {
            EXPECT_EQ(save_analysis_as(ws, name.c_str(), FIXED_DATE), c.expected);
        } else {
            EXPECT_EQ(read_analysis_named(ws, name.c_str()), c.expected);
            expect_input_values(ws, input_values(fixture_loan()));
        }
        EXPECT_EQ(folder.entries(), before);  // nothing created, nothing left behind
        EXPECT_EQ(read_all(folder / "plain"), "plain text\r\n");
        EXPECT_TRUE(is_link(folder / "to-full"));
    }
}

// A writer that sends the whole analysis to the stream, notes what the
// folder holds meanwhile, then reports a failure, as one whose last write
// had failed.
struct FailingWriter {
    const LoanWorksheet* ws;
    const ScratchFolder* folder;
    std::set<std::string> entries_while_writing;
};

bool write_then_fail(std::FILE* file, void* context) {
    auto* writer = static_cast<FailingWriter*>(context);
    static_cast<void>(write_analysis(*writer->ws, file,
                                     FIXED_DATE));  // this writer fails whatever the stream met
    std::fflush(file);
    writer->entries_while_writing = writer->folder->entries();
    return false;
}

// A real write error half-way: the file size limit stops the kernel's writes
// after 1000 bytes, well inside the worksheet block.
FileOutcome save_with_file_size_limit(const LoanWorksheet& ws, const char* name) {
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    void (*saved_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    FileOutcome outcome = save_analysis_as(ws, name, FIXED_DATE);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, saved_handler);
    return outcome;
}

// An analysis saved before, as the save replaces it.
std::string old_analysis() { return fixture("worksheet_block.txt"); }

TEST(SafeSave, FailureHalfWayKeepsTheOldFileAndLeavesNoTemporary) {
    struct Case {
        const char* what;
        bool through_writer;  // else through the file size limit
    };
    const Case cases[] = {
        {"writer fails", true},
        {"file size limit reached", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        write_all(folder / "old", old_analysis());
        ASSERT_EQ(chmod((folder / "old").c_str(), 0640), 0);
        LoanWorksheet ws = fixture_loan();
        FailingWriter writer{&ws, &folder, {}};
        auto save = [&](const std::string& name) {
            return c.through_writer ? save_file_safely(name.c_str(), write_then_fail, &writer)
                                    : save_with_file_size_limit(ws, name.c_str());
        };

        EXPECT_EQ(save(folder / "old"), FILE_CANNOT_WRITE);
        if (c.through_writer) {
            // While the writer ran, the analysis went to a second file beside
            // the old one.
            EXPECT_EQ(writer.entries_while_writing.size(), 2u);
            EXPECT_EQ(writer.entries_while_writing.count("old"), 1u);
        }
        EXPECT_EQ(read_all(folder / "old"), old_analysis());
        EXPECT_EQ(mode_of(folder / "old"), 0640u);
        EXPECT_EQ(folder.entries(), std::set<std::string>{"old"});

        EXPECT_EQ(save(folder / "new"), FILE_CANNOT_WRITE);
        EXPECT_EQ(folder.entries(), std::set<std::string>{"old"});
    }
}

TEST(SafeSave, ReplacesTheFileAndKeepsItsPermissionBits) {
    ScratchFolder folder;
    write_all(folder / "loan", old_analysis());
    ASSERT_EQ(chmod((folder / "loan").c_str(), 0604), 0);
    LoanWorksheet ws = fixture_loan();
    ASSERT_EQ(save_analysis_as(ws, (folder / "loan").c_str(), FIXED_DATE), FILE_DONE);
    EXPECT_EQ(read_all(folder / "loan"), analysis_text(ws));
    EXPECT_EQ(mode_of(folder / "loan"), 0604u);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"loan"});
}

TEST(SafeSave, NewFileGetsTheModeFopenWouldGive) {
    ScratchFolder folder;
    mode_t saved_mask = umask(027);
    FileOutcome outcome = save_analysis_as(fixture_loan(), (folder / "loan").c_str(), FIXED_DATE);
    umask(saved_mask);
    ASSERT_EQ(outcome, FILE_DONE);
    EXPECT_EQ(mode_of(folder / "loan"), 0640u);
}

TEST(SafeSave, FollowsLinksAndKeepsThem) {
    ScratchFolder folder;
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
    write_all(folder / "sub/target", old_analysis());
    // A relative link is relative to its own folder; links may chain.
    ASSERT_EQ(symlink("sub/target", (folder / "link").c_str()), 0);
    ASSERT_EQ(symlink("target", (folder / "sub/inner").c_str()), 0);
    ASSERT_EQ(symlink("sub/inner", (folder / "chain").c_str()), 0);
    ASSERT_EQ(symlink((folder / "sub/fresh").c_str(), (folder / "dangling").c_str()), 0);
    LoanWorksheet ws = fixture_loan();
    const std::string expected = analysis_text(ws);

    for (const char* name : {"link", "chain"}) {
        SCOPED_TRACE(name);
        write_all(folder / "sub/target", old_analysis());
        ASSERT_EQ(save_analysis_as(ws, (folder / name).c_str(), FIXED_DATE), FILE_DONE);
        EXPECT_TRUE(is_link(folder / name));
        EXPECT_EQ(read_all(folder / "sub/target"), expected);
    }
    ASSERT_EQ(save_analysis_as(ws, (folder / "dangling").c_str(), FIXED_DATE), FILE_DONE);
    EXPECT_TRUE(is_link(folder / "dangling"));
    EXPECT_EQ(read_all(folder / "sub/fresh"), expected);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"chain", "dangling", "link", "sub"}));
}

TEST(SafeSave, WritesAFifoInPlace) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
    int reader = open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    LoanWorksheet ws = fixture_loan();
    ASSERT_EQ(save_analysis_as(ws, (folder / "pipe").c_str(), FIXED_DATE), FILE_DONE);
    std::string received;
    char buffer[4096];
    ssize_t count;
    while ((count = read(reader, buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<std::size_t>(count));
    close(reader);
    EXPECT_EQ(received, analysis_text(ws));
    struct stat found {};
    ASSERT_EQ(lstat((folder / "pipe").c_str(), &found), 0);
    EXPECT_TRUE(S_ISFIFO(found.st_mode));
    EXPECT_EQ(folder.entries(), std::set<std::string>{"pipe"});
}

}  // namespace
