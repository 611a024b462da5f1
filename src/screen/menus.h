// SPDX-License-Identifier: MIT
// The menu bar and the two pick-list menus that choose the frame and shadow styles.
#pragma once
#include "core/styles.h"

// The menu bar in the opening screen's lower panel. Returns the styles picked with Q, or
// `defaults` for D and E; S opens the previews and the bar reads on. Leaves the whole screen
// as the window and the normal cursor.
Styles do_menu(Styles defaults);
// The same bar for a run that may be left: Esc returns false with chosen as it was; the other
// keys set chosen as do_menu returns it, and the result is true.
bool do_menu_or_leave(Styles defaults, Styles& chosen);
// The frame-style menu; returns the style taken with Enter.
FrameStyle border_menu();
// The shadow-style menu; returns the style taken with Enter.
ShadowStyle shadow_menu();
