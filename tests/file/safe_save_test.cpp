// Saving never destroys the analysis saved before, and every failure to save
// or read is reported. The cases fail for root as well.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file/safe_save.h"
#include "file_test_support.h"

namespace {

using namespace file_test;

// Follows links and keeps the set-id and sticky bits in the result, so a comparison with 0755
// fails when the file still has 04755. A path that stat cannot reach gives 0, which none of the
// expected modes equals.
mode_t mode_of(const std::string& path) {
    struct stat found {};
    if (stat(path.c_str(), &found) != 0) return 0;
    return found.st_mode & 07777;
}

// Uses lstat so that the link itself is examined, not what it points to. A missing path gives
// false, so a link that a save removed or replaced by a regular file fails the check.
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
            EXPECT_EQ(save_analysis_as(analysis_of(ws), name.c_str(), FIXED_DATE), c.expected);
        } else {
            EXPECT_EQ(read_worksheet_named(ws, name.c_str()), c.expected);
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
    // The worksheet and the folder are borrowed and must outlive the save; the last member is
    // filled in by write_then_fail, which gets this struct through its context pointer.
    const LoanWorksheet* ws;
    const ScratchFolder* folder;
    std::set<std::string> entries_while_writing;
};

bool write_then_fail(std::FILE* file, void* context) {
    auto* writer = static_cast<FailingWriter*>(context);
    // The write fails on purpose below, whatever this one gave.
    static_cast<void>(write_analysis(analysis_of(*writer->ws), file, FIXED_DATE));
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
    FileOutcome outcome = save_analysis_as(analysis_of(ws), name, FIXED_DATE);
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
        // Both ways of failing share one call, so each case runs the same checks on an existing
        // name and then on a free one.
        auto save = [&](const std::string& name) {
            return c.through_writer ? save_file_safely(name.c_str(), write_then_fail, &writer)
                                    : save_with_file_size_limit(ws, name.c_str());
        };

        EXPECT_EQ(save(folder / "old"), FILE_CANNOT_WRITE);
        if (c.through_writer) {
            // While the writer ran, the analysis went to a file without a
            // name: nothing could be left behind.
            EXPECT_EQ(writer.entries_while_writing, std::set<std::string>{"old"});
        }
        EXPECT_EQ(read_all(folder / "old"), old_analysis());
        EXPECT_EQ(mode_of(folder / "old"), 0640u);
        EXPECT_EQ(folder.entries(), std::set<std::string>{"old"});

        // With no old file to keep, a failed save must not leave the new name behind, neither
        // empty nor half written.
        EXPECT_EQ(save(folder / "new"), FILE_CANNOT_WRITE);
        EXPECT_EQ(folder.entries(), std::set<std::string>{"old"});
    }
}

TEST(SafeSave, ReplacesTheFileAndKeepsItsPermissionBits) {
    ScratchFolder folder;
    write_all(folder / "loan", old_analysis());
    ASSERT_EQ(chmod((folder / "loan").c_str(), 0604), 0);
    LoanWorksheet ws = fixture_loan();
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "loan").c_str(), FIXED_DATE), FILE_DONE);
    EXPECT_EQ(read_all(folder / "loan"), analysis_text(ws));
    EXPECT_EQ(mode_of(folder / "loan"), 0604u);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"loan"});
}

TEST(SafeSave, NewFileGetsTheModeFopenWouldGive) {
    ScratchFolder folder;
    mode_t saved_mask = umask(027);
    FileOutcome outcome =
        save_analysis_as(analysis_of(fixture_loan()), (folder / "loan").c_str(), FIXED_DATE);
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
        ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / name).c_str(), FIXED_DATE),
                  FILE_DONE);
        EXPECT_TRUE(is_link(folder / name));
        EXPECT_EQ(read_all(folder / "sub/target"), expected);
    }
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "dangling").c_str(), FIXED_DATE),
              FILE_DONE);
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
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "pipe").c_str(), FIXED_DATE), FILE_DONE);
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

