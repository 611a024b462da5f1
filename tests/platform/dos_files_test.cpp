// DOS paths on the host, text-mode files, atomic replies and wildcard searches.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/dosfile.h"
#include "platform/dosfind.h"
#include "platform/dospath.h"
#include "test_support.h"

using test::read_file;
using test::TempDir;
using test::write_file;

class DosPathTest : public ::testing::Test {
protected:
    test::Program program;
    TempDir tmp;
};

TEST_F(DosPathTest, CurrentDirectoryIsADosPathUnderTheLongestDriveRoot) {
    tmp.enter("mail/work");
    test::EnvVar d("KTAMRO_DRIVE_D", tmp.path());
    std::string cwd;
    ASSERT_TRUE(dos_current_dir(cwd));
    EXPECT_EQ(cwd, "D:\\mail\\work");
    test::EnvVar c("KTAMRO_DRIVE_C", tmp / "mail/work");
    ASSERT_TRUE(dos_current_dir(cwd));
    EXPECT_EQ(cwd, "C:\\");
}

TEST_F(DosPathTest, ComponentsMatchCaseInsensitivelyAndMissingOnesStayAsWritten) {
    write_file(tmp / "Mail/Work/reply.txt", "x");
    test::EnvVar c("KTAMRO_DRIVE_C", tmp.path());
    tmp.enter("Mail");
    std::string host;
    ASSERT_TRUE(dos_to_host("C:\\MAIL\\WORK\\REPLY.TXT", host));
    EXPECT_EQ(host, tmp / "Mail/Work/reply.txt");
    ASSERT_TRUE(dos_to_host("WORK\\NEW.TXT", host));
    EXPECT_EQ(host, tmp / "Mail/Work/NEW.TXT");
    ASSERT_TRUE(dos_to_host("\\mail/work", host));  // a slash separates too
    EXPECT_EQ(host, tmp / "Mail/Work");
}

TEST_F(DosPathTest, DotDotNeverClimbsAboveTheDriveRoot) {
    TempDir::mkdirs(tmp / "a");
    test::EnvVar c("KTAMRO_DRIVE_C", tmp / "a");
    tmp.enter("a");
    std::string host;
    ASSERT_TRUE(dos_to_host("..\\..\\x.txt", host));
    EXPECT_EQ(host, tmp / "a/x.txt");
    ASSERT_TRUE(dos_to_host("C:\\.\\..\\y", host));
    EXPECT_EQ(host, tmp / "a/y");
}

TEST_F(DosPathTest, UnmappedDriveAndEmptyPathNameNothing) {
    std::string host;
    EXPECT_FALSE(dos_to_host("Q:\\X", host));
    EXPECT_FALSE(dos_to_host("", host));
}

TEST_F(DosPathTest, ACurrentDirectoryTooLongForItsVariableEndsTheRun) {
    tmp.enter(std::string(90, 'd'));
    char buf[80];
    EXPECT_EQ(test::end_status([&] { dos_getcwd(buf, sizeof buf); }), 1);
    EXPECT_NE(take_stderr_reports().find("Path too long"), std::string::npos);
}

class DosFileTest : public DosPathTest {};

