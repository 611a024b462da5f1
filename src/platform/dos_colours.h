// SPDX-License-Identifier: MIT
// The 16 DOS colours, named as conio named them, and the blink bit of an attribute.
#pragma once

enum DosColor {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};
constexpr int BLINK = 128;
