// SPDX-License-Identifier: MIT
// Keys: the plain read's zero-then-scan rule, piped keys, the end of input and pending signals.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include "platform/signals.h"
#include "test_support.h"

TEST(KeyboardTest, PlainReadGivesZeroThenTheScanCode) {
    test::Program program(std::string("a\0\x51", 3) + "b");
    EXPECT_EQ(getch_plain(), 'a');
    EXPECT_EQ(getch_plain(), 0);
    EXPECT_EQ(getch_plain(), 0x51);
    EXPECT_EQ(getch_plain(), 'b');
}

TEST(KeyboardTest, EndOfInputEndsTheRunWithStatusOne) {
    test::Program program("x");
    EXPECT_EQ(bios_read_key().ch, 'x');
    EXPECT_EQ(test::end_status([] { bios_read_key(); }), 1);
    EXPECT_EQ(take_stderr_reports(), "keyboard input ended\n");
}

TEST(KeyboardTest, APendingSignalEndsTheKeyWaitUntilTheSignalStateIsReset) {
    test::Program program("xy");
    note_interrupt();
    EXPECT_EQ(pending_signal(), SIGINT);
    EXPECT_EQ(test::end_status([] { bios_read_key(); }), 1);
    EXPECT_EQ(take_stderr_reports(), "interrupted by signal 2\n");
    EXPECT_EQ(pending_signal(), SIGINT) << "still pending: the run ended, nothing reset it";
    signals_reset();
    EXPECT_EQ(pending_signal(), 0);
    EXPECT_EQ(bios_read_key().ch, 'x') << "the key is still there";
    EXPECT_EQ(bios_read_key().ch, 'y');
}

TEST(KeyboardTest, PipedBytesAreKeysAndZeroMarksAnExtendedKey) {
    test::Program program;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const char bytes[] = "Q\0\x50\r\0";  // Q, Down, Enter, then a zero with no scan code
    ASSERT_EQ(write(fds[1], bytes, 5), 5);
    close(fds[1]);
    auto headless = make_headless_display(fds[0]);
    set_display(headless.get());
    BiosKey k = bios_read_key();
    EXPECT_EQ(k.ch, 'Q');
    k = bios_read_key();
    EXPECT_EQ(k.ch, 0);
    EXPECT_EQ(k.scan, 0x50);
    EXPECT_EQ(bios_read_key().ch, '\r');
    EXPECT_EQ(test::end_status([] { bios_read_key(); }), 1);
    set_display(nullptr);
    close(fds[0]);
}

// A resize the screens still fit is passed over; one below 80x24 throws for the e-mail run,
// while read_key_or_resize gives every resize to its caller.
TEST(KeyboardTest, AResizeBelowTheScreensThrowsTerminalShrank) {
    test::Program program("a");
    ScriptDisplay& d = program.display();
    d.add_resize(ScreenSize{100, 30});
    d.add_key(BiosKey{0, 'b'});
    d.add_resize(ScreenSize{80, 18});
    d.add_resize(ScreenSize{60, 20});
    d.add_key(BiosKey{0, 'c'});
    EXPECT_EQ(bios_read_key().ch, 'a');
    EXPECT_EQ(bios_read_key().ch, 'b') << "100x30 still fits";
    EXPECT_THROW(bios_read_key(), TerminalShrank);
    EXPECT_TRUE(is_resize_key(read_key_or_resize()));
    EXPECT_EQ(d.size().cols, 60);
    EXPECT_EQ(read_key_or_resize().ch, 'c');
}
