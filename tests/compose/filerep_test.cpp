// SPDX-License-Identifier: MIT
// Tests of the body formatter (re-flowed lines, quote prefix, blanks) and of the reply writer
// (frame styles, shadows, header line, failures).
#include "compose/filerep.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "core/strbuf.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"
#include "test_support.h"

namespace {

std::string rep(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Fills up with blanks but does not cut: a string already at or over the width comes back
// unchanged, so an expected line that is too long shows up as a mismatch.
std::string padded(std::string s, int width) {
    if (static_cast<int>(s.size()) < width) s.append(static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

// Keeps a copy of what format_body hands over, line by line, with the row countdown that came with
// it. The length check also proves that a line is terminated exactly at len and has no zero byte
// inside.
struct Collect : Sink<BodyLine> {
    std::vector<std::string> lines;
    std::vector<int> rows;
    int read = -1;  // the read position format_body returned
    void put(const BodyLine& line) override {
        EXPECT_EQ(std::strlen(line.text), static_cast<size_t>(line.len));
        lines.emplace_back(line.text);
        rows.push_back(line.rows);
    }
};

// Resets the program, quotes with the initials NW and the quote string ">", and gives each
// test a fresh directory for reply files.
class FilerepTest : public ::testing::Test {
protected:
    // Console, keyboard and error reports are state shared by the whole program, so they are reset
    // before the test's own display is set. The reports returned here are dropped on purpose:
    // later checks compare the full report text and would fail on a leftover from an earlier test.
    void SetUp() override {
        console_reset();
        keyboard_reset();
        take_stderr_reports();
        set_display(&display_);
        dir_ = tmp_.path();
        path_ = dir_ + "/REPLY.TXT";
    }

    // The text is copied into text_ because format_body edits its buffer in place; a test can look
    // at text_ afterwards to see what the formatter left there. With rows left at 0 the countdown
    // is of no interest to the caller.
    Collect format(const std::string& text, int width, int rows = 0) {
        str_copy(text_, text.c_str());
        Collect sink;
        sink.read = format_body(text_, width, rows, quote_, sink);
        return sink;
    }

    // The message the fixture's header and quote rule stand for, with text of `rows` lines.
    Message message_of(const std::string& text, int rows) const {
        // writefile takes a whole Message, while the formatter takes the header and quote rule
        // apart, so both are copied from the same fixture fields. A null reader_line is recorded
        // in has_reader_line and not copied, as there is no string to copy from.
        Message m;
        str_copy(m.text, text.c_str());
        m.lines = rows;
        str_copy(m.date, header_.date);
        str_copy(m.sender, header_.sender);
        str_copy(m.recipient, header_.recipient);
        m.has_reader_line = header_.reader_line != nullptr;
        if (m.has_reader_line) str_copy(m.reader_line, header_.reader_line);
        str_copy(m.recipient_initials, quote_.initials);
        str_copy(m.quote_string, quote_.qstring);
        return m;
    }

    // The shadow style whose pair is shade.
    static ShadowStyle shadow_of(const char* shade) {
        // Tests name a shadow by its two characters, which compose_reply takes directly, but
        // writefile wants the enum. The search goes through shadow_pair, so a pair that no style
        // has is reported as a test failure instead of quietly standing for another style.
        for (int s = 0; s < kShadowStyles; ++s)
            if (std::strcmp(shadow_pair(static_cast<ShadowStyle>(s)), shade) == 0) return static_cast<ShadowStyle>(s);
        ADD_FAILURE() << "no shadow style draws with " << shade;
        return ShadowStyle::None;
    }

    // Writes the reply to path (path_ for nullptr); a failure is reported and ends the run as
    // in a run. Returns the formatter's read position, the text re-flowed left in text_.
    int write(const std::string& text, FrameStyle frame, const char* shade, int rows = 0,
              const ReplyForm& form = ReplyForm{}, const char* path = nullptr) {
        // The reply is made twice. writefile works from its own Message and returns no read
        // position, so after the file is written compose_reply runs again on text_ with a sink
        // that drops its output, just for the position and the edited text.
        const Failure failed = writefile(message_of(text, rows), Styles{frame, shadow_of(shade)}, form,
                                         path ? path : path_.c_str());
        // end_with leaves by throwing RunEnd, which the failure tests catch; after a failed write
        // the second pass below is not reached.
        if (failed) end_with(failed);
        struct Discard : ByteSink {
            void put(const std::string_view&) override {}
        } discard;
        // text_ is loaded afresh because compose_reply re-flows it in place; a buffer left from an
        // earlier call would already be edited.
        str_copy(text_, text.c_str());
        return compose_reply(text_, frame, shade, rows, header_, quote_, discard, form);
    }

    // The file is read in binary so that carriage returns reach the checks untouched. A file that
    // cannot be opened gives an empty string, not an error.
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The reply file split at CR LF; every line feed must come with its carriage return.
    std::vector<std::string> lines() const {
        // Cuts the file at CR LF and steps two bytes past each pair. If a pair is missing the loop
        // stops, since going on from npos would make no sense; a lone line feed inside a piece
        // fails the check on that piece. An empty file gives no lines.
        std::string all = slurp(path_);
        std::vector<std::string> out;
        size_t pos = 0;
        while (pos < all.size()) {
            size_t end = all.find("\r\n", pos);
            EXPECT_NE(end, std::string::npos) << "file does not end with CR LF";
            if (end == std::string::npos) break;
            out.push_back(all.substr(pos, end - pos));
            EXPECT_EQ(out.back().find('\n'), std::string::npos);
            pos = end + 2;
        }
        return out;
    }

    ScriptDisplay display_;
    test::TempDir tmp_;  // removed, read-only files and all, when the test ends
    std::string dir_, path_;
    // Together the two strings form the prefix NW> that the formatter looks for; the formatter
    // cases replace the whole rule to try other prefixes.
    QuoteRule quote_{"NW", ">"};
    // The fields are plain pointers, so a string that a test puts in must outlive its use.
    // reader_line is left null here, which makes the header the "On ... wrote to ..." sentence;
    // kHeader spells out that sentence for these values.
    ReplyHeader header_{"04-23-96", "Dale Brook", "Nora Whitfield"};
    // One more than kTextChars, for the terminator.
    char text_[kTextChars + 1] = {};  // the text the formatter works on
};

// ------------------------------------------------------------------ formatter

const std::string kLetters80 = rep(8, "abcdefghij");

// One call of format_body with its expected lines. The defaults are the commonest setting, width
// 71 with the prefix NW>, so a row names width, prefix or final text only where it departs from
// them.
struct FormatCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // each padded with blanks to pad_to by the test
    int width = 71;
    const char* tinitials = "NW";
    const char* qstring = ">";
    const char* final_text = nullptr;  // the text left in the buffer, when checked
    int pad_to = 0;                    // 0: the width
};

// Each row pins one rule of the re-flow or of the quote prefix. In the "last blank" row fourteen
// times "word " fill 70 of 71 columns, "end" no longer fits and moves down, and because its source
// line was wrapped, the next source line "more" joins it as "end more". Lines that were not
// wrapped keep their line breaks.
TEST_F(FilerepTest, FormatsBodyLines) {
    // Kept in a named string because the case stores just its c_str(); a temporary would be gone
    // before the comparison.
    const std::string z_final = rep(71, "z") + " next";
    const FormatCase cases[] = {
        {"long line wraps and joins the next line",
         "Hello Nora,\n\nThis is a fairly long line of text that will certainly need to be wrapped "
         "by the writer because it is longer than the width.\nA short line.\n\nLast line.",
         {"Hello Nora,", "", "This is a fairly long line of text that will certainly need to be",
          "wrapped by the writer because it is longer than the width. A short", "line.", "",
          "Last line."}},
        {"an empty line keeps paragraphs apart",
         "It was the best of times, it was the worst of times, it was the age of wisdom, it was "
         "the age of foolishness.\n\nNext paragraph.",
         {"It was the best of times, it was the worst of times, it was the age of",
          "wisdom, it was the age of foolishness.", "", "Next paragraph."}},
        {"line ending in blanks keeps them, next word starts the next line",
         rep(69, "x") + "  Yword here", {rep(69, "x") + "  ", "Yword here"}},
        {"word longer than the width is cut hard",
         kLetters80 + "\nnext", {kLetters80.substr(0, 71), kLetters80.substr(71) + " next"}},
        {"long word after a short one moves to its own line",
         "ab " + kLetters80, {"ab", kLetters80.substr(0, 71), kLetters80.substr(71)}},
        {"a source line longer than two body lines still joins the next ones",
         rep(31, "word ") + "word\nsecond line\nthird",
         {rep(14, "word "), rep(14, "word "), "word word word word second line third"}},
        {"exactly the width then a line feed", rep(71, "y") + "\nnext", {rep(71, "y"), "next"}},
        {"break at the last blank joins the next source line",
         rep(14, "word ") + "end\nmore", {rep(14, "word "), "end more"}},
        {"width 65", rep(14, "word ") + "end\nmore", {rep(13, "word "), "word end more"}, 65},
        {"width 70", rep(14, "word ") + "end\nmore", {rep(14, "word "), "end more"}, 70},
        {"end of text right after a full line counts as a letter",
         rep(14, "word ") + "x", {rep(14, "word "), "x"}},
        {"blanks after a full line are dropped",
         rep(71, "z") + "  next", {rep(71, "z"), "next"}, 71, "NW", ">", z_final.c_str()},
        {"first line: prefix after a blank moves to the front", " NW> first", {"NW> first"}},
        {"later line: text before the prefix follows it", "first\nab NW> second",
         {"first", "NW>ab  second"}},
        {"later line: prefix after one blank stays, blank after it goes", "first\n NW> second",
         {"first", "NW>second"}},
        {"later line loses two leading blanks", "first\n  two", {"first", "two"}, 71, "NW", ">",
         "first  two"},
        {"blank before a second-column > stays", "first\n  > text", {"first", " >text"}},
        {"blank after the first > goes wherever it stands", "Hi > there", {"Hi >there"}},
        {"blank after a leading > goes too", "> quoted", {">quoted"}},
        {"prefix at the end of a full line keeps the character after it", rep(67, "q") + "NW>x",
         {"NW>" + rep(67, "q") + "x"}},
        {"no initials: the prefix is > alone", "ab > text", {">ab  text"}, 71, "", ">"},
        {"empty quote string leaves a line one longer than the width", "ab NW>text",
         {"NW>ab >text"}, 71, "NW", "", nullptr, 72},
        {"each line's first blank is deleted from the text", "a\n b\n c\n d", {"a", "b", "c", "d"},
         71, "NW", ">", "a b c d"},
        {"empty text", "", {}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rule is replaced for each case, so no prefix carries over from the row before.
        quote_ = QuoteRule{c.tinitials, c.qstring};
        Collect got = format(c.text, c.width);
        std::vector<std::string> want;
        // The formatter fills lines with blanks to the full width, so the expected text is padded
        // before comparing. pad_to replaces the width where the line comes out at another length,
        // as in the row with 72 instead of 71.
        for (const std::string& line : c.lines) want.push_back(padded(line, c.pad_to ? c.pad_to : c.width));
        EXPECT_EQ(got.lines, want);
        // The buffer is compared only where a row gives its final text. For "a\n b\n c\n d" the
        // ten characters shrink to the seven of "a b c d", one fewer at each line break.
        if (c.final_text != nullptr) {
            EXPECT_EQ(std::string(text_), c.final_text);
        }
    }
}

TEST_F(FilerepTest, RowCountdownEndsAtMinusOne) {
    Collect got = format("Hello Nora,\n\nThis is a fairly long line of text that will certainly need to "
                         "be wrapped by the writer because it is longer than the width.\nA short "
                         "line.\n\nLast line.",
                         71, 6);
    // The first line gets one more than the row count passed in, here 7 for 6 rows, and the
    // numbers fall by one a line. The last line breaks the series with -1 where 1 would follow,
    // which marks the end of the text.
    EXPECT_EQ(got.rows, (std::vector<int>{7, 6, 5, 4, 3, 2, -1}));
    // The read position ends one past the index of the terminator, not on it.
    EXPECT_EQ(got.read, static_cast<int>(std::strlen(text_)) + 1);
}

// Builds one paragraph of thirty source lines, each 75 characters and so wider than the 71 of the
// body. The words that come out must be the words that went in, in order, with none lost, doubled
// or split at a wrap.
TEST_F(FilerepTest, ThirtyLongLinesSurviveReflowed) {
    const char* words[] = {"alpha", "be", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    std::string text;
    std::vector<std::string> src_words;
    for (int line = 0; line < 30; ++line) {
        std::string l = "L" + std::to_string(line);
        src_words.push_back(l);
        // Starting at the line's own number rotates the word list, so the wraps fall in different
        // places. The loop ends when the next word and its blank would pass 75.
        for (int w = line; ; ++w) {
            std::string word = words[w % 8];
            if (l.size() + 1 + word.size() > 75) break;
            l += " " + word;
            src_words.push_back(word);
        }
        std::string fill = rep(static_cast<int>(75 - l.size()), "q");
        if (!fill.empty()) {
            l += fill;
            // The expected word grows with the line, or the comparison at the end would miss the
            // fill.
            src_words.back() += fill;
        }
        ASSERT_EQ(l.size(), 75u);
        // The last line gets no line feed, so the text ends in a letter.
        text += l + (line < 29 ? "\n" : "");
    }
    Collect got = format(text, 71, 30);
    std::vector<std::string> out_words;
    for (const std::string& line : got.lines) {
        EXPECT_EQ(line.size(), 71u);
        EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << "no empty line inside the paragraph";
        // Reading by stream skips blanks, so the padding at the end of a line yields no words.
        std::istringstream in(line);
        for (std::string w; in >> w;) out_words.push_back(w);
    }
    EXPECT_EQ(out_words, src_words);
    // Filled: the first word of each line would not have fitted on the line before.
    for (size_t i = 1; i < got.lines.size(); ++i) {
        std::string prev = got.lines[i - 1];
        // The padding is removed to get the real length of the text on the line before.
        prev.erase(prev.find_last_not_of(' ') + 1);
        size_t first_word = got.lines[i].find(' ');
        // The one added is the blank between the two words: a sum of 71 or less means the word
        // should have stayed on the line before.
        EXPECT_GT(prev.size() + 1 + first_word, 71u) << "line " << i;
    }
}

// ------------------------------------------------------------------ writer

const std::string kTitle = "[ K-Tamro v2.2 ]";

// Spells out the sentence for the fixture's date, sender and recipient; a change to header_ there
// needs the same change here.
const char* const kHeader = "On 04-23-96 Dale Brook wrote to Nora Whitfield";

// The parts of the expected file that depend on frame and shadow; the header sentence and the body
// text are added by the test.
struct FrameCase {
    const char* name;
    FrameStyle frame;
    const char* shade;
    std::string top, left, right;   // right: the right edge and what follows it
    std::vector<std::string> tail;  // closing line (styles 0-3), bottom edge, shadow row
};

// Compares the whole file byte by byte for the six frames. The widths must add up: for styles 0 to
// 3 the bottom edge has 54 strokes, a 16-character title and one stroke, which make the 71 between
// the corners. Computer paper is 71 wide over all, with 65 for text between its 3-column strips,
// and windows 72, with 70 for text.
TEST_F(FilerepTest, WritesEachFrameStyle) {
    // The two characters of a shade pair: the first stands to the right of the frame, the second
    // fills the row below it.
    const std::string dark = "\xDB", upper = "\xDF";
    // Blanks count in the rows without shadow, and the frames differ there. Double has a blank
    // after its body lines but none after the closing line and bottom edge, and ends with 73
    // blanks; computer paper ends with 72, windows with an empty line.
    const FrameCase cases[] = {
        {"0 double vertical, single horizontal", FrameStyle::DoubleVertical, "\xDB\xDF",
         "\xD6" + rep(71, "\xC4") + "\xB7", "\xBA", "\xBA" + dark,
         {"\xBA" + rep(71, " ") + "\xBA" + dark, "\xD3" + rep(54, "\xC4") + kTitle + "\xC4\xBD" + dark,
          "  " + rep(71, upper)}},
        {"1 single vertical, double horizontal", FrameStyle::DoubleHorizontal, "\xDB\xDF",
         "\xD5" + rep(71, "\xCD") + "\xB8", "\xB3", "\xB3" + dark,
         {"\xB3" + rep(71, " ") + "\xB3" + dark, "\xD4" + rep(54, "\xCD") + kTitle + "\xCD\xBE" + dark,
          "  " + rep(71, upper)}},
        {"2 double lines", FrameStyle::Double, "\xDB\xDF", "\xC9" + rep(71, "\xCD") + "\xBB", "\xBA",
         "\xBA" + dark,
         {"\xBA" + rep(71, " ") + "\xBA" + dark, "\xC8" + rep(54, "\xCD") + kTitle + "\xCD\xBC" + dark,
          "  " + rep(71, upper)}},
        {"3 single lines", FrameStyle::Single, "\xDB\xDF", "\xDA" + rep(71, "\xC4") + "\xBF", "\xB3",
         "\xB3" + dark,
         {"\xB3" + rep(71, " ") + "\xB3" + dark, "\xC0" + rep(54, "\xC4") + kTitle + "\xC4\xD9" + dark,
          "  " + rep(71, upper)}},
        {"2 without shadow", FrameStyle::Double, "  ", "\xC9" + rep(71, "\xCD") + "\xBB", "\xBA", "\xBA ",
         {"\xBA" + rep(71, " ") + "\xBA", "\xC8" + rep(54, "\xCD") + kTitle + "\xCD\xBC", rep(73, " ")}},
        {"4 computer paper", FrameStyle::ComputerPaper, "\xDB\xDF",
         "\xDA\xC4\xC2" + rep(65, "\xC4") + "\xC2\xC4\xBF", "\xB3o\xB3", "\xB3o\xB3" + dark,
         {"\xC0\xC4\xC1" + rep(47, "\xC4") + kTitle + "\xC4\xC4\xC1\xC4\xD9" + dark, rep(72, upper)}},
        {"4 without shadow", FrameStyle::ComputerPaper, "  ",
         "\xDA\xC4\xC2" + rep(65, "\xC4") + "\xC2\xC4\xBF", "\xB3o\xB3", "\xB3o\xB3 ",
         {"\xC0\xC4\xC1" + rep(47, "\xC4") + kTitle + "\xC4\xC4\xC1\xC4\xD9 ", rep(72, " ")}},
        {"5 windows", FrameStyle::Windows, "\xDB\xDF",
         "\xC9\xCD\xCD[\xFE]" + rep(60, "\xCD") + "[\x12]\xCD\xCD\xBB", "\xBA", "\xB0" + dark,
         {"\xC8\xCD\xCD" + rep(45, "\xB0") + "\xDB\xB0\xB0\xB0\xB0" + kTitle + "\xCD\xCD\xBC" + dark,
          "  " + rep(71, upper)}},
        {"5 without shadow", FrameStyle::Windows, "  ",
         "\xC9\xCD\xCD[\xFE]" + rep(60, "\xCD") + "[\x12]\xCD\xCD\xBB", "\xBA", "\xB0 ",
         {"\xC8\xCD\xCD" + rep(45, "\xB0") + "\xDB\xB0\xB0\xB0\xB0" + kTitle + "\xCD\xCD\xBC ", ""}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool paper = c.frame == FrameStyle::ComputerPaper, windows = c.frame == FrameStyle::Windows;
        // The text width of the frame, which must agree with the side strips in the table or the
        // right edge would not line up.
        int width = paper ? 65 : windows ? 70 : 71;
        int read = write("Hello Nora,\nsecond line", c.frame, c.shade, 2);
        std::vector<std::string> want = {kHeader, c.top, c.left + padded("Hello Nora,", width) + c.right,
                                         c.left + padded("second line", width) + c.right};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(lines(), want);
        EXPECT_EQ(read, static_cast<int>(std::strlen(text_)) + 1) << "the formatter's read position";
    }
}

// With no text the formatter delivers no line, yet the Double frame still has its blank closing
// line, so the box is not flat: header, top, closing line, bottom edge and shadow row.
TEST_F(FilerepTest, EmptyTextHasNoBodyLine) {
    write("", FrameStyle::Double, "\xDB\xDF");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           kHeader, "\xC9" + rep(71, "\xCD") + "\xBB", "\xBA" + rep(71, " ") + "\xBA\xDB",
                           "\xC8" + rep(54, "\xCD") + kTitle + "\xCD\xBC\xDB", "  " + rep(71, "\xDF")}));
}

TEST_F(FilerepTest, WindowsThumbStandsWhereCountdownIsTen) {
    std::string text;
    for (int i = 1; i <= 15; ++i) text += "line " + std::to_string(i) + (i < 15 ? "\n" : "");
    write(text, FrameStyle::Windows, "\xDB\xDF", 15);
    std::vector<std::string> got = lines();
    // Header and top edge before the fifteen body lines, bottom edge and shadow row after them;
    // body line i is therefore at index 1 + i.
    ASSERT_EQ(got.size(), 2u + 15u + 2u);
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE(i);
        const std::string& body = got[static_cast<size_t>(1 + i)];
        // One left edge, 70 of text, one scroll bar cell and one shadow cell, which puts the
        // scroll bar at index 71.
        ASSERT_EQ(body.size(), 73u);
        EXPECT_EQ(body.substr(1, 70), padded("line " + std::to_string(i), 70));
        EXPECT_EQ(body[71], i == 7 ? '\xB2' : '\xB0');
    }
}

TEST_F(FilerepTest, BlueWaveHeaderIsTheReadersFirstLine) {
    { std::ofstream(path_) << "an older reply\r\nwith two lines\r\n"; }
    // The percent sign is deliberate: the line must reach the file as text, which it would not if
    // it were used as a format.
    const char* first_line = "In a message of 23 Apr 96, Dale Brook (1:2/3) said 100% of this:";
    header_.reader_line = first_line;
    write("Hi", FrameStyle::Double, "  ");
    std::vector<std::string> got = lines();
    // Header, top, one body line, closing line, bottom edge and shadow row; a leftover of the
    // older file's two lines would change the count or the text.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], first_line);
    EXPECT_EQ(got[2], "\xBA" + padded("Hi", 71) + "\xBA ");
}

// The reply made in memory is the file's text, in every frame and shadow style, and comes in
// pieces of whole lines.
TEST_F(FilerepTest, ComposedReplyIsTheFile) {
    struct Memory : ByteSink {
        std::string text;
        void put(const std::string_view& piece) override {
            EXPECT_TRUE(piece.size() >= 2 && piece.substr(piece.size() - 2) == "\r\n");
            text += piece;
        }
    };
    const std::string text = "Hello Nora,\nNW> a quoted line that runs on for long enough to be wrapped by "
                             "the formatter at its width\n\nlast";
    for (int frame = 0; frame < kFrameStyles; ++frame) {
        // A full shadow, none, and one whose two characters are the same; write needs a shadow
        // style that has the pair, or shadow_of reports it.
        for (const char* shade : {"\xDB\xDF", "  ", "\xB0\xB0"}) {
            SCOPED_TRACE(std::to_string(frame) + " " + shade);
            const auto style = static_cast<FrameStyle>(frame);
            const int written = write(text, style, shade, 4);
            Memory memory;
            // write has re-flowed text_, so the original goes back in before the second run;
            // otherwise the two replies would start from different texts.
            str_copy(text_, text.c_str());
            EXPECT_EQ(compose_reply(text_, style, shade, 4, header_, quote_, memory), written);
            EXPECT_EQ(memory.text, slurp(path_));
        }
    }
}

// A reply many times longer than one write of the file (a full message of short and long
// lines, quoted ones among them) reaches the file whole and in order, in both forms and in
// every frame style: the file is the reply made in memory, line by line.
TEST_F(FilerepTest, LongReplyReachesTheFileWhole) {
    // The line number sets the pattern: each seventh line is quoted, the length cycles over 0 to
    // 12 extra words and each eleventh line ends a paragraph. As 7, 13 and 11 share no factor, the
    // patterns keep meeting in new combinations.
    std::string text;
    for (int i = 0; text.size() < 5900; ++i) {
        text += i % 7 == 3 ? "NW> a quoted line " : "a line ";
        text += rep(i % 13, "word ") + std::to_string(i) + (i % 11 == 5 ? "\n\n" : "\n");
    }
    struct Memory : ByteSink {
        std::string text;
        int pieces = 0;
        void put(const std::string_view& piece) override {
            text += piece;
            ++pieces;
        }
    };
    struct Case {
        const char* name;
        ReplyForm form;
        const char* line_end;
    } cases[] = {
        {"DOS form", ReplyForm{}, "\r\n"},
        {"Linux form", ReplyForm{ReplyForm::LineEnd::Lf, false, true}, "\n"},
    };
    for (const Case& c : cases) {
        for (int frame = 0; frame < kFrameStyles; ++frame) {
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(frame));
            const auto style = static_cast<FrameStyle>(frame);
            // The same form has to go to both runs, since the line ends and trailing blanks in the
            // file depend on it.
            const int written = write(text, style, "\xDB\xDF", 120, c.form);
            Memory memory;
            str_copy(text_, text.c_str());
            ASSERT_EQ(compose_reply(text_, style, "\xDB\xDF", 120, header_, quote_, memory, c.form), written);
            const std::string file = slurp(path_);
            // Guards the test itself: a short reply might go out in one piece and prove nothing
            // about the order of several.
            EXPECT_GT(file.size(), 8000u);
            EXPECT_GT(memory.pieces, 1);
            EXPECT_EQ(file, memory.text);
            EXPECT_EQ(file.substr(file.size() - std::strlen(c.line_end)), c.line_end);
        }
    }
}

// A header sentence longer than a reply line keeps the line's first 254 characters; the
// frame after it is whole.
TEST_F(FilerepTest, OverLongHeaderIsCutToTheLineLimit) {
    // Thirty times ten characters make a name of 300, so the sentence is 12 + 300 + 24 = 336 long
    // and loses its last 82 characters at the limit of 254.
    const std::string sender = rep(30, "Dale Brook");
    header_.sender = sender.c_str();
    const std::string sentence = "On 04-23-96 " + sender + " wrote to Nora Whitfield";
    struct Case {
        const char* name;
        const char* reader_line;  // nullptr: the sentence
        std::string want;
    } cases[] = {
        {"sentence", nullptr, sentence.substr(0, 254)},
        {"reader's own line", sentence.c_str(), sentence.substr(0, 254)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Null in the first case selects the sentence built from the names; the second passes the
        // same text as the reader's own line, so both ways to a header meet the same limit.
        header_.reader_line = c.reader_line;
        // A message's names are shorter than this: the reply made in memory shows the limit.
        struct Memory : ByteSink {
            std::string text;
            void put(const std::string_view& piece) override { text += piece; }
        } memory;
        str_copy(text_, "Hi");
        compose_reply(text_, FrameStyle::Double, "  ", 0, header_, quote_, memory);
        std::vector<std::string> got;
        for (size_t pos = 0, end; (end = memory.text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
            got.push_back(memory.text.substr(pos, end - pos));
        ASSERT_EQ(got.size(), 6u);
        EXPECT_EQ(got[0], c.want);
        // A header that ran over its buffer would show up here, in the first body line after the
        // frame's top.
        EXPECT_EQ(got[2], "\xBA" + padded("Hi", 71) + "\xBA ");
    }
}

// The form MultiMail takes: LF line ends, no blank at a line's end, no "On" without a date;
// the frame's bytes are those of the DOS form.
TEST_F(FilerepTest, LinuxFormHasLineFeedsNoTrailingBlanksAndNoDanglingOn) {
    const ReplyForm linux_form{ReplyForm::LineEnd::Lf, false, true};
    struct Case {
        const char* name;
        const char* date;
        FrameStyle frame;
        const char* shade;
        const char* header;
    } cases[] = {
        {"no date, no shadow", "", FrameStyle::Double, "  ", "Dale Brook wrote to Nora Whitfield"},
        {"a date", "04-23-96 10:15", FrameStyle::Double, "\xDB\xDF", "On 04-23-96 10:15 Dale Brook wrote to Nora Whitfield"},
        {"computer paper, no shadow", "", FrameStyle::ComputerPaper, "  ", "Dale Brook wrote to Nora Whitfield"},
        {"windows", "", FrameStyle::Windows, "\xDB\xDF", "Dale Brook wrote to Nora Whitfield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        header_.date = c.date;
        write("Hello Nora,\n\nsecond line", c.frame, c.shade, 2, linux_form);
        // Read before the next write, which puts the DOS form into the same file.
        const std::string linux_reply = slurp(path_);
        write("Hello Nora,\n\nsecond line", c.frame, c.shade, 2);
        std::vector<std::string> dos = lines();

        EXPECT_EQ(linux_reply.find('\r'), std::string::npos);
        EXPECT_EQ(linux_reply.substr(0, linux_reply.find('\n')), c.header);
        std::string want = std::string(c.header) + "\n";
        // Starts at 1 because the header sentence may differ between the forms. A line of nothing
        // but blanks, such as the shadow row without shadow, is erased whole: find_last_not_of
        // gives npos, npos + 1 is 0, and a bare line feed remains.
        for (size_t i = 1; i < dos.size(); ++i) want += dos[i].erase(dos[i].find_last_not_of(' ') + 1) + "\n";
        EXPECT_EQ(linux_reply, want) << "the DOS lines less their trailing blanks, with LF";
    }
    header_.date = "";
    write("Hi", FrameStyle::Double, "  ");
    // Two blanks follow "On", one on either side of the empty date.
    EXPECT_EQ(lines()[0], "On  Dale Brook wrote to Nora Whitfield") << "the DOS form keeps its sentence";
}

TEST_F(FilerepTest, ReplacedReplyKeepsTheFilesMode) {
    { std::ofstream(path_) << "-=> Dale Brook wrote to Nora Whitfield <=-\n"; }
    // Set to a mode narrower than the usual one for new files, so a reply that merely replaced the
    // file with a new one would be noticed.
    ASSERT_EQ(chmod(path_.c_str(), 0600), 0);
    write("Hi", FrameStyle::Double, "  ");
    struct stat st;
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

struct OpenFailCase {
    const char* name;
    const char* file;  // inside the test directory
    bool existing_read_only;
};

// Covers two ways a reply cannot be opened: its directory does not exist, or the existing file is
// read-only. Both must show the message, take one key and end with status 1.
TEST_F(FilerepTest, ReplyThatCannotBeCreatedWaitsForKeyAndEnds) {
    const OpenFailCase cases[] = {
        {"missing directory", "/NO_DIR/REPLY.TXT", false},
        {"read-only reply file", "/LOCKED.TXT", true},
    };
    for (const OpenFailCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir_ + c.file;
        if (c.existing_read_only) {
            { std::ofstream(path) << "keep me\r\n"; }
            ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        }
        // The script holds exactly one key, so nothing pending afterwards proves that it was read.
        ScriptDisplay d(keys_from_bytes("x", 1));
        set_display(&d);
        keyboard_reset();
        try {
            write("Hello", FrameStyle::Double, "  ", 0, ReplyForm{}, path.c_str());
            // Reached only if write returned normally, which would mean that the failure was
            // swallowed.
            ADD_FAILURE() << "the run did not end";
        } catch (const RunEnd& e) {
            EXPECT_EQ(e.status, 1);
        }
        EXPECT_EQ(d.pending(), 0u) << "waits for one key";
        EXPECT_EQ(take_stderr_reports(), "Error opening " + path + "\n");
        if (c.existing_read_only) {
            EXPECT_EQ(slurp(path), "keep me\r\n");
        }
    }
}

// A file size limit makes the writes fail (for root too): once while the lines are written
// (a long text overflows the file's buffer), once only when the file is closed.
TEST_F(FilerepTest, FailedWriteKeepsOldFileAndEnds) {
    struct Case {
        const char* name;
        int lines;
    };
    // 200 lines outgrow the stream's buffer, so the error appears during writing. Two lines fit in
    // the buffer but still exceed the limit of 100 bytes, so it appears when the buffer is flushed
    // at the close.
    const Case cases[] = {{"fails while writing", 200}, {"fails at the close", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(path_, std::ios::binary) << "old reply\r\n"; }
        std::string text;
        for (int i = 0; i < c.lines; ++i) text += "a quoted line\n";
        ScriptDisplay d(keys_from_bytes("x", 1));
        set_display(&d);

        rlimit old_limit;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
        rlimit small = old_limit;
        // The soft limit alone is lowered; the hard one stays, which lets the process raise the
        // limit again afterwards.
        small.rlim_cur = 100;
        // By default this signal ends the process. It is ignored before the limit takes effect, so
        // that an oversized write returns an error instead.
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        // Stays -1 if no RunEnd arrives, which the status check then reports.
        int status = -1;
        try {
            write(text, FrameStyle::Double, "  ");
        } catch (const RunEnd& e) {
            status = e.status;
        }
        // Lifted before the checks, because the limit holds for the whole process and would also
        // hit files written by the test framework.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, old_handler);

        EXPECT_EQ(status, 1);
        // Unlike a failure to open, a failed write ends the run at once, so the scripted key is
        // still there.
        EXPECT_EQ(d.pending(), 1u) << "no wait for a key";
        EXPECT_EQ(take_stderr_reports(), "Error writing " + path_ + "\n");
        // The old reply must survive even though the new one failed part of the way.
        EXPECT_EQ(slurp(path_), "old reply\r\n");
        EXPECT_EQ(test::dir_entries(dir_), std::vector<std::string>{"REPLY.TXT"}) << "a temporary file was left behind";
    }
}

}  // namespace
