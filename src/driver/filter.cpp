// SPDX-License-Identifier: MIT
// The filter: standard input framed on standard output, for an editor's filter command or a
// script. No screens, no configuration.
#include "driver/filter.h"

#include <cstdio>
#include <string>

#include "compose/textframe.h"
#include "core/utf8.h"
#include "platform/charset.h"
#include "platform/signals.h"

namespace {

// Standard output; a failed write is remembered and nothing more is written.
class StdoutSink : public ByteSink {
public:
    void put(const std::string_view& bytes) override {
        if (ok_ && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) ok_ = false;
    }
    bool finish() { return std::fflush(stdout) == 0 && ok_ && !std::ferror(stdout); }

private:
    bool ok_ = true;
};

// The text's charset is told by its first kDecideBytes (whole characters): the frame's top
// edge is written before the rest is read.
constexpr size_t kDecideBytes = 1 << 16;
// A line longer than this is handed on in parts, each ended at a blank where it has one.
constexpr size_t kLinePartMax = 1 << 16;

// Standard input line by line into the frame, read in chunks: memory stays bounded whatever
// the input's length.
class LineReader {
public:
    // Reads until `want` bytes are held or the input ends; false on a read error.
    bool fill(size_t want) {
        char chunk[1 << 16];
        while (held_.size() < want && !ended_) {
            const size_t n = std::fread(chunk, 1, sizeof chunk, stdin);
            if (n == 0) ended_ = true;
            held_.append(chunk, n);
        }
        return !std::ferror(stdin);
    }
    std::string_view held() const { return held_; }
    // Hands every whole line held to frame, and at the input's end the last one; false on a
    // read error.
    bool pass(FrameWriter& frame) {
        for (;;) {
            size_t at = 0;
            for (size_t lf; (lf = held_.find('\n', at)) != std::string::npos; at = lf + 1)
                frame.line(std::string_view(held_).substr(at, lf - at));
            held_.erase(0, at);
            if (held_.size() > kLinePartMax) {  // a long line: a part of it, ended at a blank
                size_t cut = held_.rfind(' ', kLinePartMax);
                cut = cut == std::string::npos || cut == 0 ? kLinePartMax : cut;
                frame.line(std::string_view(held_).substr(0, cut));
                held_.erase(0, cut);
            }
            if (ended_) break;
            if (!fill(held_.size() + 1)) return false;
        }
        if (!held_.empty()) frame.line(held_, false);
        held_.clear();
        return true;
    }

private:
    std::string held_;
    bool ended_ = false;
};

}  // namespace

Failure run_filter(Styles styles) {
    styles.shadow = shadow_for_frame(styles.frame, styles.shadow);
    LineReader in;
    bool read = in.fill(kDecideBytes);
    char codeset[64];
    locale_codeset(codeset, sizeof codeset);
    const std::string_view start = in.held().substr(0, utf8_cut(in.held(), in.held().size()));
    StdoutSink out;
    if (read) {
        FrameWriter frame(styles, text_charset(start, CharsetHints{{}, codeset}), out);
        read = in.pass(frame);
        if (read) frame.finish();
    }
    check_signals();  // a signal that ended the read, or came during it: status 1
    if (!read) return failure(Fail::Stderr, "ktamro: cannot read standard input\n");
    if (!out.finish()) {
        check_signals();
        return failure(Fail::Stderr, "ktamro: cannot write standard output\n");
    }
    // The whole text is out: a signal now changes the status no more.
    note_reply_in_place();
    check_signals();
    return {};
}
