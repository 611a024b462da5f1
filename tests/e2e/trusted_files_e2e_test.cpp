// SPDX-License-Identifier: MIT
// Whose KTAMRO.CFG and editor a run uses: real runs as root and as the user nobody, on files
// of the other user, group-writable files, a directory every user may write and a sticky one.
#include <gtest/gtest.h>

#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "e2e/run_binary.h"

using test::file_exists;
using test::read_file;
using test::run_ktamro;
using test::TempDir;
using test::write_file;

namespace {

constexpr uid_t kRoot = 0, kNobody = 65534, kDaemon = 1;
constexpr gid_t kNogroup = 65534, kDaemonGroup = 1;

// In the child: the user nobody with no other group, or status 125 when that cannot be had.
void become_nobody() {
    if (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0) _exit(125);
    if (access(KTAMRO_BINARY, X_OK) != 0) _exit(125);
}

// An owner, a group and a mode.
struct Perms {
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

::testing::AssertionResult set(const std::string& path, const Perms& p) {
    if (chown(path.c_str(), p.uid, p.gid) != 0 || chmod(path.c_str(), p.mode) != 0)
        return ::testing::AssertionFailure() << "cannot set " << path;
    return ::testing::AssertionSuccess();
}

// The default tree in tmp/T, its KTAMRO.CFG in T, the work directory T/WORK the user's own.
struct Tree {
    TempDir tmp;
    std::string top = tmp / "T";
    std::string cfg = top + "/KTAMRO.CFG";
    std::string work = top + "/WORK";

