// SPDX-License-Identifier: MIT
// The fuzz target of the body formatter and the reply writer: the reply is made in memory and
// checked line by line against the formatter's lines and the frame of the style; on request
// the reply file is written too and must hold the same text.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "checks.h"
#include "compose/filerep.h"
#include "core/strbuf.h"
#include "core/styles.h"
#include "platform/run_end.h"
#include "targets.h"

namespace fuzz {

namespace {

// The reply kept in memory; one instance reused from input to input.
class MemorySink : public ByteSink {
public:
    void put(const std::string_view& text) override { text_ += text; }
    std::string text_;
};

// The reply's lines, split at its line feeds; it must end with one.
std::vector<std::string_view>& split_lines(std::string_view reply) {
    static std::vector<std::string_view> lines;
    lines.clear();
    expect(ends_with(reply, "\n"), "the reply does not end with a line end");
    for (size_t at = 0; at < reply.size();) {
        size_t end = reply.find('\n', at);
        if (end == std::string_view::npos) end = reply.size();
        lines.push_back(reply.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// True when line is exactly the parts one after the other.
bool is_joined(std::string_view line, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) {
        if (line.substr(0, part.size()) != part) return false;
        line.remove_prefix(part.size());
    }
    return line.empty();
}

struct Shape {
    FrameStyle frame;
    int border;
    bool paper, windows, line_frame;
    int width;
};

// The frame of every line the reply must have, around the formatter's lines.
void check_frame(const std::vector<std::string_view>& lines, const Shape& f, const char* shade,
                 const CheckingSink& sink, std::string_view header) {
    const char s1 = shade[0], s2 = shade[1];
    const bool no_shadow = s1 == ' ' && s2 == ' ';
    // Lengths of the top edge, the bottom edge and the shadow row.
    const size_t top = f.paper ? 71 : f.windows ? 72 : 73;
    const size_t shadow_row = f.paper ? 72 : f.windows && s1 == ' ' ? 0 : 73;
    const size_t bottom = f.line_frame ? size_t{73} + !no_shadow : top + 1;
    const size_t expected = 1 + 1 + sink.count() + f.line_frame + 1 + 1;
    expect_that(lines.size() == expected, [&] {
        return "reply of " + std::to_string(lines.size()) + " lines, " + std::to_string(expected) + " expected";
    });
    if (lines.size() != expected) return;
    expect(lines[0] == header, "header line");
    expect_that(lines[1].size() == top, [&] { return "top edge of " + std::to_string(lines[1].size()) + " characters"; });
    static const char* const sides[6][2] = {{"\xBA", "\xBA"}, {"\xB3", "\xB3"}, {"\xBA", "\xBA"},
                                            {"\xB3", "\xB3"}, {"\xB3o\xB3", "\xB3o\xB3"}, {"\xBA", ""}};
    const std::string_view shade1(&shade[0], 1);
    for (size_t i = 0; i < sink.count(); ++i) {
        std::string_view right = f.windows ? (sink.rows(i) == 10 ? "\xB2" : "\xB0") : sides[f.border][1];
        expect_that(is_joined(lines[2 + i], {sides[f.border][0], sink.at(i), right, shade1}),
                    [&] { return "body line " + std::to_string(i + 1) + " is not the formatted line"; });
    }
    size_t at = 2 + sink.count();
    if (f.line_frame) {
        expect_that(lines[at].size() == size_t{73} + !no_shadow,
                    [&] { return "closing line of " + std::to_string(lines[at].size()); });
        ++at;
    }
    expect_that(lines[at].size() == bottom, [&] { return "bottom edge of " + std::to_string(lines[at].size()) + " characters"; });
    expect_that(lines[at + 1].size() == shadow_row, [&] { return "shadow row of " + std::to_string(lines[at + 1].size()); });
    const std::string_view row = lines[at + 1];
    if (f.paper) expect(row.find_first_not_of(s2) == std::string_view::npos, "shadow row characters");
    else if (shadow_row)
        expect(row.substr(0, 2) == "  " && row.find_first_not_of(s2, 2) == std::string_view::npos, "shadow row characters");
}

// Writes the reply file of the same input, a new one or over an old one, and compares it with
// the reply made in memory: CR LF for each line feed, and nothing but the reply in its folder.
void check_reply_file(Sandbox& box, bool replace, const Message& message, const Styles& styles,
                      const std::string& reply) {
    if (replace) box.write("OUT/REPLY.TXT", "an old reply\r\n");
    if (writefile(message, styles, ReplyForm{}, "C:\\OUT\\REPLY.TXT")) {
        fail("the writer failed");
        return;
    }
    std::string want;
    for (char c : reply) want += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::vector<std::string> names = entries_of(box.host("OUT"));
    expect(names.size() == 1 && names[0] == "REPLY.TXT", "the reply folder holds more than the reply");
    std::string file;
    if (FILE* f = std::fopen(box.host("OUT/REPLY.TXT").c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) file.append(buf, n);
        std::fclose(f);
    }
    expect(file == want, "the reply file is not the reply made in memory");
    ::unlink(box.host("OUT/REPLY.TXT").c_str());
}

// The form MultiMail takes, made from the same text: the lines of the DOS form without their
// trailing blanks (the header has its date, so its "On" stays).
void check_linux_form(const Message& message, const char* shade, const QuoteRule& rule, const ReplyHeader& header,
                      FrameStyle frame, int read, const std::vector<std::string_view>& dos_lines) {
    static MemorySink linux_reply;
    linux_reply.text_.clear();
    static char text[kTextChars + 1];
    std::memcpy(text, message.text, sizeof text);
    const ReplyForm linux_form{ReplyForm::LineEnd::Lf, false, true};
    expect(compose_reply(text, frame, shade, message.lines, header, rule, linux_reply, linux_form) == read,
           "the MultiMail form's read position is not the formatter's");
    std::string want;
    for (std::string_view line : dos_lines) {
        const size_t end = line.find_last_not_of(' ');
        want.append(line.substr(0, end == std::string_view::npos ? 0 : end + 1));
        want += '\n';
    }
    expect(linux_reply.text_ == want, "the MultiMail form is not the DOS form without trailing blanks");
}

// FNV-1a: the same input always gives the same value, and any change of it another.
uint32_t input_hash(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

}  // namespace

void run_writer(const uint8_t* data, size_t size) {
    if (size < 4) return;
    Shape f;
    f.border = data[0] % kFrameStyles;
    f.frame = static_cast<FrameStyle>(f.border);
    f.paper = f.frame == FrameStyle::ComputerPaper;
    f.windows = f.frame == FrameStyle::Windows;
    f.line_frame = !f.paper && !f.windows;
    f.width = f.paper ? 65 : f.windows ? 70 : 71;
    const int shadetype = data[1] % kShadowStyles;
    size_t nlen = data[2] & 7;
    size_t qlen = (data[2] >> 4) & 7;
    if (qlen > 4) qlen = 4;
    const bool linux_form = data[2] & 0x80;
    const bool blue_wave = data[3] & 1;
    // The file too for one input in 64, chosen by a hash of the whole input, so that the
    // corpus cannot make it common: the file's writing is the platform's, tested apart, and
    // here a cross-check. Bit 1 of byte 3 then says whether an old reply is replaced.
    const bool to_file = input_hash(data, size) % 64 == 0;
    const bool replace = data[3] & 2;
    size_t pos = 4;
    auto take = [&](size_t n) {
        n = n < size - pos ? n : size - pos;
        const char* at = reinterpret_cast<const char*>(data) + pos;
        pos += n;
        return std::string_view(at, n);
    };

    // The file needs a drive (and resets the whole run); in memory only the message is used.
    std::optional<Sandbox> box;
    if (to_file) box.emplace("writer", "OUT", std::initializer_list<const char*>{});
    std::string_view ini = take(nlen);
    std::string_view quote = take(qlen);
    std::string_view text = take(size - pos);
    static Message message;
    message = Message{};
    const Styles styles{f.frame, static_cast<ShadowStyle>(shadetype)};
    const char* shade = shadow_pair(styles.shadow);
    str_copy_n(message.recipient_initials, ini.data(), ini.size());
    str_copy_n(message.quote_string, quote.data(), quote.size());
    str_copy_n(message.text, text.data(), text.size());
    str_copy(message.reader_line, "On 01-15-93 12:34pm JOHN DOE Wrote To JANE ROE");
    message.has_reader_line = blue_wave;
    str_copy(message.date, "04-23-96");
    str_copy(message.sender, "Dale Brook");
    str_copy(message.recipient, "Nora Whitfield");
    int feeds = 0;
    for (const char* p = message.text; *p; ++p) feeds += *p == '\n';
    message.lines = feeds ? feeds + 1 : 0;

    const std::string original = message.text;
    // The lines the writer must frame, from a run of the formatter on a copy of the text.
    static std::vector<char> copy;
    copy.assign(original.c_str(), original.c_str() + original.size() + 1);
    const QuoteRule rule{message.recipient_initials, message.quote_string};
    static CheckingSink sink;
    sink.reset(f.width, widest_line(message, f.width));
    const int read = format_body(copy.data(), f.width, message.lines, rule, sink);
    expect(sink.count() <= original.size(), "more body lines than characters");

    // The header as the writer builds it: Blue Wave's own first line instead of the sentence.
    const ReplyHeader header{message.date, message.sender, message.recipient,
                             blue_wave ? message.reader_line : nullptr};
    static MemorySink reply;
    reply.text_.clear();
    // The DOS form with line feeds, so that the lines split at them; the file has CR LF.
    const ReplyForm lf_ends{ReplyForm::LineEnd::Lf};
    static char work[kTextChars + 1];
    std::memcpy(work, message.text, sizeof work);
    const int composed = compose_reply(work, f.frame, shade, message.lines, header, rule, reply, lf_ends);
    expect(std::memcmp(work, copy.data(), std::strlen(copy.data()) + 1) == 0,
           "the writer left the text other than the formatter did");
    expect(composed == read, "the writer's read position is not the formatter's");

    const std::vector<std::string_view>& lines = split_lines(reply.text_);
    check_frame(lines, f, shade, sink,
                blue_wave ? std::string_view(message.reader_line) : "On 04-23-96 Dale Brook wrote to Nora Whitfield");
    if (linux_form) check_linux_form(message, shade, rule, header, f.frame, read, lines);
    if (box) check_reply_file(*box, replace, message, styles, reply.text_);
}

}  // namespace fuzz
