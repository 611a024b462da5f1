// SPDX-License-Identifier: MIT
// The run in order: paths from the current directory, the cc:Mail switch, the MegaReader
// paths, the frame-5 shadow rule and the editor choice.
#include "driver/ktamro.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "e2e/run_binary.h"
#include "test_support.h"

using test::read_file;
using test::TempDir;
using test::write_file;

namespace {

const char kMessage[] =
    "Date: 04-23-96\nFrom: Dale Brook                  x\nTo: Nora Whitfield               y\n-------\nHello\n";

// What chmod +x adds under the usual umask 022.
constexpr std::filesystem::perms kExecutable =
    std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec | std::filesystem::perms::others_exec;

}  // namespace

class DriverTest : public ::testing::Test {
protected:
    DriverTest() : drive("KTAMRO_DRIVE_C", tmp.path()) {}

    // Runs the program with the arguments (argv[0] added) and keys; returns the exit status.
    int run(std::vector<const char*> args, const std::string& keys = "D") {
        test::Program program(keys);
        args.insert(args.begin(), "ktamro");
        try {
            return ktamro_run(static_cast<int>(args.size()), args.data());
        } catch (const RunEnd& e) {
            return e.status;
        }
    }
    TempDir tmp;
    test::EnvVar drive;
};

TEST_F(DriverTest, DefaultReaderWithOneArgumentRepliesIntoTheSameFile) {
    write_file(tmp / "KTAMRO.CFG", "[WORK DIRECTORY]\nC:\\\n");
    write_file(tmp / "work/MSG.TXT", kMessage);
    tmp.enter("work");
    EXPECT_EQ(run({"MSG.TXT"}), 0);
    const std::string reply = read_file(tmp / "work/MSG.TXT");
    EXPECT_EQ(reply.substr(0, 48), "On 04-23-96 Dale Brook wrote to Nora Whitfield\r\n");
    EXPECT_EQ(reply.substr(48, 1), "\xC9") << "the double frame";
    EXPECT_EQ(reply.find_first_of("\xB0\xB1\xB2\xDB"), std::string::npos) << "no shadow";
}

// A message file cut at the 6000-character buffer is quoted up to its last whole line, and
// the run tells how much after it ends; a file read whole tells nothing.
TEST_F(DriverTest, AMessageCutAtTheBufferIsNoted) {
    struct Case {
        const char* name;
        int lines;        // lines of 70 characters after the header
        const char* note;
    } cases[] = {
        {"87 lines: 84 quoted", 87, "quoted the first 5979 characters of MSG.TXT, 3 lines left out\n"},
        {"80 lines fit", 80, ""},
    };
    write_file(tmp / "KTAMRO.CFG", "[WORK DIRECTORY]\nC:\\\n");
    tmp.enter("work");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kMessage;
        for (int i = 0; i < c.lines; ++i) text += std::string(69, static_cast<char>('a' + i % 26)) + "\n";
        write_file(tmp / "work/MSG.TXT", text);
        take_stderr_reports();
        EXPECT_EQ(run({"MSG.TXT", "OUT.TXT"}), 0);
        EXPECT_EQ(take_stderr_reports(), c.note);
    }
}

TEST_F(DriverTest, AtTheDriveRootTheParentIsTheDriveAlone) {
    write_file(tmp / "KTAMRO.CFG", "[WORK DIRECTORY]\nC:\\\n");
    write_file(tmp / "MSG.TXT", kMessage);
    tmp.enter();
    EXPECT_EQ(run({"MSG.TXT", "OUT.TXT"}), 0);
    EXPECT_TRUE(test::file_exists(tmp / "OUT.TXT"));
}

TEST_F(DriverTest, MegaReaderPathsInTheWorkDirectory) {
    for (const char* workdir : {"C:\\MR", "C:\\MR\\"}) {
        SCOPED_TRACE(workdir);
        write_file(tmp / "KTAMRO.CFG", std::string("[MAIL READERS NAME]\nMEGAREAD\n[WORK DIRECTORY]\n") + workdir + "\n");
        write_file(tmp / "MR/REFER.TXT", "Date: 04-23-1996\nFrom: A B                       \nTo: C D                      \n   Read: 0\nText\n");
        tmp.enter("MR");
        EXPECT_EQ(run({"X"}), 0);
        EXPECT_EQ(read_file(tmp / "MR/message.txt").substr(0, 20), "On 04-23-1996 A B wr");
    }
}

