// SPDX-License-Identifier: MIT
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fixture.h"

namespace fs = std::filesystem;

namespace {

// Every kind from each shape of environment: unset, empty and relative values count as unset,
// the password database stands in for a HOME that is no path, and trailing slashes go.
TEST(Folders, EachKindFollowsTheXdgRules)
{
    struct Case {
        const char *what;
        FolderEnvironment environment;   // home, accountHome, configHome, stateHome
        const char *home, *config, *state;
    } cases[] = {
        {"all unset but HOME", {"/h", nullptr, nullptr, nullptr}, "/h", "/h/.config",
         "/h/.local/state"},
        {"both XDG set", {"/h", nullptr, "/c", "/s"}, "/h", "/c", "/s"},
        {"XDG empty", {"/h", nullptr, "", ""}, "/h", "/h/.config", "/h/.local/state"},
        {"XDG relative", {"/h", nullptr, "c", "s/t"}, "/h", "/h/.config", "/h/.local/state"},
        {"trailing slashes", {"/h//", nullptr, "/c/", "/s//"}, "/h", "/c", "/s"},
        {"XDG at the root", {"/h", nullptr, "/", "//"}, "/h", "/", "/"},
        {"HOME wins over the account", {"/h", "/acct", nullptr, nullptr}, "/h", "/h/.config",
         "/h/.local/state"},
        {"HOME unset: the account", {nullptr, "/acct", nullptr, nullptr}, "/acct",
         "/acct/.config", "/acct/.local/state"},
        {"HOME empty: the account", {"", "/acct", nullptr, "/s"}, "/acct", "/acct/.config", "/s"},
        {"HOME relative: the account", {"h", "/acct", nullptr, nullptr}, "/acct",
         "/acct/.config", "/acct/.local/state"},
        {"no home at all, XDG set", {nullptr, nullptr, "/c", "/s"}, "", "/c", "/s"},
        {"no home at all", {"h", "acct", nullptr, nullptr}, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FolderFind(FOLDER_HOME, c.environment), fs::path(c.home));
        EXPECT_EQ(FolderFind(FOLDER_CONFIG, c.environment), fs::path(c.config));
        EXPECT_EQ(FolderFind(FOLDER_STATE, c.environment), fs::path(c.state));
    }
}

// The process's own environment, read now and resolved ahead of time, agree.
TEST(Folders, ResolvedAheadOfTimeAsFoundNow)
{
    const char *before = getenv("XDG_STATE_HOME");
    const std::string saved = before ? before : "";
    setenv("XDG_STATE_HOME", "/state/here/", 1);
    EXPECT_EQ(FolderResolveAll(), 0);
    setenv("XDG_STATE_HOME", "/elsewhere", 1);
    EXPECT_STREQ(FolderResolved(FOLDER_STATE), "/state/here") << "kept from the resolve";
    EXPECT_EQ(FolderOf(FOLDER_STATE), fs::path("/elsewhere"));
    EXPECT_EQ(FolderResolved(FOLDER_CONFIG), FolderOf(FOLDER_CONFIG).string());
    before ? setenv("XDG_STATE_HOME", saved.c_str(), 1) : unsetenv("XDG_STATE_HOME");
    FolderResolveAll();
}

class FolderFileTest : public TempFolderTest {
protected:
    static std::string Read(const fs::path &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int Replace(const fs::path &path, const std::string &text)
    {
        return FolderFileReplace(path, text.data(), text.size());
    }
    // Everything in the folder: a replace leaves no temporary file behind.
    static int Entries(const fs::path &at)
    {
        return static_cast<int>(std::distance(fs::directory_iterator(at), {}));
    }
};

TEST_F(FolderFileTest, MakesAFolderWithEveryOneAbove)
{
    EXPECT_EQ(FolderMake(folder / "a/b/c"), 0);
    EXPECT_TRUE(fs::is_directory(folder / "a/b/c"));
    EXPECT_EQ(FolderMake(folder / "a/b/c"), 0) << "one there already is fine";
    std::ofstream(folder / "file") << "x";
    EXPECT_EQ(FolderMake(folder / "file/sub"), -1);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(FolderMake(folder / "file"), -1) << "a file where the folder would be";
}

// A new file takes the umask's mode, a replaced one keeps its own; a link is followed and stays
// a link.
TEST_F(FolderFileTest, ReplaceWritesWholeAndKeepsModeAndLinks)
{
    const fs::path file = folder / "settings.conf";
    EXPECT_EQ(Replace(file, "one\n"), 0);
    EXPECT_EQ(Read(file), "one\n");
    chmod(file.c_str(), 0640);
    EXPECT_EQ(Replace(file, "two\n"), 0);
    EXPECT_EQ(Read(file), "two\n");
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(folder), 1);

    fs::create_directory(folder / "kept");
    fs::create_symlink("kept/real.conf", folder / "linked.conf");
    EXPECT_EQ(Replace(folder / "linked.conf", "three\n"), 0);
    EXPECT_TRUE(fs::is_symlink(folder / "linked.conf"));
    EXPECT_EQ(Read(folder / "kept/real.conf"), "three\n");
    EXPECT_EQ(Entries(folder / "kept"), 1);
}

// What cannot be written changes nothing: no folder, a folder or a device where the file would
// be, a folder that takes no new file, and a disk that fills up on the way.
TEST_F(FolderFileTest, ReplaceThatFailsChangesNothing)
{
    EXPECT_EQ(Replace(folder / "missing/file", "x"), -1);
    EXPECT_EQ(errno, ENOENT);
    fs::create_directory(folder / "dir");
    EXPECT_EQ(Replace(folder / "dir", "x"), -1);
    EXPECT_EQ(errno, EISDIR);
    fs::create_symlink("/dev/full", folder / "device.conf");
    EXPECT_EQ(Replace(folder / "device.conf", "x"), -1) << "a device is never replaced";
    EXPECT_TRUE(fs::is_symlink(folder / "device.conf"));

    const fs::path file = folder / "settings.conf";
    std::ofstream(file) << "old text\n";
    if (geteuid() != 0) {   // root writes into any folder
        chmod(folder.c_str(), 0555);
        EXPECT_EQ(Replace(file, "new"), -1);
        EXPECT_EQ(errno, EACCES);
        chmod(folder.c_str(), 0755);
    }
    // A file-size limit fails the write past it as a full disk does.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = {4, saved.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = Replace(file, "new text, too long for the disk\n");
    const int failure = errno;
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(failure, EFBIG);
    EXPECT_EQ(Read(file), "old text\n");
    EXPECT_EQ(Entries(folder), 3) << "no temporary file left";
}

}   // namespace
