// SPDX-License-Identifier: MIT
// UTF-8 decoding and encoding, and the display width of a character, from two tables of
// code point ranges, one range a line.
#include "core/utf8.h"

#include <cstdint>

namespace {

struct Range {
    char32_t first, last;
};

// Characters that take no column of their own: they join the character before them.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F},  // combining diacritical marks
    {0x0483, 0x0489},  // Cyrillic combining marks
    {0x0591, 0x05BD},  // Hebrew points
    {0x05BF, 0x05BF},
    {0x05C1, 0x05C2},
    {0x05C4, 0x05C5},
    {0x05C7, 0x05C7},
    {0x0610, 0x061A},  // Arabic marks
    {0x064B, 0x065F},
    {0x0670, 0x0670},
    {0x06D6, 0x06DC},
    {0x06DF, 0x06E4},
    {0x06E7, 0x06E8},
    {0x06EA, 0x06ED},
    {0x0711, 0x0711},  // Syriac
    {0x0730, 0x074A},
    {0x07A6, 0x07B0},  // Thaana
    {0x07EB, 0x07F3},  // NKo
    {0x0816, 0x082D},  // Samaritan
    {0x0859, 0x085B},  // Mandaic
    {0x08D3, 0x08E1},  // Arabic extended
    {0x08E3, 0x0902},  // Arabic extended, Devanagari signs
    {0x093A, 0x093A},  // Devanagari
    {0x093C, 0x093C},
    {0x0941, 0x0948},
    {0x094D, 0x094D},
    {0x0951, 0x0957},
    {0x0962, 0x0963},
    {0x0981, 0x0981},  // Bengali
    {0x09BC, 0x09BC},
    {0x09C1, 0x09C4},
    {0x09CD, 0x09CD},
    {0x09E2, 0x09E3},
    {0x0A01, 0x0A02},  // Gurmukhi
    {0x0A3C, 0x0A3C},
    {0x0A41, 0x0A51},
    {0x0A70, 0x0A71},
    {0x0A75, 0x0A75},
    {0x0A81, 0x0A82},  // Gujarati
    {0x0ABC, 0x0ABC},
    {0x0AC1, 0x0AC8},
    {0x0ACD, 0x0ACD},
    {0x0AE2, 0x0AE3},
    {0x0B01, 0x0B01},  // Oriya
    {0x0B3C, 0x0B3C},
    {0x0B3F, 0x0B3F},
    {0x0B41, 0x0B44},
    {0x0B4D, 0x0B4D},
    {0x0B56, 0x0B56},
    {0x0B62, 0x0B63},
    {0x0B82, 0x0B82},  // Tamil
    {0x0BC0, 0x0BC0},
    {0x0BCD, 0x0BCD},
    {0x0C3E, 0x0C40},  // Telugu
    {0x0C46, 0x0C56},
    {0x0CBC, 0x0CBC},  // Kannada
    {0x0CCC, 0x0CCD},
    {0x0D41, 0x0D44},  // Malayalam
    {0x0D4D, 0x0D4D},
    {0x0DCA, 0x0DCA},  // Sinhala
    {0x0DD2, 0x0DD6},
    {0x0E31, 0x0E31},  // Thai
    {0x0E34, 0x0E3A},
    {0x0E47, 0x0E4E},
    {0x0EB1, 0x0EB1},  // Lao
    {0x0EB4, 0x0EBC},
    {0x0EC8, 0x0ECD},
    {0x0F18, 0x0F19},  // Tibetan
    {0x0F35, 0x0F35},
    {0x0F37, 0x0F37},
    {0x0F39, 0x0F39},
    {0x0F71, 0x0F7E},
    {0x0F80, 0x0F84},
    {0x0F86, 0x0F87},
    {0x0F8D, 0x0FBC},
    {0x102D, 0x1030},  // Myanmar
    {0x1032, 0x1037},
    {0x1039, 0x103A},
    {0x103D, 0x103E},
    {0x1058, 0x1059},
    {0x1160, 0x11FF},  // Hangul medial vowels and final consonants
    {0x135D, 0x135F},  // Ethiopic
    {0x1712, 0x1714},  // Tagalog
    {0x17B4, 0x17B5},  // Khmer
    {0x17B7, 0x17BD},
    {0x17C6, 0x17C6},
    {0x17C9, 0x17D3},
    {0x17DD, 0x17DD},
    {0x180B, 0x180F},  // Mongolian variation selectors
    {0x1AB0, 0x1AFF},  // combining diacritical marks extended
    {0x1DC0, 0x1DFF},  // combining diacritical marks supplement
    {0x200B, 0x200F},  // zero width space, joiners, direction marks
    {0x202A, 0x202E},  // bidirectional embeddings and overrides
    {0x2060, 0x2064},  // word joiner, invisible operators
    {0x2066, 0x2069},  // bidirectional isolates
    {0x20D0, 0x20F0},  // combining marks for symbols
    {0x302A, 0x302D},  // ideographic tone marks
    {0x3099, 0x309A},  // kana voiced sound marks
    {0xFE00, 0xFE0F},  // variation selectors
    {0xFE20, 0xFE2F},  // combining half marks
    {0xFEFF, 0xFEFF},  // zero width no-break space
    {0xE0001, 0xE007F},  // tags
    {0xE0100, 0xE01EF},  // variation selectors supplement
};