// Another process's moves, made at one step of a save: a shell script put in
// place of the target, or the target taken away.
enum RaceMove : std::int8_t { PUT_SCRIPT, REMOVE_TARGET };

// Handed to race_at_step as its context: the step to act at, the move to make, and the full paths
// of the script and of the save's target.
struct Race {
    SaveStep when;
    RaceMove move;
    std::string script;
    std::string target;
};

// The save calls this hook at its steps, and it acts only at the one chosen. A failed assertion
// here returns from the hook alone: the save goes on, but the test is marked as failed.
void race_at_step(SaveStep step, void* context) {
    auto* race = static_cast<Race*>(context);
    if (step != race->when) return;
    if (race->move == PUT_SCRIPT) {
        // rename replaces the target in one move, or takes the free name, and the name "script"
        // disappears with it.
        ASSERT_EQ(std::rename(race->script.c_str(), race->target.c_str()), 0);
    } else {
        ASSERT_EQ(unlink(race->target.c_str()), 0);
    }
}

constexpr char SCRIPT[] = "#!/bin/sh\necho 'not an analysis'\n";

TEST(SafeSave, ReplacesOnlyTheFileItChecked) {
    struct Case {
        const char* what;
        bool target_exists;
        SaveStep when;
        RaceMove move;
        bool hard_linked = false;  // the analysis has a second name, "other"
    };
    const Case cases[] = {
        {"script put over the analysis after the check", true, SAVE_STEP_CHECKED, PUT_SCRIPT},
        {"script put over the analysis after the write", true, SAVE_STEP_WRITTEN, PUT_SCRIPT},
        {"script put over the analysis after the sync", true, SAVE_STEP_SYNCED, PUT_SCRIPT},
        {"script put over the analysis before the swap", true, SAVE_STEP_SWAPPING, PUT_SCRIPT},
        {"script put in the free name after the check", false, SAVE_STEP_CHECKED, PUT_SCRIPT},
        {"script put in the free name after the sync", false, SAVE_STEP_SYNCED, PUT_SCRIPT},
        {"script put in the free name before the link", false, SAVE_STEP_SWAPPING, PUT_SCRIPT},
        {"analysis removed before the swap", true, SAVE_STEP_SWAPPING, REMOVE_TARGET},
        {"script put over a hard-linked analysis after the sync", true, SAVE_STEP_SYNCED,
         PUT_SCRIPT, true},
        {"script put over a hard-linked analysis before it is written", true, SAVE_STEP_SWAPPING,
         PUT_SCRIPT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        if (c.target_exists) write_all(folder / "tgt", old_analysis());
        if (c.hard_linked) {
            ASSERT_EQ(link((folder / "tgt").c_str(), (folder / "other").c_str()), 0);
        }
        write_all(folder / "script", SCRIPT);
        Race race{c.when, c.move, folder / "script", folder / "tgt"};
        set_save_step_hook(race_at_step, &race);
        FileOutcome outcome =
            save_analysis_as(analysis_of(fixture_loan()), (folder / "tgt").c_str(), FIXED_DATE);
        set_save_step_hook(nullptr, nullptr);

        EXPECT_EQ(outcome, FILE_CHANGED);
        if (c.hard_linked) {
            EXPECT_EQ(read_all(folder / "tgt"), SCRIPT);
            EXPECT_EQ(read_all(folder / "other"), old_analysis());
            EXPECT_EQ(folder.entries(), (std::set<std::string>{"other", "tgt"}));
        } else if (c.move == PUT_SCRIPT) {
            EXPECT_EQ(read_all(folder / "tgt"), SCRIPT);
            EXPECT_EQ(folder.entries(), std::set<std::string>{"tgt"});
        } else {
            EXPECT_EQ(folder.entries(), std::set<std::string>{"script"});
        }
    }
}

uid_t owner_of(const std::string& path) {
    struct stat found {};
    stat(path.c_str(), &found);
    return found.st_uid;
}

gid_t group_of(const std::string& path) {
    struct stat found {};
    stat(path.c_str(), &found);
    return found.st_gid;
}

constexpr uid_t NOBODY = 65534;

TEST(SafeSave, KeepsOwnerGroupAndPermissionsWithoutSetIdBits) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another owner takes root";
    struct Case {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode_before;
        mode_t mode_after;
    };
    const Case cases[] = {
        {"another user's private analysis", NOBODY, NOBODY, 0640, 0640},
        {"a set-uid analysis", 0, 0, 04755, 0755},
        {"set-gid and sticky", NOBODY, 0, 03664, 0664},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        write_all(folder / "loan", old_analysis());
        ASSERT_EQ(chown((folder / "loan").c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod((folder / "loan").c_str(), c.mode_before), 0);
        LoanWorksheet ws = fixture_loan();
        ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "loan").c_str(), FIXED_DATE),
                  FILE_DONE);
        EXPECT_EQ(read_all(folder / "loan"), analysis_text(ws));
        EXPECT_EQ(owner_of(folder / "loan"), c.owner);
        EXPECT_EQ(group_of(folder / "loan"), c.group);
        EXPECT_EQ(mode_of(folder / "loan"), c.mode_after);
    }
}

