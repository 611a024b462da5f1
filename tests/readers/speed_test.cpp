// SPDX-License-Identifier: MIT
// The SpeedRead reader over real files, with a temporary directory as the root of drive C:.
#include "readers/speed.h"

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


// Pads short names to 26 characters and leaves longer ones whole; without the test on the size,
// resize would cut them.
std::string pad26(const char* name) {
    std::string s = name;
    if (s.size() < 26) s.resize(26, ' ');
    return s;
}

// $REPLY.SR as the reader writes it: header lines, the line of seven hyphens, the text.
std::string reply_sr(const char* date, const char* from, const char* to, const char* text) {
    // The date is followed at once by a blank and the time, so a date shorter than eight
    // characters has to be padded by the caller if the time is not to be read as part of it.
    return std::string("Date: ") + date + " 12:34pm\nFrom: " + pad26(from) + " Msg #12\nTo: " + pad26(to) +
           "\nSubj: Meeting\n-------\n" + text;
}

// SET1.SR: the quote string four characters after its first backslash.
std::string set1(const char* quote) { return std::string("\\QS=") + quote + "\nCOLOR=7\n"; }

// The reader finds its files from the current directory passed to run(), by default C:\SR\WORK.
// Settings then come from SR/SET1.SR, and the message and reply files from SR$REPLY at the root.
class SpeedTest : public ::testing::Test {
protected:
    // Has to come before root_, which takes its path during construction.
    test::DriveC drive_{"SR/WORK"};
    fs::path root_{drive_.path()};

    void SetUp() override {
        fs::create_directories(root_ / "SR$REPLY");
        reset();
    }

    void TearDown() override {
        static ScriptDisplay idle;
        // keys_ is destroyed after this method, so the program is given a display that lasts.
        set_display(&idle);
    }

    // Called before each case of a loop as well as from SetUp(). run() does not clear reading
    // itself, so skipping this would carry over results, a used key and the state of the run
    // before.
    void reset() {
        reset_for_new_run();
        keys_ = ScriptDisplay(keys_from_bytes("k", 1));
        set_display(&keys_);
        reading = Reading{};
    }

    // A file under the drive root, given by its host path relative to the root.
    void put(const char* rel, const std::string& text) { put_dos(root_ / rel, text); }

    // The status the run ended with, or -1 when the adapter returned.
    int run(const char* cp = "C:\\SR\\WORK") {
        // "%" is the quote string of KTAMRO.CFG.
        return test::read_status([&] { return speed(cp, "%"); }, reading);
    }

    Reading reading;
    // Remains bound to the same object when reset() assigns a new Reading.
    const Message& m = reading.message;

    ScriptDisplay keys_;
};

TEST_F(SpeedTest, FilesFoundFromTheCurrentDirectory) {
    struct Case {
        const char* name;
        const char* cp;
        const char* want_qstring;  // tells which SET1.SR was read
    };
    // Settings are looked for one directory above the current one: from C:\SR\WORK that is C:\SR,
    // and from C:\SR it is the root. The root has nothing above it and is searched itself.
    const Case cases[] = {
        {"work directory below the reader's", "C:\\SR\\WORK", "SR>"},
        {"directory at the root", "C:\\SR", "RT>"},
        {"the root itself", "C:\\", "RT>"},
    };
    put("SR$REPLY/$REPLY.SR", reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "JD> hi\n"));
    // Two settings files with different quote strings, so the string that comes back shows which
    // of them was read.
    put("SR/SET1.SR", set1("SR>"));
    put("SET1.SR", set1("RT>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        ASSERT_EQ(run(c.cp), -1);
        // The message file is found at the root whatever the current directory is.
        EXPECT_STREQ(reading.files.message, "C:\\SR$REPLY\\$REPLY.SR");
        EXPECT_STREQ(m.quote_string, c.want_qstring);
        EXPECT_STREQ(reading.files.reply, "\\SR$REPLY\\001.rep");
        EXPECT_STREQ(m.sender, "JOHN DOE");
    }
}

