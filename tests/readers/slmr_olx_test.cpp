// SPDX-License-Identifier: MIT
// The SLMR and OLX reader over real files in a temporary drive C:.
#include "readers/slmr_olx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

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


// The reader's configuration; a null value leaves its key out.
std::string reader_cfg(const char* quoted, const char* reply, const char* qstring) {
    std::string s = "; reader settings\n";
    // The blank after the equals sign is part of the format: the reader skips one character there,
    // so the value begins with the first character of quoted.
    if (quoted) s += std::string("QUOTEDFILE   = ") + quoted + "\n";
    if (reply) s += std::string("REPLYFILE    = ") + reply + "\n";
    if (qstring) s += std::string("QSTRING      = ") + qstring + "\n";
    return s;
}

// A quoted file: a first line that fills positions 0 to 113, the date at 114, the names
// padded to 25 characters, the line of hyphens and the body.
std::string quoted_file(const char* from, const char* to, const char* body, const char* date = "01/15/93") {
    std::string s = "Msg #12 of 40   FIDO NETMAIL";
    // Padding to 113 characters fills positions 0 to 112 and the line feed takes 113, which puts
    // the date at 114. Changing the first line's text is harmless while it stays within 113
    // characters.
    s.resize(113, ' ');
    s += "\n";
    s += date;
    s += " 12:34\nFrom: ";
    std::string f = from, t = to;
    // The test on the size matters because resize would also shorten. A longer name stays whole,
    // which lets a case check that the reader does the cutting.
    if (f.size() < 25) f.resize(25, ' ');
    if (t.size() < 25) t.resize(25, ' ');
    s += f + " #12\nTo: " + t + " #40\nSubj: Meeting\n-----\n";
    return s + body;
}

// Each test gets its own instance and with it a new drive. Within a test the cases of a loop share
// that drive, so files one case leaves behind are seen by the next unless they are removed or
// overwritten.
class SlmrOlxTest : public ::testing::Test {
protected:
    // Declared before root_, which is initialised from its path; members are set up in the order
    // of their declaration.
    test::DriveC drive_{"SLMR"};
    fs::path root_{drive_.path()};

    void SetUp() override {
        reset_for_new_run();
        set_display(&display_);
    }

    void TearDown() override {
        // display_ is a member and is destroyed after this method. A static display outlives the
        // fixture, so the display set for the program does not point to a dead object between
        // tests.
        static ScriptDisplay idle;
        set_display(&idle);
    }

    void put(const char* name, const std::string& text) { put_dos(root_ / "SLMR" / name, text); }

    // The status the run ended with, or -1 when the adapter returned; quote_string is
    // KTAMRO.CFG's.
    int run(const char* quote_string = "") {
        // Clears the results of the run before, so a field the reader fails to set cannot pass
        // with an old value.
        reading = Reading{};
        return test::read_status([&] { return slmrolx("C:\\SLMR\\", config_file_.c_str(), quote_string); }, reading);
    }

    // The file the reader read: the quoted file, or the reply file without one.
    static std::string in_slmr(const char* name) { return std::string("C:\\SLMR\\") + name; }

    // Read at the time of the call, so a test may change it before run(); the failure cases do.
    std::string config_file_ = "C:\\SLMR\\SLMR.CFG";
    Reading reading;
    // A short name for the message of the latest run. It stays valid because run() assigns to
    // reading and never replaces the object.
    const Message& m = reading.message;

    // One key is waiting. A run that pauses for a key uses it up, and a run that does not leaves
    // it pending.
    ScriptDisplay display_{keys_from_bytes("k", 1)};
};