TEST_F(DosFileTest, TextReadDropsCarriageReturnsStopsAtCtrlZAndIsBounded) {
    write_file(tmp / "m.txt", std::string("ab\r\ncd\r\n\x1A" "after", 13));
    DosFilePtr f = dos_fopen((tmp / "m.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[16] = {};
    EXPECT_EQ(dos_fread(buf, 4, *f), 4u);
    EXPECT_EQ(std::string(buf, 4), "ab\nc");
    EXPECT_EQ(dos_fread(buf, sizeof buf, *f), 2u);
    EXPECT_EQ(std::string(buf, 2), "d\n");
    EXPECT_EQ(dos_fread(buf, sizeof buf, *f), 0u);
    EXPECT_FALSE(dos_ferror(*f));
    EXPECT_EQ(dos_filelength(*f), 13);
    EXPECT_TRUE(dos_fclose(std::move(f)));
}

TEST_F(DosFileTest, WriteTurnsLineFeedsIntoCrLfAndReplacesTheOldFile) {
    write_file(tmp / "r.txt", "old");
    chmod((tmp / "r.txt").c_str(), 0640);
    DosFilePtr f = dos_fopen((tmp / "r.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(dos_fputs("one\ntwo\n", *f));
    EXPECT_EQ(read_file(tmp / "r.txt"), "old");  // nothing replaced before the close
    EXPECT_TRUE(dos_fclose(std::move(f)));
    EXPECT_EQ(read_file(tmp / "r.txt"), "one\r\ntwo\r\n");
    struct stat st;
    ASSERT_EQ(stat((tmp / "r.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DosFileTest, DiscardedWriteLeavesTheOldFileAndNoTemporary) {
    write_file(tmp / "r.txt", "old");
    DosFilePtr f = dos_fopen((tmp / "r.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    dos_fputs("new\n", *f);
    f.reset();  // dropped without dos_fclose: discarded
    EXPECT_EQ(read_file(tmp / "r.txt"), "old");
    EXPECT_EQ(test::dir_entries(tmp.path()), std::vector<std::string>{"r.txt"}) << "a temporary file was left";
}

TEST_F(DosFileTest, OpenRulesForUpdateReadOnlyAndDirectories) {
    write_file(tmp / "ro.txt", "x");
    chmod((tmp / "ro.txt").c_str(), 0444);
    write_file(tmp / "rw.txt", "x");
    TempDir::mkdirs(tmp / "dir");
    struct Case {
        const char* name;
        const char* mode;
        bool opens;
    } cases[] = {
        {"ro.txt", "rt+", false},  // read-only even for root
        {"ro.txt", "rt", true},
        {"ro.txt", "w", false},
        {"rw.txt", "rt+", true},
        {"missing.txt", "rt+", false},
        {"missing.txt", "r", false},
        {"dir", "r", false},
        {"dir", "w", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.mode);
        DosFilePtr f = dos_fopen((tmp / c.name).c_str(), c.mode);
        EXPECT_EQ(f != nullptr, c.opens);
    }
}

TEST(DosFindTest, WildcardsFollowDos83Rules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"???.rep", "001.rep", true},  {"???.rep", "1.rep", true},    {"???.rep", "ABC.REP", true},
        {"???.rep", "0010.rep", false}, {"???.rep", "001.repx", false}, {"???.rep", "001.re", false},
        {"1.???", "1.001", true},      {"1.???", "1.BAK", true},      {"1.???", "1.1", true},
        {"1.???", "2.001", false},     {"1.???", "11.001", false},    {"*.*", "any.thing", true},
        {"*", "noext", true},          {"A*.TXT", "abc.txt", true},   {"$REPLY.SR", "$reply.sr", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(dos_wildcard_match(c.pattern, c.name), c.match);
    }
}

TEST_F(DosFileTest, FindListsNormalFilesOnly) {
    for (const char* n : {"002.rep", "001.rep", ".hid.rep", "readme.txt"}) write_file(tmp / n, "x");
    TempDir::mkdirs(tmp / "003.rep");
    DosFind find;
    ASSERT_TRUE(dos_findfirst((tmp / "???.REP").c_str(), find));
    std::string names = find.name;
    while (dos_findnext(find)) names += " " + find.name;
    EXPECT_EQ(names, "001.rep 002.rep");
    EXPECT_FALSE(dos_findfirst((tmp / "*.zip").c_str(), find));
}

namespace {

// A process id that no process has any more.
pid_t gone_pid() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace

TEST_F(DosFileTest, WhileAReplyIsWrittenItsTextHasNoNameBesideTheTarget) {
    if (!test::anonymous_files_in(tmp.path())) GTEST_SKIP() << "no O_TMPFILE on this file system";
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {
        {"a new reply", false},
        {"a reply that replaces one", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove((tmp / "r.txt").c_str());
        if (c.exists) write_file(tmp / "r.txt", "old");
        std::vector<std::string> before = test::dir_entries(tmp.path());
        DosFilePtr f = dos_fopen((tmp / "r.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(dos_fputs("new\n", *f));
        EXPECT_EQ(test::dir_entries(tmp.path()), before);
        EXPECT_TRUE(dos_fclose(std::move(f)));
        EXPECT_EQ(read_file(tmp / "r.txt"), "new\r\n");
        EXPECT_EQ(test::dir_entries(tmp.path()), std::vector<std::string>{"r.txt"});
    }
}

// A kill -9 between naming the text and the rename leaves .ktamro-<pid>-<n>; the next write
// beside it removes what a gone process left, and nothing else.
TEST_F(DosFileTest, AWriteRemovesTheTemporariesOfGoneProcesses) {
    const std::string gone = std::to_string(gone_pid());
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {".ktamro-" + gone + "-0", true},
        {".ktamro-" + gone + "-Ab12Cd", true},
        {".ktamro-1-0", false},                 // its process is there
        {".ktamro-XYZ123", false},              // no process id in the name
        {".ktamro-" + gone + "-", false},       // not a name the writer makes
        {".ktamro-" + gone + "x-0", false},
        {"ktamro-" + gone + "-0", false},
    };
    for (const Case& c : cases) write_file(tmp / c.name, "text");
    TempDir::mkdirs(tmp / (".ktamro-" + gone + "-dir"));
    DosFilePtr f = dos_fopen((tmp / "r.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(dos_fclose(std::move(f)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::file_exists(tmp / c.name), !c.removed);
    }
    EXPECT_TRUE(test::file_exists(tmp / (".ktamro-" + gone + "-dir"))) << "a directory is not the writer's";
}
