// SPDX-License-Identifier: MIT
// A new user's first minutes: wrong options get a hint, --show prints a reply as UTF-8, and
// the bundled examples can be tried again and again without changing the source tree.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "e2e/run_binary.h"

using test::read_file;
using test::run_ktamro;
using test::TempDir;

namespace {

const char kHint[] = "Usage: ktamro MESSAGE-FILE [REPLY-FILE ...]; ktamro --help tells more\n";

// Every file under dir with its bytes.
std::map<std::string, std::string> tree(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().string()] = read_file(entry.path().string());
    return files;
}

}  // namespace

TEST(FirstRunE2E, ArgumentsThatLookLikeOptions) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {"unknown long option", {"--bogus"}, 2, "ktamro: unknown option --bogus\n" + std::string(kHint)},
        {"after a file name", {"MSG.TXT", "--frames=2"}, 2, "ktamro: unknown option --frames=2\n" + std::string(kHint)},
        {"after --check", {"--check", "--x"}, 2, "ktamro: unknown option --x\n" + std::string(kHint)},
        {"--show without a file", {"--show"}, 2, "ktamro: --show takes one file\n" + std::string(kHint)},
        // One dash or a slash can be a DOS file name or switch: a run, which finds no KTAMRO.CFG.
        {"one dash", {"-v"}, 1, ""},
        {"a slash switch", {"/x"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        test::TempDir::mkdirs(tmp / "a/b");
        auto r = run_ktamro(tmp / "a/b", c.args, "k");
        EXPECT_EQ(r.status, c.status);
        if (c.status == 2) {
            EXPECT_EQ(r.err, c.err);
        } else {
            EXPECT_NE(r.err.find("Error opening"), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.out, "");
    }
}

TEST(FirstRunE2E, ShowPrintsAReplyAsUtf8) {
    TempDir tmp;
    test::write_file(tmp / "R.TXT", std::string("On x\r\n\xC9\xCD\xCD[\xFE]\xCD[\x12]\xCD\xBB\r\nlone\rcr\n\x01\x1A") + "end");
    auto r = run_ktamro(tmp.path(), {"--show", tmp / "R.TXT"}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "On x\n╔══[■]═[↕]═╗\nlone♪cr\n☺→end");
    auto missing = run_ktamro(tmp.path(), {"--show", tmp / "NO\x1b]52.TXT"}, "");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "ktamro: cannot read " + tmp / "NO\\x1b]52.TXT" + "\n");
}

// Each example twice, as the README gives it: the same reply both times, no copy left behind,
// examples/ unchanged.
TEST(FirstRunE2E, TryingEveryExampleTwiceLeavesTheTreeAsItWas) {
    const std::string examples = std::string(KTAMRO_SOURCE_DIR) + "/examples";
    const auto before = tree(examples);
    const std::map<std::string, const char*> replies = {
        {"default", "WORK/REPLY.TXT"}, {"megaread", "MR/message.txt"},        {"slmr", "SLMR/REPLY.TXT"},
        {"olx", "OLX/REPLY.TXT"},      {"speed", "SR$REPLY/001.rep"},          {"bluewave", "BW/WORK/REPLY/1.002"},
    };
    for (const char* reader : {"default", "megaread", "slmr", "olx", "speed", "bluewave"}) {
        SCOPED_TRACE(reader);
        std::string shown[2];
        for (std::string& out : shown) {
            TempDir tmp;
            std::string cmd = "printf D | KTAMRO_BIN='" + std::string(KTAMRO_BINARY) + "' TMPDIR='" + tmp.path() +
                              "' '" + KTAMRO_SOURCE_DIR + "/scripts/try' " + reader + " > '" + (tmp / "out") + "'";
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
            out = read_file(tmp / "out");
            EXPECT_EQ(out.substr(0, out.find('\n')), "ktamro ended with status 0; the reply it wrote (" +
                                                        std::string(replies.at(reader)) + " in a copy of examples/" +
                                                        reader + "):");
            EXPECT_EQ(tree(tmp.path()).size(), 1u) << "the copy is left behind";
        }
        EXPECT_NE(shown[0].find(" wrote to Nora Whitfield\n"), std::string::npos) << shown[0];
        EXPECT_NE(shown[0].find("[ K-Tamro v2.2 ]"), std::string::npos) << shown[0];
        EXPECT_EQ(shown[0], shown[1]);
    }
    EXPECT_TRUE(tree(examples) == before) << "a run changed examples/";
}

// Keys that run out (as Ctrl-C does on a terminal): status 1, and scripts/try says no reply came.
TEST(FirstRunE2E, TryingWithoutAReplySaysSo) {
    TempDir tmp;
    std::string cmd = "KTAMRO_BIN='" + std::string(KTAMRO_BINARY) + "' TMPDIR='" + tmp.path() + "' '" +
                      KTAMRO_SOURCE_DIR + "/scripts/try' default </dev/null >'" + (tmp / "out") + "' 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
    EXPECT_EQ(read_file(tmp / "out"), "ktamro ended with status 1: no reply was written (Ctrl-C, or the report above)\n");
    EXPECT_EQ(tree(tmp.path()).size(), 1u) << "the copy is left behind";
}
