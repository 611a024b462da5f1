// SPDX-License-Identifier: MIT
// The style previews and the menu that opens them.
#pragma once

// The preview menu; the screen is put back exactly as it was at the call.
void sample_menu();
// The previews of frame styles 0 to 5; each returns 1.
int sample1();
int sample2();
int sample3();
int sample4();
int sample5();
int sample6();
// Clears the screens the preview menu and the previews saved, as at program start; part of
// resetting everything a run leaves behind.
void samples_reset();
