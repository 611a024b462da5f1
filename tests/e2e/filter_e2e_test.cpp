// SPDX-License-Identifier: MIT
// ktamro --frame N --shadow M as a filter: text on standard input, the framed text on
// standard output in the locale's charset; wrong styles and wrong use end with status 2.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "e2e/latin1_locale.h"
#include "e2e/run_binary.h"

using test::run_ktamro;

namespace {

const std::vector<std::pair<std::string, std::string>> kUtf8 = {{"LC_ALL", "C.UTF-8"}};

std::string rep(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(FilterE2E, FramesStandardInput) {
    const std::string title = "[ K-Tamro v2.2 ]";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        std::string want;
    };
    const Case cases[] = {
        {"by the numbers the menus show, in UTF-8", {"--frame", "2", "--shadow", "1"}, kUtf8,
         "╒" + rep(71, "═") + "╕\n" + "│Hello Nora, the table fits." + rep(44, " ") + "│░\n" + "│" + rep(71, " ") +
             "│░\n" + "│Dale" + rep(67, " ") + "│░\n" + "│" + rep(71, " ") + "│░\n" + "╘" + rep(54, "═") + title +
             "═╛░\n" + "  " + rep(71, "░") + "\n"},
        {"by names, with '=': the Windows frame raises a light shadow to the block",
         {"--frame=windows", "--shadow=light"}, kUtf8,
         "╔══[■]" + rep(60, "═") + "[↕]══╗\n" + "║Hello Nora, the table fits." + rep(43, " ") + "░█\n" + "║" +
             rep(70, " ") + "░█\n" + "║Dale" + rep(66, " ") + "░█\n" + "╚══" + rep(45, "░") + "█░░░░" + title +
             "══╝█\n" + "  " + rep(71, "▀") + "\n"},
        {"only a frame: no shadow", {"--frame", "single"}, kUtf8,
         "┌" + rep(71, "─") + "┐\n" + "│Hello Nora, the table fits." + rep(44, " ") + "│\n" + "│" + rep(71, " ") +
             "│\n" + "│Dale" + rep(67, " ") + "│\n" + "│" + rep(71, " ") + "│\n" + "└" + rep(54, "─") + title +
             "─┘\n"},
        {"the C locale: an ASCII text gets an ASCII frame", {"--frame", "4", "--shadow", "0"},
         {{"LC_ALL", "C"}},
         "+" + rep(71, "-") + "+\n" + "|Hello Nora, the table fits." + rep(44, " ") + "|\n" + "|" + rep(71, " ") +
             "|\n" + "|Dale" + rep(67, " ") + "|\n" + "|" + rep(71, " ") + "|\n" + "+" + rep(54, "-") + title +
             "-+\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run_ktamro("/", c.args, "Hello Nora, the table fits.\n\nDale\n", c.env);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.want);
        EXPECT_EQ(r.err, "");
    }
}

// The words of a text in order, blanks and the frame's glyphs between them.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// True when each word of text stands in out, in the text's order.
bool words_in_order(const std::string& out, const std::string& text) {
    size_t at = 0;
    for (const std::string& word : words_of(text)) {
        at = out.find(word, at);
        if (at == std::string::npos) return false;
        at += word.size();
    }
    return true;
}

bool is_valid_utf8(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const Utf8Char c = utf8_decode(std::string_view(text).substr(at));
        if (c.cp == kReplacementChar) return false;
        at += c.len;
    }
    return true;
}

// True when every byte of out is ASCII or a byte that text has.
bool only_ascii_and_bytes_of(const std::string& out, const std::string& text) {
    for (char c : out)
        if (static_cast<unsigned char>(c) >= 0x80 && text.find(c) == std::string::npos) return false;
    return true;
}

// The frame is written in the text's own charset, whatever the locale, and no byte of the
// text changes: UTF-8 text gets a Unicode frame, 8-bit text a plain-ASCII one.
TEST(FilterE2E, TheFrameIsInTheTextsCharset) {
    if (test::latin1_locpath().empty()) GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale";
    const std::string latin1 = "Gr\xFC\xDF" "e aus K\xF6ln, \xA1Hola! se\xF1or\n";
    const std::string utf8 = "Grüße aus Köln, ✓ “heute”\n";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        std::string text;
        bool unicode;  // a Unicode frame, else an ASCII one
    };
    const Case cases[] = {
        {"UTF-8 text, UTF-8 locale", kUtf8, utf8, true},
        {"UTF-8 text, the C locale", {{"LC_ALL", "C"}}, utf8, true},
        {"UTF-8 text, an ISO-8859-1 locale", test::latin1_env(), utf8, true},
        {"Latin-1 text, an ISO-8859-1 locale", test::latin1_env(), latin1, false},
        {"Latin-1 text, a UTF-8 locale: no UTF-8, so 8-bit", kUtf8, latin1, false},
        {"Latin-1 text, the C locale", {{"LC_ALL", "C"}}, latin1, false},
        {"ASCII text, an ISO-8859-1 locale", test::latin1_env(), "Hello Nora\n", false},
        {"UTF-8 text whose first 64 KiB end inside a character", test::latin1_env(), "a" + rep(10000, "日本 ") + "\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run_ktamro("/", {"--frame", "double", "--shadow", "dark"}, c.text, c.env);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(words_in_order(r.out, c.text)) << r.out;
        const std::string top = c.unicode ? "╔" + rep(71, "═") + "╗\n" : "+" + std::string(71, '-') + "+\n";
        EXPECT_EQ(r.out.substr(0, top.size()), top);
        if (c.unicode) EXPECT_TRUE(is_valid_utf8(r.out)) << r.out;
        else EXPECT_TRUE(only_ascii_and_bytes_of(r.out, c.text)) << r.out;
    }
}

// A text of any length comes out whole: nothing is cut.
TEST(FilterE2E, LongTextIsFramedWhole) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "word" + std::to_string(i) + (i % 11 == 10 ? "\n" : " ");
    auto r = run_ktamro("/", {"--frame", "2"}, text, kUtf8);
    ASSERT_EQ(r.status, 0) << r.err;
    size_t words = 0;
    for (size_t at = r.out.find("word"); at != std::string::npos; at = r.out.find("word", at + 1)) ++words;
    EXPECT_EQ(words, 3000u);
    EXPECT_NE(r.out.find("word2999"), std::string::npos);
}

