// SPDX-License-Identifier: MIT
// The BIOS keyboard read and the DOS plain character read over the display's keys.
#include "platform/keyboard.h"

#include "platform/console.h"
#include "platform/run_end.h"
#include "platform/signals.h"

namespace {
// -1 stands for nothing owed, since 0 and up are possible scan codes.
int pending_scan = -1;  // scan code owed to the next plain read
}

BiosKey read_key_or_resize() {
    check_signals();
    display().present(text_screen(), console_cursor());
    BiosKey key;
    if (!display().next_key(key)) {
        // The signal check comes first, so that a wait ended by a signal is not reported as the
        // end of the input.
        check_signals();
        report_stderr("keyboard input ended\n");
        end_run(1);
    }
    check_signals();
    return key;
}

BiosKey bios_read_key() {
    for (;;) {
        const BiosKey key = read_key_or_resize();
        if (!is_resize_key(key)) return key;
        // After a change of size that still fits, the loop goes round, and the next read presents
        // the screen again.
        if (!size_fits(display().size(), kScreensNeed)) throw TerminalShrank{};
    }
}

int getch_plain() {
    // The Up key (scan 72, character 0) takes two calls: the first returns 0, the second 72
    // without waiting.
    if (pending_scan >= 0) {
        int scan = pending_scan;
        pending_scan = -1;
        return scan;
    }
    BiosKey key = bios_read_key();
    if (key.ch == 0) {
        pending_scan = key.scan;
        return 0;
    }
    return key.ch;
}

void pause_for_key() {
    check_signals();
    display().present(text_screen(), console_cursor());
    BiosKey key;
    while (display().next_key(key) && is_resize_key(key)) display().present(text_screen(), console_cursor());
    check_signals();
}

void keyboard_reset() { pending_scan = -1; }
