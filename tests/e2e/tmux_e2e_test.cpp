// SPDX-License-Identifier: MIT
// The binary in a real 80x25 terminal (tmux): the opening screen's cells and colours as the
// terminal shows them, the menus answering keys, and the reply written at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "e2e/run_binary.h"
#include "e2e/tmux_session.h"

using test::read_file;
using test::TempDir;

namespace {

std::vector<std::string> rows_of(const std::string& text) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

}  // namespace

TEST(TmuxE2E, OpeningScreenMenusAndReplyInARealTerminal) {
    if (std::system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    TempDir tmp;
    test::copy_example("default", tmp.path());
    test::TmuxSession tmux("kt", tmp);
    std::string run = "cd '" + (tmp / "WORK") + "' && TERM=xterm-256color '" + KTAMRO_BINARY +
                      "' MESSAGE.TXT REPLY.TXT; echo $? > '" + (tmp / "rc") + "'; sleep 10";
    ASSERT_EQ(tmux.sh("new-session -d -s kt -x 80 -y 25 \"" + run + "\""), 0);
    ASSERT_TRUE(tmux.wait_for("[S]amples")) << tmux.screen();

    auto rows = rows_of(tmux.screen());
    ASSERT_GE(rows.size(), 24u);
    EXPECT_EQ(rows[0].substr(0, 3), "\xE2\x95\x92");  // the outer frame's corner on row 1
    EXPECT_NE(rows[1].find("K-Tamro v2.2 - Beta Copy"), std::string::npos);
    EXPECT_EQ(rows[23].substr(0, 3), "\xE2\x95\x98");  // its bottom corner on row 24
    EXPECT_TRUE(rows.size() < 25 || rows[24].find_first_not_of(' ') == std::string::npos);
    EXPECT_NE(rows[20].find("[Q]uote Menu     Use [D]efaults     [S]amples     [E]xit"), std::string::npos);

    auto colour_rows = rows_of(tmux.screen(true));
    EXPECT_EQ(colour_rows[0].rfind("\x1b[95m", 0), 0u) << "outer frame in light magenta";
    size_t title = colour_rows[1].find("\x1b[34mK-Tamro");
    EXPECT_NE(title, std::string::npos) << "title in blue";
    EXPECT_LT(colour_rows[1].find("\x1b[47m"), title) << "on light gray";
    EXPECT_NE(colour_rows[2].find("\x1b[96m"), std::string::npos) << "pattern in light cyan";
    EXPECT_NE(colour_rows[3].find("\x1b[92m"), std::string::npos) << "panel frame in light green";
    EXPECT_NE(colour_rows[7].find("\x1b[37m"), std::string::npos) << "shadow in light gray";

    tmux.keys("Q");
    ASSERT_TRUE(tmux.wait_for("Quoting Menu"));
    tmux.keys("Down Down Enter");
    ASSERT_TRUE(tmux.wait_for("Shadow Menu"));
    tmux.keys("Down Down Down Enter");
    EXPECT_EQ(test::wait_for_line(tmp / "rc"), "0\n");
    std::string reply = read_file(tmp / "WORK/REPLY.TXT");
    EXPECT_EQ(reply.substr(0, 48), "On 04-23-96 Dale Brook wrote to Nora Whitfield\r\n");
    EXPECT_NE(reply.find("\xBA\xDB\r\n"), std::string::npos) << "double frame with shadow #4";
}

// The same run in 80x24 and 80x25: every preview opened and left, the screen put back exactly
// by Esc, both menus used, and the same reply bytes in the end.
TEST(TmuxE2E, EightyByTwentyFourRunsEveryScreenAndWritesTheSameReply) {
    if (std::system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    std::string replies[2];
    for (int rows : {24, 25}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        TempDir tmp;
        test::copy_example("default", tmp.path());
        test::TmuxSession tmux("kt", tmp);
        std::string run = "cd '" + (tmp / "WORK") + "' && TERM=xterm-256color '" + KTAMRO_BINARY +
                          "' MESSAGE.TXT REPLY.TXT; echo $? > '" + (tmp / "rc") + "'; sleep 10";
        ASSERT_EQ(tmux.sh("new-session -d -s kt -x 80 -y " + std::to_string(rows) + " \"" + run + "\""), 0);
        ASSERT_TRUE(tmux.wait_for("[S]amples")) << tmux.screen();
        // Compared as text: curses may clear a run of blanks in another foreground, which no
        // one can see; the cells themselves are compared byte for byte by the screen tests.
        const std::string backdrop = tmux.screen();
        EXPECT_EQ(rows_of(tmux.screen()).size(), static_cast<size_t>(rows));

        tmux.keys("S");
        ASSERT_TRUE(tmux.wait_for("Quoting Samples Menu"));
        for (int sample = 1; sample <= 6; ++sample) {
            tmux.keys("Enter");
            ASSERT_TRUE(tmux.wait_for("This is Sample #" + std::to_string(sample))) << tmux.screen();
            tmux.keys("x");
            ASSERT_TRUE(tmux.wait_for("[ Esc Exits ]"));
            tmux.keys("Down");
        }
        tmux.keys("Escape");
        bool restored = false;
        for (int i = 0; i < 100 && !restored; ++i) {
            restored = tmux.screen() == backdrop;
            if (!restored) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(restored) << tmux.screen();

        tmux.keys("Q");
        ASSERT_TRUE(tmux.wait_for("Quoting Menu"));
        tmux.keys("Up Enter");
        ASSERT_TRUE(tmux.wait_for("Shadow Menu"));
        tmux.keys("Down Enter");
        EXPECT_EQ(test::wait_for_line(tmp / "rc"), "0\n");
        replies[rows - 24] = read_file(tmp / "WORK/REPLY.TXT");
    }
    EXPECT_NE(replies[0], "");
    EXPECT_EQ(replies[0], replies[1]);
}
