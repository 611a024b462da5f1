// SPDX-License-Identifier: MIT
// The KTAMRO.CFG loader: where it looks, the 240-character text, the key and value rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver/config_load.h"
#include "driver/report.h"
#include "test_support.h"

using test::TempDir;
using test::write_file;

namespace {

// The status is -1 when the load came back normally and the exit status when it ended the run.
struct Loaded {
    int status;
    std::string qconfig;  // the file read, or the place tried last
    Config config;
};

// Loads with the parent directory tmp and the current directory tmp/work; a failure is
// reported as the run reports it.
Loaded load(const TempDir& tmp) {
    // The directories carry a drive in front of the host's path, while the tests write their files
    // through the plain path; the loader has to find the same files under both.
    std::string parent = "C:" + tmp.path(), curr = "C:" + tmp.path() + "/work";
    // The result lives outside the lambda, so the path in it can still be read after end_with has
    // ended the run.
    Result<Config> r;
    int status = test::end_status([&] {
        r = load_config(parent.c_str(), curr.c_str());
        if (!r.ok()) end_with(r.failure);
    });
    return {status, r.value.path, r.value};
}

}  // namespace

class ConfigTest : public ::testing::Test {
protected:
    // One key is queued for each test. pending() then tells whether the code waited for a key: 1
    // means it did not, 0 means the key was taken.
    test::Program program{"k"};
    TempDir tmp;
};

