// SPDX-License-Identifier: MIT
// What a replacement may follow and what it keeps: links another user planted, the old file's
// owner, group, mode, ACL, user attributes and other names; the signal rule in every mode, and
// a report that names the real cause when no file descriptor is free.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <grp.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>

#include "e2e/run_binary.h"

using test::file_exists;
using test::read_file;
using test::TempDir;
using test::write_file;

namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
constexpr uid_t kThird = 1;  // a third user: daemon
const char kOld[] = "old text\r\n";

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string new_reply() { return read_file(std::string(KTAMRO_SOURCE_DIR) + "/tests/golden/e2e/default-D.reply"); }

// In the child: the user nobody, or status 125 when that user cannot be had or cannot reach
// the binary.
void become_nobody() {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(125);
    if (access(KTAMRO_BINARY, X_OK) != 0) _exit(125);
}

// The entries of dir left by the writer: its temporaries and the copies of an old text.
std::vector<std::string> leftovers(const std::string& dir) {
    std::vector<std::string> found;
    for (const std::string& name : test::dir_entries(dir))
        if (name.rfind(".ktamro-", 0) == 0 || has(name, ".ktamro-old")) found.push_back(name);
    return found;
}

void add_program(const std::string& path, const std::string& script) {
    write_file(path, script);
    chmod(path.c_str(), 0755);
}

// The default example in a temporary directory that other users may enter.
struct Tree {
    explicit Tree(const std::string& base = "/tmp") : tmp(base) {
        test::copy_example("default", tmp.path());
        chmod(tmp.path().c_str(), 0755);
    }
    std::string work() const { return tmp / "WORK"; }
    TempDir tmp;
};

// Where files can have user attributes: /tmp, else the build directory (tmpfs may keep none).
std::string attribute_base() {
    for (const char* base : {"/tmp", KTAMRO_BUILD_DIR}) {
        TempDir probe(base);
        write_file(probe / "f", "");
        if (setxattr((probe / "f").c_str(), "user.probe", "1", 1, 0) == 0) return base;
    }
    return "/tmp";
}

// A draft with a quote to frame, as mutt writes one.
const char kDraft[] = "From: Nora <nora@example.org>\nTo: Dale <dale@example.org>\nSubject: Re: seeds\n\n"
                      "On Mon, 1 Jan 2024, Dale Brook wrote:\n> the seed list is ready\n";

}  // namespace

// A reply or draft path that is a link is followed only where the kernel's protected-symlinks
// rule would let open() follow it: the user's own link, the directory owner's, or any link in a
// directory that is not both sticky and writable by everyone.
TEST(LinksE2E, ALinkIsFollowedOnlyWhereTheKernelWouldFollowIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make links of other users";
    struct Case {
        const char* name;
        bool as_nobody;  // the run's user; else root
        uid_t link_owner;
        mode_t dir_mode;  // the link's directory, root's
        bool email;       // the draft of --email, else the reply of a DOS reader
        bool followed;
    };
    const Case cases[] = {
        {"nobody's link in a sticky directory, root's run", false, kNobody, 01777, false, false},
        {"a third user's link in a sticky directory, nobody's run", true, kThird, 01777, false, false},
        {"nobody's link to root's draft in a sticky directory, --email", false, kNobody, 01777, true, false},
        {"the user's own link in a sticky directory", false, kRoot, 01777, false, true},
        {"the user's own link to the draft in a sticky directory, --email", false, kRoot, 01777, true, true},
        {"the directory owner's link, nobody's run", true, kRoot, 01777, false, true},
        {"another user's link in a directory that is not sticky", false, kNobody, 0777, false, true},
        {"another user's link where only root may write", true, kThird, 0755, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        const uid_t user = c.as_nobody ? kNobody : kRoot;
        // The file the link leads to, the user's own, in a directory of the user's.
        const std::string home = t.tmp / "home", shared = t.tmp / "shared";
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        ASSERT_EQ(chown(home.c_str(), user, user), 0);
        const std::string victim = home + "/dot-profile";
        write_file(victim, c.email ? kDraft : kOld);
        ASSERT_EQ(chown(victim.c_str(), user, user), 0);
        ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.dir_mode), 0);
        const std::string link = shared + "/REPLY.TXT";
        ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);
        const std::vector<std::string> args = c.email ? std::vector<std::string>{"--email", "--frame", "1", "--shadow", "0", link}
                                                      : std::vector<std::string>{"MESSAGE.TXT", link};
        {
            // --check tells beforehand what the run will do with the path.
            const std::vector<std::string> check_args =
                c.email ? std::vector<std::string>{"--check", "--email", link} : std::vector<std::string>{"--check", "MESSAGE.TXT", link};
            test::Started check = test::start_ktamro(t.work(), check_args, "", {}, c.as_nobody ? become_nobody : nullptr);
            auto seen = test::finish_ktamro(check);
            if (seen.status == 125) GTEST_SKIP() << "nobody cannot run " << KTAMRO_BINARY;
            if (c.email)
                EXPECT_TRUE(has(seen.out, c.followed ? "Quote: " : "a symbolic link of another user")) << seen.out;
            else
                EXPECT_TRUE(has(seen.out, c.followed ? ", writable" : "a symbolic link of another user")) << seen.out;
            // Its verdict is the run's: a link that is not followed stops the run.
            EXPECT_EQ(seen.status, c.followed ? 0 : 1) << seen.out;
        }
        test::Started run = test::start_ktamro(t.work(), args, "D", {{"KTAMRO_EDITOR", "true"}},
                                               c.as_nobody ? become_nobody : nullptr);
        auto r = test::finish_ktamro(run);
        if (r.status == 125) GTEST_SKIP() << "nobody cannot run " << KTAMRO_BINARY;
        struct stat st;
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
        const std::string now = read_file(victim);
        if (c.followed) {
            EXPECT_EQ(r.status, 0) << r.err;
            if (c.email)
                EXPECT_TRUE(has(now, "[ K-Tamro v")) << now;
            else
                EXPECT_EQ(now, new_reply());
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(has(r.err, "is a symbolic link of another user")) << r.err;
            EXPECT_EQ(now, c.email ? kDraft : kOld);
        }
        EXPECT_EQ(leftovers(home), std::vector<std::string>{});
    }
}

