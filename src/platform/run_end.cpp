// SPDX-License-Identifier: MIT
// Ending the run and keeping its reports until the terminal is restored.
#include "platform/run_end.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "platform/console.h"

namespace {

std::string err_log;
std::string out_log;
// Set by report_notice and cleared only by take_notice_kept; taking the kept texts leaves it
// alone.
bool notice = false;

// The whole formatted text, however long.
__attribute__((format(printf, 1, 0))) std::string vformat(const char* fmt, va_list ap) {
    char buf[1024];
    // The first vsnprintf uses up ap, so a second pass over a long text needs its own copy, made
    // beforehand.
    va_list again;
    va_copy(again, ap);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    std::string text;
    // n leaves out the terminator: 1023 characters just fit in buf, while 1024 would be cut and
    // take the second pass. A negative n, a formatting error, gives an empty text.
    if (n >= 0 && static_cast<size_t>(n) < sizeof buf) text.assign(buf, static_cast<size_t>(n));
    else if (n >= 0) {
        // One byte more for the terminator that vsnprintf writes, cut off again below.
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&text[0], text.size(), fmt, again);
        text.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return text;
}

// Console reports end their lines with "\r\n"; standard error wants plain line feeds.
void keep_for_stderr(const std::string& text) {
    std::string plain;
    // Only a '\r' right before '\n' is left out; any other stays and comes out of escape_controls
    // as \x0d.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') plain += text[i];
    err_log += escape_controls(plain);
}

// The length of the well-formed UTF-8 sequence of two to four bytes at p (n bytes left) and
// its code point, or 0.
size_t utf8_sequence(const unsigned char* p, size_t n, unsigned& cp) {
    // Continuation bytes and the leads C0 and C1, which could only start overlong forms, get
    // length 0.
    size_t len = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 ? 2 : 0;
    if (len == 0 || len > n || p[0] > 0xF4) return 0;
    // Keeps the lead byte's payload: the mask is 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    cp = p[0] & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The least code point for each length, indexed by len, which turns down overlong forms: E0 80
    // 80 decodes to 0, below 0x800.
    constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void add_escaped(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

}  // namespace

void end_run(int status) { throw RunEnd{status}; }

void report(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    cputs(text.c_str());
    // The console got the text as formatted; the copy loses its carriage returns and has its
    // controls escaped.
    keep_for_stderr(text);
}

void report_stdout(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    out_log += escape_controls(vformat(fmt, ap));
    va_end(ap);
}

void report_stderr(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    keep_for_stderr(vformat(fmt, ap));
    va_end(ap);
}

void report_notice(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    keep_for_stderr(vformat(fmt, ap));
    va_end(ap);
    notice = true;
}

bool take_notice_kept() { return std::exchange(notice, false); }

void print_escaped(std::FILE* stream, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const std::string safe = escape_controls(vformat(fmt, ap));
    va_end(ap);
    std::fwrite(safe.data(), 1, safe.size(), stream);
}

std::string take_stderr_reports() { return std::exchange(err_log, {}); }
std::string take_stdout_reports() { return std::exchange(out_log, {}); }

std::string escape_controls(std::string_view text) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = p[i];
        unsigned cp = 0;
        // A length of 0 means ASCII or a byte that starts no well-formed sequence; such a byte is
        // judged alone below.
        size_t len = c >= 0x80 ? utf8_sequence(p + i, n - i, cp) : 0;
        if (len > 0 && cp >= 0xA0) {
            out.append(text.data() + i, len);
            // The loop's own ++i steps over the last byte.
            i += len - 1;
        } else if (len > 0) {  // a C1 control written in UTF-8
            // Here cp is 0x80 to 0x9F: the bytes C2 9B give 0x9B and come out as \xc2\x9b.
            for (size_t k = 0; k < len; ++k) add_escaped(out, p[i + k]);
            i += len - 1;
        } else if (c == '\n' || (c >= 0x20 && c < 0x7F) || c >= 0xA0) {
            // Stray bytes from 0xA0 up pass unchanged, while 0x80 to 0x9F are escaped, being C1
            // controls when raw.
            out += static_cast<char>(c);
        } else {
            add_escaped(out, c);
        }
    }
    return out;
}