TEST(SafeSave, AHardLinkedFileLosesItsSetIdBits) {
    ScratchFolder folder;
    write_all(folder / "loan", old_analysis());
    ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
    ASSERT_EQ(chmod((folder / "loan").c_str(), 04640), 0);
    LoanWorksheet ws = fixture_loan();
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "loan").c_str(), FIXED_DATE), FILE_DONE);
    EXPECT_EQ(read_all(folder / "other"), analysis_text(ws));
    EXPECT_EQ(mode_of(folder / "other"), 0640u);
}

// In a folder anyone may write to with the sticky bit, a link is followed
// only where the kernel would follow it: the saver's own, or the folder
// owner's. Elsewhere every link is followed.
TEST(SafeSave, ALinkPlantedInASharedFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "a link of another owner takes root";
    struct Case {
        const char* what;
        mode_t folder_mode;
        uid_t folder_owner;
        uid_t link_owner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a shared folder", 01777, 0, NOBODY, false},
        {"the saver's own link there", 01777, 0, 0, true},
        {"the folder owner's link", 01777, NOBODY, NOBODY, true},
        {"another user's link without the sticky bit", 0777, 0, NOBODY, true},
        {"another user's link in a folder only its owner writes", 01755, 0, NOBODY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        ASSERT_EQ(mkdir((folder / "private").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((folder / "shared").c_str(), 0755), 0);
        ASSERT_EQ(chown((folder / "shared").c_str(), c.folder_owner, c.folder_owner), 0);
        ASSERT_EQ(chmod((folder / "shared").c_str(), c.folder_mode), 0);
        const std::string link = folder / "shared/t";
        ASSERT_EQ(symlink("../private/loan", link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);
        LoanWorksheet ws = fixture_loan();
        SaveDetail kept{};
        FileOutcome outcome = save_analysis_as(analysis_of(ws), link.c_str(), FIXED_DATE, &kept);
        if (c.followed) {
            EXPECT_EQ(outcome, FILE_DONE);
            EXPECT_EQ(read_all(folder / "private/loan"), analysis_text(ws));
        } else {
            EXPECT_EQ(outcome, FILE_LINK_REFUSED);
            EXPECT_EQ(std::string(kept.path), link);
            EXPECT_EQ(access((folder / "private/loan").c_str(), F_OK), -1);
        }
        EXPECT_TRUE(is_link(link));
    }
}

// Stops every write beyond the first kilobyte from the given step on: the
// file written in place fails half-way.
void limit_file_size_at_swap(SaveStep step, void* /*context*/) {
    // The steps before the swap run without a limit, so the copy is complete by the time the
    // writing in place is cut off. The limit stays on after the hook returns; the test lifts it.
    if (step != SAVE_STEP_SWAPPING) return;
    struct rlimit small {};
    getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
}

TEST(SafeSave, WritesAHardLinkedAnalysisInPlace) {
    ScratchFolder folder;
    write_all(folder / "loan", old_analysis());
    ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
    LoanWorksheet ws = fixture_loan();
    const std::string expected = analysis_text(ws);
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "loan").c_str(), FIXED_DATE), FILE_DONE);
    EXPECT_EQ(read_all(folder / "loan"), expected);
    EXPECT_EQ(read_all(folder / "other"), expected);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"loan", "other"}));

    // A failure half-way through the writing in place leaves the analysis
    // saved before whole in the backup, which the outcome names.
    write_all(folder / "loan", old_analysis());
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    void (*saved_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    set_save_step_hook(limit_file_size_at_swap, nullptr);
    SaveDetail kept{};
    FileOutcome outcome =
        save_analysis_as(analysis_of(ws), (folder / "loan").c_str(), FIXED_DATE, &kept);
    set_save_step_hook(nullptr, nullptr);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, saved_handler);
    ASSERT_EQ(outcome, FILE_WRITE_KEPT_BACKUP);
    EXPECT_EQ(std::string(kept.path), folder / "loan~");
    EXPECT_EQ(read_all(kept.path), old_analysis());
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"loan", "loan~", "other"}));
}

