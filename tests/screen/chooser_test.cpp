// SPDX-License-Identifier: MIT
// The compact chooser on scripted keys and sizes: its screens as text at 80x18 and 60x20, the
// keys it shares with the menus, Esc, and a sequence of resizes.
#include "screen/chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/menu_bar_test.h"
#include "screen_dump.h"

using test::kDown;
using test::kUp;

namespace {

// Line i of the fake preview, width columns of it.
std::string preview_line(int i, int width) {
    const std::string head = "\xBA line " + std::to_string(i);
    return head + std::string(static_cast<size_t>(width) - head.size(), '.');
}

// The same as the screen shows it.
std::string shown_line(int i, int width) {
    std::string s = preview_line(i, width);
    return "\xE2\x95\x91" + s.substr(1);
}

// A preview that names the styles it was asked for and fills the rows it was given.
std::vector<std::string> fake_preview(Styles styles, int rows) {
    std::vector<std::string> lines;
    lines.push_back("frame " + std::to_string(static_cast<int>(styles.frame)) + " shadow " +
                    std::to_string(static_cast<int>(styles.shadow)) + " in " + std::to_string(rows) + " rows");
    for (int i = 1; i < rows; ++i) lines.push_back(preview_line(i, 100));
    return lines;
}

// The top-left cols x rows of a screen as UTF-8 rows without their trailing blanks.
std::string dump(const uint8_t* cells, ScreenSize size) {
    std::string s;
    for (int row = 1; row <= size.rows; ++row) {
        std::string line = test::utf8_row(cells, row, 1, size.cols);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        s += line + "\n";
    }
    return s;
}

// The chooser on keys in a terminal of size; the styles it chose and how it ended.
struct ChooserRun {
    ChooserEnd end = ChooserEnd::Left;
    Styles chosen{FrameStyle::Single, ShadowStyle::Dark};  // none of the defaults
    std::vector<ScriptDisplay::Frame> frames;
    size_t pending = 0;
};

ChooserRun run_chooser(ScreenSize size, const std::string& keys, const std::vector<std::pair<size_t, ScreenSize>>& resizes = {}) {
    test::Program program;
    ScriptDisplay& d = program.display();
    d.set_size(size);
    for (size_t i = 0; i <= keys.size(); ++i) {
        for (const auto& r : resizes)
            if (r.first == i) d.add_resize(r.second);
        if (i == keys.size()) break;
        if (keys[i] == '\0' && i + 1 < keys.size()) {
            d.add_key(BiosKey{static_cast<uint8_t>(keys[++i]), 0});
        } else {
            d.add_key(BiosKey{0, static_cast<uint8_t>(keys[i])});
        }
    }
    ChooserRun r;
    const int status = test::end_status([&] { r.end = compact_chooser(fake_preview, Styles{}, r.chosen); });
    EXPECT_EQ(status, -1) << "the keys ran out";
    r.frames = d.frames();
    r.pending = d.pending();
    return r;
}

}  // namespace

