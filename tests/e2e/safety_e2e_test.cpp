// SPDX-License-Identifier: MIT
// How the binary meets the rest of the system: the editor it starts and how its words reach the
// shell, its exit status under signals, what kill -9 leaves, over-long KTAMRO.CFG values, whose
// reply it may replace, and what its reports send to a terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <grp.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <thread>

#include "e2e/run_binary.h"

using test::file_exists;
using test::read_file;
using test::run_ktamro;
using test::TempDir;
using test::write_file;

namespace {

const std::vector<std::string> kWithEditor = {"MESSAGE.TXT", "REPLY.TXT", "DEFAULT", "x"};
const char kOldReply[] = "old reply\r\n";

std::string new_reply() { return read_file(std::string(KTAMRO_SOURCE_DIR) + "/tests/golden/e2e/default-D.reply"); }

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The entries of dir that are temporaries of the writer.
std::vector<std::string> temporaries(const std::string& dir) {
    std::vector<std::string> found;
    for (const std::string& name : test::dir_entries(dir))
        if (name.rfind(".ktamro-", 0) == 0) found.push_back(name);
    return found;
}

// Waits up to five seconds for a file to appear.
bool wait_for_file(const std::string& path) {
    for (int i = 0; i < 500 && !file_exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return file_exists(path);
}

void add_program(const std::string& path, const std::string& script) {
    write_file(path, script);
    chmod(path.c_str(), 0755);
}

}  // namespace

// The default example with a bin directory of the test's programs first on PATH.
class SafetyE2E : public ::testing::Test {
protected:
    SafetyE2E() {
        test::copy_example("default", tmp.path());
        add_program(tmp / "bin/true", "#!/bin/sh\nexit 0\n");
    }
    std::string work() const { return tmp / "WORK"; }
    std::vector<std::pair<std::string, std::string>> env() const { return {{"PATH", tmp / "bin" + ":/usr/bin:/bin"}}; }
    void set_editor(const std::string& editor) const { test::prepend_key(tmp / "KTAMRO.CFG", "[MAIL EDITOR]", editor); }
    TempDir tmp;
};

// Files unpacked from mail packets land in the work directory; none of them is taken for the
// editor unless the command names it.
TEST_F(SafetyE2E, TheEditorIsNeverTakenFromTheWorkDirectoryByABareWord) {
    struct Case {
        const char* name;
        const char* editor;
        bool pwned;         // the work directory's TRUE.BAT ran
        const char* err;    // the run's standard error, $BIN filled in
        const char* check;  // what --check says of the editor
    };
    const Case cases[] = {
        {"TRUE.BAT beside the reply", "true REPLY.TXT", false, "", "run as: '$BIN/true' 'REPLY.TXT'"},
        {"a program on no PATH", "nosuch REPLY.TXT", false,
         "Cannot start editor: NOSUCH: not found on PATH nor beside KTAMRO.CFG\n",
         "cannot start: NOSUCH: not found on PATH nor beside KTAMRO.CFG"},
        {"named with its directory", ".\\true.bat REPLY.TXT", true, "", "run as: /bin/sh '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir::mkdirs(work());
        std::remove((tmp / "PWN").c_str());
        write_file(work() + "/TRUE.BAT", "echo HIJACKED > '" + (tmp / "PWN") + "'\n");  // no execute bit
        write_file(work() + "/true.com", "");
        write_file(tmp / "KTAMRO.CFG", read_file(std::string(KTAMRO_SOURCE_DIR) + "/examples/default/KTAMRO.CFG"));
        set_editor(c.editor);
        auto expand = [&](std::string s) {
            size_t at = s.find("$BIN");
            return at == std::string::npos ? s : s.replace(at, 4, tmp / "bin");
        };

        std::vector<std::string> check_args = {"--check"};
        check_args.insert(check_args.end(), kWithEditor.begin(), kWithEditor.end());
        auto check = run_ktamro(work(), check_args, "", env());
        EXPECT_TRUE(has(check.out, expand(c.check))) << check.out;

        auto r = run_ktamro(work(), kWithEditor, "D", env());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, expand(c.err));
        EXPECT_EQ(read_file(work() + "/REPLY.TXT"), new_reply());
        EXPECT_EQ(file_exists(tmp / "PWN"), c.pwned);
    }
}

// The editor's words reach the shell as COMMAND.COM would pass them: quoted, but for < > >> |.
TEST_F(SafetyE2E, EditorWordsArePlainTextButTheRedirections) {
    struct Case {
        const char* name;
        const char* editor;  // upper-cased by the loader, as every KTAMRO.CFG value
        const char* out;     // OUT.TXT afterwards
    };
    const Case cases[] = {
        {"a quote", "echo it's >OUT.TXT", "IT'S\n"},
        {"a glob", "echo A* > OUT.TXT", "A*\n"},
        {"a semicolon", "echo A;touch PWN > OUT.TXT", "A;TOUCH PWN\n"},
        {"command substitution", "echo $(touch PWN) > OUT.TXT", "$(TOUCH PWN)\n"},
        {"backticks", "echo `touch PWN` > OUT.TXT", "`TOUCH PWN`\n"},
        {"an ampersand", "echo A & touch PWN > OUT.TXT", "A & TOUCH PWN\n"},
        {"a pipe and an append", "echo it's | tr I X >> OUT.TXT", "XT'S\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove((work() + "/OUT.TXT").c_str());
        write_file(work() + "/ABC.TXT", "");
        write_file(tmp / "KTAMRO.CFG", read_file(std::string(KTAMRO_SOURCE_DIR) + "/examples/default/KTAMRO.CFG"));
        set_editor(c.editor);
        auto r = run_ktamro(work(), kWithEditor, "D", env());
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file(work() + "/OUT.TXT"), c.out);
        EXPECT_FALSE(file_exists(work() + "/PWN"));
    }
}

// While the editor runs the reply is in place: the program waits as system(3) does, passes
// SIGTERM and SIGHUP on to the editor, and ends with status 0.
TEST_F(SafetyE2E, SignalsWhileTheEditorRunsEndTheRunWithStatusZero) {
    struct Case {
        const char* name;
        int sig;
        bool passed_on;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, true},
        {"SIGHUP", SIGHUP, true},
        {"SIGINT", SIGINT, false},
        {"SIGQUIT", SIGQUIT, false},
    };
    // The editor notes that it runs, then waits for FINISH or for a signal it records.
    add_program(tmp / "bin/waiter",
                "#!/bin/sh\ntrap 'echo got > GOT; exit 0' TERM HUP\necho $$ > STARTED\n"
                "i=0; while [ ! -e FINISH ] && [ $i -lt 400 ]; do sleep 0.02; i=$((i+1)); done\n");
    set_editor("waiter");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"STARTED", "FINISH", "GOT"}) std::remove((work() + "/" + f).c_str());
        write_file(work() + "/REPLY.TXT", kOldReply);
        test::Started run = test::start_ktamro(work(), kWithEditor, "D", env());
        ASSERT_TRUE(wait_for_file(work() + "/STARTED"));
        kill(run.pid, c.sig);
        if (!c.passed_on) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            write_file(work() + "/FINISH", "");
        }
        auto r = test::finish_ktamro(run);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(file_exists(work() + "/GOT"), c.passed_on);
        EXPECT_EQ(read_file(work() + "/REPLY.TXT"), new_reply());
    }
}