TEST(SafeSave, SavesThroughALinkToALongName) {
    ScratchFolder folder;
    const std::string long_name(250, 'n');
    write_all(folder / long_name, old_analysis());
    ASSERT_EQ(symlink(long_name.c_str(), (folder / "link").c_str()), 0);
    LoanWorksheet ws = fixture_loan();
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "link").c_str(), FIXED_DATE), FILE_DONE);
    EXPECT_EQ(read_all(folder / long_name), analysis_text(ws));
    EXPECT_TRUE(is_link(folder / "link"));
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"link", long_name}));

    // Saved under the long name itself, and as a new file of such a name.
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / long_name).c_str(), FIXED_DATE),
              FILE_DONE);
    const std::string other_name(250, 'm');
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / other_name).c_str(), FIXED_DATE),
              FILE_DONE);
    EXPECT_EQ(read_all(folder / other_name), analysis_text(ws));
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"link", long_name, other_name}));
}

// Some megabytes of text, so that a save takes long enough to be killed at
// every step.
bool write_large_content(std::FILE* dest, void* /*context*/) {
    // One line is 100 bytes with its newline, so 200000 of them make 20,000,000 bytes.
    std::string line(99, 'x');
    line += '\n';
    for (int i = 0; i < 200000; ++i) std::fputs(line.c_str(), dest);
    // The stream's error mark stays set once a write has failed, so one look at the end covers all
    // the calls in the loop.
    return !std::ferror(dest);
}

// A megabyte of numbered lines: a file written in place takes some sixteen
// writes, each cut distinguishable.
std::string numbered_content() {
    std::string text;
    for (int i = 0; text.size() < std::size_t{1} << 20; ++i) text += std::to_string(i) + "\n";
    return text;
}

bool write_numbered_content(std::FILE* dest, void* /*context*/) {
    const std::string text = numbered_content();
    return std::fwrite(text.data(), 1, text.size(), dest) == text.size();
}

// The numbered content counts as whole, or the short one a test starts
// from; anything else is a file cut short.
bool numbered_whole(std::FILE* file, void* /*context*/) {
    std::string text;
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, count);
    return text == "old\n" || text == numbered_content();
}

struct KillAt {
    SaveStep step;
    int count;  // the count-th time the step is reached
};

void kill_at(SaveStep step, void* context) {
    auto* at = static_cast<KillAt*>(context);
    if (step == at->step && --at->count == 0) raise(SIGKILL);
}