// Characters a terminal shows two columns wide.
constexpr Range kWide[] = {
    {0x1100, 0x115F},  // Hangul initial consonants
    {0x231A, 0x231B},  // watch, hourglass
    {0x2329, 0x232A},  // angle brackets
    {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},
    {0x2614, 0x2615},
    {0x2648, 0x2653},  // zodiac
    {0x267F, 0x267F},
    {0x2693, 0x2693},
    {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},
    {0x26BD, 0x26BE},
    {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},
    {0x26F2, 0x26F3},
    {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},
    {0x26FD, 0x26FD},
    {0x2705, 0x2705},  // white heavy check mark
    {0x270A, 0x270B},
    {0x2728, 0x2728},
    {0x274C, 0x274C},
    {0x274E, 0x274E},
    {0x2753, 0x2755},
    {0x2757, 0x2757},
    {0x2795, 0x2797},
    {0x27B0, 0x27B0},
    {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},
    {0x2E80, 0x303E},  // CJK radicals, punctuation, ideographic space
    {0x3041, 0x33FF},  // kana, bopomofo, CJK compatibility
    {0x3400, 0x4DBF},  // CJK extension A
    {0x4E00, 0x9FFF},  // CJK unified ideographs
    {0xA000, 0xA4CF},  // Yi
    {0xA960, 0xA97F},  // Hangul Jamo extended A
    {0xAC00, 0xD7A3},  // Hangul syllables
    {0xF900, 0xFAFF},  // CJK compatibility ideographs
    {0xFE10, 0xFE19},  // vertical forms
    {0xFE30, 0xFE6F},  // CJK compatibility forms, small forms
    {0xFF00, 0xFF60},  // fullwidth forms
    {0xFFE0, 0xFFE6},  // fullwidth signs
    {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF},  // Tangut
    {0x1B000, 0x1B2FF},  // kana supplement, Nushu
    {0x1F004, 0x1F004},  // mahjong tile
    {0x1F0CF, 0x1F0CF},  // playing card
    {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A},  // squared words
    {0x1F200, 0x1F202},
    {0x1F210, 0x1F23B},
    {0x1F240, 0x1F248},
    {0x1F250, 0x1F251},
    {0x1F260, 0x1F265},
    {0x1F300, 0x1F320},  // emoji
    {0x1F32D, 0x1F335},
    {0x1F337, 0x1F37C},
    {0x1F37E, 0x1F393},
    {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0},
    {0x1F3F4, 0x1F3F4},
    {0x1F3F8, 0x1F43E},
    {0x1F440, 0x1F440},
    {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D},
    {0x1F54B, 0x1F54E},
    {0x1F550, 0x1F567},
    {0x1F57A, 0x1F57A},
    {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F},
    {0x1F680, 0x1F6C5},
    {0x1F6CC, 0x1F6CC},
    {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7},
    {0x1F6DC, 0x1F6DF},
    {0x1F6EB, 0x1F6EC},
    {0x1F6F4, 0x1F6FC},
    {0x1F7E0, 0x1F7EB},
    {0x1F7F0, 0x1F7F0},
    {0x1F90C, 0x1F93A},
    {0x1F93C, 0x1F945},
    {0x1F947, 0x1F9FF},
    {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD},  // CJK extensions B to F
    {0x30000, 0x3FFFD},  // CJK extension G
};