TEST_F(SlmrOlxTest, ValuesOfTheReaderConfiguration) {
    struct Case {
        const char* name;
        const char* quoted;
        const char* reply;
        const char* qstring;
        // Empty when no quoted file is configured; the message is then expected from the reply
        // file.
        const char* want_original;
        const char* want_reply;
        const char* want_qstring;
    };
    // File names keep at most 12 characters, so ABCDEFGH.REPLY becomes ABCDEFGH.REP, and the quote
    // string keeps 4. Trailing blanks go from the reply name and the quote string but stay on the
    // quoted name. An empty QSTRING counts as a value, while a missing one leaves the % passed to
    // run().
    const Case cases[] = {
        {"reply of 8", "SLMR.QUO", "SLMR.REP", ">", "SLMR.QUO", "SLMR.REP", ">"},
        {"reply of 14 keeps 12", "Q.TXT", "ABCDEFGH.REPLY", ">", "Q.TXT", "ABCDEFGH.REP", ">"},
        {"reply loses trailing blanks", "Q.TXT", "R.TXT   ", ">", "Q.TXT", "R.TXT", ">"},
        {"quoted keeps trailing blanks", "Q.TXT  ", "R.TXT", ">", "Q.TXT  ", "R.TXT", ">"},
        {"quoted of 14 keeps 12", "ABCDEFGH.QUOTE", "R.TXT", ">", "ABCDEFGH.QUO", "R.TXT", ">"},
        {"quote string and blank", "Q.TXT", "R.TXT", "> ", "Q.TXT", "R.TXT", ">"},
        {"quote string of 6 keeps 4", "Q.TXT", "R.TXT", "ABCDEF", "Q.TXT", "R.TXT", "ABCD"},
        {"inner blank of the quote string stays", "Q.TXT", "R.TXT", "> > ", "Q.TXT", "R.TXT", "> >"},
        {"empty quote string", "Q.TXT", "R.TXT", "", "Q.TXT", "R.TXT", ""},
        {"no QSTRING keeps the configured one", "Q.TXT", "R.TXT", nullptr, "Q.TXT", "R.TXT", "%"},
        {"no QUOTEDFILE", nullptr, "R.TXT", ">", "", "R.TXT", ">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("SLMR.CFG", reader_cfg(c.quoted, c.reply, c.qstring));
        // The files are created under the expected names, not the configured ones, so the run
        // succeeds only if the reader shortens and trims the values in the same way.
        put(c.want_reply, quoted_file("JOHN DOE", "JANE ROE", "JD> hi\n"));
        if (*c.want_original) put(c.want_original, quoted_file("JOHN DOE", "JANE ROE", "JD> hi\n"));
        ASSERT_EQ(run("%"), -1);
        EXPECT_EQ(reading.files.message, in_slmr(*c.want_original ? c.want_original : c.want_reply));
        EXPECT_STREQ(m.quote_string, c.want_qstring);
        EXPECT_EQ(reading.files.reply, in_slmr(c.want_reply));
        // Despite its name the field holds the initials with the quote string after them: JOHN DOE
        // and > give JD>, the prefix looked for in the body.
        EXPECT_EQ(std::string(m.sender_initials), std::string("JD") + c.want_qstring);
        // Several cases share names such as Q.TXT. A file left here could let a later case pass
        // that should not find one.
        fs::remove(root_ / "SLMR" / c.want_reply);
        if (*c.want_original) fs::remove(root_ / "SLMR" / c.want_original);
    }
}

TEST_F(SlmrOlxTest, ValueStartsOneCharacterAfterTheEqualsSign) {
    struct Case {
        const char* name;
        const char* cfg;
        const char* want_original;
        const char* want_qstring;
    };
    // In the first case the X is the skipped character. In the last, the skipped position is the
    // line feed itself: the value must be empty and must not run on into the next line, or
    // TAGLINES would become the quote string.
    const Case cases[] = {
        {"the character after '=' is skipped", "QUOTEDFILE   =XQ.TXT\nREPLYFILE    = R.TXT\nQSTRING      = >\n",
         "Q.TXT", ">"},
        {"a last line without a feed is read", "QUOTEDFILE   = Q.TXT\nREPLYFILE    = R.TXT", "Q.TXT", ""},
        {"a line feed after '=' is an empty value",
         "QUOTEDFILE   =\nREPLYFILE    = R.TXT\nQSTRING      =\nTAGLINES     = T.TXT\n", "", ""},
    };
    // Written once, as all the cases name the same reply file; only the quoted file comes and
    // goes.
    put("R.TXT", quoted_file("JOHN DOE", "JANE ROE", "JD hi\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("SLMR.CFG", c.cfg);
        if (*c.want_original) put(c.want_original, quoted_file("JOHN DOE", "JANE ROE", "JD hi\n"));
        ASSERT_EQ(run(), -1);
        EXPECT_EQ(reading.files.message, in_slmr(*c.want_original ? c.want_original : "R.TXT"));
        EXPECT_STREQ(m.quote_string, c.want_qstring);
        EXPECT_EQ(reading.files.reply, in_slmr("R.TXT"));
        if (*c.want_original) fs::remove(root_ / "SLMR" / c.want_original);
    }
}

TEST_F(SlmrOlxTest, QuotedFileOrReplyFile) {
    struct Case {
        const char* name;
        const char* quoted_key;  // QUOTEDFILE value, null for none
        const char* on_disk;     // the quoted file as the host names it, null for none
        const char* want_temp;
        // The sender tells which file's contents were read, independently of the path that is
        // reported.
        const char* want_sender;
    };
    // Case is ignored when looking for the file, yet the reported path keeps the configured
    // spelling. Trailing blanks do count: a name with two blanks does not match Q.TXT, and the
    // reader turns to the reply file.
    const Case cases[] = {
        {"quoted file present", "Q.TXT", "Q.TXT", "C:\\SLMR\\Q.TXT", "QUOTED"},
        {"quoted file found in any case", "Q.TXT", "q.txt", "C:\\SLMR\\Q.TXT", "QUOTED"},
        {"quoted file absent", "Q.TXT", nullptr, "C:\\SLMR\\R.TXT", "REPLY"},
        {"blanks after the name are looked for", "Q.TXT  ", "Q.TXT", "C:\\SLMR\\R.TXT", "REPLY"},
        {"name with its blanks on disk", "Q.TXT  ", "Q.TXT  ", "C:\\SLMR\\Q.TXT  ", "QUOTED"},
        {"no QUOTEDFILE key", nullptr, "Q.TXT", "C:\\SLMR\\R.TXT", "REPLY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty directory, because a quoted file from the case before would hide
        // the fallback to the reply file.
        fs::remove_all(root_ / "SLMR");
        fs::create_directories(root_ / "SLMR");
        put("SLMR.CFG", reader_cfg(c.quoted_key, "R.TXT", ">"));
        put("R.TXT", quoted_file("REPLY", "JANE ROE", "R> hi\n"));
        if (c.on_disk) put(c.on_disk, quoted_file("QUOTED", "JANE ROE", "Q> hi\n"));
        ASSERT_EQ(run(), -1);
        EXPECT_STREQ(reading.files.message, c.want_temp);
        EXPECT_STREQ(reading.files.reply, "C:\\SLMR\\R.TXT");
        EXPECT_STREQ(m.sender, c.want_sender);
        // Either body loses its prefix: the senders are single words, so the prefix is Q> for one
        // file and R> for the other.
        EXPECT_STREQ(m.text, " hi\n");
    }
}

TEST_F(SlmrOlxTest, FailuresEndTheRun) {
    struct Case {
        const char* name;
        const char* config_file;
        const char* cfg;        // the reader configuration, null for no file
        const char* read_only;  // a file made read-only, or null
        bool quoted_present;
        const char* want_console;  // the first line on the cleared screen
        const char* want_stderr;
        const char* want_stdout;
        // Whether the run pauses for a key before it ends.
        bool waits;
    };
    const char* good = "QUOTEDFILE   = Q.TXT\nREPLYFILE    = R.TXT\nQSTRING      = >\n";
    // Trouble with the configuration goes to the screen and to standard error and waits for a key.
    // Trouble with a message file goes to standard output after an empty line and does not wait.
    // With neither message file present the reply file is the one named, since it is tried last.
    const Case cases[] = {
        {"reader configuration missing", "C:\\SLMR\\NONE.CFG", nullptr, nullptr, true,
         "Error opening C:\\SLMR\\NONE.CFG",
         "Error opening C:\\SLMR\\NONE.CFG\nPress any key to continue...\n", "", true},
        {"no configuration file named", "", nullptr, nullptr, true, "Error opening",
         "Error opening \nPress any key to continue...\n", "", true},
        {"quoted file read-only", "C:\\SLMR\\SLMR.CFG", good, "Q.TXT", true, "", "",
         "\nError opening C:\\SLMR\\Q.TXT\n", false},
        {"reply file read-only, quoted absent", "C:\\SLMR\\SLMR.CFG", good, "R.TXT", false, "", "",
         "\nError opening C:\\SLMR\\R.TXT\n", false},
        {"neither file present", "C:\\SLMR\\SLMR.CFG", "QUOTEDFILE   = Q.TXT\nREPLYFILE    = NONE.TXT\n",
         nullptr, false, "", "", "\nError opening C:\\SLMR\\NONE.TXT\n", false},
        {"no REPLYFILE", "C:\\SLMR\\SLMR.CFG", "QUOTEDFILE   = Q.TXT\nQSTRING      = >\n", nullptr, true,
         "No REPLYFILE in C:\\SLMR\\SLMR.CFG",
         "No REPLYFILE in C:\\SLMR\\SLMR.CFG\nPress any key to continue...\n", "", true},
        {"REPLYFILE with a line feed right after '='", "C:\\SLMR\\SLMR.CFG",
         "QUOTEDFILE   = Q.TXT\nREPLYFILE    =\nQSTRING      = >\n", nullptr, true,
         "No REPLYFILE in C:\\SLMR\\SLMR.CFG",
         "No REPLYFILE in C:\\SLMR\\SLMR.CFG\nPress any key to continue...\n", "", true},
        {"empty REPLYFILE", "C:\\SLMR\\SLMR.CFG", "QUOTEDFILE   = Q.TXT\nREPLYFILE    = \n", nullptr, true,
         "No REPLYFILE in C:\\SLMR\\SLMR.CFG",
         "No REPLYFILE in C:\\SLMR\\SLMR.CFG\nPress any key to continue...\n", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console_reset();
        // A new display for each case, as a waiting case uses up the key. It lives only until the
        // end of the loop body, so display_ has to be set again before then.
        ScriptDisplay keys(keys_from_bytes("k", 1));
        set_display(&keys);
        fs::remove_all(root_ / "SLMR");
        fs::create_directories(root_ / "SLMR");
        config_file_ = c.config_file;
        if (c.cfg) put("SLMR.CFG", c.cfg);
        if (c.quoted_present) put("Q.TXT", quoted_file("JOHN DOE", "JANE ROE", "hi\n"));
        // The reply file exists in every case, so the case with neither file has to configure
        // another name, NONE.TXT.
        put("R.TXT", "");
        // Taking away the right to write is enough to make opening fail, although the file can
        // still be read.
        if (c.read_only) fs::permissions(root_ / "SLMR" / c.read_only, fs::perms::owner_read | fs::perms::group_read);
        // Text that must be gone afterwards: the first row is expected to hold the message, or
        // nothing when the report goes to standard output.
        cputs("OLD SCREEN");
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(screen_row(1), c.want_console);
        EXPECT_EQ(take_stderr_reports(), c.want_stderr);
        EXPECT_EQ(take_stdout_reports(), c.want_stdout);
        // No key left means the run waited for one; one left means it ended without asking.
        EXPECT_EQ(keys.pending(), c.waits ? 0u : 1u);
        set_display(&display_);
    }
}

TEST_F(SlmrOlxTest, HeaderFields) {
    struct Case {
        const char* name;
        std::string text;
        const char* date;
        const char* sender;
        const char* sender_prefix;
        const char* recipient;
        const char* recipient_initials;
    };
    // Names end at 25 characters or at their line end, whichever comes first. The second initial
    // needs a single blank before it, so JOHN  DOE with two blanks gives J alone. The third text
    // is too short to reach position 114 and has an empty date. Without a sender the prefix is
    // just the quote string.
    const Case cases[] = {
        {"date at 114 for 8 characters", quoted_file("JOHN DOE", "JANE ROE", "hi\n"), "01/15/93", "JOHN DOE",
         "JD>", "JANE ROE", "JR"},
        {"date loses its trailing blanks", quoted_file("JOHN DOE", "JANE ROE", "hi\n", "1/5/93  "), "1/5/93",
         "JOHN DOE", "JD>", "JANE ROE", "JR"},
        {"text shorter than 115 characters; short fields end at their line ends",
         "From: JOHN DOE\nTo: JANE ROE\n-----\nhi\n", "", "JOHN DOE", "JD>", "JANE ROE", "JR"},
        {"one word gives one initial", quoted_file("SYSOP", "ALL", "hi\n"), "01/15/93", "SYSOP", "S>", "ALL", "A"},
        {"two blanks give one initial", quoted_file("JOHN  DOE", "JANE  ROE", "hi\n"), "01/15/93", "JOHN  DOE",
         "J>", "JANE  ROE", "J"},
        {"sender of 30 keeps 25", quoted_file("ABCDEFGHIJ KLMNOPQRST UVWXYZ1234", "JANE ROE", "hi\n"), "01/15/93",
         "ABCDEFGHIJ KLMNOPQRST UVW", "AK>", "JANE ROE", "JR"},
        {"recipient searched from the start", "To: JANE ROE\nFrom: JOHN DOE\n-----\nhi\n", "", "JOHN DOE", "JD>",
         "JANE ROE", "JR"},
        {"no markers", "just a note\n-----\nhi\n", "", "", ">", "", ""},
    };
    // The configuration stays the same for all the cases. R.TXT is named but never created: with
    // the quoted file present, the reply file need not exist.
    put("SLMR.CFG", reader_cfg("Q.TXT", "R.TXT", ">"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("Q.TXT", c.text);
        ASSERT_EQ(run(), -1);
        EXPECT_STREQ(m.date, c.date);
        EXPECT_STREQ(m.sender, c.sender);
        EXPECT_STREQ(m.sender_initials, c.sender_prefix);
        EXPECT_STREQ(m.recipient, c.recipient);
        EXPECT_STREQ(m.recipient_initials, c.recipient_initials);
    }
}

TEST_F(SlmrOlxTest, BodyStripAndLineCount) {
    struct Case {
        const char* name;
        std::string text;
        const char* qstring;
        const char* body;
        // One more than the number of line feeds in the resulting body, so three complete lines
        // count as 4.
        int lines;
    };
    // Removal goes on until no prefix is left: taking JD> out of JJD>D> brings another JD>
    // together, and that goes too. The prefix must match in full, so with >> as the quote string
    // JD>> is removed and JD> stays. With no sender and an empty quote string there is nothing to
    // search for.
    const Case cases[] = {
        {"prefix brought together goes too", quoted_file("JOHN DOE", "JANE ROE", "JJD>D>\n"), ">", "\n", 2},
        {"prefix within lines", quoted_file("JOHN DOE", "JANE ROE", "JD> one JD> two\nJD>three\n"), ">",
         " one  two\nthree\n", 3},
        {"three complete lines give 4", quoted_file("JOHN DOE", "JANE ROE", "a\nb\nc\n"), ">", "a\nb\nc\n", 4},
        {"last line without a feed is kept, its feed added", quoted_file("JOHN DOE", "JANE ROE", "a\nb"), ">", "a\nb\n", 3},
        {"no hyphen line: the whole text", "From: JOHN DOE\nJD> hi\n", ">", "From: JOHN DOE\n hi\n", 3},
        {"no line feed at all: as if one ended it", "From: JOHN DOE JD> hi", ">", "From: JOHN DOE  hi\n", 2},
        {"empty prefix removes nothing", "-----\n> a\n", "", "> a\n", 2},
        {"quote string of two characters", quoted_file("JOHN DOE", "JANE ROE", "JD>> a\nJD> b\n"), ">>",
         " a\nJD> b\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("SLMR.CFG", reader_cfg("Q.TXT", "R.TXT", c.qstring));
        put("Q.TXT", c.text);
        ASSERT_EQ(run(), -1);
        EXPECT_STREQ(m.text, c.body);
        EXPECT_EQ(m.lines, c.lines);
        // Nothing of the text is left behind its new end.
        size_t len = std::strlen(m.text);
        // Removing prefixes shortens the text in place of the longer one, so the check runs to the
        // end of the array and not just to the first null.
        for (size_t i = len; i < sizeof m.text; ++i) ASSERT_EQ(m.text[i], '\0') << i;
    }
}

TEST_F(SlmrOlxTest, LongFilesAreCutToWholeLines) {
    std::string body;
    for (int i = 0; i < 200; ++i) body += "JD> " + std::string(44, static_cast<char>('a' + i % 26)) + "\n";  // 49 characters a line
    // The comment line of 7000 characters pushes all the keys past the part that is read.
    // REPLYFILE is then missing, which ends the run with status 1.
    put("SLMR.CFG", std::string(7000, ';') + "\n" + reader_cfg("Q.TXT", "R.TXT", ">"));
    EXPECT_EQ(run(), 1) << "keys beyond the first 6000 characters are not seen";
    // Takes the report of the expected failure away, so it is not left over for a later check.
    take_stderr_reports();

    put("SLMR.CFG", reader_cfg("Q.TXT", "R.TXT", ">"));
    // The body is 200 lines of 49 characters, 9800 in all, more than the reader takes in, so the
    // cut falls somewhere inside it.
    put("Q.TXT", quoted_file("JOHN DOE", "JANE ROE", body.c_str()));
    ASSERT_EQ(run(), -1);
    size_t len = std::strlen(m.text);
    ASSERT_GT(len, 0u);
    EXPECT_EQ(m.text[len - 1], '\n');
    // Removing JD> takes 3 of the 49 characters and leaves 46. A length that is no multiple of 46
    // would mean a partly kept line or a prefix that was missed.
    EXPECT_EQ(len % 46, 0u) << "whole lines of 45 characters and a feed";
    EXPECT_EQ(m.lines, static_cast<int>(len / 46) + 1);
}

}  // namespace