TEST(FilterE2E, WrongStylesAndWrongUseEndWithStatus2) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* err;  // how standard error starts
        size_t lines;     // the lines it holds
    };
    const Case cases[] = {
        {"frame out of range", {"--frame", "9", "--shadow", "0"}, "ktamro: --frame 9: no such frame style; give 1 to 6",
         1},
        {"frame 0: the frames count from 1", {"--frame", "0"}, "ktamro: --frame 0: no such frame style; give 1 to 6", 1},
        {"shadow out of range", {"--frame", "1", "--shadow", "5"},
         "ktamro: --shadow 5: no such shadow style; give 0 to 4", 1},
        {"an unknown name", {"--frame=round"}, "ktamro: --frame round: no such frame style", 1},
        {"no value", {"--shadow"}, "ktamro: --shadow needs a shadow style", 1},
        {"a file as well: the usage hint follows", {"--frame", "1", "MESSAGE.TXT"},
         "ktamro: --frame and --shadow take no other argument", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run_ktamro("/", c.args, "text\n", kUtf8);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(static_cast<size_t>(std::count(r.err.begin(), r.err.end(), '\n')), c.lines) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
    }
}

// With a terminal on standard input there is no text to read: a one-line hint, status 2.
TEST(FilterE2E, TerminalOnStandardInputIsRefused) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    test::TempDir io;
    const std::string err_path = io / "err";
    const char* slave_name = ptsname(master);
    ASSERT_NE(slave_name, nullptr);
    const std::string slave(slave_name);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(slave.c_str(), O_RDWR);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(err, 2);
        execl(KTAMRO_BINARY, KTAMRO_BINARY, "--frame", "1", "--shadow", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    int ws = 0;
    waitpid(pid, &ws, 0);
    close(master);
    ASSERT_TRUE(WIFEXITED(ws));
    EXPECT_EQ(WEXITSTATUS(ws), 2);
    const std::string err = test::read_file(err_path);
    EXPECT_EQ(err.rfind("ktamro: --frame and --shadow frame standard input; pipe the text in", 0), 0u) << err;
}

TEST(FilterE2E, HelpListsTheStyles) {
    auto r = run_ktamro("/", {"--help"}, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("ktamro --frame N --shadow M < TEXT"), std::string::npos);
    EXPECT_NE(r.out.find("Frame styles (--frame): 1 double-vertical, 2 double-horizontal, 3 double,\n"
                         "  4 single, 5 paper, 6 windows\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Shadow styles (--shadow): 0 none, 1 light, 2 medium, 3 dark, 4 block\n"), std::string::npos);
}

}  // namespace

namespace {

// The text of each body row of the frame in out (the rows between the top edge and the bottom
// edge), the left side and the right side with its shadow taken off.
std::vector<std::string> body_rows(const std::string& out) {
    std::vector<std::string> rows;
    std::vector<std::string> lines;
    for (size_t at = 0; at < out.size();) {
        const size_t lf = out.find('\n', at);
        lines.push_back(out.substr(at, lf - at));
        at = lf + 1;
    }
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::string row = lines[i];
        if (row.rfind("\xE2\x94\x94", 0) == 0) break;  // └: the bottom edge
        size_t start = 3;                               // │ in UTF-8
        size_t end = row.size();
        while (end > start && static_cast<unsigned char>(row[end - 1]) >= 0x80) --end;  // side and shadow
        while (end > start && row[end - 1] == ' ') --end;
        rows.push_back(row.substr(start, end - start));
    }
    return rows;
}

// The words of a text in order, frame glyphs and quote markers left out.
std::vector<std::string> plain_words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        // Markers and the Windows frame's brackets hold no letter or digit: no words.
        if (word.find_first_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
            words.push_back(word);
        word.clear();
    };
    for (size_t at = 0; at < text.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == ' ' || c == '\n' || c >= 0x80) flush();  // frame glyphs are no letters here
        else word += text[at];
    }
    flush();
    return words;
}

