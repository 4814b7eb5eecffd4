// The install rules and the manual page: an install into a staging directory
// puts the program, the compressed page and the README under the prefix and
// nothing else, the installed program runs, and the page names every key
// that the command loop acts on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/key_table.h"
#include "support/scratch_folder.h"

#ifndef TALLYVISTA_CMAKE
#define TALLYVISTA_CMAKE "cmake"
#endif

namespace {

namespace fs = std::filesystem;
using test_support::read_all;

const fs::path SOURCE_DIR = TALLYVISTA_SOURCE_DIR;
const fs::path MAN_PAGE = SOURCE_DIR / "doc" / "tallyvista.1";

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

struct CommandResult {
    int status;  // exit status, or -1 when the command did not exit normally
    std::string output;
};

// Runs a shell command with its standard error joined to its output.
CommandResult run(const std::string& command) {
    CommandResult result{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, got);
    int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

class StagedInstall : public ::testing::Test {
protected:
    // cmake --install of the tree that built the program under test.
    CommandResult install(const std::string& prefix) {
        fs::path build_dir = fs::path(TALLYVISTA_BINARY).parent_path();
        return run("DESTDIR=" + quoted(stage_) + " " + TALLYVISTA_CMAKE + " --install " +
                   quoted(build_dir) + " --prefix " + prefix);
    }

    std::set<std::string> staged_files() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(stage_)) {
            if (!entry.is_directory()) files.insert(fs::relative(entry.path(), stage_).string());
        }
        return files;
    }

    test_support::ScratchFolder scratch_;
    const fs::path stage_ = scratch_.path();
};

TEST_F(StagedInstall, PutsProgramPageAndReadmeUnderThePrefixAndNothingElse) {
    for (const std::string prefix : {"/usr", "/opt/tallyvista"}) {
        SCOPED_TRACE(prefix);
        fs::remove_all(stage_);
        fs::create_directory(stage_);
        CommandResult installed = install(prefix);
        ASSERT_EQ(installed.status, 0) << installed.output;

        std::string root = prefix.substr(1) + "/";
        std::set<std::string> expected = {
            root + "bin/tallyvista",
            root + "share/man/man1/tallyvista.1.gz",
            root + "share/doc/tallyvista/README.md",
        };
        EXPECT_EQ(staged_files(), expected);

        fs::path program = stage_ / root / "bin/tallyvista";
        EXPECT_EQ(access(program.c_str(), X_OK), 0);
        EXPECT_EQ(read_all(stage_ / root / "share/doc/tallyvista/README.md"),
                  read_all(SOURCE_DIR / "README.md"));
    }
}

TEST_F(StagedInstall, InstalledPageIsTheCurrentPageAndTheProgramRuns) {
    CommandResult installed = install("/usr");
    ASSERT_EQ(installed.status, 0) << installed.output;

    CommandResult page = run("gzip -dc " + quoted(stage_ / "usr/share/man/man1/tallyvista.1.gz"));
    ASSERT_EQ(page.status, 0) << page.output;
    EXPECT_TRUE(page.output == read_all(MAN_PAGE))
        << "the installed page differs from " << MAN_PAGE;

    // The confirmed exit of a scripted run, as the page's first example shows it.
    CommandResult ran =
        run("printf 'ey\\n' | " + quoted(stage_ / "usr/bin/tallyvista") + " >/dev/null");
    EXPECT_EQ(ran.status, 0) << ran.output;
}

// The words of the tag lines of the page's KEYS section: the line after each
// .TP, with its macro, quotes, commas, parentheses and font changes removed.
std::set<std::string> key_section_tags(const std::string& page) {
    std::set<std::string> tags;
    std::istringstream lines(page);
    std::string line;
    bool in_keys = false;
    bool tag_next = false;
    while (std::getline(lines, line)) {
        if (line.rfind(".SH", 0) == 0) {
            in_keys = line == ".SH KEYS";
            continue;
        }
        if (!in_keys) continue;
        if (line.rfind(".TP", 0) == 0) {
            tag_next = true;
            continue;
        }
        if (!tag_next) continue;
        tag_next = false;
        if (!line.empty() && line[0] == '.') {
            std::size_t macro_end = line.find(' ');
            line.erase(0, macro_end == std::string::npos ? line.size() : macro_end);
        }
        for (const char* escape : {"\\fB", "\\fI", "\\fR", "\\fP"}) {
            for (std::size_t at; (at = line.find(escape)) != std::string::npos;) line.erase(at, 3);
        }
        for (char& c : line) {
            if (c == '"' || c == ',' || c == '(' || c == ')') c = ' ';
        }
        std::istringstream words(line);
        std::string word;
        while (words >> word) tags.insert(word);
    }
    return tags;
}

std::string page_name(char key) {
    if (key == ' ') return "Space";
    return std::string(1, key);
}

// A key added to the command loop must be added to the page too: every key
// of the loop's table is named there, each letter in both cases, Space,
// Enter and Ctrl-L with the page's hyphen.
TEST(ManPage, CommandLoopActsOnNoKeyThePageLeavesOut) {
    std::set<std::string> tags = key_section_tags(read_all(MAN_PAGE));
    ASSERT_FALSE(tags.empty()) << "no KEYS section with .TP items in " << MAN_PAGE;
    for (const PageKey& command : MAIN_KEYS) {
        std::string name = command.key == KEY_ENTER     ? "Enter"
                           : command.key == KEY_REPAINT ? "Ctrl\\-L"
                                                        : page_name(static_cast<char>(command.key));
        EXPECT_TRUE(tags.count(name)) << "undocumented key '" << name << "'";
    }
}

TEST(ManPage, PassesMandocLint) {
    CommandResult lint = run("mandoc -T lint -W warning " + quoted(MAN_PAGE));
    EXPECT_EQ(lint.status, 0) << lint.output;
    EXPECT_EQ(lint.output, "");
}

}  // namespace
