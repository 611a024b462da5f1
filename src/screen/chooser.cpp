// SPDX-License-Identifier: MIT
// The compact chooser: a title bar with the keys, the frame and shadow lists, and the reply's
// first lines in the frame the lists stand at, all in the terminal's own size.
#include "screen/chooser.h"

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "screen/primitives.h"

namespace {

constexpr int kListCols = 22;     // a list's entry: marker, label, blank
constexpr int kListTop = 2;       // the lists' headings; their entries follow
constexpr int kPreviewTop = kListTop + 1 + kFrameStyles + 1;
constexpr char kMarker = '\x10';  // ► before the entry a list stands at

// The title bar's texts, the longest first; the first that fits is shown.
constexpr const char* kTitles[] = {
    " K-Tamro   \x18\x19 choose   Enter take   D defaults   Esc leave",
    " K-Tamro  \x18\x19 Enter  D:defaults  Esc:leave",
    " \x18\x19 Enter  D:defaults  Esc:leave",
};

// A menu label without the blanks around it.
std::string label_of(const char* entry) {
    std::string s = entry;
    const size_t first = s.find_first_not_of(' ');
    const size_t last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// Writes s at (col, row), cut at column width.
void put_cut(int col, int row, const std::string& s, int width) {
    if (col > width) return;
    put_at(col, row, s.substr(0, static_cast<size_t>(width - col + 1)).c_str());
}

void draw_title(int width) {
    const char* title = kTitles[sizeof kTitles / sizeof kTitles[0] - 1];
    for (const char* t : kTitles)
        if (static_cast<int>(std::strlen(t)) <= width) {
            title = t;
            break;
        }
    textcolor(BLUE);
    textbackground(LIGHTGRAY);
    gotoxy(1, 1);
    repeat(" ", width);
    put_cut(1, 1, title, width);
}

// One list at column col: its heading, then its entries; the one at `at` is marked, and
// highlighted while the list is active.
void draw_list(int col, int width, const char* heading, const std::string* labels, int count, int at, bool active) {
    textbackground(BLACK);
    textcolor(active ? YELLOW : LIGHTGRAY);
    put_cut(col, kListTop, heading, width);
    for (int i = 0; i < count; ++i) {
        std::string entry = std::string(1, i == at ? kMarker : ' ') + labels[i];
        entry.resize(kListCols - 1, ' ');
        textcolor(i == at && active ? WHITE : LIGHTCYAN);
        textbackground(i == at && active ? CYAN : BLACK);
        put_cut(col, kListTop + 1 + i, entry, width);
    }
    textbackground(BLACK);
}

void draw_preview(ScreenSize size, const PreviewLines& preview, Styles styles) {
    textcolor(LIGHTGRAY);
    textbackground(BLACK);
    const std::vector<std::string> lines = preview(styles, size.rows - kPreviewTop + 1);
    for (size_t i = 0; i < lines.size() && kPreviewTop + static_cast<int>(i) <= size.rows; ++i)
        put_cut(1, kPreviewTop + static_cast<int>(i), lines[i], size.cols);
}

// The next entry of a list of count for Up and Down, wrapping round as the menus do.
int moved(int at, int count, int key) {
    if (key == kKeyUp) return (at + count - 1) % count;
    if (key == kKeyDown) return (at + 1) % count;
    return at;
}

// A key as gkey gives it, from a key read here.
int key_code(BiosKey key) {
    if (key.ch == 0) return (key.scan + 127) % 256;
    const int ch = key.ch;
    return ch >= 'a' && ch <= 'z' ? ch - ('a' - 'A') : ch;
}

ScreenSize clamped(ScreenSize size) {
    return ScreenSize{size.cols < kScreenCols ? size.cols : kScreenCols, size.rows < kScreenRows ? size.rows : kScreenRows};
}

void back_to_screens() {
    display().set_min_size(kScreensNeed);
    window(1, 1, 80, 25);
    textattr(LIGHTGRAY);
    set_cursor_shape(CursorShape::Normal);
}

}  // namespace

void draw_chooser(ScreenSize size, const PreviewLines& preview, bool frame_list, Styles marked) {
    size = clamped(size);
    window(1, 1, 80, 25);
    textattr(LIGHTGRAY);
    clrscr();
    set_cursor_shape(CursorShape::Hidden);
    draw_title(size.cols);
    std::string frames[kFrameStyles], shadows[kShadowStyles];
    for (int i = 0; i < kFrameStyles; ++i) frames[i] = label_of(frame_record(static_cast<FrameStyle>(i)).menu_label);
    for (int i = 0; i < kShadowStyles; ++i) shadows[i] = label_of(shadow_record(static_cast<ShadowStyle>(i)).menu_label);
    const int frame_at = static_cast<int>(marked.frame), shadow_at = static_cast<int>(marked.shadow);
    // Side by side where both fit, else the list in use alone.
    if (size.cols >= 2 * kListCols + 2) {
        draw_list(2, size.cols, "Frame", frames, kFrameStyles, frame_at, frame_list);
        draw_list(2 + kListCols + 1, size.cols, "Shadow", shadows, kShadowStyles, shadow_at, !frame_list);
    } else if (frame_list) {
        draw_list(2, size.cols, "Frame", frames, kFrameStyles, frame_at, true);
    } else {
        draw_list(2, size.cols, "Shadow", shadows, kShadowStyles, shadow_at, true);
    }
    draw_preview(size, preview, Styles{marked.frame, shadow_for_frame(marked.frame, marked.shadow)});
}

ChooserEnd compact_chooser(const PreviewLines& preview, Styles defaults, Styles& chosen) {
    display().set_min_size(kChooserNeed);
    display().report_resizes(true);
    Styles at = defaults;
    bool frame_list = true;
    for (;;) {
        const ScreenSize size = display().size();
        if (size_fits(size, kScreensNeed)) {
            back_to_screens();
            return ChooserEnd::Grown;
        }
        draw_chooser(size, preview, frame_list, at);
        const BiosKey key = read_key_or_resize();
        if (is_resize_key(key)) continue;
        const int code = key_code(key);
        if (code == kKeyEsc) {
            back_to_screens();
            return ChooserEnd::Left;
        }
        if (code == 'D' || code == 'E' || (code == kKeyEnter && !frame_list)) {
            chosen = code == kKeyEnter ? at : defaults;
            back_to_screens();
            return ChooserEnd::Chosen;
        }
        if (code == kKeyEnter) frame_list = false;
        else if (code == 'Q') frame_list = true;
        else if (frame_list) at.frame = static_cast<FrameStyle>(moved(static_cast<int>(at.frame), kFrameStyles, code));
        else at.shadow = static_cast<ShadowStyle>(moved(static_cast<int>(at.shadow), kShadowStyles, code));
    }
}