namespace {

// The access ACL "user::rw-, user:nobody:r--, group::r--, mask::r--, other::---" as the kernel
// stores it in system.posix_acl_access.
std::string acl_with_nobody() {
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 4, kNobody}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
    std::string value("\x02\0\0\0", 4);
    for (const Entry& e : entries) value.append(reinterpret_cast<const char*>(&e), sizeof e);
    return value;
}

std::string attribute(const std::string& path, const char* name) {
    char value[256];
    ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(n));
}

}  // namespace

// A replaced reply keeps its owner, group, mode, ACL, user.* attributes and other names. Where
// a new file could not have them all it is written over in place, its old text kept meanwhile.
TEST(AttributesE2E, AReplacedReplyKeepsWhatItHad) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of two users";
    struct Case {
        const char* name;
        bool as_nobody;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char* xattr;  // a user.* attribute, or none
        bool acl;
        bool second_link;
    };
    const Case cases[] = {
        {"nobody's 0660 reply replaced by root", false, kNobody, kNobody, 0660, nullptr, false, false},
        {"root's reply in a group other than root's", false, kRoot, kNobody, 0640, nullptr, false, false},
        {"root's 0666 reply replaced by nobody", true, kRoot, kRoot, 0666, nullptr, false, false},
        {"a user.* attribute", false, kRoot, kRoot, 0644, "user.origin", false, false},
        {"an access ACL", false, kRoot, kRoot, 0640, nullptr, true, false},
        {"a second hard link", false, kRoot, kRoot, 0644, nullptr, false, true},
        {"nobody's reply with a second link, replaced by nobody", true, kNobody, kNobody, 0600, nullptr, false, true},
    };
    const std::string base = attribute_base();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t(base);
        ASSERT_EQ(chown(t.work().c_str(), kNobody, kNobody), 0);
        const std::string reply = t.work() + "/REPLY.TXT", other = t.tmp / "OTHER.TXT";
        write_file(reply, kOld);
        if (c.xattr && setxattr(reply.c_str(), c.xattr, "mail", 4, 0) != 0)
            GTEST_SKIP() << "this file system keeps no user attributes: " << std::strerror(errno);
        const std::string acl = acl_with_nobody();
        if (c.acl && setxattr(reply.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "this file system keeps no ACL: " << std::strerror(errno);
        ASSERT_EQ(chown(reply.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(reply.c_str(), c.mode), 0);
        if (c.second_link) { ASSERT_EQ(link(reply.c_str(), other.c_str()), 0); }
        struct stat before;
        ASSERT_EQ(stat(reply.c_str(), &before), 0);

        test::Started run = test::start_ktamro(t.work(), {"MESSAGE.TXT", "REPLY.TXT"}, "D", {},
                                               c.as_nobody ? become_nobody : nullptr);
        auto r = test::finish_ktamro(run);
        if (r.status == 125) GTEST_SKIP() << "nobody cannot run " << KTAMRO_BINARY;
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_file(reply), new_reply());
        struct stat after;
        ASSERT_EQ(stat(reply.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        if (c.xattr) { EXPECT_EQ(attribute(reply, c.xattr), "mail"); }
        if (c.acl) { EXPECT_EQ(attribute(reply, "system.posix_acl_access"), acl); }
        if (c.second_link) {
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(read_file(other), new_reply()) << "every name of the file sees the new text";
        }
        EXPECT_EQ(leftovers(t.work()), std::vector<std::string>{});
    }
}

// kill -9 at random moments while a reply with two names is written over in place: the reply
// is the old text or the whole new one, or its old text is kept beside it.
TEST(AttributesE2E, AKillDuringAWriteInPlaceLosesNoText) {
    Tree t;
    const std::string reply = t.work() + "/REPLY.TXT", other = t.tmp / "OTHER.TXT";
    const std::string fresh = new_reply();
    std::mt19937 rng(22);
    std::uniform_int_distribution<long> delay(0, 3000);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        std::remove(other.c_str());
        for (const std::string& name : leftovers(t.work())) std::remove((t.work() + "/" + name).c_str());
        write_file(reply, kOld);
        ASSERT_EQ(link(reply.c_str(), other.c_str()), 0);
        test::Started run = test::start_ktamro(t.work(), {"MESSAGE.TXT", "REPLY.TXT"}, "D");
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        kill(run.pid, SIGKILL);
        test::finish_ktamro(run);
        const std::string now = read_file(reply);
        if (now == kOld || now == fresh) continue;
        ASSERT_TRUE(file_exists(reply + ".ktamro-old")) << "a torn reply and no old text";
        EXPECT_EQ(read_file(reply + ".ktamro-old"), kOld);
    }
}

namespace {

long file_size_limit = RLIM_INFINITY;

// In the child: files may grow to file_size_limit bytes.
void limit_file_size() {
    struct rlimit small = {static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
    setrlimit(RLIMIT_FSIZE, &small);
}

// In the child: standard input a pipe that never ends, since the process holds its writing end.
void endless_stdin() {
    int p[2];
    if (pipe(p) != 0 || dup2(p[0], 0) < 0) _exit(126);
}

// In the child: no file descriptor can be opened.
void no_free_descriptor() {
    struct rlimit three = {3, 3};
    setrlimit(RLIMIT_NOFILE, &three);
}

}  // namespace

// A file size limit fails the write instead of killing the run, in every mode: the old file
// stays and the run says so.
TEST(SignalsE2E, AFileSizeLimitIsAWriteError) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        long limit;  // bytes a file may grow to
        int status;
        const char* report;
    };
    const Case cases[] = {
        {"--email with the styles given", {"--email", "--frame", "1", "--shadow", "0", "DRAFT"}, sizeof kDraft + 20, 0,
         "Error writing"},
        {"the filter", {"--frame", "1", "--shadow", "0"}, 64, 1, "cannot write standard output"},
        {"--show", {"--show", "DRAFT"}, 64, 1, "cannot write standard output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string draft = tmp / "DRAFT";
        write_file(draft, kDraft);
        file_size_limit = c.limit;
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a == "DRAFT") a = draft;
        // The filter reads the draft from standard input.
        test::Started run = test::start_ktamro(tmp.path(), args, std::string(kDraft) + std::string(400, 'x') + "\n",
                                               {{"KTAMRO_EDITOR", "true"}}, limit_file_size);
        auto r = test::finish_ktamro(run);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(has(r.err, c.report)) << r.err;
        EXPECT_EQ(read_file(draft), kDraft);
        EXPECT_EQ(leftovers(tmp.path()), std::vector<std::string>{});
    }
}