// The editor starts with the signal dispositions and the mask the program started with: a
// signal ignored then (nohup, a background job) is ignored for it too, whether or not the run
// caught it meanwhile, and nothing the run blocked stays blocked.
TEST_F(SafetyE2E, TheEditorInheritsTheSignalsAsTheProgramGotThem) {
    // exec: the shell blocks signals of its own while it waits for a command.
    add_program(tmp / "bin/sigs", "#!/bin/sh\nexec awk '/^SigIgn/ {print $2 > \"IGNORED\"} "
                                  "/^SigBlk/ {print $2 > \"BLOCKED\"}' /proc/self/status\n");
    set_editor("sigs");
    test::Started run = test::start_ktamro(work(), kWithEditor, "D", env(), [] {
        for (int sig : {SIGHUP, SIGUSR1, SIGRTMIN}) std::signal(sig, SIG_IGN);
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGUSR2);
        sigprocmask(SIG_BLOCK, &block, nullptr);
    });
    auto r = test::finish_ktamro(run);
    ASSERT_EQ(r.status, 0) << r.err;
    const unsigned long long ignored = std::stoull(read_file(work() + "/IGNORED"), nullptr, 16);
    const unsigned long long blocked = std::stoull(read_file(work() + "/BLOCKED"), nullptr, 16);
    struct Case {
        const char* name;
        int sig;
        bool ignored;
        bool blocked;
    };
    const Case cases[] = {
        {"SIGHUP, caught by the run", SIGHUP, true, false},
        {"SIGUSR1", SIGUSR1, true, false},
        {"SIGRTMIN", SIGRTMIN, true, false},
        {"SIGTERM, caught by the run", SIGTERM, false, false},
        {"SIGUSR2, blocked at start", SIGUSR2, false, true},
        {"SIGPIPE, blocked by the run", SIGPIPE, false, false},
        {"SIGXFSZ, blocked by the run", SIGXFSZ, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((ignored >> (c.sig - 1)) & 1, c.ignored ? 1u : 0u);
        EXPECT_EQ((blocked >> (c.sig - 1)) & 1, c.blocked ? 1u : 0u);
    }
}

