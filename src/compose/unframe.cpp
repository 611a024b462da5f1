// SPDX-License-Identifier: MIT
// The un-framer: the rows of every frame style, from the one frame layout, made into bytes in
// the text's charset, are held against each line of the text.
#include "compose/unframe.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "compose/frame_layout.h"
#include "platform/cp437.h"

struct Unframer::Shape {
    Charset enc;                      // the charset its bytes are in
    std::string top, left;            // the top edge, the left side
    std::string bottom_start;         // the bottom edge's first glyphs
    std::vector<std::string> rights;  // the right side with each shadow or none, longest first
    std::vector<std::string> below;   // the glyphs of the shadow rows
};

namespace {

// The bytes of CP437 glyphs in charset cs, as the frame writer makes them.
std::string render(const char* glyphs, int n, Charset cs) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        char bytes[kCellBytesMax];
        out.append(bytes, cell_bytes(glyph_cell(static_cast<uint8_t>(glyphs[i]), cs), cs, bytes));
    }
    return out;
}

std::string_view trim_end(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool starts_with(std::string_view s, std::string_view part) { return s.substr(0, part.size()) == part; }

bool ends_with(std::string_view s, std::string_view part) {
    return s.size() >= part.size() && s.substr(s.size() - part.size()) == part;
}

void add_once(std::vector<std::string>& list, std::string item) {
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// One frame style's rows in enc: its edges and sides with every shadow.
Unframer::Shape shape_of(FrameStyle style, Charset enc) {
    Unframer::Shape s;
    s.enc = enc;
    const FrameLayout plain = frame_layout(style, ' ', ' ');
    s.top = render(plain.top.g, plain.top.n, enc);
    s.left = render(plain.left.g, plain.left.n, enc);
    s.bottom_start = render(plain.bottom.g, std::min(plain.bottom.n, 3), enc);
    for (const ShadowRecord& shadow : kShadowRecords) {
        const FrameLayout l = frame_layout(style, shadow.pair[0], shadow.pair[1]);
        add_once(s.rights, render(l.right.g, l.right.n, enc));
        add_once(s.rights, render(l.thumb.g, l.thumb.n, enc));
        add_once(s.below, render(shadow.pair + 1, 1, enc));
    }
    std::sort(s.rights.begin(), s.rights.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return s;
}

// The leading run of '>' and blanks, and the markers in it.
size_t prefix_of(std::string_view s, int& markers) {
    size_t i = 0;
    markers = 0;
    for (; i < s.size() && (s[i] == '>' || s[i] == ' '); ++i) markers += s[i] == '>';
    return i;
}

// A sentence as the frame writes it, "On 01-03-24 Dale Brook wrote ...": the date as MM-DD-YY.
bool is_old_sentence(std::string_view s) {
    static constexpr char kForm[] = "On 00-00-00 ";
    if (s.size() < sizeof kForm) return false;
    for (size_t i = 0; i + 1 < sizeof kForm; ++i) {
        const bool digit = kForm[i] == '0';
        if (digit ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != kForm[i]) return false;
    }
    return ends_with(s, " wrote") || s.find(" wrote to ") != std::string_view::npos;
}

}  // namespace

Unframer::Unframer(Charset cs, Sink<PlainLine>& out) : cs_(cs), out_(out) {
    for (const FrameRecord& r : kFrameRecords) {
        shapes_.push_back(shape_of(r.style, cs));
        // A frame written under a CP437 locale, quoted in a UTF-8 draft or an 8-bit one.
        if (cs != Charset::Cp437) shapes_.push_back(shape_of(r.style, Charset::Cp437));
    }
    for (const Shape& s : shapes_)
        for (const std::string* row : {&s.top, &s.left, &s.bottom_start})
            if (!row->empty()) first_byte_[static_cast<uint8_t>((*row)[0])] = true;
}

Unframer::~Unframer() = default;

// A top edge of one of the frames, exactly, starts a frame.
bool Unframer::start_frame(std::string_view rest, int markers) {
    rest = trim_end(rest);
    for (const Shape& s : shapes_) {
        if (rest != s.top) continue;
        frame_ = &s;
        // The line above, at this depth, is the old sentence.
        break_next_ = last_markers_ == markers;
        at_top_ = true;
        maybe_to_ = false;
        after_bottom_ = false;
        markers_ = markers;
        held_blanks_ = 0;
        return true;
    }
    return false;
}

// A line while a frame is open: its body, its bottom edge, or the end of it.
bool Unframer::frame_line(std::string_view text, std::string_view rest, size_t prefix_len, int markers) {
    const Shape& s = *frame_;
    rest = trim_end(rest);
    if (markers != markers_) return false;
    if (starts_with(rest, s.bottom_start)) {
        frame_ = nullptr;
        after_bottom_ = true;
        held_blanks_ = 0;  // the closing line and the empty lines at the text's end
        return true;
    }
    if (!starts_with(rest, s.left)) return false;
    rest.remove_prefix(s.left.size());
    // The right side with its shadow or scroll bar; a row without one holds a word wider
    // than the frame.
    for (const std::string& right : s.rights) {
        if (ends_with(rest, right)) {
            rest.remove_suffix(right.size());
            break;
        }
    }
    const std::string_view content = trim_end(rest);
    if (content.empty()) {
        if (held_blanks_ == 0) held_prefix_.assign(trim_end(text.substr(0, prefix_len)));
        ++held_blanks_;
        return true;
    }
    for (; held_blanks_ > 0; --held_blanks_) give(held_prefix_);
    // The sentences of older replies stand at the top of the text, each a line of its own.
    const bool to_part = at_top_ && maybe_to_ && starts_with(content, "to ");
    const bool sentence = to_part || (at_top_ && is_old_sentence(content));
    if (to_part) break_next_ = false;  // a sentence broken after "wrote" goes on
    give_text(text.substr(0, prefix_len), content, s.enc);
    at_top_ = sentence;
    maybe_to_ = sentence && !to_part && ends_with(content, " wrote");
    if (sentence) break_next_ = true;
    return true;
}

// A body line's text with the quote prefix in front; CP437 bytes in UTF-8 text become UTF-8,
// an 8-bit text keeps its bytes.
void Unframer::give_text(std::string_view prefix, std::string_view content, Charset enc) {
    scratch_.assign(prefix);
    if (enc == cs_ || cs_ != Charset::Utf8) {
        scratch_.append(content);
    } else {
        for (char c : content) {
            char utf8[kCp437Utf8Max];
            if (static_cast<uint8_t>(c) < 0x80) scratch_ += c;
            else scratch_.append(utf8, cp437_to_utf8(static_cast<uint8_t>(c), utf8));
        }
    }
    give(scratch_);
}

// A row of nothing but the shadow glyphs below a frame.
bool Unframer::shadow_row(std::string_view rest) const {
    rest = trim_end(rest);
    if (rest.empty()) return false;
    while (!rest.empty()) {
        size_t took = 0;
        for (const Shape& s : shapes_)
            for (const std::string& g : s.below)
                if (took == 0 && starts_with(rest, g)) took = g.size();
        if (took == 0) return false;
        rest.remove_prefix(took);
    }
    return true;
}

void Unframer::give(std::string_view text) {
    int markers = 0;
    const size_t prefix = prefix_of(text, markers);
    last_markers_ = trim_end(text.substr(prefix)).empty() ? -1 : markers;
    out_.put(PlainLine{text, break_next_});
    break_next_ = false;
}

void Unframer::line(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    int markers = 0;
    const size_t prefix_len = prefix_of(text, markers);
    const std::string_view rest = text.substr(prefix_len);
    // Most lines start with no byte a frame's row starts with: they pass at once.
    const bool candidate = !rest.empty() && first_byte_[static_cast<uint8_t>(rest[0])];
    if (frame_ != nullptr) {
        if (candidate && frame_line(text, rest, prefix_len, markers)) return;
        frame_ = nullptr;  // a frame cut short: its empty lines stay
        for (; held_blanks_ > 0; --held_blanks_) give(held_prefix_);
    } else if (after_bottom_) {
        after_bottom_ = false;
        if (shadow_row(rest)) return;
    }
    if (candidate && start_frame(rest, markers)) return;
    give(text);
}

void Unframer::finish() {
    frame_ = nullptr;
    after_bottom_ = false;
    held_blanks_ = 0;
}

namespace {

// Collects the lines as text; the old sentence gets an empty line after it.
class TextOut : public Sink<PlainLine> {
public:
    explicit TextOut(std::string& out) : out_(out) {}
    void put(const PlainLine& line) override {
        if (line.after_break) add("");
        add(line.text);
    }

private:
    void add(std::string_view text) {
        if (!first_) out_ += '\n';
        first_ = false;
        out_.append(text);
    }
    std::string& out_;
    bool first_ = true;
};

}  // namespace

void unframe_text(std::string_view text, Charset cs, std::string& out) {
    out.clear();
    TextOut sink(out);
    Unframer unframer(cs, sink);
    for (size_t pos = 0; pos < text.size();) {
        size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) lf = text.size();
        unframer.line(text.substr(pos, lf - pos));
        pos = lf + 1;
    }
    unframer.finish();
    if (!text.empty() && text.back() == '\n') out += '\n';
}
