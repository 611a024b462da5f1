// SPDX-License-Identifier: MIT
// What a run says about KTAMRO.CFG: one that is a directory named by its own path, no "keyboard
// input ended" after a report, the note a bare ktamro adds, a CR-only file, a long HOME.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run_binary.h"

using test::read_file;
using test::run_ktamro;
using test::TempDir;
using test::write_file;

namespace {

const char kNote[] = "A mail program starts K-Tamro with the message to answer; see ktamro --help.\n";
const std::string kLongHome(70, 'h');  // with the temporary directory, a user path over 79 characters

std::string golden_reply() { return read_file(std::string(KTAMRO_SOURCE_DIR) + "/tests/golden/e2e/default-D.reply"); }

// The default tree's KTAMRO.CFG with each CR LF written as CR alone.
void cr_only(const std::string& cfg) {
    std::string text = read_file(cfg), out;
    for (char c : text)
        if (c != '\n') out += c;
    write_file(cfg, out);
}

}  // namespace

TEST(ConfigReportsE2E, WhatARunSaysAboutItsKtamroCfg) {
    struct Case {
        const char* name;
        void (*setup)(const TempDir& tmp);  // on the default tree in tmp
        const char* cwd;
        std::vector<std::string> args;
        int status;
        std::string err;  // $T is the temporary directory; "*" for any
        bool replied;     // REPLY.TXT is the reply of the default tree
    };
    const std::string make_sure =
        "Make sure KTAMRO.CFG is in the C: or C:\\WORK directory, or in $T/" + kLongHome + "/.config/ktamro\n"
        "Press any key to continue...\n";
    const std::vector<std::string> reply_args = {"MESSAGE.TXT", "REPLY.TXT"};
    const Case cases[] = {
        {"KTAMRO.CFG a directory: reported by its own path",
         [](const TempDir& tmp) {
             std::remove((tmp / "KTAMRO.CFG").c_str());
             TempDir::mkdirs(tmp / "KTAMRO.CFG");
         },
         "WORK", reply_args, 1, "Error opening C:\\KTAMRO.CFG: a directory, not a file\n" + make_sure, false},
        {"a directory passed over for the next place's file",
         [](const TempDir& tmp) {
             write_file(tmp / "WORK/KTAMRO.CFG", read_file(tmp / "KTAMRO.CFG"));
             std::remove((tmp / "KTAMRO.CFG").c_str());
             TempDir::mkdirs(tmp / "KTAMRO.CFG");
         },
         "WORK", reply_args, 0, "", true},
        {"no KTAMRO.CFG with keys piped: the report alone",
         [](const TempDir& tmp) { std::remove((tmp / "KTAMRO.CFG").c_str()); },
         "WORK", reply_args, 1, "Error opening C:\\WORK\\KTAMRO.CFG\n" + make_sure, false},
        {"a bare ktamro: the report and one line",
         [](const TempDir& tmp) { std::remove((tmp / "KTAMRO.CFG").c_str()); },
         "WORK", {}, 1, "Error opening C:\\WORK\\KTAMRO.CFG\n" + make_sure + kNote, false},
        {"a bare ktamro that finds its KTAMRO.CFG: no note", [](const TempDir&) {}, "WORK", {}, 1,
         "keyboard input ended\n", false},
        {"a CR-only KTAMRO.CFG", [](const TempDir& tmp) { cr_only(tmp / "KTAMRO.CFG"); }, "WORK", reply_args, 0, "",
         true},
        {"the user's own KTAMRO.CFG under a long HOME",
         [](const TempDir& tmp) {
             write_file(tmp / kLongHome + "/.config/ktamro/KTAMRO.CFG", read_file(tmp / "KTAMRO.CFG"));
             std::remove((tmp / "KTAMRO.CFG").c_str());
         },
         "WORK", reply_args, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        test::copy_example("default", tmp.path());
        c.setup(tmp);
        // The menus take D when the run gets that far; otherwise the keys run out at once.
        auto r = run_ktamro(tmp / c.cwd, c.args, c.replied ? "D" : "",
                            {{"KTAMRO_DRIVE_C", tmp.path()}, {"HOME", tmp / kLongHome}, {"XDG_CONFIG_HOME", ""}});
        EXPECT_EQ(r.status, c.status);
        std::string err = c.err;
        for (size_t at; (at = err.find("$T")) != std::string::npos;) err.replace(at, 2, tmp.path());
        EXPECT_EQ(r.err, err);
        EXPECT_EQ(read_file(tmp / "WORK/REPLY.TXT") == golden_reply(), c.replied);
    }
}
