// SPDX-License-Identifier: MIT
// The Blue Wave reader over real files, with a temporary directory as the root of drive C:.
#include "readers/bw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/strbuf.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "platform/text_screen.h"
#include "test_support.h"

namespace fs = std::filesystem;

using test::put_dos;
using test::screen_row;

namespace {


// The line is 46 characters long and has no line feed, so a test can lengthen it first: 54 dots
// more make a first line of 100.
const char* const kHead = "On 01-15-93 12:34pm JOHN DOE Wrote To JANE ROE";

class BwTest : public ::testing::Test {
protected:
    // Must stay in front of root_, which takes its path from it: members are built in the order
    // they are declared.
    test::DriveC drive_{"BW/NET"};
    fs::path root_{drive_.path()};

    void SetUp() override {
        fs::create_directories(reply_dir());
        reset();
    }

    // The display in use is keys_, a member that dies with the fixture. Setting a static object
    // here leaves the platform with an address that is still good between this test and the next
    // reset().
    void TearDown() override {
        static ScriptDisplay idle;
        set_display(&idle);
    }

    fs::path reply_dir() const { return root_ / "BW" / "WORK" / "REPLY"; }

    // The state the driver leaves for a run started in C:\BW\NET without an argument.
    void reset() {
        reset_for_new_run();
        // One key waits at the start of a run, so pending() tells afterwards whether the run
        // stopped for a key: 1 means it did not, 0 means it took the key.
        keys_ = ScriptDisplay(keys_from_bytes("k", 1));
        set_display(&keys_);
        named_.clear();
        // Assigned in place, because m refers to the message inside this very object.
        reading = Reading{};
    }

    void put_reply(const char* name, const std::string& text) { put_dos(reply_dir() / name, text); }

    // The status the run ended with, or -1 when the adapter returned.
    int run() {
        return test::read_status([&] { return bluewave(named_.c_str(), "C:\\BW"); }, reading);
    }

    std::string named_;  // the file the command line names, "" for none
    Reading reading;
    const Message& m = reading.message;

