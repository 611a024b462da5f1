// SPDX-License-Identifier: MIT
// The MultiMail reader: both QuoteHeads, MultiMail's initials, its quote prefixes undone, and
// files of any length, over real files.
#include "readers/mm.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

using test::TempDir;

namespace {

// Writes MultiMail reply files to a temporary directory, runs multimail() on them and compares the
// Message it fills; the rules for initials and for recognising a QuoteHead are first checked alone
// on plain strings. A file starts with one of the two heads below, then a blank line, then the
// quoted body. The default head names both people on one line and has no date, while the dated one
// spreads sender, recipient and date over three lines.
const char* const kDefaultHead = "-=> Dale Brook wrote to Nora Whitfield <=-\n";
const char* const kDatedHead = "-=> From: Dale Brook\n-=> To: Nora Whitfield\n-=> Date: 04-23-96 10:15\n";

// Members are built in the order they are declared, so tmp has to stand before path, which is made
// from it, and reading before m, which refers into it.
class MmTest : public ::testing::Test {
protected:
    test::Program program{"k"};
    TempDir tmp;
    std::string path = tmp / "work0ce8/tmp00001.txt";

    // Reads text as MultiMail's file; the status the run ends with, or -1.
    int read(const std::string& text) {
        test::write_file(path, text);
        // A table test calls read() many times within one fixture, so the run's state is reset
        // before each pass.
        reset_for_new_run();
        return test::read_status([&] { return multimail(path.c_str()); }, reading);
    }
    Reading reading;
    // A reference, not a copy: after each read() it shows the message just read.
    const Message& m = reading.message;
};

}  // namespace

