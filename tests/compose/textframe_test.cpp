// SPDX-License-Identifier: MIT
// Framed text in the locale's charset: the frames in UTF-8 and CP437 (the CP437 layout the
// same as the DOS readers' replies), straight right borders, and the header sentence.
#include "compose/textframe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/filerep.h"
#include "core/strbuf.h"
#include "core/utf8.h"
#include "readers/strip.h"
#include "test_support.h"

namespace {

// Gathers all the bytes written, in order, so that a test can compare the complete output however
// it was split into calls.
class StringSink : public ByteSink {
public:
    // append() copies the bytes, so the view need only stay valid during the call.
    void put(const std::string_view& bytes) override { out.append(bytes); }
    std::string out;
};

// Takes LF as the end of a line, not as a separator: "a\n" is one line and an empty text is none.
// It returns a value, so it can use EXPECT but not ASSERT, which needs a void function.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t lf = text.find('\n', at);
        EXPECT_NE(lf, std::string::npos) << "the last line has no LF";
        // Needed for the loop to end. With npos kept, lf + 1 would wrap to 0 and the text would be
        // split again from the start without end.
        if (lf == std::string::npos) lf = text.size();
        lines.push_back(text.substr(at, lf - at));
        at = lf + 1;
    }
    return lines;
}

// The display columns of a UTF-8 line.
int columns(const std::string& line) { return text_columns(line); }

// What no line the program writes may hold: a control character, a trailing blank, more
// than 78 columns, a byte that is not UTF-8, a replacement character.
void expect_clean_utf8(const std::string& out) {
    for (const std::string& line : split_lines(out)) {
        SCOPED_TRACE(line);
        // The empty test comes first because back() on an empty string is undefined.
        EXPECT_TRUE(line.empty() || (line.back() != ' ' && line.back() != '\t'));
        // Edge rows drawn without a blank skip the width check as well, not just long words.
        if (line.find(' ') != std::string::npos) {  // else a word wider than the frame
            EXPECT_LE(columns(line), 78);
        }
        for (size_t at = 0; at < line.size();) {
            // Decodes one character at a time and moves on by its length, which must be at least 1
            // for the loop to advance.
            const Utf8Char c = utf8_decode(std::string_view(line).substr(at));
            EXPECT_FALSE(is_control_char(c.cp)) << "control character at byte " << at;
            EXPECT_NE(c.cp, kReplacementChar) << "at byte " << at;
            at += c.len;
        }
    }
}

// Runs the whole framing into a string. The tests that compare bytes and those that compare
// columns both go through it.
std::string framed(const std::string& text, FrameStyle frame, ShadowStyle shadow, Charset cs) {
    StringSink sink;
    write_framed(text, Styles{frame, shadow}, cs, sink);
    return sink.out;
}