    ::testing::AssertionResult make(uid_t user, const Perms& dir, const Perms& file) {
        test::copy_example("default", top);
        chmod(tmp.path().c_str(), 0755);
        if (chown(work.c_str(), user, user == kRoot ? kRoot : kNogroup) != 0) return ::testing::AssertionFailure();
        auto r = set(cfg, file);
        return r ? set(top, dir) : r;
    }
};

}  // namespace

TEST(TrustedFilesE2E, AKtamroCfgOthersMayChangeIsNotUsed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of two users";
    struct Case {
        const char* name;
        uid_t user;  // who runs K-Tamro
        Perms dir, file;
        const char* fault;  // how the report goes on after "Not trusted: FILE: " ("": its directory);
                            // nullptr when the run goes on
    };
    const Perms root_dir{kRoot, kRoot, 0755};
    const Case cases[] = {
        {"root, its own file", kRoot, root_dir, {kRoot, kRoot, 0644}, nullptr},
        {"root, nobody's file", kRoot, root_dir, {kNobody, kNogroup, 0644},
         "it is owned by nobody, mode 0644, and only what you or root own is used"},
        {"root, a file nobody's group may write", kRoot, root_dir, {kRoot, kNogroup, 0664},
         "it is owned by root, mode 0664: group nogroup may write it, and it has other members ("},
        {"root, a file every user may write", kRoot, root_dir, {kRoot, kRoot, 0646},
         "it is owned by root, mode 0646: every user may write it"},
        {"root, a directory every user may write", kRoot, {kRoot, kRoot, 0777}, {kRoot, kRoot, 0644}, ""},
        {"root, its file in a sticky directory", kRoot, {kRoot, kRoot, 01777}, {kRoot, kRoot, 0644}, nullptr},
        {"root, nobody's file in a sticky directory", kRoot, {kRoot, kRoot, 01777}, {kNobody, kNogroup, 0644},
         "it is owned by nobody, mode 0644, and only what you or root own is used"},
        {"root, a directory of nobody's", kRoot, {kNobody, kNogroup, 0755}, {kRoot, kRoot, 0644}, ""},
        // (A user's private group is judged in the unit test: no group here has nobody alone.)
        {"nobody, its own file", kNobody, root_dir, {kNobody, kNogroup, 0644}, nullptr},
        {"nobody, root's file", kNobody, root_dir, {kRoot, kRoot, 0644}, nullptr},
        {"nobody, root's file root's group may write", kNobody, root_dir, {kRoot, kRoot, 0664}, nullptr},
        {"nobody, a group with another member may write", kNobody, root_dir, {kNobody, kDaemonGroup, 0664},
         "it is owned by nobody, mode 0664: group daemon may write it, and it has other members (daemon)"},
        {"nobody, daemon's file", kNobody, root_dir, {kDaemon, kDaemonGroup, 0644},
         "it is owned by daemon, mode 0644, and only what you or root own is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        ASSERT_TRUE(t.make(c.user, c.dir, c.file));
        test::Started run = test::start_ktamro(t.work, {"MESSAGE.TXT", "REPLY.TXT"}, "D", {},
                                               c.user == kNobody ? become_nobody : nullptr);
        auto r = test::finish_ktamro(run);
        if (r.status == 125) GTEST_SKIP() << "nobody cannot run " << KTAMRO_BINARY;
        EXPECT_EQ(r.status, c.fault ? 1 : 0) << r.err;
        EXPECT_EQ(file_exists(t.work + "/REPLY.TXT"), !c.fault);
        if (!c.fault) continue;
        const std::string head = "Not trusted: " + t.cfg + ": ";
        const std::string start = head + (c.fault[0] ? c.fault : "its directory ");
        EXPECT_EQ(r.err.compare(0, start.size(), start), 0) << r.err;
        EXPECT_NE(r.err.find("\nFix: "), std::string::npos) << r.err;
        // --check gives the same verdict.
        auto check = test::finish_ktamro(run = test::start_ktamro(t.work, {"--check", "MESSAGE.TXT", "REPLY.TXT"}, "",
                                                                   {}, c.user == kNobody ? become_nobody : nullptr));
        EXPECT_EQ(check.status, 1);
        EXPECT_NE(check.out.find("    " + head), std::string::npos) << check.out;
        EXPECT_NE(check.out.find("Result: a run would fail."), std::string::npos) << check.out;
    }
}

// The user's own ~/.config/ktamro counts as any other place: a directory another user owns
// is refused.
TEST(TrustedFilesE2E, TheUsersOwnDirectoryIsJudgedToo) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of two users";
    TempDir tmp;
    const std::string dir = tmp / "home/.config/ktamro";
    write_file(dir + "/KTAMRO.CFG", "[WORK DIRECTORY]\nC:\\\n");
    TempDir::mkdirs(tmp / "a/b");
    for (const auto& [owner, refused] : {std::pair<uid_t, bool>{kRoot, false}, {kNobody, true}}) {
        SCOPED_TRACE(owner);
        ASSERT_EQ(chown(dir.c_str(), owner, owner), 0);
        auto r = run_ktamro(tmp / "a/b", {"--check"}, "", {{"HOME", tmp / "home"}, {"XDG_CONFIG_HOME", ""}});
        EXPECT_EQ(r.out.find("Not trusted: " + dir + "/KTAMRO.CFG: its directory " + dir + " is owned by nobody") !=
                      std::string::npos,
                  refused)
            << r.out;
    }
}

// The editor step's program beside KTAMRO.CFG is judged before anything is written: another
// user's ktedit.bat there leaves the reply as it was.
TEST(TrustedFilesE2E, AnEditorOthersMayChangeStopsTheRunBeforeTheReply) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of two users";
    struct Case {
        const char* name;
        Perms bat;
        bool refused;
    } cases[] = {
        {"root's own", {kRoot, kRoot, 0755}, false},
        {"nobody's", {kNobody, kNogroup, 0755}, true},
        {"one nobody's group may write", {kRoot, kNogroup, 0775}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        ASSERT_TRUE(t.make(kRoot, {kRoot, kRoot, 0755}, {kRoot, kRoot, 0644}));
        const std::string bat = t.top + "/KTEDIT.BAT";
        write_file(bat, "echo ran > '" + t.tmp / "ran" + "'\n");
        ASSERT_TRUE(set(bat, c.bat));
        auto r = run_ktamro(t.work, {"MESSAGE.TXT", "REPLY.TXT", "/e", "x"}, "D", {{"PATH", "/usr/bin:/bin"}});
        EXPECT_EQ(r.status, c.refused ? 1 : 0) << r.err;
        EXPECT_EQ(file_exists(t.work + "/REPLY.TXT"), !c.refused);
        EXPECT_EQ(file_exists(t.tmp / "ran"), !c.refused);
        EXPECT_EQ(r.err.rfind("Not trusted: " + bat + ": ", 0) == 0, c.refused) << r.err;
        auto check = run_ktamro(t.work, {"--check", "MESSAGE.TXT", "REPLY.TXT", "/e", "x"}, "", {{"PATH", "/usr/bin:/bin"}});
        EXPECT_EQ(check.status, c.refused ? 1 : 0) << check.out;
    }
}

// The reader configuration KTAMRO.CFG names is judged as KTAMRO.CFG is, where the reader opens it.
TEST(TrustedFilesE2E, AReaderConfigurationOthersMayChangeIsNotUsed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of two users";
    struct Case {
        const char* name;
        Perms cfg;
        bool refused;
    } cases[] = {
        {"root's own", {kRoot, kRoot, 0644}, false},
        {"nobody's", {kNobody, kNogroup, 0644}, true},
        {"one every user may write", {kRoot, kRoot, 0666}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        test::copy_example("slmr", tmp.path());
        const std::string reader_cfg = tmp / "SLMR/SLMR.CFG";
        ASSERT_TRUE(set(reader_cfg, c.cfg));
        const std::string before = read_file(tmp / "SLMR/REPLY.TXT");
        auto r = run_ktamro(tmp / "SLMR", {}, "D", {{"KTAMRO_DRIVE_C", tmp.path()}});
        EXPECT_EQ(r.status, c.refused ? 1 : 0) << r.err;
        EXPECT_EQ(r.err.rfind("Not trusted: " + reader_cfg + ": ", 0) == 0, c.refused) << r.err;
        EXPECT_EQ(read_file(tmp / "SLMR/REPLY.TXT") == before, c.refused);
        auto check = run_ktamro(tmp / "SLMR", {"--check"}, "", {{"KTAMRO_DRIVE_C", tmp.path()}});
        EXPECT_EQ(check.status, c.refused ? 1 : 0) << check.out;
        EXPECT_EQ(check.out.find("    Not trusted: " + reader_cfg) != std::string::npos, c.refused) << check.out;
    }
}