// Saves `name` in a child killed at the count-th moment `step` is reached;
// true when it was killed, false when the save ended first.
bool save_killed_at(const std::string& name, SaveStep step, int count) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        KillAt at{step, count};
        set_save_step_hook(kill_at, &at);
        SaveDetail detail{};
        FileOutcome outcome = save_file_safely(
            name.c_str(),
            SaveRequest{write_numbered_content, nullptr, nullptr, nullptr, numbered_whole},
            &detail);
        _exit(outcome == FILE_DONE ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Killed at every write of the file written in place, and just before the
// first: the name holds the old content or a part of the new, and the backup
// beside it always the whole old content, which no later save replaces with
// a part. The save that follows completes the name and leaves the backup
// that stood before it.
TEST(SafeSave, AKillDuringTheWritingInPlaceKeepsTheWholeBackup) {
    const std::string expected = numbered_content();
    ScratchFolder folder;
    write_all(folder / "loan", "old\n");
    ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
    ASSERT_TRUE(save_killed_at(folder / "loan", SAVE_STEP_SWAPPING, 1));
    EXPECT_EQ(read_all(folder / "loan"), "old\n");
    EXPECT_EQ(read_all(folder / "loan~"), "old\n");
    int writes = 0;
    for (int count = 1; save_killed_at(folder / "loan", SAVE_STEP_WRITING_IN_PLACE, count);
         ++count) {
        SCOPED_TRACE(count);
        writes = count;
        EXPECT_EQ(folder.entries(), (std::set<std::string>{"loan", "loan~", "other"}));
        EXPECT_EQ(read_all(folder / "loan~"), "old\n");
        const std::string cut = read_all(folder / "loan");
        EXPECT_LT(cut.size(), expected.size());
        EXPECT_EQ(cut, expected.substr(0, cut.size()));
        EXPECT_EQ(read_all(folder / "other"), cut);
    }
    EXPECT_GE(writes, 8);
    EXPECT_EQ(read_all(folder / "loan"), expected);
    EXPECT_EQ(read_all(folder / "other"), expected);
    EXPECT_EQ(read_all(folder / "loan~"), "old\n");
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"loan", "loan~", "other"}));
}

// A backup name that holds someone's other data is never taken: nothing is
// written, and the message names it.
TEST(SafeSave, TheBackupTakesNoNameThatHoldsOtherData) {
    ScratchFolder folder;
    write_all(folder / "loan", old_analysis());
    ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
    write_all(folder / "loan~", "a letter\n");
    LoanWorksheet ws = fixture_loan();
    SaveDetail detail{};
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "loan").c_str(), FIXED_DATE, &detail),
              FILE_BACKUP_REFUSED);
    EXPECT_EQ(detail.refusal, BACKUP_OTHER_DATA);
    EXPECT_EQ(std::string(detail.path), folder / "loan~");
    EXPECT_EQ(read_all(folder / "loan~"), "a letter\n");
    EXPECT_EQ(read_all(folder / "other"), old_analysis());
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"loan", "loan~", "other"}));
}

// A check that takes any content for the save's own.
FileOutcome accept_any(std::FILE* /*existing*/, void* /*context*/) { return FILE_DONE; }

FileOutcome save_large(const std::string& name) {
    return save_file_safely(
        name.c_str(), SaveRequest{write_large_content, nullptr, accept_any, nullptr}, nullptr);
}

TEST(SafeSave, AKilledSaveLeavesNothingTheNextSaveKeeps) {
    const int delays_us[] = {0, 200, 1000, 3000, 10000, 30000, 60000, 120000};
    for (int delay : delays_us) {
        SCOPED_TRACE(delay);
        ScratchFolder folder;
        write_all(folder / "loan", old_analysis());
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed at some moment; what each save gave does not matter.
            for (;;) static_cast<void>(save_large(folder / "loan"));
        }
        usleep(static_cast<useconds_t>(delay));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A kill between naming the temporary file and the exchange leaves
        // it; the next save takes it away.
        ASSERT_EQ(save_large(folder / "loan"), FILE_DONE);
        EXPECT_EQ(folder.entries(), std::set<std::string>{"loan"});
    }
}

}  // namespace
