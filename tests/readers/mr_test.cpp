// SPDX-License-Identifier: MIT
// The MegaReader and default reader: field widths, initials, body start, strip, line count.
#include "readers/mr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/strbuf.h"
#include "test_support.h"

using test::TempDir;
using test::write_file;

// Writes a message text to a temporary file, runs mr_reader on it and checks the fields, body and
// line count it leaves in the Message. One flag chooses between two layouts: the plain one finds
// the body after a line of dashes, the MegaReader one after a "Read: " marker, and they also
// differ in the width of the date. The quote string passed in is added to the sender's initials,
// and the result is what gets stripped from the body. Because m refers into reading, it has to be
// declared after it.
class MrTest : public ::testing::Test {
protected:
    // Reads text as the message file with the given reader name and quote string.
    int read(const std::string& text, const char* reader = "", const char* qstring = ">") {
        write_file(tmp / "MSG.TXT", text);
        const std::string path = tmp / "MSG.TXT";
        // The name is matched in capitals and anywhere within it, so both "MEGAREAD" and
        // "MEGAREADER" choose the variant, and an empty name the plain layout.
        const bool megaread = std::string(reader).find("MEGAREAD") != std::string::npos;
        return test::read_status([&] { return mr_reader(path.c_str(), path.c_str(), megaread, qstring); }, reading);
    }
    Reading reading;
    const Message& m = reading.message;
    test::Program program{"k"};
    TempDir tmp;
};

// The lines end in CR and LF, and the CRs must not reach the fields or the body. The padding after
// the sender is wider than the rest of its 26-character field, so "Area:" stays out of the name.
const std::string kPlain =
    "Date: 04-23-96  10:15am\r\n"
    "From: Dale Brook                  Area: 1\r\n"
    "To: Nora Whitfield                Subj: x\r\n"
    "-------\r\n"
    "Hello Nora,\r\nDB>quoted DB>twice\r\nbye\r\n";

TEST_F(MrTest, PlainVariantFields) {
    EXPECT_EQ(read(kPlain), -1);
    // The plain layout takes eight characters of date, which leaves the time out.
    EXPECT_STREQ(m.date, "04-23-96");
    EXPECT_STREQ(m.sender, "Dale Brook");
    EXPECT_STREQ(m.recipient, "Nora Whitfield");
    EXPECT_STREQ(m.sender_initials, "DB>");
    EXPECT_STREQ(m.recipient_initials, "NW");
    // The marker "DB>" is removed in the middle of a line as well as at its start, unlike
    // MultiMail's prefix.
    EXPECT_STREQ(m.text, "Hello Nora,\nquoted twice\nbye");
    EXPECT_EQ(m.lines, 3);
}

TEST_F(MrTest, MegaReaderVariantTakesTenDateCharactersAndTheReadMarker) {
    // There is no line of dashes here, so the body can only be found through "Read: "; the rest of
    // that line, the 0, is left out of it.
    const std::string text =
        "Date: 04-23-1996 10:15\nFrom: Dale Brook                  x\nTo: Nora Whitfield\n"
        "Subj: y     Read: 0\nBody one\nBody two\n";
    EXPECT_EQ(read(text, "MEGAREADER"), -1);
    EXPECT_STREQ(m.date, "04-23-1996");
    EXPECT_STREQ(m.text, "Body one\nBody two");
    EXPECT_EQ(m.lines, 2);
}