TEST_F(SpeedTest, ReplyFileNumbers) {
    struct Case {
        const char* name;
        // Empty files to create; the names alone decide the number.
        std::vector<const char*> files;
        std::vector<const char*> dirs;
        const char* want;  // null: no number left, the run ends
    };
    // The new number follows the largest one, so gaps are not filled: 1, 2 and 9 give 010. Only
    // leading digits count, as in 12A, which gives 013. Names of more than three characters or
    // with a longer extension are ignored, and 999 leaves no three-digit number.
    const Case cases[] = {
        {"none yet", {}, {}, "\\SR$REPLY\\001.rep"},
        {"largest plus one", {"002.rep", "009.rep", "001.rep"}, {}, "\\SR$REPLY\\010.rep"},
        {"carries into the hundreds", {"099.rep"}, {}, "\\SR$REPLY\\100.rep"},
        {"no digits count as 0", {"ABC.rep"}, {}, "\\SR$REPLY\\001.rep"},
        {"leading digits only", {"12A.rep"}, {}, "\\SR$REPLY\\013.rep"},
        {"shorter names and upper case match", {"7.REP"}, {}, "\\SR$REPLY\\008.rep"},
        {"longer names do not match", {"1234.rep", "005.reply"}, {}, "\\SR$REPLY\\001.rep"},
        {"directories do not count", {"003.rep"}, {"500.rep"}, "\\SR$REPLY\\004.rep"},
        {"after 999 none is left", {"999.rep"}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Numbers left from the case before would raise the largest one, so the directory is made
        // anew.
        fs::remove_all(root_ / "SR$REPLY");
        fs::create_directories(root_ / "SR$REPLY");
        put("SR$REPLY/$REPLY.SR", "");
        for (const char* f : c.files) put((std::string("SR$REPLY/") + f).c_str(), "");
        for (const char* d : c.dirs) fs::create_directories(root_ / "SR$REPLY" / d);
        // On entry the buffer holds the directory with its closing backslash; the call adds the
        // file name to it, so it needs room for both.
        char file[80] = "\\SR$REPLY\\";
        const Failure failed = replyfilename(file);
        const int status = failed ? 1 : -1;
        // replyfilename only returns its failure. The report on standard error appears when the
        // run is ended with it, which is done here so that the text can be checked.
        if (failed) test::end_status([&] { end_with(failed); });
        if (c.want) {
            EXPECT_EQ(status, -1);
            EXPECT_STREQ(file, c.want);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(take_stderr_reports(), "No reply number left in \\SR$REPLY\\\n");
        }
    }
}

TEST_F(SpeedTest, HeaderFields) {
    struct Case {
        const char* name;
        std::string text;
        const char* date;
        const char* sender;
        const char* sender_prefix;
        const char* recipient;
        const char* recipient_initials;
    };
    // The fields are searched in order, each after the one before: an early From: or a Reply-To:
    // above the date is passed over, and To: ME serves as a sender without being taken for the
    // recipient marker. A missing field does not stop the later ones from being found. The date
    // keeps its padding blanks, and a text that ends inside it gives what there is, as in 01.
    const Case cases[] = {
        {"padded fields", reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "hi\n"), "01-15-93", "JOHN DOE", "JD>",
         "JANE ROE", "JR"},
        {"date kept with its blanks", reply_sr("1-5-93  ", "JOHN DOE", "JANE ROE", "hi\n"), "1-5-93  ", "JOHN DOE",
         "JD>", "JANE ROE", "JR"},
        {"one word, two blanks", reply_sr("01-15-93", "SYSOP", "JANE  ROE", "hi\n"), "01-15-93", "SYSOP", "S>",
         "JANE  ROE", "J"},
        {"short fields end at their line ends",
         "Date: 01-15-93\nFrom: SYSOP\nTo: JANE ROE\nSubj: Hello there\n-------\nhi\n", "01-15-93", "SYSOP", "S>",
         "JANE ROE", "JR"},
        {"a short date ends at its line end", "Date: 1-2-3\nFrom: AL\nTo: BO\n-------\nhi\n", "1-2-3", "AL", "A>",
         "BO", "B"},
        {"From before the date is skipped",
         "From: EARLY BIRD\n" + reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "hi\n"), "01-15-93", "JOHN DOE",
         "JD>", "JANE ROE", "JR"},
        {"To before the sender is skipped",
         "Reply-To: NOBODY AT ALL\n" + reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "hi\n"), "01-15-93",
         "JOHN DOE", "JD>", "JANE ROE", "JR"},
        {"To within the sender's first characters is passed over",
         reply_sr("01-15-93", "To: ME", "JANE ROE", "hi\n"), "01-15-93", "To: ME", "TM>", "JANE ROE", "JR"},
        {"no date", "From: " + pad26("JOHN DOE") + "\nTo: " + pad26("JANE ROE") + "\n-------\nhi\n", "",
         "JOHN DOE", "JD>", "JANE ROE", "JR"},
        {"no sender", "Date: 01-15-93\nTo: " + pad26("JANE ROE") + "\n-------\nhi\n", "01-15-93", "", ">",
         "JANE ROE", "JR"},
        {"text ends in the date", "Date: 01", "01", "", ">", "", ""},
        {"text ends after the marker", "Date: 01-15-93 From: ", "01-15-93", "", ">", "", ""},
    };
    // The settings do not vary, so they are written once and only the message file is replaced.
    put("SR/SET1.SR", set1(">"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        put("SR$REPLY/$REPLY.SR", c.text);
        ASSERT_EQ(run(), -1);
        EXPECT_STREQ(m.date, c.date);
        EXPECT_STREQ(m.sender, c.sender);
        EXPECT_STREQ(m.sender_initials, c.sender_prefix);
        EXPECT_STREQ(m.recipient, c.recipient);
        EXPECT_STREQ(m.recipient_initials, c.recipient_initials);
    }
}

