// SPDX-License-Identifier: MIT
// The fuzz target of the un-framer: any text, then the same text framed and quoted, taken
// apart; what comes out keeps to the input's bytes and charset, and no frame survives.
#include "targets.h"

#include <string>
#include <string_view>

#include "checks.h"
#include "compose/textframe.h"
#include "compose/unframe.h"
#include "core/utf8.h"

namespace fuzz {

namespace {

class StringSink : public ByteSink {
public:
    void put(const std::string_view& bytes) override { out.append(bytes); }
    std::string out;
};

bool is_valid_utf8(std::string_view s) {
    for (size_t at = 0; at < s.size();) {
        const Utf8Char c = utf8_decode(s.substr(at));
        if (c.cp == kReplacementChar && s.substr(at, 3) != "\xEF\xBF\xBD") return false;
        at += c.len;
    }
    return true;
}

// The lines given, checked one by one against the input's charset.
class Checked : public Sink<PlainLine> {
public:
    Checked(std::string_view input, Charset how) : input_(input), how_(how), utf8_(is_valid_utf8(input)) {}
    void put(const PlainLine& line) override {
        const std::string_view text = line.text;
        breaks += line.after_break;
        expect(text.find('\n') == std::string_view::npos, "a line feed inside a line");
        if (how_ == Charset::Utf8) expect(!utf8_ || is_valid_utf8(text), "valid UTF-8 in, invalid out");
        else
            for (char c : text) expect(input_.find(c) != std::string_view::npos, "a byte the CP437 input did not have");
        out.append(text);
        out += '\n';
    }
    std::string out;
    int breaks = 0;

private:
    std::string_view input_;
    Charset how_;
    bool utf8_;
};

void unframe_lines(std::string_view text, Unframer& unframer) {
    for (size_t at = 0; at < text.size();) {
        size_t lf = text.find('\n', at);
        if (lf == std::string_view::npos) lf = text.size();
        unframer.line(text.substr(at, lf - at));
        at = lf + 1;
    }
    unframer.finish();
}

}  // namespace

void run_unframe(const uint8_t* data, size_t size) {
    if (size < 2) return;
    const Charset cs = data[0] % 3 == 0 ? Charset::Cp437 : data[0] % 3 == 1 ? Charset::Utf8 : Charset::EightBit;
    const Charset how = cs;
    const Styles styles{static_cast<FrameStyle>(data[1] % kFrameStyles),
                        static_cast<ShadowStyle>((data[1] / kFrameStyles) % kShadowStyles)};
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

    Checked plain(text, how);
    Unframer unframer(how, plain);
    unframe_lines(text, unframer);
    // Only CP437 bytes given back in UTF-8 grow, to three bytes at most.
    expect(plain.out.size() <= text.size() * 3 + 1, "the text grew past its CP437 glyphs in UTF-8");

    // Framed (which takes apart the frames inside) and quoted, it comes apart to no frame.
    StringSink framed;
    write_framed(text, styles, cs, framed);
    std::string quoted;
    for (size_t at = 0; at < framed.out.size();) {
        const size_t lf = framed.out.find('\n', at);
        quoted += "> " + framed.out.substr(at, lf - at) + "\n";
        at = lf + 1;
    }
    Checked again(quoted, how);
    Unframer second(how, again);
    unframe_lines(quoted, second);
    StringSink reframed;
    write_framed(again.out, styles, cs, reframed);
    // The top edge is the frame's first line: the framed-again text holds it once.
    const std::string top = framed.out.substr(0, framed.out.find('\n') + 1);
    size_t tops = 0;
    for (size_t at = 0; at < reframed.out.size();) {
        const size_t lf = reframed.out.find('\n', at);
        tops += reframed.out.compare(at, lf + 1 - at, top) == 0;
        at = lf + 1;
    }
    expect(tops == 1, "a frame quoted back and framed again holds more than one frame");
}

}  // namespace fuzz
