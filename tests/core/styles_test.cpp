// SPDX-License-Identifier: MIT
// The styles' command-line names and numbers, and the shadow the Windows frame takes.
#include "core/styles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StylesTest, WordsNameStylesByNumberOrName) {
    struct Case {
        const char* word;
        int frame;   // -1: no frame style
        int shadow;  // -1: no shadow style
    };
    // A number is one higher than the value of the style it names, so "1" is frame 0 and shadow 0.
    // "0" is a shadow only, and "5" and "6" are frames only. Case does not matter ("Windows",
    // "NONE"), but the whole word must match: "win", "doubles", "01" and "2x" name nothing.
    const Case cases[] = {
        {"0", -1, 4},
        {"1", 0, 0},
        {"2", 1, 1},
        {"4", 3, 3},
        {"5", 4, -1},
        {"6", 5, -1},
        {"7", -1, -1},
        {"9", -1, -1},
        {"double-vertical", 0, -1},
        {"double-horizontal", 1, -1},
        {"double", 2, -1},
        {"single", 3, -1},
        {"paper", 4, -1},
        {"windows", 5, -1},
        {"Windows", 5, -1},
        {"light", -1, 0},
        {"medium", -1, 1},
        {"dark", -1, 2},
        {"block", -1, 3},
        {"NONE", -1, 4},
        {"", -1, -1},
        {"-1", -1, -1},
        {"01", -1, -1},
        {"2x", -1, -1},
        {"doubles", -1, -1},
        {"win", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Both outputs start with a known style, because a word that names nothing must return
        // false and also leave the caller's value as it was.
        FrameStyle frame = FrameStyle::Single;
        EXPECT_EQ(frame_style_from_word(c.word, frame), c.frame >= 0);
        EXPECT_EQ(static_cast<int>(frame), c.frame >= 0 ? c.frame : static_cast<int>(FrameStyle::Single));
        ShadowStyle shadow = ShadowStyle::Dark;
        EXPECT_EQ(shadow_style_from_word(c.word, shadow), c.shadow >= 0);
        EXPECT_EQ(static_cast<int>(shadow), c.shadow >= 0 ? c.shadow : static_cast<int>(ShadowStyle::Dark));
    }
}

TEST(StylesTest, EveryNameReadsBackAsItsStyle) {
    for (int n = 0; n < kFrameStyles; ++n) {
        FrameStyle back = FrameStyle::Double;
        // The casts need style values that run from 0 without gaps. ASSERT ends the test on a
        // failed lookup, since the comparison of back would then mean nothing.
        ASSERT_TRUE(frame_style_from_word(frame_style_name(static_cast<FrameStyle>(n)), back));
        EXPECT_EQ(static_cast<int>(back), n);
    }
    for (int n = 0; n < kShadowStyles; ++n) {
        ShadowStyle back = ShadowStyle::None;
        ASSERT_TRUE(shadow_style_from_word(shadow_style_name(static_cast<ShadowStyle>(n)), back));
        EXPECT_EQ(static_cast<int>(back), n);
    }
}

// The number a word gives is the one the user sees: the previews number the frames from 1 in
// the Quoting menu's order, the Shadow menu shows "#n" and none is 0.
TEST(StylesTest, NumbersAreTheOnesTheMenusShow) {
    for (const FrameRecord& r : kFrameRecords) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.number, static_cast<int>(r.style) + 1);
        FrameStyle back = FrameStyle::Double;
        // One character is enough for the word only while the numbers stay between 0 and 9; a
        // tenth frame would need a longer word here.
        const char word[] = {static_cast<char>('0' + r.number), '\0'};
        ASSERT_TRUE(frame_style_from_word(word, back));
        EXPECT_EQ(back, r.style);
    }
    for (const ShadowRecord& r : kShadowRecords) {
        SCOPED_TRACE(r.name);
        // The blank after the number is part of the search, so that "#1" could not be found inside
        // a label with "#10".
        if (r.style == ShadowStyle::None) EXPECT_EQ(r.number, 0);
        else EXPECT_NE(std::string(r.menu_label).find("#" + std::to_string(r.number) + " "), std::string::npos);
        ShadowStyle back = ShadowStyle::Light;
        const char word[] = {static_cast<char>('0' + r.number), '\0'};
        ASSERT_TRUE(shadow_style_from_word(word, back));
        EXPECT_EQ(back, r.style);
    }
}

// Light and Dark are both raised to Block under the Windows frame, but None stays None: a user who
// turned the shadow off does not get one back. Other frames, here Double, keep the shadow they
// were given.
TEST(StylesTest, WindowsFrameTakesAtLeastTheBlockShadow) {
    EXPECT_EQ(shadow_for_frame(FrameStyle::Windows, ShadowStyle::Light), ShadowStyle::Block);
    EXPECT_EQ(shadow_for_frame(FrameStyle::Windows, ShadowStyle::Dark), ShadowStyle::Block);
    EXPECT_EQ(shadow_for_frame(FrameStyle::Windows, ShadowStyle::Block), ShadowStyle::Block);
    EXPECT_EQ(shadow_for_frame(FrameStyle::Windows, ShadowStyle::None), ShadowStyle::None);
    EXPECT_EQ(shadow_for_frame(FrameStyle::Double, ShadowStyle::Light), ShadowStyle::Light);
}

}  // namespace