// std::string(n, c) repeats a single byte, while a box character is three bytes in UTF-8, so the
// repeat works on strings. A count of 0 gives an empty string.
std::string rep(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(TextFrameTest, UnicodeFramesOfEachStyle) {
    // The title is 16 columns, from which the closing edges follow: 54 + 16 + 1 = 71 inside the
    // corners of most frames, and 47 + 16 + 2 = 65 between the paper strips.
    const std::string title = "[ K-Tamro v2.2 ]";
    struct Case {
        const char* name;
        FrameStyle frame;
        ShadowStyle shadow;
        std::vector<std::string> want;
    };
    // The text width is 71 columns in the double, mixed and single frames, 65 in computer paper
    // and 70 in windows, so "Hello" is padded by 66, 60 and 65 blanks. The first group also has an
    // empty row below the text, which the last two do without. A side shadow starts at the second
    // row, and the row below is indented by two blanks except under computer paper.
    const Case cases[] = {
        {"double frame, block shadow", FrameStyle::Double, ShadowStyle::Block,
         {"╔" + rep(71, "═") + "╗", "║Hello" + rep(66, " ") + "║█", "║" + rep(71, " ") + "║█",
          "╚" + rep(54, "═") + title + "═╝█", "  " + rep(71, "▀")}},
        {"double frame, no shadow: no trailing blank, no shadow row", FrameStyle::Double, ShadowStyle::None,
         {"╔" + rep(71, "═") + "╗", "║Hello" + rep(66, " ") + "║", "║" + rep(71, " ") + "║",
          "╚" + rep(54, "═") + title + "═╝"}},
        {"double vertical, light shadow", FrameStyle::DoubleVertical, ShadowStyle::Light,
         {"╓" + rep(71, "─") + "╖", "║Hello" + rep(66, " ") + "║░", "║" + rep(71, " ") + "║░",
          "╙" + rep(54, "─") + title + "─╜░", "  " + rep(71, "░")}},
        {"double horizontal, medium shadow", FrameStyle::DoubleHorizontal, ShadowStyle::Medium,
         {"╒" + rep(71, "═") + "╕", "│Hello" + rep(66, " ") + "│▒", "│" + rep(71, " ") + "│▒",
          "╘" + rep(54, "═") + title + "═╛▒", "  " + rep(71, "▒")}},
        {"single, dark shadow", FrameStyle::Single, ShadowStyle::Dark,
         {"┌" + rep(71, "─") + "┐", "│Hello" + rep(66, " ") + "│▓", "│" + rep(71, " ") + "│▓",
          "└" + rep(54, "─") + title + "─┘▓", "  " + rep(71, "▓")}},
        {"computer paper, dark shadow", FrameStyle::ComputerPaper, ShadowStyle::Dark,
         {"┌─┬" + rep(65, "─") + "┬─┐", "│o│Hello" + rep(60, " ") + "│o│▓",
          "└─┴" + rep(47, "─") + title + "──┴─┘▓", rep(72, "▓")}},
        {"windows, block shadow: the size button is ↕", FrameStyle::Windows, ShadowStyle::Block,
         {"╔══[■]" + rep(60, "═") + "[↕]══╗", "║Hello" + rep(65, " ") + "░█",
          "╚══" + rep(45, "░") + "█░░░░" + title + "══╝█", "  " + rep(71, "▀")}},
        {"windows, no shadow", FrameStyle::Windows, ShadowStyle::None,
         {"╔══[■]" + rep(60, "═") + "[↕]══╗", "║Hello" + rep(65, " ") + "░",
          "╚══" + rep(45, "░") + "█░░░░" + title + "══╝"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = framed("Hello", c.frame, c.shadow, Charset::Utf8);
        // The rows are compared as bytes, so a blank left where a missing shadow would have been
        // makes the case fail.
        EXPECT_EQ(split_lines(out), c.want);
        expect_clean_utf8(out);
    }
}

// With any text, every body line of a frame but a word wider than it ends in the same column, and nothing unsafe or
// wider than 78 columns is written, for every frame and shadow.
TEST(TextFrameTest, RightBorderStaysStraight) {
    // Mixes what makes bytes, characters and columns differ: two-byte letters, wide characters, a
    // combining mark, and emoji built with a joiner, a variation selector, a flag pair and a skin
    // tone. It also has an escape sequence, a tab, an empty line and a quoted line. The run of 90
    // "ü" is the only word wider than the widest frame's 71 columns.
    const std::string text =
        "Grüße aus Köln, “heute” ✓ – naïve café, Straße und Maß. 日本語のテキストも入ります。\n"
        "\n"
        "> Zoë wrote: ß é ✓ \x1b[31m red\ttab\n"
        "e\u0301 combining, and a very long word: " + rep(90, "ü") + "\n" + rep(40, "日本 ") + "\n" +
        rep(12, "\U0001F469\u200D\U0001F33E \u2764\uFE0F \U0001F1E9\U0001F1EA \U0001F44D\U0001F3FD ");
    // The styles are reached by casting 0 up to the count, so a new style is covered as soon as
    // the count includes it, provided the values have no gaps.
    for (int f = 0; f < kFrameStyles; ++f) {
        for (int s = 0; s < kShadowStyles; ++s) {
            SCOPED_TRACE("frame " + std::to_string(f) + " shadow " + std::to_string(s));
            const std::string out = framed(text, static_cast<FrameStyle>(f), static_cast<ShadowStyle>(s), Charset::Utf8);
            expect_clean_utf8(out);
            const std::vector<std::string> lines = split_lines(out);
            // Stops here when the output is too short, since the first row is read next.
            ASSERT_GT(lines.size(), 8u);
            // The top edge, the body lines and the closing line end where the top edge ends
            // (the shadow beside them one further).
            const int top = columns(lines[0]);
            // Used as a number below: a row with a shadow beside it is one column wider than the
            // top edge, which has none.
            const bool shadow = static_cast<ShadowStyle>(s) != ShadowStyle::None;
            // A row that holds a word wider than the frame passes it, with no right side.
            int wide_rows = 0;
            // The top edge is the measure, so the loop starts after it. The last two rows are left
            // out, among them the shadow row when there is one.
            for (size_t i = 1; i + 2 < lines.size(); ++i) {
                // Both conditions are needed. A row with a blank is never excused, however wide it
                // is, and one without a blank that isn't too wide must still end in the right
                // column.
                if (lines[i].find(' ') == std::string::npos && columns(lines[i]) > top + shadow) ++wide_rows;
                else EXPECT_EQ(columns(lines[i]), top + shadow) << lines[i];
            }
            // Exactly one, because the text has one such word. Zero would mean it was cut or
            // split, and more would mean other rows lost their right side.
            EXPECT_EQ(wide_rows, 1);
        }
    }
}

// In CP437 the frame is byte for byte the one the DOS readers' writer makes, but for the CR
// before each LF, the blanks at the ends of lines and a shadow row of blanks.
TEST(TextFrameTest, Cp437FrameIsTheReadersLayout) {
    test::Program program;
    test::TempDir dir;
    std::string text;
    // Each line is 88 to 90 columns, so it wraps in every frame, at 65 as well as at 71. The
    // number at both ends tells the lines apart in a failure.
    for (int i = 1; i <= 15; ++i) text += "Line " + std::to_string(i) + " of the message, long enough to be wrapped once " +
                                          "when the frame is the narrow one " + std::to_string(i) + "\n";
    text += "\nLast paragraph.";
    for (int f = 0; f < kFrameStyles; ++f) {
        for (int s = 0; s < kShadowStyles; ++s) {
            SCOPED_TRACE("frame " + std::to_string(f) + " shadow " + std::to_string(s));
            const FrameStyle frame = static_cast<FrameStyle>(f);
            const ShadowStyle shadow = static_cast<ShadowStyle>(s);
            // A new message for each combination. Its line count is taken from the same text that
            // is copied in, so the two agree.
            Message message;
            str_copy(message.text, text.c_str());
            message.lines = count_lines(text.c_str());
            str_copy(message.date, "01-03-24");
            str_copy(message.sender, "Dale Brook");
            str_copy(message.recipient, "Nora Whitfield");
            const std::string path = dir / "REPLY.TXT";
            // writefile() returns true on failure. Going on would compare against a file that
            // wasn't written.
            ASSERT_FALSE(writefile(message, Styles{frame, shadow}, ReplyForm{}, path.c_str()));
            std::string want;
            const std::string file = test::read_file(path);
            for (const std::string& l : split_lines(file)) {
                // The comparison yields 0 or 1, so at most one CR is cut off. The empty test
                // guards back().
                std::string line = l.substr(0, l.size() - (!l.empty() && l.back() == '\r'));
                while (!line.empty() && line.back() == ' ') line.pop_back();
                // Rows inside the frame keep their borders and are never empty here, so this drops
                // only rows made of blanks, such as the shadow row when there is no shadow.
                if (!line.empty()) want += line + "\n";
            }
            // Cuts exactly one row, so the sentence has to fit on one. With this date and these
            // names it takes 46 columns.
            want = want.substr(want.find('\n') + 1);  // the header sentence is not part of the frame
            EXPECT_EQ(framed(text, frame, shadow, Charset::Cp437), want);
        }
    }
}

TEST(TextFrameTest, HeaderSentence) {
    // Far beyond the 78 columns of a sentence line, with no blank to break at.
    const std::string long_word(300, 'x');
    struct Case {
        const char* name;
        // The four values are the date, the sender, the recipient and a ready-made line to keep
        // word for word.
        Sentence s;
        Charset cs;
        std::string want;
    };
    // Two cases sit at the limit of 78 columns. The long sentence reaches 77 with "wrote", and "
    // to" would make 80. The 36 wide characters take 72, and " wrote" fills the line to exactly
    // 78. A tab turns into a blank while an escape character turns into "?", and without a sender
    // or a kept line not even an LF is written.
    const Case cases[] = {
        {"date, sender, recipient", {"01-03-24", "Dale Brook", "Nora Whitfield", ""}, Charset::Utf8,
         "On 01-03-24 Dale Brook wrote to Nora Whitfield\n"},
        {"no date: no On", {"", "Dale Brook", "Nora Whitfield", ""}, Charset::Utf8, "Dale Brook wrote to Nora Whitfield\n"},
        {"no recipient: it ends after wrote", {"01-03-24", "Dale Brook", "", ""}, Charset::Utf8,
         "On 01-03-24 Dale Brook wrote\n"},
        {"the attribution kept word for word", {"", "", "", "Dale Brook schrieb:"}, Charset::Utf8, "Dale Brook schrieb:\n"},
        {"no sender and no line: nothing", {"01-03-24", "", "Nora Whitfield", ""}, Charset::Utf8, ""},
        {"blanks around the parts go", {" 01-03-24 ", "  Dale Brook ", "Nora  ", ""}, Charset::Utf8,
         "On 01-03-24 Dale Brook wrote to Nora\n"},
        {"control characters become ?", {"", "Dale\x1b[2J", "No\tra", ""}, Charset::Utf8, "Dale?[2J wrote to No ra\n"},
        {"non-ASCII names in UTF-8", {"01-03-24", "Zoë Ångström", "José Núñez", ""}, Charset::Utf8,
         "On 01-03-24 Zoë Ångström wrote to José Núñez\n"},
        {"CP437 bytes pass as they are", {"01-03-24", "Zo\x89", "Jos\x82", ""}, Charset::Cp437,
         "On 01-03-24 Zo\x89 wrote to Jos\x82\n"},
        {"Latin-1 bytes pass as they are", {"01-03-24", "J\xFCrgen", "Zo\xEB", ""}, Charset::EightBit,
         "On 01-03-24 J\xFCrgen wrote to Zo\xEB\n"},
        {"a long sentence is broken between words at 78 columns",
         {"01-03-24", "Dale Alexander Brook of the Riverside Community Garden Club", "Nora Elisabeth Whitfield", ""},
         Charset::Utf8,
         "On 01-03-24 Dale Alexander Brook of the Riverside Community Garden Club wrote\nto Nora Elisabeth Whitfield\n"},
        {"widths in columns: wide characters count two",
         {"", "日本語の日本語の日本語の日本語の日本語の日本語の日本語の日本語の日本語の", "Nora", ""}, Charset::Utf8,
         "日本語の日本語の日本語の日本語の日本語の日本語の日本語の日本語の日本語の wrote\nto Nora\n"},
        {"a long kept line too, its blank runs kept", {"", "", "", "Am 03.01.24 schrieb  Dale Brook, der Gartenfreund aus der Riverside Road, folgendes:"},
         Charset::Utf8, "Am 03.01.24 schrieb  Dale Brook, der Gartenfreund aus der Riverside Road,\nfolgendes:\n"},
        {"a word wider than the line stands whole on its own", {"", long_word, "Nora", ""}, Charset::Utf8,
         long_word + "\nwrote to Nora\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StringSink sink;
        write_sentence(c.s, c.cs, sink);
        // The expected text includes the LF at the end, so a missing or doubled one fails too.
        EXPECT_EQ(sink.out, c.want);
    }
}

}  // namespace
