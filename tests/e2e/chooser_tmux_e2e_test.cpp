// SPDX-License-Identifier: MIT
// ktamro --email in a real terminal smaller than its screens (tmux): the compact chooser picks
// the frame, Esc leaves the draft as it was, and resizes move between it and the menus.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "e2e/run_binary.h"
#include "e2e/tmux_session.h"

using test::read_file;
using test::TempDir;
using test::write_file;

namespace {

const std::string kReply =
    "From: Nora Whitfield <nora@example.org>\n"
    "To: Dale Brook <dale@example.org>\n"
    "Subject: Re: Garden club\n"
    "\n"
    "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Dale Brook wrote:\n"
    "> Hello Nora,\n"
    "> \n"
    "> I will bring the seed catalogues and the caf\xC3\xA9 chairs.\n"
    "\n";

const char kChooserTitle[] = "Enter take";  // on the chooser's title bar at 60 columns and more
const char kMenuBar[] = "[S]amples";

// A draft and an editor that leaves it as it is; the run in a tmux session of cols x rows.
class ChooserTmuxE2E : public ::testing::Test {
protected:
    TempDir tmp;
    std::string draft = tmp / "draft";

    void SetUp() override {
        if (std::system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
        write_file(tmp / "keep.sh", "#!/bin/sh\nexit 0\n");
        chmod((tmp / "keep.sh").c_str(), 0755);
        write_file(draft, kReply);
    }
    void start(test::TmuxSession& t, int cols, int rows) {
        const std::string run = "cd '" + tmp.path() + "' && env -u KTAMRO_ACTIVE -u KTAMRO_EDITOR LANG=C.UTF-8 " +
                                "TERM=xterm VISUAL=./keep.sh '" + KTAMRO_BINARY + "' --email draft; echo $? > status; " +
                                "sleep 30";
        ASSERT_EQ(t.sh("new-session -d -s kt -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " \"" +
                       run + "\""),
                  0);
    }
    std::string status() { return test::wait_for_line(tmp / "status"); }
};

// The framed reply's top edge, as the frame style draws it.
const char kWindowsTop[] = "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x90[\xE2\x96\xA0]";  // ╔══[■]
const char kSingleTop[] = "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80";     // ┌──

}  // namespace

TEST_F(ChooserTmuxE2E, At80x18AFrameIsChosenWithTheMenusKeys) {
    test::TmuxSession t("kt", tmp);
    start(t, 80, 18);
    ASSERT_TRUE(t.wait_for(kChooserTitle)) << t.screen();
    EXPECT_NE(t.screen().find("On 01-03-24 Dale Brook wrote to Nora Whitfield"), std::string::npos)
        << "the preview shows the user's own sentence:\n" << t.screen();
    t.keys("Up Up Up");  // from the default frame up past the first entry: the last
    ASSERT_TRUE(t.wait_for("\xE2\x96\xBAWindows")) << t.screen();
    ASSERT_TRUE(t.wait_for(kWindowsTop)) << "the preview follows the list:\n" << t.screen();
    t.keys("Enter Enter");
    EXPECT_EQ(status(), "0\n");
    const std::string got = read_file(draft);
    EXPECT_NE(got.find(kWindowsTop), std::string::npos) << got;
    EXPECT_NE(got.find("caf\xC3\xA9 chairs."), std::string::npos) << got;
    EXPECT_EQ(t.seen().find(kMenuBar), std::string::npos) << "no full screen at 80x18";
}

TEST_F(ChooserTmuxE2E, EscLeavesTheDraftAsItWas) {
    test::TmuxSession t("kt", tmp);
    start(t, 60, 20);
    ASSERT_TRUE(t.wait_for(kChooserTitle)) << t.screen();
    t.keys("Down Enter Escape");
    EXPECT_EQ(status(), "0\n") << "the editor runs after Esc";
    EXPECT_EQ(read_file(draft), kReply);
}

TEST_F(ChooserTmuxE2E, ResizesMoveBetweenTheChooserAndTheMenus) {
    test::TmuxSession t("kt", tmp);
    start(t, 80, 18);
    ASSERT_TRUE(t.wait_for(kChooserTitle)) << t.screen();
    t.resize(80, 24);
    ASSERT_TRUE(t.wait_for(kMenuBar)) << "grown to 80x24: the menus\n" << t.screen();
    t.resize(60, 20);
    ASSERT_TRUE(t.wait_for(kChooserTitle)) << "back below 80x24: the chooser\n" << t.screen();
    t.resize(70, 22);
    ASSERT_TRUE(t.wait_for("Shadow style #4")) << t.screen();
    t.keys("Down");
    ASSERT_TRUE(t.wait_for("\xE2\x96\xBASgl Vert/Sgl Horiz")) << t.screen();
    t.keys("Enter Enter");
    EXPECT_EQ(status(), "0\n");
    EXPECT_NE(read_file(draft).find(kSingleTop), std::string::npos) << read_file(draft);
}

// Below the chooser's own least size the terminal says how large it must be, until it is.
TEST_F(ChooserTmuxE2E, BelowItsLeastSizeANoticeAsksForMore) {
    test::TmuxSession t("kt", tmp);
    start(t, 28, 12);
    ASSERT_TRUE(t.wait_for("30 x 13")) << t.screen();
    EXPECT_EQ(t.seen().find(kChooserTitle), std::string::npos);
    t.resize(80, 18);
    ASSERT_TRUE(t.wait_for(kChooserTitle)) << t.screen();
    t.keys("Escape");
    EXPECT_EQ(status(), "0\n");
    EXPECT_EQ(read_file(draft), kReply);
}
