// SPDX-License-Identifier: MIT
// The opening screen: the title screen that stays as the backdrop of the menus.
#pragma once

// Draws the whole screen. Leaves the whole screen as the window, light gray on
// black and the normal cursor.
void opening_screen();
