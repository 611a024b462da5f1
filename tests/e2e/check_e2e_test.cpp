// SPDX-License-Identifier: MIT
// --check against real runs: on every example tree the check names the reply file that the run
// then writes, and the editor command line it shows is the one the run starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "e2e/run_binary.h"

using test::read_file;
using test::run_ktamro;
using test::TempDir;

namespace {

// The host path --check printed for a role ("reply file (written)"), or "".
std::string host_of(const std::string& out, const std::string& role) {
    size_t at = out.find(role);
    if (at == std::string::npos) return "";
    size_t host = out.find("host ", at);
    size_t colon = out.find(':', host);
    return host == std::string::npos || colon == std::string::npos ? "" : out.substr(host + 5, colon - host - 5);
}

// The command line after "run as: ", or "".
std::string run_as(const std::string& out) {
    size_t at = out.find("run as: ");
    if (at == std::string::npos) return "";
    at += 8;
    return out.substr(at, out.find('\n', at) - at);
}


}  // namespace

TEST(CheckE2E, CheckAndRunAgreeOnTheReplyFileAndTheEditor) {
    struct Case {
        const char* name;
        const char* example;
        const char* cfg;  // the tree's KTAMRO.CFG
        const char* cwd;
        std::vector<std::string> args;  // four of them: the run starts the editor
        const char* reply;
    } cases[] = {
        {"default", "default", "KTAMRO.CFG", "WORK", {"MESSAGE.TXT", "REPLY.TXT", "DEFAULT", "x"}, "WORK/REPLY.TXT"},
        {"MegaReader", "megaread", "KTAMRO.CFG", "MR", {"x", "x", "MEGAREADER", "x"}, "MR/message.txt"},
        {"SLMR", "slmr", "KTAMRO.CFG", "SLMR", {"x", "x", "SLMR", "x"}, "SLMR/REPLY.TXT"},
        {"OLX", "olx", "KTAMRO.CFG", "OLX", {"x", "x", "OLX", "x"}, "OLX/REPLY.TXT"},
        {"SpeedRead", "speed", "SR/KTAMRO.CFG", "SR/WORK", {"x", "x", "SPEEDREAD", "x"}, "SR$REPLY/001.rep"},
        {"Blue Wave", "bluewave", "BW/KTAMRO.CFG", "BW/WORK", {"C:\\BW\\WORK\\REPLY\\1.001", "x", "BLUE WAVE", "x"},
         "BW/WORK/REPLY/1.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        test::copy_example(c.example, tmp.path());
        // The editor records how it was called; it lies on PATH, away from the work directory.
        test::write_file(tmp / "bin/record", "#!/bin/sh\necho \"$0 $*\" >> '" + (tmp / "editor.log") + "'\n");
        ASSERT_EQ(chmod((tmp / "bin/record").c_str(), 0755), 0);
        test::prepend_key(tmp / c.cfg, "[MAIL EDITOR]", "RECORD ONE C:\\TWO");
        const std::vector<std::pair<std::string, std::string>> env = {
            {"KTAMRO_DRIVE_C", tmp.path()}, {"PATH", tmp / "bin" + ":/usr/bin:/bin"}};

        std::vector<std::string> check_args = {"--check"};
        check_args.insert(check_args.end(), c.args.begin(), c.args.end());
        auto check = run_ktamro(tmp / c.cwd, check_args, "", env);
        ASSERT_EQ(check.status, 0) << check.out;
        EXPECT_EQ(host_of(check.out, "reply file (written)"), tmp / c.reply) << check.out;
        ASSERT_NE(run_as(check.out), "") << check.out;
        EXPECT_FALSE(test::file_exists(tmp / "editor.log"));

        // The command line --check shows, run by hand, does what the run's editor step does.
        std::string shown = "cd '" + (tmp / c.cwd) + "' && PATH='" + tmp / "bin" + ":/usr/bin:/bin' " + run_as(check.out);
        ASSERT_EQ(std::system(shown.c_str()), 0) << shown;
        std::string from_check = read_file(tmp / "editor.log");
        std::remove((tmp / "editor.log").c_str());

        std::string before = read_file(tmp / c.reply);
        auto run = run_ktamro(tmp / c.cwd, c.args, "D", env);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(read_file(tmp / c.reply), before);
        EXPECT_EQ(read_file(tmp / "editor.log"), from_check);
        EXPECT_NE(from_check, "");
    }
}

// What --check prints comes from KTAMRO.CFG and the readers' files: a control character there
// is shown escaped, never sent to the terminal.
TEST(CheckE2E, ValuesAreShownWithTheirControlCharactersEscaped) {
    TempDir tmp;
    test::copy_example("slmr", tmp.path());
    test::prepend_key(tmp / "KTAMRO.CFG", "[MAIL EDITOR]", "X\x1b]52;c;QQ\a");
    auto r = run_ktamro(tmp / "SLMR", {"--check"}, "", {{"KTAMRO_DRIVE_C", tmp.path()}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("[MAIL EDITOR]          \"X\\x1b]52;C;QQ\\x07\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}
