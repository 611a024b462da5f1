// SPDX-License-Identifier: MIT
// The chooser's preview: the reply's sentence and first quote lines framed as the reply will
// be, turned into code page 437 for the text screen.
#include "driver/email_preview.h"

#include <string_view>

#include "core/utf8.h"
#include "platform/charset.h"
#include "platform/cp437.h"

namespace {

// Keeps what is written in cs, in CP437: UTF-8 turned into it, CP437 as it is, and of an
// 8-bit charset the ASCII (its frames are ASCII) with '?' for the letters CP437 may lack.
class Cp437Sink : public ByteSink {
public:
    explicit Cp437Sink(Charset cs) : cs_(cs) {}
    void put(const std::string_view& bytes) override {
        if (cs_ == Charset::Utf8) {
            utf8_.append(bytes.data(), bytes.size());
            return;
        }
        for (char c : bytes) text_ += cs_ == Charset::EightBit && static_cast<unsigned char>(c) >= 0x80 ? '?' : c;
    }
    std::string text() const { return cs_ == Charset::Utf8 ? cp437_of(utf8_) : text_; }

private:
    // Each character by the columns its cluster takes in the reply: its CP437 byte when it has
    // one and is one column, else a '?' a column (so a ZWJ emoji is "??"), none for a mark.
    static std::string cp437_of(std::string_view utf8) {
        std::string out;
        for (size_t at = 0; at < utf8.size();) {
            const Utf8Char c = utf8_decode(utf8.substr(at));
            const int width = c.cp == U'\n' ? 1 : display_width_at(utf8, at);
            const int byte = unicode_to_cp437(c.cp);
            if (byte >= 0 && width == 1)
                out += static_cast<char>(byte);
            else
                out.append(static_cast<size_t>(width), '?');
            at += c.len;
        }
        return out;
    }

    Charset cs_;
    std::string utf8_;
    std::string text_;
};

// The first n lines of text.
std::string_view first_lines(std::string_view text, int n) {
    size_t end = 0;
    for (int i = 0; i < n && end < text.size(); ++i) {
        const size_t lf = text.find('\n', end);
        end = lf == std::string_view::npos ? text.size() : lf + 1;
    }
    return text.substr(0, end);
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t lf = text.find('\n', at);
        if (lf == std::string::npos) lf = text.size();
        lines.push_back(text.substr(at, lf - at));
        at = lf + 1;
    }
    return lines;
}

// Lines that stand under the last text line: the closing blank line or the bottom edge, and
// the shadow row.
constexpr size_t kClosingLines = 2;
// The sentence, the top edge and the closing lines around the text.
constexpr int kFrameLines = 5;

}  // namespace

std::vector<std::string> email_preview_lines(const EmailReply& reply, Charset cs, Styles styles, int rows) {
    if (rows < 2) rows = 2;
    const std::string_view text = first_lines(reply.quote, rows > kFrameLines ? rows - kFrameLines : 1);
    Cp437Sink out(cs);
    write_sentence(reply.sentence, cs, out);
    write_framed(text, styles, cs, out);
    std::vector<std::string> lines = split_lines(out.text());
    // A text that re-flows into more lines loses its middle: the frame is always seen closed.
    if (lines.size() > static_cast<size_t>(rows))
        lines.erase(lines.begin() + (rows - static_cast<int>(kClosingLines)), lines.end() - kClosingLines);
    return lines;
}

PreviewLines email_preview(const EmailReply& reply, Charset cs) {
    return [&reply, cs](Styles styles, int rows) { return email_preview_lines(reply, cs, styles, rows); };
}
