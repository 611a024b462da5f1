// SPDX-License-Identifier: MIT
// Decoding RFC 2047 encoded words: Q and B, any charset iconv knows, runs of adjacent words
// of one charset converted as one text.
#include "readers/encoded_words.h"

#include <cstring>

#include "core/utf8.h"
#include "platform/charset.h"

namespace {

// The longest charset name and decoded run taken; a longer one is copied as it stands.
constexpr size_t kCharsetMax = 40;
constexpr size_t kRunMax = 1024;

// One encoded word at the start of text: its charset (without a language), its decoded
// bytes appended to run, and its length in text; 0 when text starts with no valid word.
struct Word {
    char charset[kCharsetMax + 1] = {};
    size_t len = 0;
};

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int base64_value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes Q text into run (from run_len); false when it is malformed or does not fit.
bool decode_q(std::string_view text, char* run, size_t& run_len) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (run_len == kRunMax) return false;
        char c = text[i];
        if (c == '_') c = ' ';
        else if (c == '=') {
            if (i + 2 >= text.size() || hex_value(text[i + 1]) < 0 || hex_value(text[i + 2]) < 0) return false;
            c = static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        }
        run[run_len++] = c;
    }
    return true;
}

// Decodes B text into run; false when it is malformed or does not fit.
bool decode_b(std::string_view text, char* run, size_t& run_len) {
    unsigned bits = 0;
    int have = 0;
    for (char c : text) {
        if (c == '=') break;
        const int v = base64_value(c);
        if (v < 0) return false;
        bits = (bits << 6) | static_cast<unsigned>(v);
        have += 6;
        if (have >= 8) {
            if (run_len == kRunMax) return false;
            have -= 8;
            run[run_len++] = static_cast<char>((bits >> have) & 0xFF);
        }
    }
    return true;
}

// Reads "=?charset?X?text?=" at the start of text, its bytes appended to run.
Word read_word(std::string_view text, char* run, size_t& run_len) {
    Word w;
    if (text.substr(0, 2) != "=?") return w;
    const size_t q1 = text.find('?', 2);
    if (q1 == std::string_view::npos || q1 + 2 >= text.size() || text[q1 + 2] != '?') return w;
    const size_t end = text.find("?=", q1 + 3);
    if (end == std::string_view::npos) return w;
    std::string_view charset = text.substr(2, q1 - 2);
    charset = charset.substr(0, charset.find('*'));
    const std::string_view body = text.substr(q1 + 3, end - q1 - 3);
    if (charset.empty() || charset.size() > kCharsetMax || body.find_first_of(" \t") != std::string_view::npos) return w;
    const char kind = text[q1 + 1];
    const size_t before = run_len;
    const bool ok = (kind == 'Q' || kind == 'q')   ? decode_q(body, run, run_len)
                    : (kind == 'B' || kind == 'b') ? decode_b(body, run, run_len)
                                                   : false;
    if (!ok) {
        run_len = before;
        return w;
    }
    std::memcpy(w.charset, charset.data(), charset.size());
    w.len = end + 2;
    return w;
}

// The output being written, bounded by its buffer.
struct Out {
    char* buf;
    size_t cap;
    size_t len = 0;
    void put(std::string_view bytes) {
        const size_t n = utf8_cut(bytes, cap - 1 - len);
        std::memcpy(buf + len, bytes.data(), n);
        len += n;
    }
};

// Converts the run of decoded bytes into the output; a charset iconv does not know leaves
// the words as they were written.
void flush(Out& out, const char* to, const char* charset, const char* run, size_t run_len, std::string_view words) {
    if (run_len == 0 && words.empty()) return;
    const long n = convert_charset(std::string_view(run, run_len), charset, to, out.buf + out.len, out.cap - out.len);
    if (n < 0) out.put(words);
    else out.len += static_cast<size_t>(n);
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

size_t decode_encoded_words(std::string_view text, const char* to, char* out_buf, size_t cap) {
    Out out{out_buf, cap};
    char run[kRunMax];
    size_t run_len = 0;
    char charset[kCharsetMax + 1] = {};
    size_t words_at = 0, words_end = 0;  // the run's words in text
    for (size_t at = 0; at < text.size();) {
        const size_t before = run_len;
        Word w = read_word(text.substr(at), run, run_len);
        if (w.len > 0 && (before == 0 || std::strcmp(w.charset, charset) == 0)) {
            if (before == 0) {
                std::memcpy(charset, w.charset, sizeof charset);
                words_at = at;
            }
            at += w.len;
            words_end = at;
            size_t blanks = at;
            while (blanks < text.size() && is_blank(text[blanks])) ++blanks;
            if (blanks < text.size() && text.substr(blanks, 2) == "=?") at = blanks;  // blanks between words go
            continue;
        }
        if (w.len > 0) {  // another charset: the run so far first, then this word starts one
            flush(out, to, charset, run, before, text.substr(words_at, words_end - words_at));
            std::memmove(run, run + before, run_len - before);
            run_len -= before;
            std::memcpy(charset, w.charset, sizeof charset);
            words_at = at;
            at += w.len;
            words_end = at;
            continue;
        }
        if (run_len > 0) {
            flush(out, to, charset, run, run_len, text.substr(words_at, words_end - words_at));
            run_len = 0;
            // The blanks skipped before a word that was no word after all come back.
            if (words_end < at) out.put(text.substr(words_end, at - words_end));
        }
        const size_t next = text.find("=?", at + 1);
        const size_t stop = next == std::string_view::npos ? text.size() : next;
        out.put(text.substr(at, stop - at));
        at = stop;
    }
    if (run_len > 0) flush(out, to, charset, run, run_len, text.substr(words_at, words_end - words_at));
    out.buf[out.len] = '\0';
    return out.len;
}
