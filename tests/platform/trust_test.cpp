// SPDX-License-Identifier: MIT
// The trust rule for configuration files: owners, modes, groups and their members, sticky
// directories and links, on real files owned by the users of a small user database.
#include "platform/trust.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "test_support.h"

namespace {

using Fault = Trust::Fault;

// The user numbers match the passwd text written in SetUp. Bob's uid also serves as his gid, since
// both are 1001.
constexpr unsigned kAlice = 1000, kBob = 1001;
// These match the group text in SetUp, except kUnlisted, which appears in neither file.
constexpr unsigned kAliceGroup = 1000, kUsers = 100, kTeam = 2000, kSolo = 2001, kAdmins = 2002, kUnlisted = 3000;

// Makes path (a file, or a directory when dir) with the owner, group and mode given.
::testing::AssertionResult make(const std::string& path, bool dir, unsigned uid, unsigned gid, mode_t mode) {
    // Missing parent directories may be made on the way, but only the last part of path gets the
    // owner and mode given, so a test that cares about a parent makes it first.
    if (dir) test::TempDir::mkdirs(path);
    else test::write_file(path, "[WORK DIRECTORY]\nC:\\\n");
    // The mode is set after creation, so the umask has no say in it. A failure comes back as a
    // result that names the path, which ASSERT_TRUE prints at the call.
    if (chown(path.c_str(), uid, gid) != 0 || chmod(path.c_str(), mode) != 0)
        return ::testing::AssertionFailure() << "cannot set up " << path;
    return ::testing::AssertionSuccess();
}

// Gives each test its own directory with a private passwd and group file. The files under test get
// real owners through chown, while names and memberships are looked up in these two files, so the
// accounts of the host do not matter.
class TrustTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Giving files to other users takes root. A skip in SetUp also keeps the test body from
        // running.
        if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of several users";
        // Carol's primary group is 100, and the group file lists no members for it, so only this
        // file shows that she belongs to users.
        test::write_file(tmp / "passwd",
                         "root:x:0:0:root:/root:/bin/sh\n"
                         "alice:x:1000:1000::/home/alice:/bin/sh\n"
                         "bob:x:1001:1001::/home/bob:/bin/sh\n"
                         "carol:x:1002:100::/home/carol:/bin/sh\n");
        // The three shared groups differ in who is listed beside alice: bob in team, nobody in
        // solo, and root in admins. Only bob makes group write access a fault.
        test::write_file(tmp / "group",
                         "root:x:0:\n"
                         "users:x:100:\n"
                         "alice:x:1000:\n"
                         "bob:x:1001:\n"
                         "team:x:2000:alice,bob\n"
                         "solo:x:2001:alice\n"
                         "admins:x:2002:root,alice\n");
        chmod(tmp.path().c_str(), 0755);
    }
    // The judgement is made for alice although the test process runs as root.
    TrustedUsers alice() const { return TrustedUsers{kAlice, UserDb{tmp / "passwd", tmp / "group"}}; }

    test::TempDir tmp;
};

