// SPDX-License-Identifier: MIT
// What a user at a shell gets: --help, --version, --check, the installed tree, the manual page.
#include <gtest/gtest.h>

#include "e2e/run_binary.h"

using test::run_ktamro;
using test::TempDir;
using test::TreeEdit;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(UserOptionsE2E, HelpAndVersion) {
    for (const char* opt : {"--help", "-h"}) {
        SCOPED_TRACE(opt);
        // The first argument is the directory the program starts in. No drive is set here, so the
        // help has to appear without a working tree.
        auto r = run_ktamro("/", {opt}, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(has(r.out, "Usage: ktamro MESSAGE-FILE [REPLY-FILE"));
        EXPECT_TRUE(has(r.out, "/ccmail"));
        EXPECT_TRUE(has(r.out, "KTAMRO_DRIVE_C"));
        EXPECT_TRUE(has(r.out, "Exit status"));
    }
    auto r = run_ktamro("/", {"--version"}, "");
    EXPECT_EQ(r.status, 0);
    // The whole output is compared, so this string has to change together with the program's
    // version.
    EXPECT_EQ(r.out, "ktamro 2.2.0\n");
}

TEST(UserOptionsE2E, CheckFindsTheFilesOfAWorkingTree) {
    TempDir tmp;
    test::copy_example("slmr", tmp.path());
    auto r = run_ktamro(tmp / "SLMR", {"--check"}, "", {{"KTAMRO_DRIVE_C", tmp.path()}});
    EXPECT_EQ(r.status, 0) << r.out;
    // The / binds tighter than the +, so the host path is built first and then joined to the
    // expected text.
    EXPECT_TRUE(has(r.out, "KTAMRO.CFG read: C:\\KTAMRO.CFG\n  host " + tmp / "KTAMRO.CFG")) << r.out;
    EXPECT_TRUE(has(r.out, "[MAIL READERS NAME]    \"SLMR\"")) << r.out;
    EXPECT_TRUE(has(r.out, "Readers selected by \"SLMR\": SLMR")) << r.out;
    EXPECT_TRUE(has(r.out, "message file (read)    C:\\SLMR\\QUOTE.TXT")) << r.out;
    EXPECT_TRUE(has(r.out, "reply file (written)   C:\\SLMR\\REPLY.TXT")) << r.out;
    EXPECT_TRUE(has(r.out, "Result: a run would find its files.")) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(UserOptionsE2E, CheckExplainsWhatIsMissing) {
    struct Case {
        const char* name;
        const char* example;
        const char* cwd;
        test::TreeChange prepare;  // made in the tree first
        const char* reason;
    } cases[] = {
        {"no KTAMRO.CFG", "default", "WORK", {TreeEdit::Remove, "KTAMRO.CFG"}, "Error opening C:\\WORK\\KTAMRO.CFG"},
        {"reader file missing", "speed", "SR/WORK", {TreeEdit::Remove, "SR$REPLY/$REPLY.SR"},
         "Error opening C:\\SR$REPLY\\$REPLY.SR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        test::copy_example(c.example, tmp.path());
        // An edit that failed would leave the tree complete, and the check would then rightly
        // succeed; stopping here keeps that from looking like a fault of --check.
        ASSERT_TRUE(test::change_tree(tmp.path(), c.prepare));
        auto r = run_ktamro(tmp / c.cwd, {"--check"}, "", {{"KTAMRO_DRIVE_C", tmp.path()}});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(has(r.out, c.reason)) << r.out;
        EXPECT_TRUE(has(r.out, "Result: a run would fail.")) << r.out;
        // Even a failing check must leave no reply in the tree.
        EXPECT_FALSE(test::file_exists(tmp / "SR$REPLY/001.rep"));
    }
}

TEST(UserOptionsE2E, InstallPutsBinaryManualAndExamplesInPlace) {
    TempDir prefix;
    // cmake --install only copies what is already built, so the build has to be finished before
    // this test runs. Errors still show, as only standard output is dropped.
    std::string cmd = std::string("cmake --install '") + KTAMRO_BUILD_DIR + "' --prefix '" + prefix.path() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* f : {"bin/ktamro", "share/man/man1/ktamro.1", "share/doc/ktamro/README.md",
                          "share/doc/ktamro/examples/default/KTAMRO.CFG", "share/doc/ktamro/examples/slmr/SLMR/QUOTE.TXT"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(test::file_exists(prefix / f));
    }
}

TEST(UserOptionsE2E, ManualPageRendersWithoutWarnings) {
    TempDir tmp;
    std::string cmd = std::string("groff -ww -man -Tutf8 '") + KTAMRO_SOURCE_DIR + "/doc/ktamro.1' >/dev/null 2>'" +
                      (tmp / "warnings") + "'";
    // This must come before the run below, where a shell that finds no groff would return a
    // failure status.
    if (std::system("command -v groff >/dev/null") != 0) GTEST_SKIP() << "groff is not installed";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // groff can warn and still exit with 0, so its captured error output must be empty as well.
    EXPECT_EQ(test::read_file(tmp / "warnings"), "");
}