// SIGTERM, SIGINT and SIGHUP in the modes without screens: status 1 exactly while nothing is in
// place, never a temporary left behind, and once the draft is framed no signal makes a failure.
TEST(SignalsE2E, EveryModeHasTheSameSignalRule) {
    TempDir tmp;
    const std::string draft = tmp / "DRAFT";
    add_program(tmp / "waiter", "#!/bin/sh\ntrap 'exit 1' TERM HUP\necho $$ > STARTED\n"
                                "i=0; while [ $i -lt 250 ]; do sleep 0.02; i=$((i+1)); done\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* editor;
        void (*in_child)();
        int sig;
        int status;
        const char* report;
    };
    const std::vector<std::string> email = {"--email", "--frame", "1", "--shadow", "0", draft};
    const Case cases[] = {
        {"--email, SIGTERM while the editor runs", email, "./waiter", nullptr, SIGTERM, 0, ""},
        {"--email, SIGHUP while the editor runs", email, "./waiter", nullptr, SIGHUP, 0, ""},
        {"the filter, SIGTERM while it reads", {"--frame", "1", "--shadow", "0"}, "true", endless_stdin, SIGTERM, 1,
         "interrupted by signal 15\n"},
        {"the filter, SIGINT while it reads", {"--frame", "1", "--shadow", "0"}, "true", endless_stdin, SIGINT, 1,
         "interrupted by signal 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(draft, kDraft);
        std::remove((tmp / "STARTED").c_str());
        test::Started run = test::start_ktamro(tmp.path(), c.args, "", {{"KTAMRO_EDITOR", c.editor}}, c.in_child);
        if (c.in_child) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        else
            for (int i = 0; i < 500 && !file_exists(tmp / "STARTED"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(run.pid, c.sig);
        auto r = test::finish_ktamro(run);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.report);
        if (c.status == 0) { EXPECT_NE(read_file(draft), kDraft) << "the draft is framed"; }
        EXPECT_EQ(leftovers(tmp.path()), std::vector<std::string>{});
    }
}

// SIGTERM at random moments of `--email --frame N --shadow M`: the draft is the old one and the
// status 1 (or 143, before the handlers are set), or the framed one and the status 0; no
// temporary is ever left beside it.
TEST(SignalsE2E, EmailWithStylesGivenLeavesNoTemporary) {
    TempDir tmp;
    const std::string draft = tmp / "DRAFT";
    const std::vector<std::string> args = {"--email", "--frame", "1", "--shadow", "0", draft};
    write_file(draft, kDraft);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        write_file(draft, kDraft);
        test::Started run = test::start_ktamro(tmp.path(), args, "", {{"KTAMRO_EDITOR", "true"}});
        test::finish_ktamro(run);
    }
    const std::string framed = read_file(draft);
    auto run_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 5;
    std::mt19937 rng(4);
    std::uniform_int_distribution<long> delay(0, run_us);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        write_file(draft, kDraft);
        test::Started run = test::start_ktamro(tmp.path(), args, "", {{"KTAMRO_EDITOR", "true"}});
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        kill(run.pid, SIGTERM);
        auto r = test::finish_ktamro(run);
        const std::string now = read_file(draft);
        if (now == framed) EXPECT_EQ(r.status, 0) << r.err;
        else {
            EXPECT_EQ(now, kDraft);
            EXPECT_TRUE(r.status == 1 || r.status == 128 + SIGTERM) << r.status;
        }
        ASSERT_EQ(leftovers(tmp.path()), std::vector<std::string>{});
    }
}

// With no file descriptor free the report says so; a KTAMRO.CFG that is truly missing keeps
// its own report.
TEST(DescriptorsE2E, TheReportNamesTheRealCause) {
    struct Case {
        const char* name;
        void (*in_child)();
        bool config_there;
        const char* report;
    };
    const Case cases[] = {
        {"no file descriptor free", no_free_descriptor, true, "ktamro: no file descriptor is free to open "},
        {"KTAMRO.CFG missing", nullptr, false, "Error opening "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        if (!c.config_there) std::remove((t.tmp / "KTAMRO.CFG").c_str());
        test::Started run = test::start_ktamro(t.work(), {"MESSAGE.TXT", "REPLY.TXT"}, "Dk",
                                               {{"HOME", t.tmp.path()}, {"XDG_CONFIG_HOME", ""}}, c.in_child);
        auto r = test::finish_ktamro(run);
        // A dynamically linked binary (the sanitizer build) cannot load its libraries first.
        if (has(r.err, "error while loading shared libraries")) GTEST_SKIP() << "the binary is linked dynamically";
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind(c.report, 0), 0u) << r.err;
        EXPECT_EQ(has(r.err, "Error opening"), !c.config_there) << r.err;
    }
}
