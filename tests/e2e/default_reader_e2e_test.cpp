// SPDX-License-Identifier: MIT
// Whole runs of the binary with piped keys on the default-reader and MegaReader trees.
#include <gtest/gtest.h>

#include <sstream>

#include "e2e/run_binary.h"

using test::read_file;
using test::run_ktamro;
using test::TempDir;

namespace {

// Keys that pick frame style f and shadow style s in the pick-list menus.
std::string pick(int f, int s) {
    std::string keys = "Q";
    // Down arrives as two bytes, a zero and then scan code 0x50. The explicit length of 2 is
    // needed because a plain C string would end at the zero. pick(2, 3) thus sends Q, two Downs,
    // Enter, three Downs, Enter.
    for (int i = 0; i < f; ++i) keys += std::string("\0\x50", 2);
    keys += "\r";
    for (int i = 0; i < s; ++i) keys += std::string("\0\x50", 2);
    return keys + "\r";
}

// Splits at CR LF and drops the pair. A final CR LF adds no empty line, so lines.back() is the
// last line with text whether or not the file ends in one.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        // An unterminated last line runs to the end of the data; start then passes the size and
        // ends the loop.
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace

class DefaultReaderE2E : public ::testing::Test {
protected:
    // tmp is constructed before this body runs, although it is declared further down, so the tree
    // can be copied into it. Each test gets its own copy.
    DefaultReaderE2E() { test::copy_example("default", tmp.path()); }
    std::string work() const { return tmp / "WORK"; }
    TempDir tmp;
};

TEST_F(DefaultReaderE2E, DefaultStylesWriteTheReviewedReply) {
    auto r = run_ktamro(work(), {"MESSAGE.TXT", "REPLY.TXT"}, "D");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string reply = read_file(work() + "/REPLY.TXT");
    // 46 characters of text plus CR LF make 48.
    EXPECT_EQ(reply.substr(0, 48), "On 04-23-96 Dale Brook wrote to Nora Whitfield\r\n");
    test::expect_golden("e2e/default-D.reply", reply);
}

TEST_F(DefaultReaderE2E, DoubleFrameWithShadowFour) {
    auto r = run_ktamro(work(), {"MESSAGE.TXT", "REPLY.TXT"}, pick(2, 3));
    EXPECT_EQ(r.status, 0) << r.err;
    std::string reply = read_file(work() + "/REPLY.TXT");
    test::expect_golden("e2e/default-f2s3.reply", reply);
    auto lines = lines_of(reply);
    ASSERT_GE(lines.size(), 5u);
    for (size_t i = 2; i + 3 < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // 73 columns of frame plus one shadow character.
        EXPECT_EQ(lines[i].size(), 74u);
        EXPECT_EQ(lines[i].back(), '\xDB');
    }
    EXPECT_EQ(lines.back(), "  " + std::string(71, '\xDF'));
}

TEST_F(DefaultReaderE2E, EveryFrameAndShadowCombination) {
    // Widths by frame style, without the shadow character; s1 holds the shadow character by shadow
    // style.
    const size_t top[] = {73, 73, 73, 73, 71, 72};
    const size_t bottom[] = {73, 73, 73, 73, 71, 72};
    const char s1[] = {'\xB0', '\xB1', '\xB2', '\xDB', ' '};
    for (int f = 0; f < 6; ++f)
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE("frame " + std::to_string(f) + " shadow " + std::to_string(s));
            auto r = run_ktamro(work(), {"MESSAGE.TXT", "REPLY.TXT"}, pick(f, s));
            ASSERT_EQ(r.status, 0) << r.err;
            auto lines = lines_of(read_file(work() + "/REPLY.TXT"));
            ASSERT_GE(lines.size(), 5u);
            // Frame 5 replaces shadow styles 0 to 2 with style 3, so f = 5, s = 1 must end in
            // 0xDB. The blank style 4 stays as chosen.
            int shadow = (f == 5 && s < 3) ? 3 : s;
            bool blank = shadow == 4;
            EXPECT_EQ(lines[1].size(), top[f]);
            // The bottom edge: S1 after it unless the shadow pair is blank, except that the
            // Computer Paper and Windows edges always carry it.
            const std::string& edge = lines[lines.size() - 2];
            bool edge_s1 = !blank || f >= 4;
            // With the blank shadow, frame 0 has an edge of 73, while frame 4 has 71 + 1 = 72 and
            // ends in a blank.
            EXPECT_EQ(edge.size(), bottom[f] + (edge_s1 ? 1 : 0));
            if (edge_s1) {
                EXPECT_EQ(edge.back(), s1[shadow]);
            }
            // Unlike the bottom edge, the first row inside the frame carries the shadow character
            // for each style, even when it is a blank.
            EXPECT_EQ(lines[2].back(), s1[shadow]);
        }
}