TEST_F(MrTest, FieldsTakeTheirFixedWidthsAsTheyStand) {
    struct Case {
        const char* name;
        std::string header;
        const char* sender;
        const char* sender_initials;
    } cases[] = {
        {"a short field ends at its line end", "From: SYSOP\nTo: X\n", "SYSOP", "S>"},
        {"leading blanks removed", "From:    JOHN DOE                  \n", "JOHN DOE", "JD>"},
        {"two blanks: second initial is a blank", "From: JOHN  DOE                   \n", "JOHN  DOE", "J >"},
        {"26 characters at most", "From: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\n", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "A>"},
        {"missing marker keeps the earlier contents", "Nothing here\n", "", ">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.header + "-------\nbody\n"), -1);
        EXPECT_STREQ(m.sender, c.sender);
        EXPECT_STREQ(m.sender_initials, c.sender_initials);
    }
}

// Fields shorter than their widths end at the end of their lines, in both variants; the
// header sentence then reads "On 01-02-03 Al wrote to Bo".
TEST_F(MrTest, ShortFieldsEndAtTheirLineEnds) {
    const std::string text = "Date: 01-02-03\nFrom: Al\nTo: Bo\n-------\nHi there.\n";
    // Only the fields are compared, because the text has the plain layout's body marker and no
    // "Read: ".
    for (const char* reader : {"", "MEGAREADER"}) {
        SCOPED_TRACE(reader);
        EXPECT_EQ(read(text, reader), -1);
        EXPECT_STREQ(m.date, "01-02-03");
        EXPECT_STREQ(m.sender, "Al");
        EXPECT_STREQ(m.recipient, "Bo");
        EXPECT_STREQ(m.sender_initials, "A>");
        EXPECT_STREQ(m.recipient_initials, "B");
    }
}

TEST_F(MrTest, HeaderAreaIsTheFirst344Characters) {
    // The marker starts at offset 340 and is six characters long, so the 344-character area holds
    // only "From". The dashes lie beyond the area and are still found, so the body's search is not
    // bound by it.
    std::string text = std::string(340, 'x') + "From: LATE NAME\n-------\nbody\n";
    EXPECT_EQ(read(text), -1);
    EXPECT_STREQ(m.sender, "");  // "From: " starts inside but ends outside the area
    EXPECT_STREQ(m.text, "body");
}

TEST_F(MrTest, StripRemovesEveryOccurrenceAndSearchesOnFromTheCut) {
    // The string stripped is "JD> ". In "JJD> D> c" the cut leaves "JD> c", and since the search
    // goes on from the cut and does not start again, that new match stays.
    EXPECT_EQ(read("From: JOHN DOE                  \n-------\nJD> a JD> b\nJJD> D> c\n", "", "> "), -1);
    EXPECT_STREQ(m.sender_initials, "JD> ");
    EXPECT_STREQ(m.text, "a b\nJD> c");
}

TEST_F(MrTest, LineCountAndTheLastLine) {
    struct Case {
        const char* name;
        std::string body;
        const char* text;
        int lines;
    } cases[] = {
        {"three lines", "a\nb\nc\n", "a\nb\nc", 3},
        {"one line", "a\n", "a", 0},
        {"last line without a line feed is kept", "a\nb\nc", "a\nb\nc", 3},
        {"a one-line body without a line feed, not the header", "a", "a", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read("-------\n" + c.body), -1);
        EXPECT_STREQ(m.text, c.text);
        EXPECT_EQ(m.lines, c.lines);
    }
}

TEST_F(MrTest, MissingBodyMarkerQuotesTheWholeText) {
    EXPECT_EQ(read("Date: 01-01-99\nno marker here\n"), -1);
    EXPECT_STREQ(m.text, "Date: 01-01-99\nno marker here");
    // A single blank before "Read: " does not make a marker, so the whole text is quoted; the
    // texts where it is recognised have at least three.
    EXPECT_EQ(read("Date: 01-01-99 Read: 1\nno marker\n", "MEGAREAD"), -1);
    EXPECT_STREQ(m.text, "Date: 01-01-99 Read: 1\nno marker");
}

TEST_F(MrTest, ReadMarkerNearTheEndGivesAnEmptyBody) {
    // Only a line feed follows the marker, so the start of the body must not move past the end of
    // the text.
    EXPECT_EQ(read("x   Read: \n", "MEGAREAD"), -1);
    EXPECT_STREQ(m.text, "");
}

TEST_F(MrTest, LongFileIsCutAt6000CharactersAndItsLastLine) {
    std::string text = "-------\n";
    while (text.size() < 7000) text += "0123456789\n";
    EXPECT_EQ(read(text), -1);
    std::string body = m.text;
    // Each line is 11 characters with its feed and the last feed is dropped, so whole lines leave
    // a remainder of 10; another remainder would mean a broken line.
    EXPECT_EQ(body.size() % 11, 10u);
    EXPECT_LT(body.size(), 6000u);
    EXPECT_EQ(body.substr(body.size() - 10), "0123456789");
    // What the run's notice tells: the characters up to the last whole line, and the lines
    // from the incomplete one to the file's end.
    const size_t last_feed = text.substr(0, 6000).rfind('\n');
    const std::string rest = text.substr(last_feed + 1);
    EXPECT_TRUE(reading.cut.cut);
    EXPECT_EQ(reading.cut.kept, last_feed);
    // The line broken by the limit counts as left out, since rest starts at its beginning.
    EXPECT_EQ(reading.cut.lines_left_out, static_cast<int>(std::count(rest.begin(), rest.end(), '\n')));
}

TEST_F(MrTest, AFileOfExactly6000CharactersIsReadWhole) {
    struct Case {
        const char* name;
        char last;  // the file's 6000th character
        bool cut;
    } cases[] = {
        {"ending with a line feed", '\n', false},
        {"ending inside a line", 'x', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "-------\n";
        while (text.size() < 5990) text += "0123456789\n";
        // The loop stops at 5992 characters; the fill brings the text to 5999, so the case's own
        // character is exactly the 6000th.
        text.resize(5999, 'y');
        text += c.last;
        ASSERT_EQ(read(text), -1);
        EXPECT_EQ(reading.cut.cut, c.cut);
        // The 8 characters of the dashes line are skipped. A final feed is dropped, but a final x
        // is kept, since a file that just fits is not cut back to its last feed.
        EXPECT_EQ(std::string(m.text), text.substr(8, c.last == '\n' ? 5999 - 8 : 6000 - 8));
    }
}

// A zero byte ends the text: the last line feed before it ends the body, and the header area
// stops there too.
TEST_F(MrTest, AZeroByteEndsTheText) {
    struct Case {
        const char* name;
        std::string text;
        const char* body;
        const char* recipient;
    };
    // The zero byte is added as a std::string of length one, since in a plain literal it would end
    // the text before the file was written. The unfinished line before it goes too: "last" is
    // dropped, while "end" in the last row, with no zero byte, stays. In the header row "To: Nora"
    // is lost that way, and the dashes lie behind the zero, so the remaining date line becomes the
    // body.
    const Case cases[] = {
        {"in the body's last line", "-------\nline one\nline two\nlast" + std::string(1, '\0') + "more\nnext\n",
         "line one\nline two", ""},
        {"at the start of a line", "-------\nline one\n" + std::string(1, '\0') + "line two\n", "line one", ""},
        {"in the header", "Date: 01-02-96\nTo: Nora" + std::string(1, '\0') + "\n-------\nbody\n", "Date: 01-02-96", ""},
        {"none: the last line is kept", "To: Nora\n-------\nbody\nend", "body\nend", "Nora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.text), -1);
        EXPECT_STREQ(m.text, c.body);
        EXPECT_STREQ(m.recipient, c.recipient);
    }
}

TEST_F(MrTest, MissingFileReportsWaitsAndEndsWithStatusOne) {
    const std::string path = tmp / "NONE.TXT";
    EXPECT_EQ(test::read_status([&] { return mr_reader(path.c_str(), path.c_str(), false, ">"); }, reading), 1);
    EXPECT_EQ(take_stderr_reports(), "Error opening " + (tmp / "NONE.TXT") + "\n");
    // The fixture's program was given one key, and nothing pending means the wait after the error
    // took it.
    EXPECT_EQ(program.display().pending(), 0u);
}