// A SIGTERM at a random moment: status 1 exactly when the old reply is still in place.
TEST_F(SafetyE2E, SigtermAtRandomMomentsTellsWhetherTheReplyWasWritten) {
    // Runs of the usual length, to spread the signals over a whole run.
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) run_ktamro(work(), {"MESSAGE.TXT", "REPLY.TXT"}, "D");
    auto run_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 5;
    std::mt19937 rng(14);
    std::uniform_int_distribution<long> delay(0, run_us);
    int written = 0, kept = 0;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        write_file(work() + "/REPLY.TXT", kOldReply);
        test::Started run = test::start_ktamro(work(), {"MESSAGE.TXT", "REPLY.TXT"}, "D");
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        kill(run.pid, SIGTERM);
        auto r = test::finish_ktamro(run);
        std::string reply = read_file(work() + "/REPLY.TXT");
        if (r.status == 1 || r.status == 128 + SIGTERM) {
            // Before its handlers are set (the process is just starting), the signal ends it.
            ++kept;
            EXPECT_EQ(r.err, r.status == 1 ? "interrupted by signal 15\n" : "");
            EXPECT_EQ(reply, kOldReply);
        } else {
            ++written;
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(r.err == "" || r.err == "interrupted by signal 15 after the reply was written\n") << r.err;
            EXPECT_EQ(reply, new_reply());
        }
        EXPECT_EQ(temporaries(work()), std::vector<std::string>{});
    }
    RecordProperty("runs_ended_with_the_reply_written", written);
    RecordProperty("runs_ended_with_the_old_reply", kept);
}

// kill -9 at random moments, on the file systems at hand: the reply is the old one or the whole
// new one. A temporary has a name only between its link and the rename, and holds the whole new
// reply then (without O_TMPFILE: all the while); the next write in the directory removes one
// whose process is gone.
TEST(KillNineE2E, NoTemporaryOutlivesTheRuns) {
    const char* bases[] = {"/tmp", "/dev/shm"};
    for (const char* base : bases) {
        SCOPED_TRACE(base);
        if (access(base, W_OK) != 0) continue;
        TempDir tmp(base);
        test::copy_example("default", tmp.path());
        const std::string work = tmp / "WORK";
        const std::string fresh = new_reply();
        const bool anonymous = test::anonymous_files_in(work);
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) run_ktamro(work, {"MESSAGE.TXT", "REPLY.TXT"}, "D");
        auto run_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 5;
        std::mt19937 rng(9);
        std::uniform_int_distribution<long> delay(0, run_us);
        std::set<std::string> named;
        for (int i = 0; i < 200; ++i) {
            SCOPED_TRACE("run " + std::to_string(i));
            write_file(work + "/REPLY.TXT", kOldReply);
            test::Started run = test::start_ktamro(work, {"MESSAGE.TXT", "REPLY.TXT"}, "D");
            std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
            kill(run.pid, SIGKILL);
            test::finish_ktamro(run);
            std::string reply = read_file(work + "/REPLY.TXT");
            EXPECT_TRUE(reply == kOldReply || reply == fresh) << "a torn reply";
            for (const std::string& name : temporaries(work)) {
                named.insert(name);
                if (anonymous) {
                    EXPECT_EQ(read_file(work + "/" + name), fresh) << name << " holds a half-written reply";
                }
            }
        }
        auto r = run_ktamro(work, {"MESSAGE.TXT", "REPLY.TXT"}, "D");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(temporaries(work), std::vector<std::string>{});
        RecordProperty(std::string("runs_that_left_a_named_temporary_in_") + base, static_cast<int>(named.size()));
    }
}