TEST_F(DefaultReaderE2E, MissingMessageFileWritesNoReply) {
    auto r = run_ktamro(work(), {"NOSUCH.TXT", "REPLY.TXT"}, "Dk");
    EXPECT_EQ(r.status, 1);
    // The message repeats the name as given on the command line, not a full C: path.
    EXPECT_EQ(r.err, "Error opening NOSUCH.TXT\n");
    EXPECT_FALSE(test::file_exists(work() + "/REPLY.TXT"));
}

TEST_F(DefaultReaderE2E, NoConfigurationAnywhere) {
    std::remove((tmp / "KTAMRO.CFG").c_str());
    // Drive C: and the user's configuration directory both point into the temporary tree, so a
    // KTAMRO.CFG belonging to whoever runs the tests cannot be picked up.
    auto r = run_ktamro(work(), {"MESSAGE.TXT", "REPLY.TXT"}, "k",
                        {{"KTAMRO_DRIVE_C", tmp.path()}, {"XDG_CONFIG_HOME", tmp / "xdg"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "Error opening C:\\WORK\\KTAMRO.CFG\nMake sure KTAMRO.CFG is in the C: or C:\\WORK directory, or in " +
                  tmp.path() + "/xdg/ktamro\nPress any key to continue...\n");
}

TEST_F(DefaultReaderE2E, EndOfInputAtTheMenuEndsWithStatusOne) {
    auto r = run_ktamro(work(), {"MESSAGE.TXT", "REPLY.TXT"}, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "keyboard input ended\n");
    EXPECT_FALSE(test::file_exists(work() + "/REPLY.TXT"));
}

TEST_F(DefaultReaderE2E, FailedWriteKeepsTheOldReply) {
    struct Case {
        const char* name;
        const char* old_reply;  // nullptr: no reply file before the run
    } cases[] = {
        {"an old reply", "old reply\r\n"},
        {"a new reply: neither a file nor a temporary is left", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one tree, so the reply of the case before must go first.
        std::remove((work() + "/REPLY.TXT").c_str());
        if (c.old_reply) test::write_file(work() + "/REPLY.TXT", c.old_reply);
        // Listed after the old reply is in place, so that any temporary left by the run shows up
        // as a difference.
        std::vector<std::string> before = test::dir_entries(work());
        // In bash, ulimit -f 1 limits files to 1024 bytes, which makes writing the reply fail; the
        // subshell keeps the limit to this run. The pipeline's status is that of ktamro. Errors go
        // to err.txt outside WORK, so they do not disturb the directory listing.
        std::string cmd = std::string("cd '") + work() + "' && (ulimit -f 1; printf D | '" + KTAMRO_BINARY +
                          "' MESSAGE.TXT REPLY.TXT) 2>'" + (tmp / "err.txt") + "'";
        int ws = std::system(("bash -c \"" + cmd + "\"").c_str());
        // Passing the limit raises SIGXFSZ, which kills a process by default. Status 1 with the
        // message below shows the run reported the failure and ended by itself.
        EXPECT_EQ(WEXITSTATUS(ws), 1);
        if (c.old_reply) {
            EXPECT_EQ(read_file(work() + "/REPLY.TXT"), c.old_reply);
        }
        EXPECT_EQ(test::dir_entries(work()), before);
        EXPECT_EQ(read_file(tmp / "err.txt"), "Error writing REPLY.TXT\n");
    }
}

TEST(MegaReaderE2E, RepliesIntoMessageTxtInTheWorkDirectory) {
    TempDir tmp;
    test::copy_example("megaread", tmp.path());
    // No reply file is named here, yet the reply must land in message.txt, in lower case on the
    // host.
    auto r = run_ktamro(tmp / "MR", {"X"}, "D", {{"KTAMRO_DRIVE_C", tmp.path()}});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string reply = read_file(tmp / "MR/message.txt");
    // The year has four digits in this tree, so the line is 48 characters plus CR LF.
    EXPECT_EQ(reply.substr(0, 50), "On 04-23-1996 Dale Brook wrote to Nora Whitfield\r\n");
    test::expect_golden("e2e/megaread-D.reply", reply);
}

TEST_F(DefaultReaderE2E, ADirectoryWhereAFileIsExpectedIsAClearError) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {"message file", {"DIR", "REPLY.TXT"}, "Error opening DIR\n"},
        {"reply file", {"MESSAGE.TXT", "DIR"}, "Error opening DIR\n"},
    };
    // One directory serves both cases: first in place of the message, then in place of the reply,
    // where MESSAGE.TXT is readable and the error can come only from the reply's side.
    TempDir::mkdirs(work() + "/DIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = run_ktamro(work(), c.args, "Dk");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(test::file_exists(work() + "/REPLY.TXT"));
    }
}