TEST_F(DriverTest, CcMailReadsNoConfigurationAndOpensTheSwitchAsItsFile) {
    write_file(tmp / "KTAMRO.CFG", "[MAIL READERS NAME]\nMEGAREAD\n");  // would fail if it were read
    tmp.enter("work");
    EXPECT_EQ(run({"/ccmail"}, "Dk"), 1);
    EXPECT_EQ(take_stderr_reports(), "Error opening /ccmail\n");
}

TEST_F(DriverTest, WindowsFrameRaisesALighterShadow) {
    write_file(tmp / "KTAMRO.CFG", "[WORK DIRECTORY]\nC:\\\n");
    write_file(tmp / "work/MSG.TXT", kMessage);
    tmp.enter("work");
    // Q, Up (wraps to Windows), Enter, Enter (shadow style #1).
    EXPECT_EQ(run({"MSG.TXT"}, std::string("Q\0\x48\r\r", 5)), 0);
    const std::string reply = read_file(tmp / "work/MSG.TXT");
    EXPECT_NE(reply.find('\xDB'), std::string::npos) << "the block shadow beside the frame";
    EXPECT_NE(reply.find('\xDF'), std::string::npos) << "and below it";
    EXPECT_EQ(reply.find('\xB1'), std::string::npos) << "not the medium shade chosen";
}

TEST_F(DriverTest, EditorChoice) {
    struct Case {
        const char* name;
        const char* config;
        std::vector<const char*> args;
        bool batch_runs;
        bool editor_runs;
        bool notice;
    } cases[] = {
        {"/e runs ktedit.bat", "[MAIL READERS NAME]\nDEF\n", {"M.TXT", "R.TXT", "/e", "x"}, true, false, false},
        {"/E is no switch", "[MAIL READERS NAME]\nDEF\n", {"M.TXT", "R.TXT", "/E", "x"}, false, false, true},
        {"name in the third argument", "[MAIL READERS NAME]\nDEF\n", {"M.TXT", "R.TXT", "xDEFx", "x"}, false, true,
         false},
        {"empty name is in every argument", "", {"M.TXT", "R.TXT", "/E", "x"}, false, true, false},
        {"three arguments start nothing", "[MAIL READERS NAME]\nDEF\n", {"M.TXT", "R.TXT", "/e"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(tmp / "KTAMRO.CFG", std::string(c.config) + "[WORK DIRECTORY]\nC:\\\n[MAIL EDITOR]\nEDITOR.SH R.TXT\n");
        write_file(tmp / "work/M.TXT", kMessage);
        // Beside KTAMRO.CFG, where a bare program word is looked for after PATH.
        write_file(tmp / "ktedit.bat", "echo batch > batch.ran\n");
        write_file(tmp / "editor.sh", "#!/bin/sh\necho \"$1\" > editor.ran\n");
        std::error_code ec;
        std::filesystem::permissions(tmp / "editor.sh", kExecutable, std::filesystem::perm_options::add, ec);
        EXPECT_FALSE(ec) << "chmod +x editor.sh: " << ec.message();
        // The previous case's marks go; one that is not there is no error.
        std::filesystem::remove(tmp / "work/batch.ran", ec);
        std::filesystem::remove(tmp / "work/editor.ran", ec);
        tmp.enter("work");
        EXPECT_EQ(run(c.args), 0);
        EXPECT_EQ(test::file_exists(tmp / "work/batch.ran"), c.batch_runs);
        EXPECT_EQ(test::file_exists(tmp / "work/editor.ran"), c.editor_runs);
        if (c.editor_runs) {
            EXPECT_EQ(read_file(tmp / "work/editor.ran"), "R.TXT\n");
        }
        EXPECT_EQ(take_stderr_reports() == "Error locating Mail Editor\n", c.notice);
    }
}