// Each case makes one directory and one file in it, then checks which of the two is blamed and
// why.
TEST_F(TrustTest, OwnerModeGroupAndDirectoryOfAConfigurationFile) {
    struct Side {
        unsigned uid, gid;
        mode_t mode;
    };
    struct Case {
        const char* name;
        Side file, dir;
        Fault fault;
        // True when the directory is at fault rather than the file.
        bool in_directory;
        // The other group member to be named in the report; empty when the fault is not about a
        // group or no member is known.
        const char* detail;
    };
    // The faultless pair, so that a case can vary one side and leave the other alone.
    const Side mine{kAlice, kAliceGroup, 0644}, my_dir{kAlice, kAliceGroup, 0755};
    // The sticky bit lifts the fault of a directory that every user may write, but the file in it
    // is still judged: bob's file under 01777 is an owner fault. A group that neither file knows
    // counts as shared, with an empty detail because there is no name to give.
    const Case cases[] = {
        {"the user's own file", mine, my_dir, Fault::None, false, ""},
        {"root's file in root's directory", {0, 0, 0644}, {0, 0, 0755}, Fault::None, false, ""},
        {"another user's file", {kBob, kBob, 0644}, my_dir, Fault::Owner, false, ""},
        {"writable by every user", {kAlice, kAliceGroup, 0666}, my_dir, Fault::OthersWrite, false, ""},
        {"group-writable, the user's private group", {kAlice, kAliceGroup, 0664}, my_dir, Fault::None, false, ""},
        {"group-writable, a group listing another member", {kAlice, kTeam, 0664}, my_dir, Fault::GroupWrite, false,
         "bob"},
        {"group-writable, another user's primary group", {kAlice, kUsers, 0664}, my_dir, Fault::GroupWrite, false,
         "carol"},
        {"group-writable, a group of the user alone", {kAlice, kSolo, 0664}, my_dir, Fault::None, false, ""},
        {"group-writable, a group of the user and root", {kAlice, kAdmins, 0664}, my_dir, Fault::None, false, ""},
        {"group-writable, a group no entry lists", {kAlice, kUnlisted, 0664}, my_dir, Fault::GroupWrite, false, ""},
        {"another user's directory", mine, {kBob, kBob, 0755}, Fault::Owner, true, ""},
        {"a directory every user may write", mine, {0, 0, 0777}, Fault::OthersWrite, true, ""},
        {"a sticky directory every user may write", mine, {0, 0, 01777}, Fault::None, false, ""},
        {"another user's file in a sticky directory", {kBob, kBob, 0644}, {0, 0, 01777}, Fault::Owner, false, ""},
        {"another user's sticky directory", mine, {kBob, kBob, 01777}, Fault::None, false, ""},
        {"a directory a shared group may write", mine, {kAlice, kTeam, 0775}, Fault::GroupWrite, true, "bob"},
        {"a directory the private group may write", mine, {kAlice, kAliceGroup, 0775}, Fault::None, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so owners and modes do not carry over from the one
        // before.
        test::TempDir case_dir(tmp.path());
        const std::string dir = case_dir / "d", file = dir + "/KTAMRO.CFG";
        ASSERT_TRUE(make(dir, true, c.dir.uid, c.dir.gid, c.dir.mode));
        ASSERT_TRUE(make(file, false, c.file.uid, c.file.gid, c.file.mode));
        const int fd = open(file.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        // Judged through the open descriptor here and by name at the end of the loop; both ways
        // must find the same fault.
        const Trust t = trust_open_file(fd, file, alice());
        close(fd);
        EXPECT_EQ(t.fault, c.fault);
        EXPECT_EQ(t.file, file);
        // Without a fault there is no place or detail to compare, so such a case ends here and is
        // not examined by name.
        if (c.fault == Fault::None) continue;
        EXPECT_EQ(t.in_directory, c.in_directory);
        // The place is whatever is at fault, while t.file stays the name that was asked for.
        EXPECT_EQ(t.place, c.in_directory ? dir : file);
        EXPECT_EQ(t.detail, c.detail);
        EXPECT_EQ(trust_file(file, alice()).fault, c.fault) << "examined by name";
    }
}

// A link is judged by the file it reaches and by the directories of both the link and its target.
TEST_F(TrustTest, ALinkIsJudgedWhereItLiesAndWhereItLeads) {
    ASSERT_TRUE(make(tmp / "mine", true, kAlice, kAliceGroup, 0755));
    ASSERT_TRUE(make(tmp / "mine/other", true, kAlice, kAliceGroup, 0755));
    ASSERT_TRUE(make(tmp / "bobs", true, kBob, kBob, 0755));
    // Both targets belong to alice with mode 0644, so a fault in the cases below can come only
    // from a directory.
    ASSERT_TRUE(make(tmp / "mine/other/REAL.CFG", false, kAlice, kAliceGroup, 0644));
    ASSERT_TRUE(make(tmp / "bobs/REAL.CFG", false, kAlice, kAliceGroup, 0644));
    ASSERT_EQ(symlink((tmp / "mine/other/REAL.CFG").c_str(), (tmp / "mine/OK.CFG").c_str()), 0);
    // This link lies in alice's directory and leads into bob's; the next one lies in bob's and
    // leads into alice's.
    ASSERT_EQ(symlink((tmp / "bobs/REAL.CFG").c_str(), (tmp / "mine/INBOBS.CFG").c_str()), 0);
    ASSERT_EQ(symlink((tmp / "mine/other/REAL.CFG").c_str(), (tmp / "bobs/TOMINE.CFG").c_str()), 0);
    struct Case {
        const char* name;
        const char* link;
        Fault fault;
        // Relative to the test's directory; empty when no fault is expected.
        const char* place;
    } cases[] = {
        {"both directories the user's", "mine/OK.CFG", Fault::None, ""},
        {"the target in another user's directory", "mine/INBOBS.CFG", Fault::Owner, "bobs"},
        {"the link in another user's directory", "bobs/TOMINE.CFG", Fault::Owner, "bobs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Trust t = trust_file(tmp / c.link, alice());
        EXPECT_EQ(t.fault, c.fault);
        if (c.fault != Fault::None) {
            EXPECT_EQ(t.place, tmp / c.place);
        }
    }
}

// Compares whole reports, so the wording, the octal mode, the quoting and the line endings are all
// fixed by these strings.
TEST_F(TrustTest, TheReportNamesTheFileWhatIsWrongAndTheFix) {
    ASSERT_TRUE(make(tmp / "d", true, kAlice, kAliceGroup, 0777));
    // The sticky bit makes this directory acceptable, so the reports on the files in it blame the
    // files themselves.
    ASSERT_TRUE(make(tmp / "s", true, kAlice, kAliceGroup, 01777));
    ASSERT_TRUE(make(tmp / "d/A.CFG", false, kAlice, kAliceGroup, 0644));
    ASSERT_TRUE(make(tmp / "s/B.CFG", false, kBob, kBob, 0640));
    // Mode 0646 gives write access to others but not to the group, so the fix is o-w alone. The
    // apostrophe forces quoting: the shell text closes the quote, adds an escaped apostrophe and
    // opens the quote again.
    ASSERT_TRUE(make(tmp / "s/it's.CFG", false, kAlice, kAliceGroup, 0646));
    struct Case {
        const char* name;
        const char* file;
        std::string report;
    } cases[] = {
        {"a directory every user may write", "d/A.CFG",
         "Not trusted: " + tmp / "d/A.CFG" + ": its directory " + tmp / "d" +
             " is owned by alice, mode 0777: every user may write it\r\nFix: chmod o-w " + tmp / "d" +
             " (or chmod +t " + tmp / "d" + ", as /tmp has it)\r\n"},
        {"another user's file", "s/B.CFG",
         "Not trusted: " + tmp / "s/B.CFG" +
             ": it is owned by bob, mode 0640, and only what you or root own is used\r\n"
             "Fix: remove it and use one of your own, or have it made yours (chown alice " +
             tmp / "s/B.CFG" + ")\r\n"},
        {"a name the fix must quote", "s/it's.CFG",
         "Not trusted: " + tmp / "s/it's.CFG" + ": it is owned by alice, mode 0646: every user may write it\r\n"
             "Fix: chmod o-w '" + tmp / "s/it'\\''s.CFG" + "'\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line ending is passed in here; the calls after the loop leave it out and get a plain
        // newline.
        EXPECT_EQ(trust_report(trust_file(tmp / c.file, alice()), "\r\n"), c.report);
    }
    ASSERT_TRUE(make(tmp / "d/C.CFG", false, kAlice, kTeam, 0664));
    // Done after the loop, because the first case needs mode 0777. With 0755 the directory is in
    // order and the group fault of C.CFG is the one reported.
    ASSERT_EQ(chmod((tmp / "d").c_str(), 0755), 0);
    EXPECT_EQ(trust_report(trust_file(tmp / "d/C.CFG", alice())),
              "Not trusted: " + tmp / "d/C.CFG" +
                  ": it is owned by alice, mode 0664: group team may write it, and it has other members (bob)\n"
                  "Fix: chmod g-w " + tmp / "d/C.CFG" + "\n");
    // NONE.CFG is not made, so the report carries the system's error text in place of an owner and
    // mode.
    EXPECT_EQ(trust_report(trust_file(tmp / "d/NONE.CFG", alice())),
              "Not trusted: " + tmp / "d/NONE.CFG" + ": it cannot be examined (No such file or directory)\n"
                  "Fix: make sure it is there and can be read\n");
}

}  // namespace