int top_edges(const std::string& out) {
    int n = 0;
    for (size_t at = out.find("\xE2\x94\x8C"); at != std::string::npos; at = out.find("\xE2\x94\x8C", at + 1)) ++n;  // ┌
    return n;
}

}  // namespace

// Real letters through the filter: what the sender's program wrapped is joined, the shape of
// the rest stays, a quoted K-Tamro frame is taken apart, no word is lost or split.
TEST(FilterE2E, RealLettersKeepTheirShapeAndOneFrame) {
    const std::string url = "https://allotments.example.org/plans/plot-14-layout-version-3-final-really-final.pdf";
    const std::string old_reply = run_ktamro("/", {"--frame", "6", "--shadow", "block"},
                                             "Hello Nora,\n\nthe table fits in the car after all.\n\nCheers,\nDale\n", kUtf8)
                                      .out;
    std::string quoted_reply;
    for (size_t at = 0; at < old_reply.size();) {
        const size_t lf = old_reply.find('\n', at);
        quoted_reply += "> " + old_reply.substr(at, lf - at) + "\n";
        at = lf + 1;
    }
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> rows;  // rows the frame must hold, in order
    };
    const Case cases[] = {
        {"a list", "Things to bring:\n- the folding table\n- two watering cans\n",
         {"Things to bring:", "- the folding table", "- two watering cans"}},
        {"a sign-off", "See you on Saturday.\n\nCheers,\nDale\n", {"See you on Saturday.", "", "Cheers,", "Dale"}},
        {"a URL wider than the frame", "The plan is at " + url + " now.\n", {"The plan is at", url, "now."}},
        {"a forwarded header block",
         "---------- Forwarded message ---------\nDate: Tue, 2 Jan 2024 09:05\nFrom: Dale Brook <dale@example.org>\n"
         "Subject: Saturday\n",
         {"Date: Tue, 2 Jan 2024 09:05", "From: Dale Brook <dale@example.org>", "Subject: Saturday"}},
        {"a reply to a framed reply, unquoted", "On 01-03-24 Dale Brook wrote to Nora Whitfield\n" + old_reply + "\nThanks!\n",
         {"On 01-03-24 Dale Brook wrote to Nora Whitfield", "Hello Nora,", "", "the table fits in the car after all.", "",
          "Cheers,", "Dale", "", "Thanks!"}},
        {"a reply to a framed reply, quoted", "> On 01-03-24 Dale Brook wrote to Nora Whitfield\n" + quoted_reply + ">\nThanks!\n",
         {"> On 01-03-24 Dale Brook wrote to Nora Whitfield", "> Hello Nora,", ">",
          "> the table fits in the car after all.", ">", "> Cheers,", "> Dale", ">", "Thanks!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run_ktamro("/", {"--frame", "4"}, c.text, kUtf8);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(top_edges(r.out), 1) << r.out;
        EXPECT_TRUE(is_valid_utf8(r.out));
        const std::vector<std::string> rows = body_rows(r.out);
        size_t found = 0;
        for (const std::string& row : rows)
            if (found < c.rows.size() && row == c.rows[found]) ++found;
        EXPECT_EQ(found, c.rows.size()) << r.out;
        EXPECT_EQ(plain_words(r.out.substr(r.out.find('\n') + 1, r.out.rfind("[ K-Tamro") - r.out.find('\n') - 1)),
                  plain_words(c.text.find("K-Tamro") == std::string::npos
                               ? c.text
                               : std::string(c.text).erase(c.text.find("[ K-Tamro"), 16)))
            << r.out;
    }
}

// A frame written in CP437 bytes comes apart whatever the locale (the text, no UTF-8, is
// framed as 8-bit text), and the output holds only bytes the input had, or ASCII.
TEST(FilterE2E, Cp437FramesComeApartInEveryLocale) {
    // The double frame with the light shadow, as a CP437 locale writes it.
    auto row = [](const std::string& text) { return "\xBA" + text + std::string(71 - text.size(), ' ') + "\xBA\xB0\n"; };
    std::string old_reply = "\xC9" + std::string(71, '\xCD') + "\xBB\n" + row("Hello Nora,") + row("the caf\x82.") + row("") +
                            "\xC8" + std::string(54, '\xCD') + "[ K-Tamro v2.2 ]\xCD\xBC\xB0\n  " + std::string(71, '\xB0') + "\n";
    for (const char* locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        const std::string text = "On 01-03-24 Dale wrote to Nora\n" + old_reply;
        auto r = run_ktamro("/", {"--frame", "4"}, text, {{"LC_ALL", locale}});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("\xC9\xCD"), std::string::npos) << "the old top edge is gone";
        EXPECT_NE(r.out.find("Hello Nora,"), std::string::npos);
        EXPECT_NE(r.out.find("the caf"), std::string::npos);
        EXPECT_EQ(top_edges(r.out) + (r.out.rfind("+---", 0) == 0), 1) << r.out;
        EXPECT_TRUE(only_ascii_and_bytes_of(r.out, text)) << r.out;
    }
}
