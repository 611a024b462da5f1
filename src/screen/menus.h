// The menu bar and the two pick-list menus that choose the frame and shadow styles.
#pragma once

// The menu bar in the opening screen's lower panel; leaves kt.border and kt.shadetype.
void do_menu();
// The frame-style menu; returns 0..5.
int border_menu();
// The shadow-style menu; returns 0..4.
int shadow_menu();