// Narrow characters that are emoji too (Emoji=Yes, text presentation by default): VS16 draws
// them two columns wide, and after a zero width joiner they are part of the emoji before it.
constexpr Range kTextEmoji[] = {
    {0x00A9, 0x00A9},  // copyright
    {0x00AE, 0x00AE},  // registered
    {0x203C, 0x203C},  // double exclamation
    {0x2049, 0x2049},  // exclamation question
    {0x2122, 0x2122},  // trade mark
    {0x2139, 0x2139},  // information
    {0x2194, 0x2199},  // arrows
    {0x21A9, 0x21AA},
    {0x2328, 0x2328},  // keyboard
    {0x23CF, 0x23CF},  // eject
    {0x23ED, 0x23EF},
    {0x23F1, 0x23F2},
    {0x23F8, 0x23FA},
    {0x24C2, 0x24C2},  // circled M
    {0x25AA, 0x25AB},
    {0x25B6, 0x25B6},
    {0x25C0, 0x25C0},
    {0x25FB, 0x25FC},
    {0x2600, 0x2604},  // sun, cloud, umbrella, snowman, comet
    {0x260E, 0x260E},
    {0x2611, 0x2611},
    {0x2618, 0x2618},
    {0x261D, 0x261D},
    {0x2620, 0x2620},
    {0x2622, 0x2623},
    {0x2626, 0x2626},
    {0x262A, 0x262A},
    {0x262E, 0x262F},
    {0x2638, 0x263A},
    {0x2640, 0x2640},  // female sign
    {0x2642, 0x2642},  // male sign
    {0x265F, 0x2660},
    {0x2663, 0x2663},
    {0x2665, 0x2666},
    {0x2668, 0x2668},
    {0x267B, 0x267B},
    {0x267E, 0x267E},
    {0x2692, 0x2692},
    {0x2694, 0x2697},  // swords, medical symbol, scales, alembic
    {0x2699, 0x2699},
    {0x269B, 0x269C},
    {0x26A0, 0x26A0},
    {0x26A7, 0x26A7},
    {0x26B0, 0x26B1},
    {0x26C8, 0x26C8},
    {0x26CF, 0x26CF},
    {0x26D1, 0x26D1},
    {0x26D3, 0x26D3},
    {0x26E9, 0x26E9},
    {0x26F0, 0x26F1},
    {0x26F4, 0x26F4},
    {0x26F7, 0x26F9},
    {0x2702, 0x2702},
    {0x2708, 0x2709},
    {0x270C, 0x270D},
    {0x270F, 0x270F},
    {0x2712, 0x2712},
    {0x2714, 0x2714},
    {0x2716, 0x2716},
    {0x271D, 0x271D},
    {0x2721, 0x2721},
    {0x2733, 0x2734},
    {0x2744, 0x2744},  // snowflake
    {0x2747, 0x2747},
    {0x2763, 0x2764},  // heart exclamation, red heart
    {0x27A1, 0x27A1},  // right arrow
    {0x2934, 0x2935},
    {0x2B05, 0x2B07},
    {0x3030, 0x3030},
    {0x303D, 0x303D},
    {0x3297, 0x3297},
    {0x3299, 0x3299},
    {0x1F170, 0x1F171},
    {0x1F17E, 0x1F17F},
    {0x1F321, 0x1F321},
    {0x1F324, 0x1F32C},
    {0x1F336, 0x1F336},
    {0x1F37D, 0x1F37D},
    {0x1F396, 0x1F397},
    {0x1F399, 0x1F39B},
    {0x1F39E, 0x1F39F},
    {0x1F3CB, 0x1F3CE},
    {0x1F3D4, 0x1F3DF},
    {0x1F3F3, 0x1F3F3},  // white flag
    {0x1F3F5, 0x1F3F5},
    {0x1F3F7, 0x1F3F7},
    {0x1F43F, 0x1F43F},
    {0x1F441, 0x1F441},
    {0x1F4FD, 0x1F4FD},
    {0x1F549, 0x1F54A},
    {0x1F56F, 0x1F570},
    {0x1F573, 0x1F579},
    {0x1F587, 0x1F587},
    {0x1F58A, 0x1F58D},
    {0x1F590, 0x1F590},
    {0x1F5A5, 0x1F5A5},
    {0x1F5A8, 0x1F5A8},
    {0x1F5B1, 0x1F5B2},
    {0x1F5BC, 0x1F5BC},
    {0x1F5C2, 0x1F5C4},
    {0x1F5D1, 0x1F5D3},
    {0x1F5DC, 0x1F5DE},
    {0x1F5E1, 0x1F5E1},
    {0x1F5E3, 0x1F5E3},
    {0x1F5E8, 0x1F5E8},
    {0x1F5EF, 0x1F5EF},
    {0x1F5F3, 0x1F5F3},
    {0x1F5FA, 0x1F5FA},
    {0x1F6CB, 0x1F6CB},
    {0x1F6CD, 0x1F6CF},
    {0x1F6E0, 0x1F6E5},
    {0x1F6E9, 0x1F6E9},
    {0x1F6F0, 0x1F6F0},
    {0x1F6F3, 0x1F6F3},
};

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiPresentation = 0xFE0F;  // VS16
constexpr char32_t kSkinToneFirst = 0x1F3FB, kSkinToneLast = 0x1F3FF;

