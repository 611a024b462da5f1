// SPDX-License-Identifier: MIT
// The style previews and the menu that opens them.
#pragma once

// The preview menu; the screen is put back exactly as it was at the call.
void sample_menu();
// The previews of frame styles 0 to 5: each draws its preview, waits for a key and puts the
// preview menu back.
void sample1();
void sample2();
void sample3();
void sample4();
void sample5();
void sample6();
// Clears the screens the preview menu and the previews saved, as at program start; part of
// resetting everything a run leaves behind.
void samples_reset();