TEST_F(SpeedTest, TextStripAndLineCount) {
    struct Case {
        const char* name;
        std::string file;
        const char* quote;
        const char* text;
        // The number of lines in the text, whose last line feed has been dropped; a text left with
        // no line feed at all counts as 0.
        int lines;
    };
    // Removal is a single pass here: taking JD> out of JJD>D> leaves a new JD>, which stays. The
    // quote string's trailing blank belongs to the prefix, so with JD and > and a blank, the line
    // JD>b is not touched.
    const Case cases[] = {
        {"prefix brought together stays", reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "JJD>D>\nend\n"), ">",
         "JD>\nend", 2},
        {"every line and within lines", reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "JD> a\nJD> b JD> c\nlast\n"),
         ">", " a\n b  c\nlast", 3},
        {"last line without a feed is kept", reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "a\nb"), ">", "a\nb", 2},
        {"one line: no feed left", reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "JD> a\n"), ">", " a", 0},
        {"trailing blank of the quote string", reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "JD> a\nJD>b\n"), "> ",
         "a\nJD>b", 2},
        {"no hyphen line: the whole text", "From: JOHN DOE\nJD> hi\nbye\n", ">", "From: JOHN DOE\n hi\nbye", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The quote string is part of the prefix, so the settings are rewritten for each case.
        put("SR/SET1.SR", set1(c.quote));
        put("SR$REPLY/$REPLY.SR", c.file);
        ASSERT_EQ(run(), -1);
        EXPECT_STREQ(m.text, c.text);
        EXPECT_EQ(m.lines, c.lines);
    }
}

TEST_F(SpeedTest, QuoteStringFromSettings) {
    struct Case {
        const char* name;
        const char* settings;
        const char* want;
    };
    // The string starts four characters after the first backslash, whatever stands between. In
    // C:\SR\MAIL that backslash is at position 2, so the string starts at 6 and is MAIL. In X\A
    // the start lies past the end and gives an empty string, whereas a file with no backslash
    // leaves the % passed by run().
    const Case cases[] = {
        {"one character", "\\QS=>\n", ">"},
        {"trailing blank stays", "\\QS=> \n", "> "},
        {"at most four", "\\QS=ABCDEF\n", "ABCD"},
        {"the first backslash counts", "C:\\SR\\MAIL\n", "MAIL"},
        {"text ends before the string", "X\\A\n", ""},
        {"last line without a feed is read", "COLOR=7\n\\QS=>", ">"},
        {"no backslash keeps the configured one", "QS=>\n", "%"},
        {"empty file", "", "%"},
    };
    put("SR$REPLY/$REPLY.SR", reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "hi\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Written directly and not through set1(), because the layout of the settings is what
        // varies.
        put("SR/SET1.SR", c.settings);
        ASSERT_EQ(run(), -1);
        EXPECT_STREQ(m.quote_string, c.want);
    }
}

TEST_F(SpeedTest, MissingFilesEndTheRunWithoutAKey) {
    struct Case {
        const char* name;
        bool reply_sr;
        bool settings;
        // Expected on the first row of the screen and, with a line feed, on standard error.
        const char* want;
    };
    // When both files are missing only the message file is reported, so it has to be opened before
    // the settings.
    const Case cases[] = {
        {"no $REPLY.SR", false, true, "Error opening C:\\SR$REPLY\\$REPLY.SR"},
        {"no SET1.SR", true, false, "Error opening \\SET1.SR"},
        {"neither: $REPLY.SR first", false, false, "Error opening C:\\SR$REPLY\\$REPLY.SR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // Removing a file that is not there is no error, so this also works for the first case.
        fs::remove(root_ / "SR$REPLY" / "$REPLY.SR");
        fs::remove(root_ / "SR" / "SET1.SR");
        if (c.reply_sr) put("SR$REPLY/$REPLY.SR", reply_sr("01-15-93", "JOHN DOE", "JANE ROE", "hi\n"));
        if (c.settings) put("SR/SET1.SR", set1(">"));
        // The message must replace this text on the first row, which shows that the screen was
        // cleared.
        cputs("OLD SCREEN");
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(screen_row(1), c.want);
        EXPECT_EQ(take_stderr_reports(), std::string(c.want) + "\n");
        // The scripted key is still there: the run ended without waiting for one.
        EXPECT_EQ(keys_.pending(), 1u);
    }
}

TEST_F(SpeedTest, LongFileIsCutToWholeLines) {
    std::string text;
    // Each line has 49 characters, 4 of prefix and blank, 44 letters and a line feed, so the 200
    // lines are more than the reader keeps.
    for (int i = 0; i < 200; ++i) text += "JD> " + std::string(44, static_cast<char>('a' + i % 26)) + "\n";
    put("SR/SET1.SR", set1(">"));
    put("SR$REPLY/$REPLY.SR", reply_sr("01-15-93", "JOHN DOE", "JANE ROE", text.c_str()));
    ASSERT_EQ(run(), -1);
    size_t len = std::strlen(m.text);
    // Each line is 46 characters once JD> is gone. The last one lacks its line feed, so 1 is added
    // before dividing.
    EXPECT_EQ((len + 1) % 46, 0u) << "whole lines of 45 characters, the last one without its feed";
    // The count equals the number of lines kept, with no extra one, because the dropped line feed
    // is not counted.
    EXPECT_EQ(m.lines, static_cast<int>((len + 1) / 46));
}

}  // namespace