template <size_t N>
bool in_ranges(const Range (&table)[N], char32_t cp) {
    size_t lo = 0, hi = N;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (cp < table[mid].first) hi = mid;
        else if (cp > table[mid].last) lo = mid + 1;
        else return true;
    }
    return false;
}

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The first byte of a multi-byte sequence: its marker bits, the sequence's length, and the
// smallest code point of that length (a smaller one is an overlong form).
struct LeadByte {
    unsigned char mask, value;
    size_t len;
    char32_t least;
};
constexpr LeadByte kLeadBytes[] = {
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
};

}  // namespace

Utf8Char utf8_decode(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    if (s[0] < 0x80) return {s[0], 1};
    const Utf8Char bad{kReplacementChar, 1};
    for (const LeadByte& lead : kLeadBytes) {
        if ((s[0] & lead.mask) != lead.value) continue;
        if (text.size() < lead.len) return bad;
        char32_t cp = s[0] & ~lead.mask & 0xFF;
        for (size_t i = 1; i < lead.len; ++i) {
            if (!is_continuation(s[i])) return bad;
            cp = (cp << 6) | (s[i] & 0x3F);
        }
        if (cp < lead.least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad;
        return {cp, lead.len};
    }
    return bad;
}

size_t utf8_encode(char32_t cp, char (&out)[kUtf8Max]) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
    auto put = [&out](size_t i, uint32_t v) { out[i] = static_cast<char>(v); };
    if (cp < 0x80) {
        put(0, cp);
        return 1;
    }
    if (cp < 0x800) {
        put(0, 0xC0 | (cp >> 6));
        put(1, 0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        put(0, 0xE0 | (cp >> 12));
        put(1, 0x80 | ((cp >> 6) & 0x3F));
        put(2, 0x80 | (cp & 0x3F));
        return 3;
    }
    put(0, 0xF0 | (cp >> 18));
    put(1, 0x80 | ((cp >> 12) & 0x3F));
    put(2, 0x80 | ((cp >> 6) & 0x3F));
    put(3, 0x80 | (cp & 0x3F));
    return 4;
}

size_t utf8_cut(std::string_view text, size_t max) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t len = utf8_decode(text.substr(at)).len;
        if (at + len > max) break;
        at += len;
    }
    return at;
}

