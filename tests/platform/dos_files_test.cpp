// SPDX-License-Identifier: MIT
// DOS paths on the host, text-mode files, atomic replies and wildcard searches.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/dosfile.h"
#include "platform/dosfind.h"
#include "platform/dospath.h"
#include "platform/replace.h"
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

TEST_F(DosPathTest, ARunReadsItsDrivesAndCurrentDirectoryOnce) {
    tmp.enter("mail/work");
    test::EnvVar c("KTAMRO_DRIVE_C", tmp.path());
    auto run = std::make_unique<DosPathsForRun>();
    std::string cwd;
    ASSERT_TRUE(dos_current_dir(cwd));
    EXPECT_EQ(cwd, "C:\\mail\\work");
    test::EnvVar moved("KTAMRO_DRIVE_C", tmp / "mail");
    tmp.enter("mail");
    ASSERT_TRUE(dos_current_dir(cwd));
    EXPECT_EQ(cwd, "C:\\mail\\work") << "nothing in a run changes them";
    std::string host;
    ASSERT_TRUE(dos_to_host("X.TXT", host));
    EXPECT_EQ(host, tmp / "mail/work/X.TXT");
    run.reset();
    ASSERT_TRUE(dos_current_dir(cwd));
    EXPECT_EQ(cwd, "C:\\") << "outside a run each call reads them afresh";
    ASSERT_TRUE(dos_to_host("X.TXT", host));
    EXPECT_EQ(host, tmp / "mail/X.TXT");
}

// In a run the system calls get paths inside the current directory counted from it; any other
// path, and every path outside a run, stays as it is.
TEST_F(DosPathTest, InARunPathsInsideTheCurrentDirectoryCountFromIt) {
    tmp.enter("mail/work");
    test::EnvVar drive("KTAMRO_DRIVE_C", tmp.path());
    const std::string cwd = tmp / "mail/work";
    struct Case {
        std::string host;
        std::string near;
    };
    const Case cases[] = {
        {cwd + "/REPLY.TXT", "REPLY.TXT"},
        {cwd + "/sub/X.TXT", "sub/X.TXT"},
        {cwd, "."},
        {cwd + "/", cwd + "/"},
        {cwd + "x/REPLY.TXT", cwd + "x/REPLY.TXT"},  // a sibling whose name starts alike
        {tmp / "mail/REPLY.TXT", tmp / "mail/REPLY.TXT"},
    };
    EXPECT_STREQ(dos_near_path(cases[0].host), cases[0].host.c_str()) << "outside a run";
    DosPathsForRun run;
    std::string dos;
    ASSERT_TRUE(dos_current_dir(dos));  // the run reads the current directory
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(std::string(dos_near_path(c.host)), c.near);
    }
}

