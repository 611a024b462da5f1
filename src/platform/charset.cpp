// SPDX-License-Identifier: MIT
// CP437 text to UTF-8 and back over the one glyph table, and the locale's charset.
#include "platform/charset.h"

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include "platform/cp437.h"

namespace {

// Bytes a text keeps as controls: an editor needs its tabs and line ends.
bool stays_control(uint8_t byte) { return byte == 0 || byte == '\t' || byte == '\n' || byte == '\r'; }

// The CP437 byte of a character of a text, glyphs of the control bytes included; -1 for none.
int text_byte_of(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (int b = 1; b < 256; ++b) {
        if (b == 0x20) b = 0x7F;  // 32 to 126 are ASCII, handled above
        if (cp437_to_unicode(static_cast<uint8_t>(b)) == cp) return b;
    }
    return -1;
}

bool is_continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte that starts none.
int sequence_length(uint8_t byte) {
    if (byte < 0x80) return 1;
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    return 0;
}

// False for an overlong form, a surrogate or a code point beyond Unicode.
bool valid_code_point(char32_t cp, int length) {
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    return cp >= kLeast[length] && (cp < 0xD800 || cp > 0xDFFF) && cp <= 0x10FFFF;
}

// The locale the environment names for characters: LC_ALL, else LC_CTYPE, else LANG.
const char* locale_name() {
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) return value;
    }
    return "";
}

// True for a name such as en_US.UTF-8, de_DE.utf8 or C.UTF-8@euro.
bool names_utf8(const char* name) {
    const char* dot = std::strchr(name, '.');
    if (!dot) return false;
    const size_t len = std::strcspn(dot + 1, "@");
    return (len == 5 && ::strncasecmp(dot + 1, "utf-8", 5) == 0) || (len == 4 && ::strncasecmp(dot + 1, "utf8", 4) == 0);
}

}  // namespace

bool locale_is_utf8() {
    locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user != static_cast<locale_t>(nullptr)) {
        const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, user), "UTF-8") == 0;
        ::freelocale(user);
        if (utf8) return true;
    }
    // A static binary may find no locale data: the name the environment gives then decides.
    return names_utf8(locale_name());
}

void locale_codeset(char* out, size_t cap) {
    if (cap == 0) return;
    // The name's own codeset first: a static binary may load a locale's data as plain C.
    const char* name = "ANSI_X3.4-1968";
    size_t len = std::strlen(name);
    char found[64] = {};
    if (const char* dot = std::strchr(locale_name(), '.')) {
        name = dot + 1;
        len = std::strcspn(name, "@");
    } else if (locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
               user != static_cast<locale_t>(nullptr)) {
        std::snprintf(found, sizeof found, "%s", ::nl_langinfo_l(CODESET, user));
        ::freelocale(user);
        name = found;
        len = std::strlen(found);
    }
    if (len > cap - 1) len = cap - 1;
    std::memcpy(out, name, len);
    out[len] = '\0';
}

long convert_charset(std::string_view text, const char* from, const char* to, char* out, size_t cap) {
    out[0] = '\0';
    const iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* put = out;
    size_t room = cap - 1;
    const bool utf8 = ::strcasecmp(from, "UTF-8") == 0 || ::strcasecmp(from, "UTF8") == 0;
    while (in_left > 0 && room > 0) {
        if (::iconv(cd, &in, &in_left, &put, &room) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG || room == 0) break;
        // EILSEQ (a character to lacks, or no text in from) and EINVAL (cut short): '?' for it.
        *put++ = '?';
        --room;
        ++in;
        --in_left;
        while (utf8 && in_left > 0 && is_continuation(static_cast<uint8_t>(*in))) {
            ++in;
            --in_left;
        }
    }
    if (in_left == 0) ::iconv(cd, nullptr, nullptr, &put, &room);  // a stateful charset's closing shift
    ::iconv_close(cd);
    *put = '\0';
    return put - out;
}

size_t cp437_text_to_utf8(const char* in, size_t n, char* out) {
    size_t len = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<uint8_t>(in[i]);
        if (stays_control(byte)) {
            out[len++] = static_cast<char>(byte);
            continue;
        }
        char glyph[kCp437Utf8Max];
        const size_t g = cp437_to_utf8(byte, glyph);
        std::memcpy(out + len, glyph, g);
        len += g;
    }
    return len;
}

size_t Utf8ToCp437::feed(const char* in, size_t n, char* out) {
    size_t len = 0;
    auto put = [&](int byte) {
        if (byte < 0) {
            ++unmapped_;
            byte = '?';
        }
        out[len++] = static_cast<char>(byte);
    };
    for (size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<uint8_t>(in[i]);
        if (need_ > 0) {
            if (is_continuation(byte)) {
                cp_ = (cp_ << 6) | (byte & 0x3F);
                if (--need_ == 0) put(valid_code_point(cp_, length_) ? text_byte_of(cp_) : -1);
                continue;
            }
            need_ = 0;  // the sequence broke off: it counts as one character, the byte starts anew
            put(-1);
        }
        length_ = sequence_length(byte);
        if (length_ == 1) put(byte);
        else if (length_ == 0) put(-1);
        else {
            cp_ = byte & (0x7F >> length_);
            need_ = length_ - 1;
        }
    }
    return len;
}

size_t Utf8ToCp437::finish(char* out) {
    if (need_ == 0) return 0;
    need_ = 0;
    ++unmapped_;
    out[0] = '?';
    return 1;
}
