// SPDX-License-Identifier: MIT
// Taking apart the frames K-Tamro wrote when they come back in a quote: borders, shadows,
// title, buttons and scroll bar go; the sentence above the frame and the framed text stay.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "compose/cells.h"
#include "core/sink.h"

// One line as the un-framer passes it on.
struct PlainLine {
    std::string_view text;     // without its line end
    bool after_break = false;  // the line before it stands alone: it is the old sentence
};

// Passes text on line by line with every K-Tamro frame in it taken apart. The frames are
// known by the one frame layout, in the text's charset (EightBit: the ASCII frame) and in
// CP437 bytes (a frame written under a CP437 locale; in UTF-8 text its text comes back in
// UTF-8, in 8-bit text as its bytes). A frame starts at a line that is one style's top edge exactly, after a quote prefix
// of '>' and blanks (any depth) or none. Its body lines (the same depth, starting with the
// frame's left side) give their text with the prefix in front, padding and the right side
// with its shadow or scroll bar removed; the text's own '>' lines stay as they are. The empty
// lines at the frame's end (the line frames' closing line) go, and so do the bottom edge with
// its title and the shadow row right below it. A line at the frame's depth that is none of
// these ends the frame and passes as it is. The line right above a top edge, at its depth
// and not blank, is the old sentence: the first line after it comes with after_break. Every
// other line passes unchanged. Memory stays bounded whatever the input.
class Unframer {
public:
    Unframer(Charset cs, Sink<PlainLine>& out);
    ~Unframer();
    // One line of the text, without its line end (a CR before it is ignored).
    void line(std::string_view text);
    // The text has ended.
    void finish();

    struct Shape;  // one frame style's rows, as bytes in one charset

private:
    bool start_frame(std::string_view rest, int markers);
    bool frame_line(std::string_view text, std::string_view rest, size_t prefix_len, int markers);
    bool shadow_row(std::string_view rest) const;
    void give_text(std::string_view prefix, std::string_view content, Charset enc);
    void give(std::string_view text);

    Charset cs_;
    Sink<PlainLine>& out_;
    std::vector<Shape> shapes_;
    bool first_byte_[256] = {};  // a byte a frame's row can start with
    const Shape* frame_ = nullptr;  // the frame open, or nullptr
    bool after_bottom_ = false;     // the line before was a bottom edge: a shadow row may follow
    bool break_next_ = false;       // the next line given comes after the old sentence
    bool at_top_ = false;           // no line of the open frame's text but older sentences yet
    bool maybe_to_ = false;         // the last of them ended in "wrote": its recipient may follow
    int markers_ = 0;               // the open frame's quote depth
    int held_blanks_ = 0;           // empty text lines of the frame not yet given
    std::string held_prefix_;
    int last_markers_ = -1;  // the depth of the last line given when it was not blank, else -1
    std::string scratch_;
};

// The same for a whole text: out becomes text un-framed, lines ended by LF as in text, and
// the old sentence is followed by an empty line (for a re-flow that joins every run of lines).
void unframe_text(std::string_view text, Charset cs, std::string& out);