// Inside a run the current directory's own components are taken as they are, without a
// look-up; every path must still map to the entry a look-up finds, in a run and outside.
TEST_F(DosPathTest, PathsMapAlikeInARunAndOutside) {
    write_file(tmp / "Mail/Work/reply.txt", "x");
    write_file(tmp / "Mail/Other/Note.TXT", "x");
    write_file(tmp / "Top.txt", "x");
    test::EnvVar c("KTAMRO_DRIVE_C", tmp.path());
    test::EnvVar d("KTAMRO_DRIVE_D", tmp / "Mail/Other");
    tmp.enter("Mail/Work");
    struct Case {
        const char* dos;
        const char* host;  // below the drive C: root
    };
    const Case cases[] = {
        {"REPLY.TXT", "/Mail/Work/reply.txt"},
        {"C:\\Mail\\Work\\REPLY.TXT", "/Mail/Work/reply.txt"},
        {"C:\\MAIL\\WORK\\reply.txt", "/Mail/Work/reply.txt"},
        {"C:/mail/work/Reply.txt", "/Mail/Work/reply.txt"},
        {".\\.\\reply.txt", "/Mail/Work/reply.txt"},
        {"\\Mail\\Work\\new.txt", "/Mail/Work/new.txt"},
        {"..\\Other\\NOTE.TXT", "/Mail/Other/Note.TXT"},
        {"..\\..\\..\\top.TXT", "/Top.txt"},
        {"C:\\Mail", "/Mail"},
        {"C:\\", ""},
        {"C:", "/Mail/Work"},
        {"Work", "/Mail/Work/Work"},
        {"C:Work\\reply.txt", "/Mail/Work/Work/reply.txt"},
        {"C:\\Mail\\Workx\\a", "/Mail/Workx/a"},
        {"D:\\note.txt", "/Mail/Other/Note.TXT"},
        {"D:note.txt", "/Mail/Other/Note.TXT"},
    };
    for (bool in_run : {false, true}) {
        std::unique_ptr<DosPathsForRun> run;
        if (in_run) run = std::make_unique<DosPathsForRun>();
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.dos) + (in_run ? " in a run" : " outside a run"));
            std::string host;
            ASSERT_TRUE(dos_to_host(k.dos, host));
            EXPECT_EQ(host, tmp.path() + k.host);
        }
    }
}

// A name not found as written is looked for among the directory's entries: the first of its
// case variants in sorted order, in directories whose entries take many reads, and in paths
// deeper than the components a mapping usually has.
TEST_F(DosPathTest, CaseVariantsLongDirectoriesAndDeepPaths) {
    write_file(tmp / "v/reply.TXT", "x");
    write_file(tmp / "v/REPLY.txt", "x");
    write_file(tmp / "v/Reply.txt", "x");
    for (int i = 0; i < 400; ++i) write_file(tmp / ("many/" + std::string(60, 'f') + std::to_string(i)), "x");
    write_file(tmp / "many/zz Last Entry", "x");
    std::string deep_dos = "C:", deep_host;
    for (int i = 0; i < 40; ++i) {
        deep_dos += "\\D" + std::to_string(i);
        deep_host += "/d" + std::to_string(i);
    }
    TempDir::mkdirs(tmp.path() + deep_host);
    test::EnvVar c("KTAMRO_DRIVE_C", tmp.path());
    tmp.enter("v");
    struct Case {
        std::string dos;
        std::string host;  // below the drive C: root
    };
    const Case cases[] = {
        {"RePlY.TxT", "/v/REPLY.txt"},
        {"reply.TXT", "/v/reply.TXT"},
        {"C:\\MANY\\ZZ LAST ENTRY", "/many/zz Last Entry"},
        {"C:\\MANY\\" + std::string(60, 'F') + "399", "/many/" + std::string(60, 'f') + "399"},
        {deep_dos, deep_host},
        {deep_dos + "\\..\\..\\X", deep_host.substr(0, deep_host.rfind("/d38")) + "/X"},
        {"..\\" + deep_dos.substr(3) + "\\NEW", deep_host + "/NEW"},
    };
    for (bool in_run : {false, true}) {
        std::unique_ptr<DosPathsForRun> run;
        if (in_run) run = std::make_unique<DosPathsForRun>();
        for (const Case& k : cases) {
            SCOPED_TRACE(k.dos + (in_run ? " in a run" : " outside a run"));
            std::string host;
            ASSERT_TRUE(dos_to_host(k.dos.c_str(), host));
            EXPECT_EQ(host, tmp.path() + k.host);
        }
    }
}