    ScriptDisplay keys_;
};

TEST_F(BwTest, FirstLine) {
    struct Case {
        const char* name;
        std::string line;
        const char* date;
        const char* sender;
        const char* sender_prefix;
        std::string recipient;
        const char* recipient_initials;
    };
    // The marker, matched in either case, splits the line into the names. One blank before it is
    // dropped, so a second one stays with the sender. The second initial is the character after
    // the first blank: "JOHN  DOE" with two blanks gives "J >". The 100-character line is cut at
    // 80: 38 characters come before the recipient, which leaves 42 for it, "JANE " and 37 times R.
    // Without "On" the date is missing but the names come; without the marker it is the other way
    // round.
    const Case cases[] = {
        {"Wrote To", kHead, "01-15-93", "JOHN DOE", "JD>", "JANE ROE", "JR"},
        {"wrote to", "On 01-15-93 12:34pm JOHN DOE wrote to JANE ROE", "01-15-93", "JOHN DOE", "JD>", "JANE ROE",
         "JR"},
        {"at most two words of the recipient", "On 01-15-93 12:34pm JOHN DOE wrote to JANE Q ROE", "01-15-93",
         "JOHN DOE", "JD>", "JANE Q", "JQ"},
        {"two blanks before the marker", "On 01-15-93 12:34pm JOHN DOE  Wrote To JANE ROE", "01-15-93", "JOHN DOE ",
         "JD>", "JANE ROE", "JR"},
        {"two blanks inside the sender", "On 01-15-93 12:34pm JOHN  DOE Wrote To JANE ROE", "01-15-93", "JOHN  DOE",
         "J >", "JANE ROE", "JR"},
        {"line of 100 characters", std::string("On 01-15-93 12:34pm JOHN DOE Wrote To JANE ") + std::string(57, 'R'),
         "01-15-93", "JOHN DOE", "JD>", "JANE " + std::string(37, 'R'), "JR"},
        {"lower-case on", "on 01-15-93 12:34pm JOHN DOE wrote to JANE ROE", "01-15-93", "JOHN DOE", "JD>",
         "JANE ROE", "JR"},
        {"no On: the names still come", "At 01-15-93 12:34pm JOHN DOE wrote to JANE ROE", "", "JOHN DOE", "JD>",
         "JANE ROE", "JR"},
        {"one-word recipient", "On 01-15-93 12:34pm JOHN DOE Wrote To SYSOP", "01-15-93", "JOHN DOE", "JD>", "SYSOP",
         "S"},
        {"short line", "On 1-1-93", "1-1-93", "", ">", "", ""},
        {"no marker", "On 01-15-93 12:34pm JOHN DOE to JANE ROE", "01-15-93", "", ">", "", ""},
        {"empty line", "", "", "", ">", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        put_reply("1.001", c.line + "\nJD> hi\n");
        ASSERT_EQ(run(), -1);
        EXPECT_EQ(std::string(m.reader_line), c.line.substr(0, 80));
        EXPECT_STREQ(m.date, c.date);
        EXPECT_STREQ(m.sender, c.sender);
        EXPECT_STREQ(m.sender_initials, c.sender_prefix);
        EXPECT_EQ(m.recipient, c.recipient);
        EXPECT_STREQ(m.recipient_initials, c.recipient_initials);
    }
}

TEST_F(BwTest, TextStripAndLineCount) {
    struct Case {
        const char* name;
        std::string file;
        const char* text;
        int lines;
    };
    // The sender's prefix goes in one pass, not just at the start of a line, and the blanks around
    // it stay. From "JJD>D>" the middle "JD>" is taken out and the rest closes up to a new "JD>",
    // which must not be removed again. The feed after the last line is dropped, yet that line
    // counts. What a first line holds past its 80th character must not turn up in the text.
    const Case cases[] = {
        {"prefix between blanks, brought together stays", std::string(kHead) + "\n JD> hello\nJJD>D>\nlast\n",
         "  hello\nJD>\nlast", 3},
        {"one line", std::string(kHead) + "\n", "", 0},
        {"one line without a feed", kHead, "", 0},
        {"last line without a feed is kept", std::string(kHead) + "\nJD> a\nJD> b", " a\n b", 2},
        {"text after a first line of 100", std::string(kHead) + std::string(54, '.') + "\nJD> a\nb\n", " a\nb", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        put_reply("1.001", c.file);
        ASSERT_EQ(run(), -1);
        EXPECT_STREQ(m.text, c.text);
        EXPECT_EQ(m.lines, c.lines);
        EXPECT_STREQ(m.quote_string, ">");
        EXPECT_STREQ(reading.files.reply, reading.files.message);
    }
}

TEST_F(BwTest, SearchForTheNewestReply) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        const char* want;  // the file read, or the one that fails to open
        bool opens;
    };
    // The part after the dot decides, compared as a number, and just among names beginning with
    // "1.": 2.005 is passed over for 1.003. A name without digits there counts as 1, so 1.BAK
    // makes the run try 1.001, the same name it tries in an empty directory.
    const Case cases[] = {
        {"the larger of two", {"1.001", "1.002"}, "1.002", true},
        {"numbers, not names", {"1.010", "1.002", "1.001"}, "1.010", true},
        {"two digits", {"1.099"}, "1.099", true},
        {"other numbers before the dot", {"2.005", "1.003"}, "1.003", true},
        {"no digits count as 1", {"1.BAK"}, "1.001", false},
        {"nothing there", {}, "1.001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // A reply left from the case before would take part in the search.
        fs::remove_all(reply_dir());
        fs::create_directories(reply_dir());
        for (const char* f : c.files) put_reply(f, std::string("On 01-15-93 12:34pm FILE ") + f + " Wrote To ME\n");
        // With text already on the screen, the check of row 1 shows that the error report stands
        // there alone.
        cputs("OLD SCREEN");
        const std::string path = std::string("C:\\BW\\WORK\\REPLY\\") + c.want;
        if (c.opens) {
            ASSERT_EQ(run(), -1);
            EXPECT_EQ(std::string(m.sender), std::string("FILE ") + c.want);
            EXPECT_EQ(reading.files.reply, path);
            EXPECT_EQ(keys_.pending(), 1u);
        } else {
            EXPECT_EQ(run(), 1);
            EXPECT_EQ(screen_row(1), std::string("Error opening ") + c.want);
            EXPECT_EQ(take_stderr_reports(), std::string("Error opening ") + c.want + "\n");
            EXPECT_EQ(keys_.pending(), 0u);
        }
        // Expected after a failed open too, when it names the file that was tried.
        EXPECT_EQ(reading.files.message, path);
    }
}

TEST_F(BwTest, NamedFileIsReadWithoutSearch) {
    struct Case {
        const char* name;
        const char* named;
        const char* shown;  // the name in the report, or null when the file is read
    };
    const Case cases[] = {
        {"named file present", "C:\\BW\\NET\\MSG.TXT", nullptr},
        {"named file missing: no other reply instead", "C:\\BW\\NET\\NONE.TXT", "NONE.TXT"},
        {"name without a backslash", "NONE.TXT", "NONE.TXT"},
    };
    put_dos(root_ / "BW" / "NET" / "MSG.TXT", "On 01-15-93 12:34pm NAMED ONE Wrote To ME\nNO> a\n");
    // A readable reply stands ready, so falling back on the search would end in success and be
    // noticed.
    put_reply("1.001", "On 01-15-93 12:34pm SEARCHED ONE Wrote To ME\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        named_ = c.named;
        if (!c.shown) {
            ASSERT_EQ(run(), -1);
            EXPECT_STREQ(m.sender, "NAMED ONE");
            EXPECT_STREQ(m.text, " a");
        } else {
            EXPECT_EQ(run(), 1);
            EXPECT_EQ(take_stderr_reports(), std::string("Error opening ") + c.shown + "\n");
            EXPECT_EQ(keys_.pending(), 0u);
        }
        EXPECT_STREQ(reading.files.message, c.named);
    }
}

TEST_F(BwTest, LongFileIsCutToWholeLines) {
    std::string file = std::string(kHead) + "\n";
    // Taking out "JD>" leaves a blank and 44 letters, 45 characters, or 46 with the feed. Uncut,
    // the 200 lines would come to 9,200.
    for (int i = 0; i < 200; ++i) file += "JD> " + std::string(44, static_cast<char>('a' + i % 26)) + "\n";
    put_reply("1.001", file);
    ASSERT_EQ(run(), -1);
    size_t len = std::strlen(m.text);
    EXPECT_EQ((len + 1) % 46, 0u) << "whole lines of 45 characters, the last one without its feed";
    // The last line has no feed, hence the one added: three lines would be 137 characters, and 138
    // / 46 = 3.
    EXPECT_EQ(m.lines, static_cast<int>((len + 1) / 46));
}

}  // namespace
