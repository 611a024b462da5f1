// SPDX-License-Identifier: MIT
// The compact chooser: the frame and shadow picked on a terminal smaller than the program's
// screens, with the chosen frame shown on the user's own first lines.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/styles.h"
#include "platform/display.h"

// The smallest terminal the chooser is drawn on; below it the terminal shows a notice.
constexpr ScreenSize kChooserNeed = {30, 13};

// The preview of a choice: the reply's first lines framed with styles, at most rows lines of
// CP437 text (the text screen's bytes), the frame's bottom edge included.
using PreviewLines = std::function<std::vector<std::string>(Styles styles, int rows)>;

// How the chooser ended.
enum class ChooserEnd {
    Chosen,  // Enter on the frame, then on the shadow; or D or E: the defaults
    Left,    // Esc: the draft stays as it is
    Grown,   // the terminal grew to the program's screens (kScreensNeed): the menus take over
};

// Draws the chooser in the top-left part of the text screen that the display's size shows and
// reads keys as the menus do: Up and Down move in the frame list, Enter takes the frame and
// moves to the shadow list, where Enter takes the shadow; D and E take defaults; Q goes back
// to the frame list; Esc leaves. Both lists start at defaults.
// A change of the terminal's size draws it again for the new size. Sets chosen for Chosen
// only. On return the display asks for the program's screens' size again (kScreensNeed) and
// still reports resizes; the window is the whole screen and the cursor normal.
ChooserEnd compact_chooser(const PreviewLines& preview, Styles defaults, Styles& chosen);

// Draws the chooser once for a terminal of size, the frame list active (frame_list) or the
// shadow list, with the entries frame and shadow marked; for compact_chooser and for tests.
void draw_chooser(ScreenSize size, const PreviewLines& preview, bool frame_list, Styles marked);