// A path mapped again in a run maps as a fresh look-up would: an entry made since then under
// another case is found, whatever the path mapped before.
TEST_F(DosPathTest, InARunAPathMapsAfreshAfterItsEntryIsMade) {
    test::EnvVar c("KTAMRO_DRIVE_C", tmp.path());
    tmp.enter("work");
    DosPathsForRun run;
    std::string host;
    ASSERT_TRUE(dos_to_host("NEW.TXT", host));
    EXPECT_EQ(host, tmp / "work/NEW.TXT");
    write_file(tmp / "work/new.txt", "x");
    ASSERT_TRUE(dos_to_host("NEW.TXT", host));
    EXPECT_EQ(host, tmp / "work/new.txt");
    ASSERT_TRUE(dos_to_host("new.TXT", host));
    EXPECT_EQ(host, tmp / "work/new.txt");
    ASSERT_TRUE(dos_to_host("NEW.TXT", host));
    EXPECT_EQ(host, tmp / "work/new.txt");
    // An entry found as written and renamed after another path was mapped is looked up again.
    ASSERT_TRUE(dos_to_host("new.txt", host));
    EXPECT_EQ(host, tmp / "work/new.txt");
    ASSERT_TRUE(dos_to_host("OTHER.TXT", host));
    ASSERT_EQ(std::rename((tmp / "work/new.txt").c_str(), (tmp / "work/New.txt").c_str()), 0);
    ASSERT_TRUE(dos_to_host("new.txt", host));
    EXPECT_EQ(host, tmp / "work/New.txt");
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

// Text reads in pieces of any size give what the rule gives byte by byte: carriage returns
// dropped, the text ended by a Ctrl-Z, also across the blocks the file is read in.
TEST_F(DosFileTest, TextReadsInPiecesFollowTheRuleByteByByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<size_t> pieces;  // the buffer size of each read
    };
    const std::string block(16384, 'b');
    const Case cases[] = {
        {"a full buffer before a carriage return", "abc\r\ndef", {3, 1, 10}},
        {"a full buffer before the Ctrl-Z", std::string("abc\x1A" "def", 7), {3, 1, 10}},
        {"carriage returns only", "\r\r\r\r", {1, 1, 10}},
        {"a Ctrl-Z first", std::string("\x1A" "abc", 4), {10, 10}},
        {"one-byte reads", "a\r\nb\r\r\nc", {1, 1, 1, 1, 1, 1}},
        {"no end mark", "plain text\n", {4, 4, 4, 4}},
        {"a carriage return on a block's last byte", block.substr(1) + "\r\nnext", {16380, 10, 10}},
        {"a Ctrl-Z in the second block", block + "tail\r\n\x1A" "gone", {10000, 10000, 10000}},
        {"a read across two blocks", block + "abc\r\n" + block, {20000, 20000, 20000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (char ch : c.bytes) {
            if (ch == 26) break;
            if (ch != '\r') text += ch;
        }
        write_file(tmp / "t.txt", c.bytes);
        DosFilePtr f = dos_fopen((tmp / "t.txt").c_str(), "r");
        ASSERT_NE(f, nullptr);
        std::string got;
        for (size_t piece : c.pieces) {
            std::vector<char> buf(piece + 1, '\x7F');
            const size_t n = dos_fread(buf.data(), piece, *f);
            ASSERT_LE(n, piece);
            EXPECT_EQ(buf[piece], '\x7F') << "written past the buffer";
            EXPECT_EQ(std::string(buf.data(), n), text.substr(got.size(), piece));
            got.append(buf.data(), n);
        }
        EXPECT_EQ(got, text);
    }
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

// A kill -9 between naming the text and the rename leaves .ktamro-<pid>-<n>; the next
// replacement beside it removes what a gone process left, and nothing else. A new file, which
// has no such moment, leaves them to that replacement.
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
    for (const Case& c : cases) EXPECT_TRUE(test::file_exists(tmp / c.name)) << c.name << " went with a new file";
    f = dos_fopen((tmp / "r.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(dos_fclose(std::move(f)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::file_exists(tmp / c.name), !c.removed);
    }
    EXPECT_TRUE(test::file_exists(tmp / (".ktamro-" + gone + "-dir"))) << "a directory is not the writer's";
}

// Without /proc an ordinary user names the unnamed text through its descriptor where the
// kernel allows that (Linux 6.10 and later), else through a copy to a named temporary: either
// way the reply is written with the right permissions and nothing else is left. Root makes
// such a process: a mount namespace with an empty /proc, then the user nobody.
TEST_F(DosFileTest, WithoutProcAReplyIsWrittenAllTheSame) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root for a mount namespace";
    if (!test::anonymous_files_in(tmp.path())) GTEST_SKIP() << "no O_TMPFILE on this file system";
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(chown(tmp.path().c_str(), kNobody, kNobody), 0);
    write_file(tmp / "old.txt", "old");
    ASSERT_EQ(chown((tmp / "old.txt").c_str(), kNobody, kNobody), 0);
    chmod((tmp / "old.txt").c_str(), 0604);
    pid_t pid = fork();
    if (pid == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            _exit(125);
        umask(027);
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(125);
        for (const char* name : {"new.txt", "old.txt"}) {
            DosFilePtr f = dos_fopen((tmp / name).c_str(), "w");
            if (!f || !dos_fputs("new\n", *f) || !dos_fclose(std::move(f))) _exit(1);
        }
        _exit(0);
    }
    int ws = 0;
    ASSERT_EQ(waitpid(pid, &ws, 0), pid);
    ASSERT_TRUE(WIFEXITED(ws));
    if (WEXITSTATUS(ws) == 125) GTEST_SKIP() << "no mount namespace here";
    ASSERT_EQ(WEXITSTATUS(ws), 0);
    struct Case {
        const char* name;
        mode_t mode;
    } cases[] = {
        {"new.txt", 0640},  // from the umask
        {"old.txt", 0604},  // the old file's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_file(tmp / c.name), "new\r\n");
        struct stat st;
        ASSERT_EQ(stat((tmp / c.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode);
    }
    EXPECT_EQ(test::dir_entries(tmp.path()), (std::vector<std::string>{"new.txt", "old.txt"}));
}

// Writing over a file's own text: its old text is kept beside it until the new text is synced,
// and put back when the write fails halfway (here at a file size limit); a copy a run left
// behind is never overwritten.
TEST(WriteOverTest, TheOldTextIsKeptUntilTheNewOneIsWhole) {
    struct Case {
        const char* name;
        rlim_t limit;     // bytes a file may grow to
        bool leftover;    // a REPLY.TXT.ktamro-old is there already
        bool written;
    };
    const Case cases[] = {
        {"the new text written whole", RLIM_INFINITY, false, true},
        {"a write that fails halfway", 64 * 1024, false, false},
        {"a copy left by an earlier run stays", RLIM_INFINITY, true, true},
    };
    const std::string old_text = "old text\r\n", new_text(256 * 1024, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string target = tmp / "REPLY.TXT";
        write_file(target, old_text);
        if (c.leftover) write_file(target + ".ktamro-old", "older text\r\n");
        write_file(tmp / "NEW", new_text);
        const int text = ::open((tmp / "NEW").c_str(), O_RDONLY);
        ASSERT_GE(text, 0);
        struct stat before;
        ASSERT_EQ(stat(target.c_str(), &before), 0);
        struct rlimit old_limit;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
        struct rlimit limit = old_limit;
        limit.rlim_cur = c.limit;
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        static char buf[32768];
        const bool ok = write_over(target, text, buf, sizeof buf);
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, old_handler);
        ::close(text);
        EXPECT_EQ(ok, c.written);
        EXPECT_EQ(read_file(target), c.written ? new_text : old_text);
        struct stat after;
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        std::vector<std::string> want = {"NEW", "REPLY.TXT"};
        if (c.leftover) want.push_back("REPLY.TXT.ktamro-old");
        EXPECT_EQ(test::dir_entries(tmp.path()), want);
        if (c.leftover) {
            EXPECT_EQ(read_file(target + ".ktamro-old"), "older text\r\n");
        }
    }
}