TEST(ChooserTest, ScreensAt80x18And60x20) {
    struct Case {
        const char* name;
        ScreenSize size;
        std::string keys;
        std::string top;   // the screen's rows at the last key down to the preview's first
        int preview_rows;  // the preview's rows after its first
    };
    const Case cases[] = {
        {"80x18, the frame list at the defaults", {80, 18}, "\x1b",
         " K-Tamro   \xE2\x86\x91\xE2\x86\x93 choose   Enter take   D defaults   Esc leave\n"
         " Frame                  Shadow\n"
         "  Dbl Vert/Sgl Horiz     Shadow style #1 - \xE2\x96\x91\xE2\x96\x91\n"
         "  Sgl Vert/Dbl Horiz     Shadow style #2 - \xE2\x96\x92\xE2\x96\x92\n"
         " \xE2\x96\xBA" "Dbl Vert/Dbl Horiz     Shadow style #3 - \xE2\x96\x93\xE2\x96\x93\n"
         "  Sgl Vert/Sgl Horiz     Shadow style #4 - \xE2\x96\x88\xE2\x96\x80\n"
         "  Computer Paper        \xE2\x96\xBANo Shadows\n"
         "  Windows\n"
         "\n"
         "frame 2 shadow 4 in 9 rows\n",
         8},
        {"60x20, Windows taken, the shadow list at the block", {60, 20}, kDown + kDown + kDown + "\r" + kUp + "\x1b",
         " K-Tamro   \xE2\x86\x91\xE2\x86\x93 choose   Enter take   D defaults   Esc leave\n"
         " Frame                  Shadow\n"
         "  Dbl Vert/Sgl Horiz     Shadow style #1 - \xE2\x96\x91\xE2\x96\x91\n"
         "  Sgl Vert/Dbl Horiz     Shadow style #2 - \xE2\x96\x92\xE2\x96\x92\n"
         "  Dbl Vert/Dbl Horiz     Shadow style #3 - \xE2\x96\x93\xE2\x96\x93\n"
         "  Sgl Vert/Sgl Horiz    \xE2\x96\xBAShadow style #4 - \xE2\x96\x88\xE2\x96\x80\n"
         "  Computer Paper         No Shadows\n"
         " \xE2\x96\xBAWindows\n"
         "\n"
         "frame 5 shadow 3 in 11 rows\n",
         10},
        {"40x14, the shadow list alone once the frame is taken", {40, 14}, "\r" + kDown + "\x1b",
         " \xE2\x86\x91\xE2\x86\x93 Enter  D:defaults  Esc:leave\n"
         " Shadow\n"
         " \xE2\x96\xBAShadow style #1 - \xE2\x96\x91\xE2\x96\x91\n"
         "  Shadow style #2 - \xE2\x96\x92\xE2\x96\x92\n"
         "  Shadow style #3 - \xE2\x96\x93\xE2\x96\x93\n"
         "  Shadow style #4 - \xE2\x96\x88\xE2\x96\x80\n"
         "  No Shadows\n"
         "\n"
         "\n"
         "frame 2 shadow 0 in 5 rows\n",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChooserRun r = run_chooser(c.size, c.keys);
        ASSERT_FALSE(r.frames.empty());
        std::string want = c.top;
        for (int i = 1; i <= c.preview_rows; ++i) want += shown_line(i, c.size.cols) + "\n";
        EXPECT_EQ(dump(r.frames.back().cells, c.size), want);
        EXPECT_EQ(r.frames.back().cursor.shape, CursorShape::Hidden);
        EXPECT_EQ(r.end, ChooserEnd::Left);
        EXPECT_EQ(r.chosen.frame, FrameStyle::Single) << "Esc leaves chosen as it was";
        EXPECT_EQ(r.chosen.shadow, ShadowStyle::Dark);
    }
}

TEST(ChooserTest, TheMenusKeysChooseTheFrameAndTheShadow) {
    struct Case {
        const char* name;
        std::string keys;
        ChooserEnd end;
        int frame, shadow;  // what chosen holds after the run
    };
    const Case cases[] = {
        {"Enter twice takes the defaults it starts at", "\r\r", ChooserEnd::Chosen, 2, 4},
        {"Up and Down wrap round as in the menus", kDown + kDown + kDown + kDown + "\r" + kDown + "\r",
         ChooserEnd::Chosen, 0, 0},
        {"Up on the shadow list", kUp + "\r" + kUp + kUp + "\r", ChooserEnd::Chosen, 1, 2},
        {"D takes the defaults in either list", kDown + "\r" + kDown + "d", ChooserEnd::Chosen, 2, 4},
        {"E as D", kDown + "E", ChooserEnd::Chosen, 2, 4},
        {"Q goes back to the frame list", "\r" + kUp + "Q" + kDown + "\r\r", ChooserEnd::Chosen, 3, 3},
        {"other keys do nothing", "x1 " + std::string("\0\x4B", 2) + "\r\r", ChooserEnd::Chosen, 2, 4},
        {"Esc in the frame list leaves", kDown + "\x1b", ChooserEnd::Left, 3, 2},
        {"Esc in the shadow list leaves", "\r" + kDown + "\x1b", ChooserEnd::Left, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChooserRun r = run_chooser({80, 18}, c.keys);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(static_cast<int>(r.chosen.frame), c.frame);
        EXPECT_EQ(static_cast<int>(r.chosen.shadow), c.shadow);
        EXPECT_EQ(r.pending, 0u) << "keys left over";
    }
}

// The preview follows the entry the list stands at: the styles passed are the highlighted
// frame with the shadow it would be drawn with (Windows raises a lighter one to the block).
TEST(ChooserTest, ThePreviewShowsTheStylesTheListsStandAt) {
    ChooserRun r = run_chooser({80, 18}, kUp + kUp + kUp + "\r" + kDown + "\x1b");
    ASSERT_EQ(r.frames.size(), 6u);
    r.frames.erase(r.frames.begin() + 1, r.frames.begin() + 3);
    EXPECT_EQ(test::utf8_row(r.frames[0].cells, 10, 1, 16), "frame 2 shadow 4");
    EXPECT_EQ(test::utf8_row(r.frames[1].cells, 10, 1, 16), "frame 5 shadow 4");
    EXPECT_EQ(test::utf8_row(r.frames[2].cells, 10, 1, 16), "frame 5 shadow 4");
    EXPECT_EQ(test::utf8_row(r.frames[3].cells, 10, 1, 16), "frame 5 shadow 3") << "light shadow raised to block";
}

// Each resize draws the chooser again for the new size; at 80x24 it hands over to the menus.
TEST(ChooserTest, ItFollowsResizesAndGivesWayToTheMenusAt80x24) {
    const ChooserRun grown = run_chooser({80, 18}, kDown, {{2, {60, 20}}, {2, {70, 22}}, {2, {80, 24}}});
    EXPECT_EQ(grown.end, ChooserEnd::Grown);
    EXPECT_EQ(grown.pending, 0u);
    ASSERT_EQ(grown.frames.size(), 4u) << "a screen for 80x18 and one for each size below 80x24";
    EXPECT_EQ(test::utf8_row(grown.frames[2].cells, 10, 1, 27), "frame 3 shadow 4 in 11 rows") << "60x20, after Down";
    EXPECT_EQ(test::utf8_row(grown.frames[2].cells, 11, 1, 60), shown_line(1, 60))
        << "the preview is cut at the width";
    EXPECT_EQ(test::utf8_row(grown.frames[3].cells, 10, 1, 27), "frame 3 shadow 4 in 13 rows") << "70x22";
    EXPECT_EQ(test::utf8_row(grown.frames[3].cells, 11, 71, 80), std::string(10, ' ')) << "nothing past column 70";

    const ChooserRun big = run_chooser({100, 30}, "");
    EXPECT_EQ(big.end, ChooserEnd::Grown) << "a terminal large enough from the start";
    EXPECT_TRUE(big.frames.empty()) << "nothing drawn";
}
