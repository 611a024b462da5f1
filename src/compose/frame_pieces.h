// SPDX-License-Identifier: MIT
// The pieces and measures of the reply frames, as CP437 glyph bytes: what Computer Paper and
// Windows add to their line sets, the inner widths and where the shadow and scroll box stand.
// The DOS readers' writer and the writer of framed text in the locale's charset share them.
#pragma once

#include "core/strings.h"
#include "core/styles.h"
#include "core/version.h"

namespace frame_pieces {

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

// The inner width of each frame: the body width the formatter fills.
constexpr int kLinesInner = 71;    // styles 0 to 3, between the two sides
constexpr int kPaperInner = 65;    // Computer Paper, between the sprocket strips
constexpr int kWindowsInner = 70;  // Windows, between the side and the scroll bar

// The width of each frame's edges, without the shadow beside it.
constexpr int kLinesWidth = 1 + kLinesInner + 1;
constexpr int kPaperWidth = text_len(kPaperSide) + kPaperInner + text_len(kPaperSide);
constexpr int kWindowsWidth = 1 + kWindowsInner + 1;

constexpr int kTitleLen = text_len(kFrameTitle);
// The Windows scroll box stands this many light shades before the end of its track.
constexpr int kScrollBoxFromEnd = 4;
// The shadow row below a line frame or a window starts this far to the right.
constexpr int kShadowIndent = 2;
// The Windows scroll thumb stands on the body line whose row countdown is 10.
constexpr int kThumbCountdown = 10;

constexpr bool is_line_frame(FrameStyle style) {
    return style != FrameStyle::ComputerPaper && style != FrameStyle::Windows;
}

constexpr int inner_width(FrameStyle style) {
    return style == FrameStyle::ComputerPaper ? kPaperInner : style == FrameStyle::Windows ? kWindowsInner : kLinesInner;
}

}  // namespace frame_pieces
