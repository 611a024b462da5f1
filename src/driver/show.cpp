// SPDX-License-Identifier: MIT
// ktamro --show: a reply as UTF-8, so that no converter is needed to look at one.
#include "driver/show.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/run_end.h"
#include "platform/signals.h"

namespace {

void put_glyph(int byte) {
    char glyph[kCp437Utf8Max];
    std::fwrite(glyph, 1, cp437_to_utf8(static_cast<uint8_t>(byte), glyph), stdout);
}

// "ktamro: cannot read NAME", the name escaped here (a CR at its end kept as \x0d) so it
// cannot steer the terminal.
Failure cannot_read(const char* name) {
    return failure(Fail::Stderr, "ktamro: cannot read %s\n", escape_controls(name).c_str());
}

}  // namespace

Failure show_file(const char* path) {
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr) return cannot_read(path);
    bool held_cr = false;  // a CR waits for the next byte: before a LF it is part of the line end
    for (int c; (c = std::fgetc(in)) != EOF;) {
        if (held_cr && c != '\n') put_glyph('\r');
        held_cr = c == '\r';
        if (c == '\n') std::fputc('\n', stdout);
        else if (!held_cr) put_glyph(c);
    }
    if (held_cr) put_glyph('\r');
    bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return cannot_read(path);
    // A file size limit or a closed pipe fails the write (SIGXFSZ and SIGPIPE are blocked).
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        check_signals();
        return failure(Fail::Stderr, "ktamro: cannot write standard output\n");
    }
    // The whole text is out: a signal now changes the status no more.
    note_reply_in_place();
    check_signals();
    return {};
}