// A value of KTAMRO.CFG that is used and does not fit its variable ends the run: cut, it would
// name another file.
TEST(ConfigurationE2E, OverLongValuesAreRefusedNotCut) {
    const std::string p67(67, 'P');
    struct Case {
        const char* name;
        const char* key;
        std::string value;
        const char* report;
    };
    const Case cases[] = {
        {"80-character reader configuration", "[CONFIGURATION FILE]", "C:\\" + p67 + "\\SLMR.CFGX",
         "Error in C:\\KTAMRO.CFG.  [CONFIGURATION FILE] is longer than 79 characters.\n"},
        {"80-character reader name", "[MAIL READERS NAME]", "SLMR" + std::string(76, ' '),
         "Error in C:\\KTAMRO.CFG.  [MAIL READERS NAME] is longer than 79 characters.\n"},
        {"5-character quote string", "[QUOTE STRING]", ">>>>>",
         "Error in C:\\KTAMRO.CFG.  [QUOTE STRING] is longer than 4 characters.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        test::copy_example("slmr", tmp.path());
        // The file a cut path would name, with a reply of its own that must stay as it is.
        write_file(tmp / p67 + "/SLMR.CFG", "QUOTEDFILE   = C:\\" + p67 + "\\Q.TXT\nREPLYFILE    = C:\\" + p67 + "\\R.TXT\n");
        write_file(tmp / p67 + "/R.TXT", kOldReply);
        test::prepend_key(tmp / "KTAMRO.CFG", c.key, c.value);
        std::string before = read_file(tmp / "SLMR/REPLY.TXT");
        auto r = run_ktamro(tmp / "SLMR", {}, "D", {{"KTAMRO_DRIVE_C", tmp.path()}});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.report);
        EXPECT_EQ(read_file(tmp / p67 + "/R.TXT"), kOldReply);
        EXPECT_EQ(read_file(tmp / "SLMR/REPLY.TXT"), before);
    }
}

namespace {

constexpr uid_t kNobody = 65534;

// In the child: the user nobody, or status 125 when that user cannot be had or cannot reach
// the binary.
void become_nobody() {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(125);
    if (access(KTAMRO_BINARY, X_OK) != 0) _exit(125);
}

}  // namespace

// The write check asks for the user's real permission: a file the user may not write is not
// replaced, whoever owns the directory.
TEST(WriteCheckE2E, OnlyAFileTheUserMayWriteIsReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of two users";
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
        bool replaced;
    };
    const Case cases[] = {
        {"root's 0644 file in the user's directory", 0, 0644, false},
        {"root's 0666 file", 0, 0666, true},
        {"the user's 0644 file", kNobody, 0644, true},
        {"the user's read-only file", kNobody, 0444, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        test::copy_example("default", tmp.path());
        chmod(tmp.path().c_str(), 0755);
        ASSERT_EQ(chown((tmp / "WORK").c_str(), kNobody, kNobody), 0);
        write_file(tmp / "WORK/REPLY.TXT", kOldReply);
        ASSERT_EQ(chown((tmp / "WORK/REPLY.TXT").c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod((tmp / "WORK/REPLY.TXT").c_str(), c.mode), 0);
        test::Started run = test::start_ktamro(tmp / "WORK", {"MESSAGE.TXT", "REPLY.TXT"}, "Dk", {}, become_nobody);
        auto r = test::finish_ktamro(run);
        if (r.status == 125) GTEST_SKIP() << "nobody cannot run " << KTAMRO_BINARY;
        EXPECT_EQ(r.status, c.replaced ? 0 : 1);
        EXPECT_EQ(r.err, c.replaced ? "" : "Error opening REPLY.TXT\n");
        EXPECT_EQ(read_file(tmp / "WORK/REPLY.TXT") == kOldReply, !c.replaced);
        EXPECT_EQ(temporaries(tmp / "WORK"), std::vector<std::string>{});
    }
}

// A file name in a report reaches the terminal with its control characters escaped.
TEST_F(SafetyE2E, ReportsEscapeControlCharactersInFileNames) {
    struct Case {
        const char* name;
        const char* file;
        const char* shown;
    };
    const Case cases[] = {
        {"OSC 52 clipboard write", "NO\x1b]52;c;SU5KRUNU\a", "NO\\x1b]52;c;SU5KRUNU\\x07"},
        {"C1 CSI in UTF-8", "NO\xc2\x9b" "31m", "NO\\xc2\\x9b31m"},
        {"raw C1 CSI", "NO\x9b" "31m", "NO\\x9b31m"},
        {"carriage return", "NO\rFAKE", "NO\\x0dFAKE"},
        {"tab and DEL", "NO\t\x7f", "NO\\x09\\x7f"},
        {"UTF-8 letters stay", "N\xc3\x96.TXT", "N\xc3\x96.TXT"},
        {"a code page 437 byte stays", "N\xaf.TXT", "N\xaf.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run_ktamro(work(), {c.file, "REPLY.TXT"}, "Dk");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, std::string("Error opening ") + c.shown + "\n");
    }
}
