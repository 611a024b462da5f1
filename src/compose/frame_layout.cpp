// SPDX-License-Identifier: MIT
// The frame's rows in glyphs: the line sets' edges, the sprocket strips of Computer Paper,
// the control boxes and scroll bars of Windows, the title and the shadow.
#include "compose/frame_layout.h"

#include <cassert>
#include <cstring>

#include "core/strings.h"
#include "core/version.h"

namespace {

constexpr char kLight = '\xB0';  // light shade: the Windows scroll bars
constexpr char kDark = '\xB2';   // dark shade: the scroll thumb
constexpr char kBlock = '\xDB';  // full block: the horizontal scroll box

constexpr const char* kPaperTop = "\xDA\xC4\xC2";                // "┌─┬"
constexpr const char* kPaperTopEnd = "\xC2\xC4\xBF";             // "┬─┐"
constexpr const char* kPaperSide = "\xB3o\xB3";                  // "│o│"
constexpr const char* kPaperBottom = "\xC0\xC4\xC1";             // "└─┴"
constexpr const char* kPaperBottomEnd = "\xC4\xC4\xC1\xC4\xD9";  // "──┴─┘"
constexpr const char* kWinTop = "\xC9\xCD\xCD[\xFE]";            // "╔══[■]"
constexpr const char* kWinTopEnd = "[\x12]\xCD\xCD\xBB";         // "[↕]══╗"
constexpr const char* kWinBottom = "\xC8\xCD\xCD";               // "╚══"
constexpr const char* kWinBottomEnd = "\xCD\xCD\xBC";            // "══╝"

constexpr int kTitleLen = text_len(kFrameTitle);
// The Windows scroll box stands this many light shades before the end of its track.
constexpr int kScrollBoxFromEnd = 4;
// The shadow row below a line frame or a window starts this far to the right.
constexpr int kShadowIndent = 2;

void put(GlyphRow& row, const char* glyphs) {
    const int n = text_len(glyphs);
    assert(row.n + n <= kFrameRowMax);
    std::memcpy(row.g + row.n, glyphs, static_cast<size_t>(n));
    row.n += n;
}

void put_n(GlyphRow& row, char glyph, int n) {
    assert(row.n + n <= kFrameRowMax);
    std::memset(row.g + row.n, glyph, static_cast<size_t>(n));
    row.n += n;
}

void put_ch(GlyphRow& row, char glyph) { put_n(row, glyph, 1); }

Border border(const char* side, char beside) {
    Border b;
    b.n = text_len(side);
    std::memcpy(b.g, side, static_cast<size_t>(b.n));
    if (beside != '\0') b.g[b.n++] = beside;
    return b;
}

Border border(char side, char beside = '\0') {
    const char one[] = {side, '\0'};
    return border(one, beside);
}

// The width of the frame's edges, without the shadow beside it.
int frame_width(const FrameRecord& r) {
    return r.decoration == Decoration::ComputerPaper ? 2 * text_len(kPaperSide) + r.inner_width : r.inner_width + 2;
}

void lay_top(FrameLayout& l, const FrameRecord& r, const FrameSet& set) {
    const int width = frame_width(r);
    if (r.decoration == Decoration::ComputerPaper) {
        put(l.top, kPaperTop);
        put_n(l.top, set.horizontal, width - text_len(kPaperTop) - text_len(kPaperTopEnd));
        put(l.top, kPaperTopEnd);
    } else if (r.decoration == Decoration::Windows) {
        // The control boxes are wider than the corners: the fill is 10 less than the body width.
        put(l.top, kWinTop);
        put_n(l.top, set.horizontal, width - text_len(kWinTop) - text_len(kWinTopEnd));
        put(l.top, kWinTopEnd);
    } else {
        put_ch(l.top, set.top_left);
        put_n(l.top, set.horizontal, r.inner_width);
        put_ch(l.top, set.top_right);
    }
}

void lay_sides(FrameLayout& l, const FrameRecord& r, const FrameSet& set, char beside) {
    if (r.decoration == Decoration::ComputerPaper) {
        l.left = border(kPaperSide, '\0');
        l.right = border(kPaperSide, beside);
    } else {
        l.left = border(set.vertical);
        l.right = border(r.decoration == Decoration::Windows ? kLight : set.vertical, beside);
    }
    l.thumb = r.decoration == Decoration::Windows ? border(kDark, beside) : l.right;
}

// The title stands one horizontal line before the bottom right corner of a line frame; in a
// window the bottom edge is the horizontal scroll bar, with the scroll box near its end.
void lay_bottom(FrameLayout& l, const FrameRecord& r, const FrameSet& set) {
    const int width = frame_width(r);
    GlyphRow& row = l.bottom;
    if (r.decoration == Decoration::ComputerPaper) {
        put(row, kPaperBottom);
        put_n(row, set.horizontal, width - text_len(kPaperBottom) - kTitleLen - text_len(kPaperBottomEnd));
        put(row, kFrameTitle);
        put(row, kPaperBottomEnd);
    } else if (r.decoration == Decoration::Windows) {
        const int track = width - text_len(kWinBottom) - kTitleLen - text_len(kWinBottomEnd);
        put(row, kWinBottom);
        put_n(row, kLight, track - 1 - kScrollBoxFromEnd);
        put_ch(row, kBlock);
        put_n(row, kLight, kScrollBoxFromEnd);
        put(row, kFrameTitle);
        put(row, kWinBottomEnd);
    } else {
        put_ch(row, set.bottom_left);
        put_n(row, set.horizontal, r.inner_width - kTitleLen - 1);
        put(row, kFrameTitle);
        put_ch(row, set.horizontal);
        put_ch(row, set.bottom_right);
    }
}

void lay_shadow_row(FrameLayout& l, const FrameRecord& r, char beside, char below) {
    const int width = frame_width(r);
    if (r.decoration == Decoration::ComputerPaper) {
        // From under the first column, one longer than the frame.
        put_n(l.shadow, below, width + 1);
    } else if (r.decoration == Decoration::Windows) {
        // Up to under the shadow beside the frame; with no shadow beside it the row is empty.
        if (beside != ' ') {
            put_n(l.shadow, ' ', kShadowIndent);
            put_n(l.shadow, below, width + 1 - kShadowIndent);
        }
    } else {
        // As long as the frame, one short of the shadow beside it.
        put_n(l.shadow, ' ', kShadowIndent);
        put_n(l.shadow, below, width - kShadowIndent);
    }
}

}  // namespace

FrameLayout frame_layout(FrameStyle frame, char beside, char below) {
    assert(is_frame_style(static_cast<int>(frame)));
    const FrameRecord& r = frame_record(frame);
    const FrameSet& set = frame_set(r.lines);
    const bool shadowed = beside != ' ' || below != ' ';
    FrameLayout l{};
    l.inner_width = r.inner_width;
    lay_top(l, r, set);
    lay_sides(l, r, set, beside);
    l.has_closing = r.decoration == Decoration::None;
    if (l.has_closing) {
        put_ch(l.closing, set.vertical);
        put_n(l.closing, ' ', r.inner_width);
        put_ch(l.closing, set.vertical);
    }
    lay_bottom(l, r, set);
    // Beside the closing line and the bottom of a line frame only when there is a shadow; a
    // decorated frame's bottom always takes it.
    if (shadowed || !l.has_closing) put_ch(l.bottom, beside);
    if (shadowed && l.has_closing) put_ch(l.closing, beside);
    lay_shadow_row(l, r, beside, below);
    return l;
}
