// The rules every save keeps, tried as a hostile user or a crash would try
// them: no file changes that the save did not write, one whole analysis is
// always under a name the read names, saves of one file take turns, and each
// failure says what happened. The cases run as root, and as another user in
// a child where the rule is about users.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "file/analysis_reader.h"
#include "file/analysis_writer.h"
#include "file/safe_save.h"
#include "file_test_support.h"

namespace save_rules {
namespace {

using namespace file_test;

constexpr uid_t NOBODY = 65534;
constexpr gid_t USERS = 100;

// The analysis saved before, one older still, and the one being saved.
LoanWorksheet new_loan() { return typed_worksheet(fixture_loan(), {{FIELD_ANNUAL_RATE, "7.5"}}); }
const std::string& old_text() {
    static const std::string text = analysis_text(fixture_loan());
    return text;
}
const std::string& older_text() {
    static const std::string text =
        analysis_text(typed_worksheet(fixture_loan(), {{FIELD_ANNUAL_RATE, "5"}}));
    return text;
}
const std::string& new_text() {
    static const std::string text = analysis_text(new_loan());
    return text;
}

FileOutcome save_new(const std::string& name, SaveDetail* detail = nullptr) {
    return save_analysis_as(analysis_of(new_loan()), name.c_str(), FIXED_DATE, detail);
}

bool is_temporary(const std::string& entry) {
    return entry.find(".tallyvista-save-") != std::string::npos;
}

struct stat status_of(const std::string& path) {
    struct stat found {};
    lstat(path.c_str(), &found);
    return found;
}

// Runs `body` in a child, as `uid` with `gid` and `groups` where uid is not
// root's; gives its exit status, or 128 and the signal that ended it.
template <typename Body>
int in_child(Body body, uid_t uid = 0, gid_t gid = 0, const std::vector<gid_t>& groups = {}) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (uid != 0 &&
            (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(125);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int count_calls(SaveCall /*call*/, void* context) {
    ++*static_cast<int*>(context);
    return 0;
}

int kill_at_call(SaveCall /*call*/, void* context) {
    if (--*static_cast<int*>(context) == 0) raise(SIGKILL);
    return 0;
}

struct Fault {
    SaveCall call;
    int error;
};

int fail_call(SaveCall call, void* context) {
    const auto* fault = static_cast<const Fault*>(context);
    return call == fault->call ? fault->error : 0;
}

// How many of those calls a save of `name` makes, in a child so that the
// files are as they were.
int calls_of_save(const std::string& name, uid_t saver) {
    // The count comes back as the exit status: a save makes well under 125.
    return in_child(
        [&] {
            int calls = 0;
            set_save_call_hook(count_calls, &calls);
            return save_new(name) == FILE_DONE ? calls : 0;
        },
        saver, saver, {USERS});
}

struct KillSetup {
    const char* what;
    bool linked;                // "other" is a second link of the analysis
    bool older_backup;          // "loan~" holds an older analysis of the user's own
    bool cut;                   // the name holds half the analysis saved before
    bool group_member = false;  // saved by a member of the group of root's analysis
    bool read_only = false;     // the user's analysis and backup in root's folder
    bool fresh = false;         // no file of the name yet
};

// Who saves in a setup: root, or another user.
uid_t saver_of(const KillSetup& setup) {
    return setup.group_member || setup.read_only ? NOBODY : 0;
}

void prepare(const ScratchFolder& folder, const KillSetup& setup) {
    if (setup.fresh) return;
    const std::string old = setup.cut ? old_text().substr(0, old_text().size() / 2) : old_text();
    write_all(folder / "loan", old);
    if (setup.linked) {
        ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
    }
    if (setup.older_backup) write_all(folder / "loan~", older_text());
    if (setup.group_member) {
        ASSERT_EQ(chown(folder.path().c_str(), 0, USERS), 0);
        ASSERT_EQ(chmod(folder.path().c_str(), 0775), 0);
        ASSERT_EQ(chown((folder / "loan").c_str(), 0, USERS), 0);
        ASSERT_EQ(chmod((folder / "loan").c_str(), 0664), 0);
    }
    if (setup.read_only) {
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
        ASSERT_EQ(chown((folder / "loan").c_str(), NOBODY, NOBODY), 0);
        ASSERT_EQ(chown((folder / "loan~").c_str(), NOBODY, NOBODY), 0);
    }
}

// Killed at every call of the save in turn: the name holds the analysis
// saved before or the new one whole, or else the backup holds one whole;
// nothing else changed, and the other link is the name's own file. The next
// save completes, leaves no temporary and keeps a backup that stood.
TEST(SaveRules, AKillAtAnyCallLeavesAWholeAnalysisUnderANameTheReadNames) {
    const KillSetup setups[] = {
        {"one link", false, false, false},
        {"linked", true, false, false},
        {"linked beside the user's own older backup", true, true, false},
        {"linked, cut short, beside a whole backup", true, true, true},
        {"one link, saved by a group member", false, false, false, true},
        {"in a folder the user cannot write, beside an older backup", false, true, false, false,
         true},
        {"a new file", false, false, false, false, false, true},
    };
    int trials = 0;
    for (const KillSetup& setup : setups) {
        SCOPED_TRACE(setup.what);
        int calls = 0;
        {
            ScratchFolder folder;
            prepare(folder, setup);
            calls = calls_of_save(folder / "loan", saver_of(setup));
        }
        ASSERT_GT(calls, setup.fresh ? 3 : 8);
        for (int at = 1; at <= calls; ++at) {
            SCOPED_TRACE(at);
            ScratchFolder folder;
            prepare(folder, setup);
            const std::set<std::string> before = folder.entries();
            const uid_t saver = saver_of(setup);
            const int status = in_child(
                [&] {
                    int left = at;
                    set_save_call_hook(kill_at_call, &left);
                    static_cast<void>(save_new(folder / "loan"));
                    return 0;
                },
                saver, saver, {USERS});
            ASSERT_EQ(status, 128 + SIGKILL);
            ++trials;
            const std::string name = read_all(folder / "loan");
            const std::string backup = read_all(folder / "loan~");
            const bool name_whole = name == old_text() || name == new_text();
            const bool backup_whole = backup == old_text() || backup == older_text();
            if (setup.fresh) {
                EXPECT_TRUE(name.empty() || name == new_text());
            } else {
                EXPECT_TRUE(name_whole || backup_whole) << name.size() << " " << backup.size();
            }
            if (setup.cut) {
                EXPECT_EQ(backup, older_text());
            }
            if (setup.linked) {
                EXPECT_EQ(read_all(folder / "other"), name);
            }
            for (const std::string& entry : folder.entries()) {
                if (before.count(entry) == 0) {
                    EXPECT_TRUE(entry == "loan" || entry == "loan~" ||
                                (!setup.linked && is_temporary(entry)))
                        << entry;
                }
            }
            ASSERT_EQ(in_child([&] { return save_new(folder / "loan") == FILE_DONE ? 0 : 1; },
                               saver, saver, {USERS}),
                      0);
            EXPECT_EQ(read_all(folder / "loan"), new_text());
            for (const std::string& entry : folder.entries()) {
                EXPECT_TRUE(before.count(entry) == 1 || entry == "loan" || entry == "loan~")
                    << entry;
            }
            if (setup.group_member) {
                EXPECT_EQ(status_of(folder / "loan").st_uid, 0u);
                EXPECT_EQ(status_of(folder / "loan").st_gid, USERS);
            }
            // A backup that stood stays, whole: the previous save's analysis.
            const std::string last_backup = read_all(folder / "loan~");
            if (setup.older_backup) {
                EXPECT_TRUE(last_backup == older_text() || last_backup == old_text() ||
                            last_backup == new_text());
            }
        }
    }
    EXPECT_GT(trials, 40);
    std::printf("killed at each call in turn: %d saves\n", trials);
}

// The backup name: another user's file there is never touched, nor a link,
// nor a file with other links; the user's own copy is replaced by the
// backup and stays after the save, since it stood before it.
TEST(SaveRules, ABackupReplacesOnlyTheUsersOwnWritableCopy) {
    struct Case {
        const char* what;
        uid_t saver;
        uid_t backup_owner;
        mode_t backup_mode;
        int backup_kind;  // 0 a file, 1 a symbolic link to "elsewhere", 2 a file with a second link
        FileOutcome outcome;
        BackupRefusal refusal;
    };
    const Case cases[] = {
        {"the user's own copy", NOBODY, NOBODY, 0644, 0, FILE_DONE, BACKUP_NOT_REFUSED},
        {"another user's copy in a group folder", NOBODY, 0, 0664, 0, FILE_BACKUP_REFUSED,
         BACKUP_OTHERS},
        {"the user's own copy, read-only", NOBODY, NOBODY, 0444, 0, FILE_BACKUP_REFUSED,
         BACKUP_NOT_WRITABLE},
        {"a link of the user's", NOBODY, NOBODY, 0644, 1, FILE_BACKUP_REFUSED, BACKUP_OTHER_DATA},
        {"a copy with a second link", NOBODY, NOBODY, 0644, 2, FILE_BACKUP_REFUSED,
         BACKUP_OTHER_DATA},
        {"root, the owner's copy", 0, NOBODY, 0644, 0, FILE_DONE, BACKUP_NOT_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        ASSERT_EQ(chown(folder.path().c_str(), 0, USERS), 0);
        ASSERT_EQ(chmod(folder.path().c_str(), 02775), 0);
        write_all(folder / "loan", old_text());
        ASSERT_EQ(chown((folder / "loan").c_str(), NOBODY, USERS), 0);
        ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
        write_all(folder / "elsewhere", older_text());
        if (c.backup_kind == 1) {
            ASSERT_EQ(symlink("elsewhere", (folder / "loan~").c_str()), 0);
            ASSERT_EQ(lchown((folder / "loan~").c_str(), c.backup_owner, USERS), 0);
        } else {
            write_all(folder / "loan~", older_text());
            ASSERT_EQ(chown((folder / "loan~").c_str(), c.backup_owner, USERS), 0);
            ASSERT_EQ(chmod((folder / "loan~").c_str(), c.backup_mode), 0);
            if (c.backup_kind == 2) {
                ASSERT_EQ(link((folder / "loan~").c_str(), (folder / "twin").c_str()), 0);
            }
        }
        const std::set<std::string> before = folder.entries();
        const int status = in_child(
            [&] {
                SaveDetail detail{};
                const FileOutcome outcome = save_new(folder / "loan", &detail);
                return outcome == c.outcome && detail.refusal == c.refusal ? 0 : 1;
            },
            c.saver, USERS, {USERS});
        EXPECT_EQ(status, 0);
        EXPECT_EQ(folder.entries(), before);
        EXPECT_EQ(read_all(folder / "elsewhere"), older_text());
        if (c.outcome == FILE_DONE) {
            EXPECT_EQ(read_all(folder / "other"), new_text());
            EXPECT_EQ(read_all(folder / "loan~"), old_text());
        } else {
            EXPECT_EQ(read_all(folder / "other"), old_text());
            EXPECT_EQ(read_all(folder / "loan~"), older_text());
        }
    }
}

// After a save in place was cut off, the read names the whole backup and
// takes what the cut file holds; a save then completes the name and leaves
// the whole backup as it is.
TEST(SaveRules, ASaveAfterReadingACutFileKeepsTheWholeBackup) {
    ScratchFolder folder;
    write_all(folder / "big", old_text().substr(0, old_text().size() - 40));
    ASSERT_EQ(link((folder / "big").c_str(), (folder / "other").c_str()), 0);
    write_all(folder / "big~", old_text());
    Analysis analysis = analysis_of(fixture_loan());
    ReadReport report;
    ASSERT_EQ(read_analysis_named(analysis, (folder / "big").c_str(), &report), FILE_DONE);
    ASSERT_TRUE(report_names_cut(report));
    char copy[PATH_MAX];
    ASSERT_TRUE(whole_copy_beside((folder / "big").c_str(), copy, sizeof copy));
    EXPECT_EQ(std::string(copy), folder / "big~");
    ASSERT_EQ(save_new(folder / "big"), FILE_DONE);
    EXPECT_EQ(read_all(folder / "big"), new_text());
    EXPECT_EQ(read_all(folder / "other"), new_text());
    EXPECT_EQ(read_all(folder / "big~"), old_text());
}

// A file left empty by a kill right after it was cut is named with its
// whole backup too, whatever it holds, and a save may write over it.
TEST(SaveRules, AnEmptyOrBarelyBegunFileNamesItsWholeBackup) {
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{200}}) {
        SCOPED_TRACE(length);
        ScratchFolder folder;
        write_all(folder / "big", old_text().substr(0, length));
        write_all(folder / "big~", old_text());
        Analysis analysis = analysis_of(fixture_loan());
        EXPECT_EQ(read_analysis_named(analysis, (folder / "big").c_str()), FILE_CUT_SHORT);
        char copy[PATH_MAX];
        EXPECT_TRUE(whole_copy_beside((folder / "big").c_str(), copy, sizeof copy));
        ASSERT_EQ(save_new(folder / "big"), FILE_DONE);
        EXPECT_EQ(read_all(folder / "big"), new_text());
        EXPECT_EQ(read_all(folder / "big~"), old_text());
    }
}

// A save finds the file locked by another save: it waits a moment, then
// gives up and writes nothing. Saves at once take turns, and the file ends
// as one of them wrote it.
TEST(SaveRules, SavesOfOneFileTakeTurns) {
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "one link");
        ScratchFolder folder;
        write_all(folder / "loan", old_text());
        if (linked) {
            ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
        }
        const std::set<std::string> before = folder.entries();
        const int held = open((folder / "loan").c_str(), O_RDONLY);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        EXPECT_EQ(save_new(folder / "loan"), FILE_BUSY);
        close(held);
        EXPECT_EQ(read_all(folder / "loan"), old_text());
        EXPECT_EQ(folder.entries(), before);

        constexpr int SAVERS = 6;
        pid_t savers[SAVERS];
        for (int i = 0; i < SAVERS; ++i) {
            std::fflush(nullptr);
            savers[i] = fork();
            if (savers[i] == 0) {
                LoanWorksheet ws = typed_worksheet(
                    fixture_loan(), {{FIELD_ANNUAL_RATE, std::to_string(4 + i).c_str()}});
                int failures = 0;
                for (int round = 0; round < 10; ++round) {
                    const FileOutcome outcome =
                        save_analysis_as(analysis_of(ws), (folder / "loan").c_str(), FIXED_DATE);
                    if (outcome != FILE_DONE && outcome != FILE_BUSY) ++failures;
                }
                _exit(failures);
            }
        }
        for (pid_t saver : savers) {
            int status = 0;
            waitpid(saver, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string last = read_all(folder / "loan");
        bool one_of_them = false;
        for (int i = 0; i < SAVERS; ++i) {
            one_of_them =
                one_of_them ||
                last == analysis_text(typed_worksheet(
                            fixture_loan(), {{FIELD_ANNUAL_RATE, std::to_string(4 + i).c_str()}}));
        }
        EXPECT_TRUE(one_of_them);
        if (linked) {
            EXPECT_EQ(read_all(folder / "other"), last);
        }
        EXPECT_EQ(folder.entries(), before);
    }
}

// A temporary a killed save left is removed only when its name has the
// save's own form, it holds an analysis, it is the saver's or the target
// owner's, it has one link and no save holds its lock; every look-alike
// stays.
TEST(SaveRules, TheCleanUpRemovesOnlyAKilledSavesOwnTemporary) {
    for (uid_t owner : {uid_t{0}, NOBODY}) {
        SCOPED_TRACE(owner);
        ScratchFolder folder;
        write_all(folder / "loan", old_text());
        ASSERT_EQ(chown((folder / "loan").c_str(), owner, owner), 0);
        // Killed right after the exchange: the old analysis stands under a
        // temporary name, given the target's owner.
        ASSERT_EQ(in_child([&] {
                      Fault fault{CALL_REMOVE_OLD, 0};
                      set_save_call_hook(
                          [](SaveCall call, void* context) {
                              if (call == static_cast<Fault*>(context)->call) raise(SIGKILL);
                              return 0;
                          },
                          &fault);
                      static_cast<void>(save_new(folder / "loan"));
                      return 0;
                  }),
                  128 + SIGKILL);
        std::string leftover;
        for (const std::string& entry : folder.entries()) {
            if (entry != "loan") leftover = entry;
        }
        ASSERT_TRUE(is_temporary(leftover)) << leftover;
        EXPECT_EQ(status_of(folder / leftover).st_uid, owner);
        const std::string form = ".loan.tallyvista-save-";
        const std::vector<std::string> alike = {".loan.backup",
                                                ".loan.before",
                                                ".loan.v2copy",
                                                ".loan.a1B2c3",
                                                form + "Ab3dE9xYz01",
                                                form + "Ab3dE9xYz0123",
                                                form + "Held0Locked0",
                                                form + "Nobodys0File",
                                                form + "Two0Links0Ab",
                                                form + "AShortLetter",
                                                ".other.tallyvista-save-Ab3dE9xYz012"};
        for (const std::string& name : alike) write_all(folder / name, old_text());
        write_all(folder / (form + "AShortLetter"), "a letter\n");
        ASSERT_EQ(
            chown((folder / (form + "Nobodys0File")).c_str(), NOBODY == owner ? 1 : NOBODY, NOBODY),
            0);
        ASSERT_EQ(link((folder / (form + "Two0Links0Ab")).c_str(), (folder / "twin").c_str()), 0);
        const int held = open((folder / (form + "Held0Locked0")).c_str(), O_RDONLY);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        std::set<std::string> expected = folder.entries();
        expected.erase(leftover);
        ASSERT_EQ(save_new(folder / "loan"), FILE_DONE);
        close(held);
        EXPECT_EQ(folder.entries(), expected);
        for (const std::string& name : alike) {
            if (name != form + "AShortLetter") {
                EXPECT_EQ(read_all(folder / name), old_text());
            }
        }
        EXPECT_EQ(read_all(folder / "loan"), new_text());
        EXPECT_EQ(status_of(folder / "loan").st_uid, owner);
    }
}

// An error at any call that reads or locks the file the name holds is
// reported with its reason, and nothing is written; an error while the
// backup or the file is written says where the analysis saved before is.
TEST(SaveRules, EachCallThatFailsIsReportedWithItsReason) {
    struct Case {
        bool linked;
        SaveCall call;
        int error;
        FileOutcome outcome;
        bool changed;  // the name's content is no longer the old analysis
    };
    const Case cases[] = {
        {false, CALL_OPEN_EXISTING, EIO, FILE_CANNOT_READ, false},
        {false, CALL_LOCK, ENOLCK, FILE_CANNOT_LOCK, false},
        {false, CALL_STAT_EXISTING, EIO, FILE_CANNOT_READ, false},
        {false, CALL_READ_EXISTING, EIO, FILE_CANNOT_READ, false},
        {true, CALL_STAT_EXISTING, EIO, FILE_CANNOT_READ, false},
        {true, CALL_READ_EXISTING, EIO, FILE_CANNOT_READ, false},
        {false, CALL_WRITE_NEW, ENOSPC, FILE_CANNOT_WRITE, false},
        {false, CALL_SYNC_NEW, EIO, FILE_CANNOT_WRITE, false},
        {false, CALL_EXCHANGE, EIO, FILE_CANNOT_WRITE, false},
        {true, CALL_OPEN_BACKUP, EIO, FILE_CANNOT_WRITE, false},
        {true, CALL_WRITE_BACKUP, ENOSPC, FILE_CANNOT_WRITE, false},
        {true, CALL_TRUNCATE, EIO, FILE_CANNOT_WRITE, false},
        {true, CALL_WRITE_IN_PLACE, ENOSPC, FILE_WRITE_KEPT_BACKUP, true},
        {true, CALL_SYNC_IN_PLACE, EIO, FILE_WRITE_KEPT_BACKUP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linked << " call " << c.call);
        ScratchFolder folder;
        write_all(folder / "loan", old_text());
        if (c.linked) {
            ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
        }
        const std::set<std::string> before = folder.entries();
        Fault fault{c.call, c.error};
        set_save_call_hook(fail_call, &fault);
        SaveDetail detail{};
        const FileOutcome outcome = save_new(folder / "loan", &detail);
        set_save_call_hook(nullptr, nullptr);
        EXPECT_EQ(outcome, c.outcome);
        if (c.outcome == FILE_CANNOT_READ || c.outcome == FILE_CANNOT_LOCK) {
            EXPECT_EQ(detail.error, c.error);
        }
        if (c.changed) {
            EXPECT_EQ(std::string(detail.path), folder / "loan~");
            EXPECT_EQ(read_all(folder / "loan~"), old_text());
        } else {
            EXPECT_EQ(read_all(folder / "loan"), old_text());
            EXPECT_EQ(folder.entries(), before);
        }
    }
}

// A name replaced while the file is written in place is no save of it.
void replace_at_first_write(SaveStep step, void* context) {
    auto* folder = static_cast<const ScratchFolder*>(context);
    if (step != SAVE_STEP_WRITING_IN_PLACE || read_all(*folder / "script").empty()) return;
    ASSERT_EQ(std::rename((*folder / "script").c_str(), (*folder / "loan").c_str()), 0);
}

TEST(SaveRules, ANameReplacedDuringTheWriteIsReported) {
    ScratchFolder folder;
    write_all(folder / "loan", old_text());
    ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
    write_all(folder / "script", "#!/bin/sh\n");
    set_save_step_hook(replace_at_first_write, &folder);
    const FileOutcome outcome = save_new(folder / "loan");
    set_save_step_hook(nullptr, nullptr);
    EXPECT_EQ(outcome, FILE_REPLACED_WHILE_SAVING);
    EXPECT_EQ(read_all(folder / "loan"), "#!/bin/sh\n");
    EXPECT_EQ(read_all(folder / "other"), new_text());
    EXPECT_EQ(read_all(folder / "loan~"), old_text());
}

// A group member who is not the owner saves in place, so that the owner
// and group stay; set-id bits only the owner can clear stop the save.
TEST(SaveRules, AGroupMembersSaveKeepsOwnerGroupAndDropsNoRule) {
    struct Case {
        const char* what;
        bool linked;
        mode_t mode;
        FileOutcome outcome;
    };
    const Case cases[] = {
        {"one link", false, 0664, FILE_DONE},
        {"two links", true, 0664, FILE_DONE},
        {"one link, set-gid", false, 02664, FILE_SET_ID_KEPT},
        {"two links, set-uid and set-gid", true, 06664, FILE_SET_ID_KEPT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        ASSERT_EQ(chown(folder.path().c_str(), 0, USERS), 0);
        ASSERT_EQ(chmod(folder.path().c_str(), 0775), 0);
        write_all(folder / "loan", old_text());
        ASSERT_EQ(chown((folder / "loan").c_str(), 0, USERS), 0);
        ASSERT_EQ(chmod((folder / "loan").c_str(), c.mode), 0);
        if (c.linked) {
            ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
        }
        const std::set<std::string> before = folder.entries();
        const ino_t inode = status_of(folder / "loan").st_ino;
        const int status = in_child([&] { return save_new(folder / "loan") == c.outcome ? 0 : 1; },
                                    NOBODY, NOBODY, {USERS});
        EXPECT_EQ(status, 0);
        const struct stat after = status_of(folder / "loan");
        EXPECT_EQ(after.st_ino, inode);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_gid, USERS);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(read_all(folder / "loan"), c.outcome == FILE_DONE ? new_text() : old_text());
        EXPECT_EQ(folder.entries(), before);
    }
}

// In a folder anyone may write to with the sticky bit, a link on the way to
// the file, not only the last, is followed only where the kernel's rule
// would follow it.
TEST(SaveRules, AnotherUsersLinkOnThePathInASharedFolderIsNotFollowed) {
    for (uid_t link_owner : {NOBODY, uid_t{0}}) {
        SCOPED_TRACE(link_owner);
        ScratchFolder folder;
        ASSERT_EQ(mkdir((folder / "dl-target").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((folder / "shared").c_str(), 01777), 0);
        ASSERT_EQ(chmod((folder / "shared").c_str(), 01777), 0);
        write_all(folder / "dl-target/victim", old_text());
        ASSERT_EQ(symlink("../dl-target", (folder / "shared/dl").c_str()), 0);
        ASSERT_EQ(lchown((folder / "shared/dl").c_str(), link_owner, link_owner), 0);
        SaveDetail detail{};
        const FileOutcome outcome = save_new(folder / "shared/dl/victim", &detail);
        if (link_owner == NOBODY) {
            EXPECT_EQ(outcome, FILE_LINK_REFUSED);
            EXPECT_EQ(std::string(detail.path), folder / "shared/dl");
            EXPECT_EQ(read_all(folder / "dl-target/victim"), old_text());
        } else {
            EXPECT_EQ(outcome, FILE_DONE);
            EXPECT_EQ(read_all(folder / "dl-target/victim"), new_text());
        }
    }
}

// A writable analysis in a folder its user cannot write is saved in place
// where the user's own backup stands beside it; without one no backup can be
// kept, and the save says so and writes nothing.
TEST(SaveRules, AnAnalysisInAReadOnlyFolderIsSavedInPlaceWithItsBackup) {
    for (bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "with its backup" : "without");
        ScratchFolder folder;
        ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
        write_all(folder / "car", old_text());
        ASSERT_EQ(chown((folder / "car").c_str(), NOBODY, NOBODY), 0);
        if (backup) {
            write_all(folder / "car~", older_text());
            ASSERT_EQ(chown((folder / "car~").c_str(), NOBODY, NOBODY), 0);
        }
        const std::set<std::string> before = folder.entries();
        const int status = in_child(
            [&] {
                SaveDetail detail{};
                const FileOutcome outcome = save_new(folder / "car", &detail);
                if (backup) return outcome == FILE_DONE ? 0 : 1;
                return outcome == FILE_BACKUP_REFUSED && detail.refusal == BACKUP_FOLDER_LOCKED ? 0
                                                                                                : 1;
            },
            NOBODY, NOBODY);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(folder.entries(), before);
        EXPECT_EQ(read_all(folder / "car"), backup ? new_text() : old_text());
        if (backup) {
            EXPECT_EQ(read_all(folder / "car~"), old_text());
        }
    }
}

// Randomized trials, run only when TALLYVISTA_SAVE_TRIALS gives their
// number: saves killed at a random call or a random moment, beside
// look-alike names and another user's files, and saves of one file at once,
// some of them killed. Each trial holds the rules above; the counts go to
// standard output.
int trials_asked() {
    const char* asked = std::getenv("TALLYVISTA_SAVE_TRIALS");
    return asked == nullptr ? 0 : std::atoi(asked);
}

// Files a hostile user or the user's own habits put beside the analysis:
// none of them may change.
void plant_bystanders(const ScratchFolder& folder) {
    const std::string form = ".loan.tallyvista-save-";
    write_all(folder / ".loan.backup", old_text());
    write_all(folder / ".loan.a1B2c3", old_text());
    write_all(folder / (form + "Ab3dE9xYz01"), old_text());
    write_all(folder / (form + "AShortLetter"), "a letter\n");
    write_all(folder / "loan.bak", old_text());
    ASSERT_EQ(chown((folder / "loan.bak").c_str(), NOBODY, NOBODY), 0);
}

std::vector<std::pair<std::string, std::string>> bystanders_of(const ScratchFolder& folder) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const std::string& entry : folder.entries()) {
        if (entry.rfind(".loan.", 0) == 0 && !is_temporary(entry)) {
            found.emplace_back(entry, read_all(folder / entry));
        }
    }
    const std::string form = ".loan.tallyvista-save-";
    for (const char* name : {"Ab3dE9xYz01", "AShortLetter"}) {
        found.emplace_back(form + name, read_all(folder / (form + name)));
    }
    found.emplace_back("loan.bak", read_all(folder / "loan.bak"));
    return found;
}

TEST(SaveTrials, RandomKillsAndSavesAtOnce) {
    const int asked = trials_asked();
    if (asked <= 0) GTEST_SKIP() << "set TALLYVISTA_SAVE_TRIALS to run them";
    std::srand(static_cast<unsigned>(getpid()));
    const KillSetup setups[] = {
        {"one link", false, false, false},
        {"linked", true, false, false},
        {"linked beside an older backup", true, true, false},
        {"linked, cut, beside a whole backup", true, true, true},
        {"one link, a group member's save", false, false, false, true},
        {"a folder the user cannot write", false, true, false, false, true},
    };
    int kills = 0;
    int timed_kills = 0;
    int broken = 0;
    for (int trial = 0; trial < asked; ++trial) {
        const KillSetup& setup = setups[std::rand() % 6];
        const uid_t saver = saver_of(setup);
        ScratchFolder folder;
        prepare(folder, setup);
        plant_bystanders(folder);
        const auto bystanders = bystanders_of(folder);
        const bool timed = std::rand() % 2 == 0;
        if (timed) {
            // Killed at a random moment of saves in a loop.
            std::fflush(nullptr);
            const pid_t child = fork();
            if (child == 0) {
                const gid_t groups[] = {USERS};
                if (saver != 0 &&
                    (setgroups(1, groups) != 0 || setgid(saver) != 0 || setuid(saver) != 0))
                    _exit(125);
                for (;;) static_cast<void>(save_new(folder / "loan"));
            }
            usleep(static_cast<useconds_t>(std::rand() % 4000));
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            ++timed_kills;
        } else {
            const int calls = 24;
            const int at = 1 + std::rand() % calls;
            const int status = in_child(
                [&] {
                    int left = at;
                    set_save_call_hook(kill_at_call, &left);
                    static_cast<void>(save_new(folder / "loan"));
                    return 0;
                },
                saver, saver, {USERS});
            if (status == 128 + SIGKILL) ++kills;
        }
        const std::string name = read_all(folder / "loan");
        const std::string backup = read_all(folder / "loan~");
        std::string why;
        const bool name_whole = name == old_text() || name == new_text();
        // Saves in a loop: a later one backs up what an earlier one wrote.
        const bool backup_whole =
            backup == old_text() || backup == older_text() || (timed && backup == new_text());
        if (!name_whole && !backup_whole) why += " no whole analysis;";
        if (setup.cut && !timed && backup != older_text()) why += " the whole backup changed;";
        if (setup.cut && !name_whole && backup != older_text() && backup != new_text())
            why += " the whole backup was cut;";
        if (setup.linked && read_all(folder / "other") != name) why += " the links differ;";
        if (bystanders_of(folder) != bystanders) why += " a bystander changed;";
        const FileOutcome next = save_new(folder / "loan");
        if (next != FILE_DONE || read_all(folder / "loan") != new_text())
            why += " the next save gave " + std::to_string(next) + ";";
        if (bystanders_of(folder) != bystanders) why += " a bystander changed after;";
        for (const std::string& entry : folder.entries()) {
            if (is_temporary(entry) && entry.find("Ab3dE9xYz01") == std::string::npos &&
                entry.find("AShortLetter") == std::string::npos)
                why += " left " + entry + ";";
        }
        const bool holds = why.empty();
        if (!holds) {
            ++broken;
            ADD_FAILURE() << setup.what << (timed ? " timed:" : " at a call:") << why;
        }
    }
    // Saves at once, of a linked file and of one of one link, a third of
    // the savers killed at a random moment.
    int concurrent = 0;
    for (int trial = 0; trial < asked / 10 + 1; ++trial) {
        const bool linked = trial % 2 == 1;
        ScratchFolder folder;
        write_all(folder / "loan", old_text());
        if (linked) {
            ASSERT_EQ(link((folder / "loan").c_str(), (folder / "other").c_str()), 0);
        }
        std::vector<std::string> texts{old_text()};
        constexpr int SAVERS = 5;
        pid_t savers[SAVERS];
        for (int i = 0; i < SAVERS; ++i) {
            const LoanWorksheet ws = typed_worksheet(
                fixture_loan(), {{FIELD_ANNUAL_RATE, std::to_string(3 + i).c_str()}});
            texts.push_back(analysis_text(ws));
            std::fflush(nullptr);
            savers[i] = fork();
            if (savers[i] == 0) {
                for (int round = 0; round < 5; ++round) {
                    const FileOutcome outcome =
                        save_analysis_as(analysis_of(ws), (folder / "loan").c_str(), FIXED_DATE);
                    if (outcome != FILE_DONE && outcome != FILE_BUSY) _exit(1);
                }
                _exit(0);
            }
        }
        usleep(static_cast<useconds_t>(std::rand() % 3000));
        for (int i = 0; i < SAVERS; ++i) {
            if (std::rand() % 3 == 0) kill(savers[i], SIGKILL);
        }
        for (pid_t saver : savers) {
            int status = 0;
            waitpid(saver, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0) ++broken;
        }
        const std::string last = read_all(folder / "loan");
        const std::string backup = read_all(folder / "loan~");
        bool whole = false;
        for (const std::string& text : texts) whole = whole || last == text || backup == text;
        if (!whole || (linked && read_all(folder / "other") != last)) {
            ++broken;
            ADD_FAILURE() << "saves at once, " << (linked ? "linked" : "one link");
        }
        ++concurrent;
    }
    std::printf(
        "save trials: %d kills at a random call, %d at a random moment, %d rounds of %d "
        "saves at once; %d broke a rule\n",
        kills, timed_kills, concurrent, 5, broken);
}

}  // namespace
}  // namespace save_rules