int display_width(char32_t cp) {
    if (is_control_char(cp)) return 0;
    if (cp < 0x300) return 1;
    if (in_ranges(kZeroWidth, cp)) return 0;
    return in_ranges(kWide, cp) ? 2 : 1;
}

namespace {

// The wide emoji: the wide characters of the symbol blocks and of plane 1 from U+1F000.
bool is_wide_emoji(char32_t cp) {
    return ((cp >= 0x231A && cp <= 0x2B55) || (cp >= 0x1F000 && cp < 0x20000)) && in_ranges(kWide, cp);
}

bool is_emoji(char32_t cp) { return is_wide_emoji(cp) || in_ranges(kTextEmoji, cp); }

// The keycaps: "1" with VS16 and the enclosing keycap is drawn as one wide emoji.
bool is_keycap_base(char32_t cp) { return cp == U'#' || cp == U'*' || (cp >= U'0' && cp <= U'9'); }

bool is_skin_tone(char32_t cp) { return cp >= kSkinToneFirst && cp <= kSkinToneLast; }

// The character that ends at byte at of text; nothing (valid false) at the start or after an
// invalid byte.
struct Before {
    bool valid = false;
    char32_t cp = 0;
    size_t at = 0;  // where it starts
};

Before before(std::string_view text, size_t at) {
    for (size_t back = 1; back <= kUtf8Max && back <= at; ++back) {
        const auto b = static_cast<unsigned char>(text[at - back]);
        if (is_continuation(b)) continue;
        const Utf8Char c = utf8_decode(text.substr(at - back, back));
        if (c.len != back || c.cp == kReplacementChar) return {};
        return {true, c.cp, at - back};
    }
    return {};
}

// An emoji, a VS16 or a skin tone ends at at: what a joiner after it continues.
bool emoji_ends_at(std::string_view text, size_t at) {
    const Before p = before(text, at);
    return p.valid && (is_emoji(p.cp) || p.cp == kEmojiPresentation || is_skin_tone(p.cp));
}

// The character starting at at follows a joiner that follows an emoji.
bool joined_at(std::string_view text, size_t at) {
    const Before p = before(text, at);
    return p.valid && p.cp == kZeroWidthJoiner && emoji_ends_at(text, p.at);
}

}  // namespace

int display_width_at(std::string_view text, size_t at) {
    const char32_t cp = utf8_decode(text.substr(at)).cp;
    if (cp == kEmojiPresentation) {
        const Before p = before(text, at);
        const bool narrow_emoji =
            p.valid && (is_keycap_base(p.cp) || in_ranges(kTextEmoji, p.cp)) && display_width(p.cp) == 1;
        return narrow_emoji && !joined_at(text, p.at) ? 1 : 0;
    }
    if (is_skin_tone(cp)) {
        const Before p = before(text, at);
        if (p.valid && is_emoji(p.cp)) return 0;
    }
    if (is_emoji(cp) && joined_at(text, at)) return 0;
    return display_width(cp);
}

int text_columns(std::string_view text) {
    int cols = 0;
    for (size_t at = 0; at < text.size(); at += utf8_decode(text.substr(at)).len) cols += display_width_at(text, at);
    return cols;
}

bool is_control_char(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}