// One word gives its first two characters, or one if it has no more. Several words give their
// first letters, but four words give only the first, second and last, so "A B C D" becomes "ABD".
// Extra blanks around and between words do not count.
TEST(MmInitialsTest, MultiMailsRule) {
    struct Case {
        const char* name;
        const char* initials;
    } cases[] = {
        {"Dale Brook", "DB"},   {"Margaret Anne Smith", "MAS"}, {"Sysop", "Sy"}, {"A B C D", "ABD"},
        {"  Dale   Brook ", "DB"}, {"X", "X"},                  {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char initials[8];
        mm_initials(initials, c.name);
        EXPECT_STREQ(initials, c.initials);
    }
    // Room for two letters and the terminator, so the third initial of "MAS" is dropped.
    char two[3];
    mm_initials(two, "Margaret Anne Smith");
    EXPECT_STREQ(two, "MA") << "cut to the capacity";
}

TEST(MmQuoteHeadTest, OnlyTheTwoQuoteHeadsAreFramed) {
    struct Case {
        const char* name;
        const char* text;
        // The match has to be complete: the dated head without its "To:" line and the default head
        // without its closing " <=-" are both None. A final line feed is not required, so a file
        // that holds nothing but the head is still recognised.
        MmQuoteHead head;
    } cases[] = {
        {"default", "-=> Dale Brook wrote to Nora Whitfield <=-\n\n DB> Hi\n", MmQuoteHead::Default},
        {"dated", "-=> From: Dale Brook\n-=> To: Nora Whitfield\n-=> Date: Apr 23 1996  10:15\n\n", MmQuoteHead::Dated},
        {"header only, no line feed", "-=> Sysop wrote to All <=-", MmQuoteHead::Default},
        {"K-Tamro's own sentence: a letter edited again", "On 04-23-96 Dale Brook wrote to Nora Whitfield\n",
         MmQuoteHead::None},
        {"K-Tamro's sentence without a date", "Dale Brook wrote to Nora Whitfield\n", MmQuoteHead::None},
        {"an InetQuote", "On 04-23-96, Dale Brook wrote:\n\n> Hi\n", MmQuoteHead::None},
        {"dated, a line missing", "-=> From: Dale Brook\n-=> Date: 04-23-96\n", MmQuoteHead::None},
        {"default without its end", "-=> Dale Brook wrote to Nora\n", MmQuoteHead::None},
        {"empty", "", MmQuoteHead::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mm_quote_head(c.text), c.head);
    }
}

TEST_F(MmTest, QuoteFiles) {
    struct Case {
        const char* name;
        std::string text;
        const char* date;
        const char* sender;
        const char* recipient;
        const char* sender_initials;
        const char* recipient_initials;
        // The blank line after the head is skipped, but a second one belongs to the body. From
        // each line goes the prefix " DB> ", and only at the line's start, so "3 > 2 DB> x" stays.
        // Lines quoted from someone else lose just the leading blank: " NW> Could you?" becomes
        // "NW> Could you?". With two blanks, "  DB> self" counts as already quoted too and keeps
        // its marker. The last line feed is dropped.
        std::string msg;
    } cases[] = {
        {"default QuoteHead: no date", std::string(kDefaultHead) + "\n DB> Hello Nora,\n\n DB> See you.\n", "",
         "Dale Brook", "Nora Whitfield", "DB", "NW", "Hello Nora,\n\nSee you."},
        {"dated QuoteHead", std::string(kDatedHead) + "\n DB> Hello Nora,\n", "04-23-96 10:15", "Dale Brook",
         "Nora Whitfield", "DB", "NW", "Hello Nora,"},
        {"reply-area date with two blanks",
         "-=> From: Dale Brook\n-=> To: Nora Whitfield\n-=> Date: Apr 23 1996  10:15\n\n DB> Hi\n",
         "Apr 23 1996  10:15", "Dale Brook", "Nora Whitfield", "DB", "NW", "Hi"},
        {"names with three words and one word", "-=> Margaret Anne Smith wrote to Sysop <=-\n\n MAS> Hi\n", "",
         "Margaret Anne Smith", "Sysop", "MAS", "Sy", "Hi"},
        {"already quoted lines keep their marker, lose MultiMail's blank",
         std::string(kDefaultHead) + "\n NW> Could you?\n DB> Yes.\n > net quote\n : colon\n | bar\n  DB> self\n",
         "", "Dale Brook", "Nora Whitfield", "DB", "NW",
         "NW> Could you?\nYes.\n> net quote\n: colon\n| bar\n DB> self"},
        {"a > inside the text stays", std::string(kDefaultHead) + "\n DB> A > B, 3 > 2 DB> x\n", "", "Dale Brook",
         "Nora Whitfield", "DB", "NW", "A > B, 3 > 2 DB> x"},
        {"empty lines stay, also after the blank line", std::string(kDefaultHead) + "\n\n DB> a\n\n\n DB> b\n", "",
         "Dale Brook", "Nora Whitfield", "DB", "NW", "\na\n\n\nb"},
        {"a file of only the QuoteHead", kDefaultHead, "", "Dale Brook", "Nora Whitfield", "DB", "NW", ""},
        {"only the QuoteHead and its blank line", std::string(kDatedHead) + "\n", "04-23-96 10:15", "Dale Brook",
         "Nora Whitfield", "DB", "NW", ""},
        {"a dated QuoteHead with no final line feed", "-=> From: Dale Brook\n-=> To: Nora Whitfield\n-=> Date: 04-23-96",
         "04-23-96", "Dale Brook", "Nora Whitfield", "DB", "NW", ""},
        {"a last line with no line feed is kept", std::string(kDefaultHead) + "\n DB> a\n DB> b", "", "Dale Brook",
         "Nora Whitfield", "DB", "NW", "a\nb"},
        {"a prefix alone on its line", std::string(kDefaultHead) + "\n DB>\n DB> x\n", "", "Dale Brook",
         "Nora Whitfield", "DB", "NW", "\nx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An assertion, because after a failed read the checks below would look at contents the
        // case did not produce; the reports are printed to show why it failed.
        ASSERT_EQ(read(c.text), -1) << take_stderr_reports();
        EXPECT_STREQ(m.date, c.date);
        EXPECT_STREQ(m.sender, c.sender);
        EXPECT_STREQ(m.recipient, c.recipient);
        // The initials stay without the quote string, which is kept apart in quote_string; the
        // MegaReader and default reader joins the two.
        EXPECT_STREQ(m.sender_initials, c.sender_initials);
        EXPECT_STREQ(m.recipient_initials, c.recipient_initials);
        EXPECT_STREQ(m.quote_string, ">");
        EXPECT_EQ(std::string(m.text), c.msg);
        EXPECT_EQ(std::string(reading.files.reply), path);
    }
}

TEST_F(MmTest, AFileOfMoreThan6000CharactersIsCutAtItsLastLineFeed) {
    std::string text = kDefaultHead + std::string("\n");
    // Five characters of prefix, 60 of text and the feed make 66. The head and blank line take 44,
    // and 44 + 90 * 66 = 5984, so only 16 characters of the 91st line lie within the first 6000.
    const std::string line = " DB> " + std::string(60, 'x') + "\n";  // 66 characters
    while (text.size() < 9000) text += line;
    ASSERT_EQ(read(text), -1);
    // 6000 characters: the QuoteHead (43), its blank line and 90 whole lines; the 91st is partial.
    const std::string body(m.text);
    EXPECT_EQ(m.lines, 90);
    // Without its prefix each line is 61 characters with its feed, and the last feed is dropped:
    // 90 * 61 - 1 = 5489.
    EXPECT_EQ(body.size(), 90 * 61 - 1);
    EXPECT_EQ(body.substr(0, 61), std::string(60, 'x') + "\n");
}

TEST_F(MmTest, AMissingFileIsReportedAndEndsTheRun) {
    // The fixture's read() would create the file, so the reader is called directly here.
    reset_for_new_run();
    EXPECT_EQ(test::read_status([&] { return multimail(path.c_str()); }, reading), 1);
    EXPECT_EQ(take_stderr_reports(), "Error opening " + path + "\n");
    // A file that cannot be opened counts as having no QuoteHead. The same path gives Dated once
    // the file is written, so None came from the missing file.
    EXPECT_EQ(mm_file_quote_head(path.c_str()), MmQuoteHead::None);
    test::write_file(path, kDatedHead);
    EXPECT_EQ(mm_file_quote_head(path.c_str()), MmQuoteHead::Dated);
}
