// SPDX-License-Identifier: MIT
// The filter: standard input framed on standard output, for an editor's filter command or a
// script. No screens, no configuration.
#include "driver/filter.h"

#include <cstdio>
#include <string>

#include "compose/textframe.h"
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

// All of standard input; false when it cannot be read.
bool read_stdin(std::string& text) {
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) text.append(chunk, n);
    return !std::ferror(stdin);
}

}  // namespace

int run_filter(Styles styles) {
    std::string text;
    const bool read = read_stdin(text);
    check_signals();  // a signal that ended the read, or came during it: status 1
    if (!read) {
        std::fputs("ktamro: cannot read standard input\n", stderr);
        return 1;
    }
    styles.shadow = shadow_for_frame(styles.frame, styles.shadow);
    StdoutSink out;
    char codeset[64];
    locale_codeset(codeset, sizeof codeset);
    write_framed(text, styles, text_charset(text, CharsetHints{{}, codeset}), out);
    if (!out.finish()) {
        check_signals();
        std::fputs("ktamro: cannot write standard output\n", stderr);
        return 1;
    }
    // The whole text is out: a signal now changes the status no more.
    note_reply_in_place();
    check_signals();
    return 0;
}