// One character after the key's bracket is skipped, whatever it is, and the value runs from there
// to the next line feed. That explains the odd rows: without a separator the 'C' is skipped and
// ":\W" remains; with an empty line the first line feed is skipped and the second becomes the
// start of the value. A key with nothing after it still counts as present, so that run goes on
// with an empty value.
TEST_F(ConfigTest, KeysAndValues) {
    struct Case {
        const char* name;
        std::string text;
        const char* reader;
        const char* workdir;
        const char* qstring;
    } cases[] = {
        {"sample", "[MAIL READERS NAME]\nslmr\n[WORK DIRECTORY]\nC:\\Reader\\Work\n[QUOTE STRING]\n>\n", "SLMR",
         "C:\\READER\\WORK", ">"},
        {"lower-case key, value upper-cased", "[work directory]\nc:\\x\n", "", "C:\\X", ""},
        {"trailing blank kept", "[WORK DIRECTORY]\nC:\\W \n", "", "C:\\W ", ""},
        {"value on the key's line after one blank", "[WORK DIRECTORY] C:\\W\n", "", "C:\\W", ""},
        {"two blanks: value starts with a blank", "[WORK DIRECTORY]  C:\\W\n", "", " C:\\W", ""},
        {"no separator loses the first character", "[WORK DIRECTORY]C:\\W\n", "", ":\\W", ""},
        {"empty line takes the next line too", "[WORK DIRECTORY]\n\nC:\\W\n", "", "\nC:\\W", ""},
        {"no final line feed: last character not upper-cased", "[WORK DIRECTORY]\nc:\\w", "", "C:\\w", ""},
        {"first occurrence counts", "[WORK DIRECTORY]\nA\n[WORK DIRECTORY]\nB\n", "", "A", ""},
        {"quote string of 4 read in full", "[WORK DIRECTORY]\nW\n[QUOTE STRING]\n>>>>\n", "", "W", ">>>>"},
        {"value at the end of the text is empty", "[WORK DIRECTORY]", "", "", ""},
        {"CR LF file", "[MAIL READERS NAME]\r\nBlue Wave\r\n[WORK DIRECTORY]\r\nC:\\BW\r\n", "BLUE WAVE", "C:\\BW",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(tmp / "KTAMRO.CFG", c.text);
        Loaded r = load(tmp);
        EXPECT_EQ(r.status, -1);
        EXPECT_STREQ(r.config.mail_readers_name, c.reader);
        EXPECT_STREQ(r.config.work_directory, c.workdir);
        EXPECT_STREQ(r.config.quote_string, c.qstring);
    }
}

TEST_F(ConfigTest, OnlyTheFirst240CharactersCount) {
    // The value starts at character 218; the text ends with its 22nd character.
    std::string filler(200, '#');
    // The filler, its line feed, the 16 characters of the key and another line feed make 218,
    // which leaves 22 of the 240 for the value.
    write_file(tmp / "KTAMRO.CFG", filler + "\n[WORK DIRECTORY]\nC:\\abcdefghijklmnopqrstuvwxyz\n[MAIL EDITOR]\nED\n");
    Loaded r = load(tmp);
    EXPECT_EQ(r.status, -1);
    // "C:\" and the letters a to s are those 22 characters. The 's' stays in lower case because no
    // line feed follows it within the text read, as for a file without a final line feed.
    EXPECT_STREQ(r.config.work_directory, "C:\\ABCDEFGHIJKLMNOPQRs");
    // This key lies wholly beyond the 240 characters, so it is as if it were not in the file.
    EXPECT_STREQ(r.config.mail_editor, "");
}

// A used value longer than its variable would be a different value: the run ends before any
// screen. The unused keys are only kept, so they are cut.
TEST_F(ConfigTest, LongValuesEndTheRunUnlessTheKeyIsUnused) {
    // With 67 of these the path comes to 3 + 67 + 1 + 9 = 80 characters. Cut to 79 it would end in
    // SLMR.CFG, a believable name for a different file, which is why a used value is refused and
    // not shortened.
    const std::string p67(67, 'P');
    struct Case {
        const char* name;
        std::string text;
        const char* report;  // "" when the run goes on
    } cases[] = {
        {"work directory of 100", "[WORK DIRECTORY]\n" + std::string(100, 'W') + "\n",
         "[WORK DIRECTORY] is longer than 79 characters"},
        {"reader name of 80", "[MAIL READERS NAME]\n" + std::string(80, 'S') + "\n[WORK DIRECTORY]\nW\n",
         "[MAIL READERS NAME] is longer than 79 characters"},
        {"mail editor of 80", "[WORK DIRECTORY]\nW\n[MAIL EDITOR]\n" + std::string(80, 'E') + "\n",
         "[MAIL EDITOR] is longer than 79 characters"},
        {"configuration file of 80, not cut to SLMR.CFG",
         "[WORK DIRECTORY]\nW\n[CONFIGURATION FILE]\nC:\\" + p67 + "\\SLMR.CFGX\n",
         "[CONFIGURATION FILE] is longer than 79 characters"},
        {"quote string of 5", "[WORK DIRECTORY]\nW\n[QUOTE STRING]\n>>>>>\n", "[QUOTE STRING] is longer than 4 characters"},
        {"values of exactly 79 and 4", "[WORK DIRECTORY]\n" + std::string(79, 'W') + "\n[QUOTE STRING]\n>>>>\n", ""},
        {"unused keys are cut", "[WORK DIRECTORY]\nW\n[MAIL READER]\n" + std::string(90, 'R') + "\n[MAIL TAGLINES]\n" +
                                    std::string(90, 'T') + "\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking the reports also empties them, so this drops what an earlier step left and the
        // comparison below sees this round's text only.
        take_stderr_reports();
        write_file(tmp / "KTAMRO.CFG", c.text);
        Loaded r = load(tmp);
        if (*c.report) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(take_stderr_reports(), "Error in " + r.qconfig + ".  " + c.report + ".\n");
            EXPECT_EQ(program.display().pending(), 1u) << "no key is awaited";
        } else {
            EXPECT_EQ(r.status, -1);
            EXPECT_EQ(take_stderr_reports(), "");
            // Both unused keys are given 90 characters where they occur, so a kept value is 79
            // long and an absent one 0. That case's text is 231 characters in all, so the limit of
            // 240 is not what shortens them.
            EXPECT_EQ(std::strlen(r.config.mail_reader), c.text.find("[MAIL READER]") == std::string::npos ? 0u : 79u);
            EXPECT_EQ(std::strlen(r.config.taglines), c.text.find("[MAIL TAGLINES]") == std::string::npos ? 0u : 79u);
        }
    }
}

TEST_F(ConfigTest, TheParentDirectoryWinsOverTheCurrentOne) {
    write_file(tmp / "KTAMRO.CFG", "[WORK DIRECTORY]\nPARENT\n");
    write_file(tmp / "work/KTAMRO.CFG", "[WORK DIRECTORY]\nCURRENT\n");
    EXPECT_STREQ(load(tmp).config.work_directory, "PARENT");
    // With the parent's file gone, the same call must fall back to the file in the current
    // directory, which was there all along.
    std::remove((tmp / "KTAMRO.CFG").c_str());
    Loaded r = load(tmp);
    EXPECT_EQ(r.status, -1);
    EXPECT_STREQ(r.config.work_directory, "CURRENT");
}

TEST_F(ConfigTest, NoFileReportsAllThreePlacesAndWaitsForAKey) {
    // This points the third place at a directory without a file, so the configuration of whoever
    // runs the tests cannot be found instead.
    test::EnvVar xdg("XDG_CONFIG_HOME", tmp / "xdg");
    Loaded r = load(tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(program.display().pending(), 0u);  // the key was taken
    std::string parent = "C:" + tmp.path(), curr = parent + "/work";
    // The first line names the file in the current directory, although the user's directory is a
    // place to look as well. The first two places are shown with their drive, the third as a plain
    // host path.
    EXPECT_EQ(take_stderr_reports(), "Error opening " + curr + "\\KTAMRO.CFG\nMake sure KTAMRO.CFG is in the " +
                                         parent + " or " + curr + " directory, or in " + tmp.path() +
                                         "/xdg/ktamro\nPress any key to continue...\n");
    // The report also goes to the screen, where the user sees it while the run waits for the key.
    EXPECT_EQ(test::row_text(1, 1, 14), "Error opening ");
}

// The user's own file is read only when neither the parent nor the current directory has one.
TEST_F(ConfigTest, TheUsersConfigDirectoryComesThird) {
    struct Case {
        const char* name;
        const char* xdg;   // XDG_CONFIG_HOME below tmp, nullptr: unset
        const char* file;  // where the user's KTAMRO.CFG is, below tmp
    } cases[] = {
        {"XDG_CONFIG_HOME", "xdg", "xdg/ktamro/KTAMRO.CFG"},
        {"unset: ~/.config", nullptr, "home/.config/ktamro/KTAMRO.CFG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, or the file written for the one before could be found
        // and hide a failure.
        TempDir dirs;
        test::EnvVar home("HOME", dirs / "home");
        test::EnvVar xdg("XDG_CONFIG_HOME", c.xdg ? dirs / c.xdg : "");
        // Unset and empty are different states, and this case is about the variable being absent.
        // The call has to follow the EnvVar above, which gives it a value.
        if (!c.xdg) unsetenv("XDG_CONFIG_HOME");
        write_file(dirs / c.file, "[WORK DIRECTORY]\nUSER\n");
        Loaded r = load(dirs);
        EXPECT_EQ(r.status, -1);
        EXPECT_STREQ(r.config.work_directory, "USER");
        // The path comes back as the host writes it, without the drive that the parent and current
        // directories carry.
        EXPECT_EQ(r.qconfig, dirs / c.file);
        // The user's file is still there, so this second load shows that the current directory
        // goes before it.
        write_file(dirs / "work/KTAMRO.CFG", "[WORK DIRECTORY]\nCURRENT\n");
        EXPECT_STREQ(load(dirs).config.work_directory, "CURRENT");
    }
}

// The file is found but lacks the one key that the run cannot do without. Unlike a missing file,
// this ends without waiting for a key, and the report gives the file's name without its directory.
TEST_F(ConfigTest, MissingWorkDirectoryStopsAtOnce) {
    write_file(tmp / "KTAMRO.CFG", "[MAIL READERS NAME]\nSLMR\n");
    EXPECT_EQ(load(tmp).status, 1);
    EXPECT_EQ(program.display().pending(), 1u);  // no key awaited
    EXPECT_EQ(take_stderr_reports(), "Error in \\KTAMRO.CFG.  Invalid Working Directory.\n");
}
