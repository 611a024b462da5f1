// SPDX-License-Identifier: MIT
// Terminal bytes to BIOS keys: sequences, modifiers, the Esc delay, UTF-8 and Ctrl-C.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds each chunk, with a pause (timeout) between chunks, and lists the keys as "scan/ch".
std::string decode(const std::vector<std::string>& chunks) {
    // A new decoder for each call, so an unfinished sequence cannot carry over from one case to
    // the next.
    KeyDecoder d;
    for (size_t i = 0; i < chunks.size(); ++i) {
        // The pause falls between chunks, not after the last one. A case that needs the delay at
        // its end adds an empty chunk: {"\x1b", ""} feeds Esc, times out and then feeds nothing.
        if (i > 0) d.timeout();
        // The cast keeps a byte such as 0xe2 at 226 where char is signed.
        for (char c : chunks[i]) d.add(static_cast<uint8_t>(c));
    }
    std::string keys;
    // Keys are taken out only after the last chunk is in, so this also checks that the decoder
    // queues them in order.
    BiosKey k;
    while (d.pop(k)) keys += (keys.empty() ? "" : " ") + std::to_string(k.scan) + "/" + std::to_string(k.ch);
    return keys;
}

}  // namespace

TEST(KeyDecoderTest, DecodesTerminalBytesIntoBiosKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;  // a pause between chunks
        // Decimal scan/ch pairs: "72/0" is a key with no character, "0/97" a letter with no scan
        // code, and "28/13" has both. An empty string means that no key may come out.
        const char* keys;
    };
    // Dropped input is often followed by a plain letter, which shows that decoding picks up again
    // at the right byte. In the malformed UTF-8 row x and y survive, while the stray, overlong and
    // surrogate bytes around them vanish. The Alt row splits its literal before "1" because a hex
    // escape takes in every hex digit after it, and the NUL row gives its length because a plain
    // literal would end at the zero.
    const Case cases[] = {
        {"arrows, CSI form", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, "72/0 80/0 77/0 75/0"},
        {"arrows, SS3 form", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, "72/0 80/0 77/0 75/0"},
        {"Home/End letters", {"\x1b[H\x1b[F\x1bOH\x1bOF"}, "71/0 79/0 71/0 79/0"},
        {"Home/End numbers", {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"}, "71/0 79/0 71/0 79/0"},
        {"Ins Del PgUp PgDn", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, "82/0 83/0 73/0 81/0"},
        {"F1-F4 SS3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, "59/0 60/0 61/0 62/0"},
        {"F1-F5 numbers", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}, "59/0 60/0 61/0 62/0 63/0"},
        {"F6-F10 numbers", {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, "64/0 65/0 66/0 67/0 68/0"},
        {"Linux console F1 F5", {"\x1b[[A\x1b[[E"}, "59/0 63/0"},
        {"Linux console prefix broken off by a control byte", {"\x1b[[\r\x1b[[\x1b[A"}, "28/13 72/0"},
        {"modifiers dropped", {"\x1b[1;5A\x1b[3;2~\x1b[1;2P\x1b[6;5~\x1bO5B"}, "72/0 83/0 59/0 81/0 80/0"},
        {"F11 F12 have no key", {"\x1b[23~\x1b[24~x"}, "0/120"},
        {"mouse report dropped", {"\x1b[<0;10;5Mx"}, "0/120"},
        {"unknown final dropped", {"\x1b[5uy"}, "0/121"},
        {"bare Esc after the delay", {"\x1b", ""}, "1/27"},
        {"Esc Esc", {"\x1b\x1b", ""}, "1/27 1/27"},
        {"Esc and a letter is Alt", {"\x1bq\x1bM\x1b" "1"}, "16/0 50/0 120/0"},
        {"Esc and Enter", {"\x1b\r"}, "1/27 28/13"},
        {"Esc [ alone is Alt-[", {"\x1b[", "a"}, "26/0 0/97"},
        {"unfinished sequence dropped", {"\x1b[1;", "a"}, "0/97"},
        {"control byte breaks a sequence", {"\x1b[1\r"}, "28/13"},
        {"CR and LF are Enter", {"\r\n"}, "28/13 28/13"},
        {"Backspace both ways", {"\x7f\x08"}, "14/8 14/8"},
        {"Tab and Shift-Tab", {"\t\x1b[Z"}, "15/9 15/0"},
        {"printable ASCII", {"aZ~ "}, "0/97 0/90 0/126 0/32"},
        {"keypad in application mode", {"\x1bOM\x1bOp\x1bOk"}, "28/13 0/48 0/43"},
        {"UTF-8 light shade", {"\xe2\x96\x91"}, "0/176"},
        {"UTF-8 e acute, double frame corner", {"\xc3\xa9\xe2\x95\x94"}, "0/130 0/201"},
        {"UTF-8 outside the code page dropped", {"\xe2\x82\xac" "x"}, "0/120"},
        {"control glyph not taken back", {"\xe2\x99\xaa"}, ""},
        {"malformed UTF-8 dropped", {"\xc3x\x80\xc0\xaf\xe0\x80\xaf\xed\xa0\x80y"}, "0/120 0/121"},
        {"Esc breaks a character", {"\xe2\x96\x1b[A"}, "72/0"},
        {"unfinished character dropped", {"\xe2\x96", "z"}, "0/122"},
        {"NUL dropped", {std::string("\0a", 2)}, "0/97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.chunks), c.keys);
    }
}

// Follows one decoder through its states: idle, a lone Esc, inside ESC [ 1, idle again once ~
// completes Home (scan 71), and then inside a character.
TEST(KeyDecoderTest, WaitsOnlyInsideASequence) {
    KeyDecoder d;
    EXPECT_FALSE(d.waiting());
    d.add(27);
    EXPECT_TRUE(d.waiting());
    BiosKey k;
    EXPECT_FALSE(d.pop(k));  // a lone Esc is held until the delay or more bytes
    d.add('[');
    d.add('1');
    EXPECT_TRUE(d.waiting());
    d.add('~');
    EXPECT_FALSE(d.waiting());
    ASSERT_TRUE(d.pop(k));
    EXPECT_EQ(k.scan, 71);
    // The first byte of a three-byte UTF-8 character counts as waiting too, although no escape
    // sequence is open.
    d.add(0xe2);
    EXPECT_TRUE(d.waiting());
}

TEST(KeyDecoderTest, CtrlCIsAnInterruptNotAKey) {
    KeyDecoder d;
    // The second Ctrl-C arrives inside ESC [ and must also end that sequence, or b would be taken
    // as its final byte. The literal is split because \x03b would be read as the single byte 0x3b.
    for (char c : std::string("a\x03\x1b[\x03" "b")) d.add(static_cast<uint8_t>(c));
    EXPECT_TRUE(d.take_interrupt());
    // Taking the interrupt clears it, and the two Ctrl-C bytes fed before the first take count as
    // one.
    EXPECT_FALSE(d.take_interrupt());
    std::string chars;
    BiosKey k;
    while (d.pop(k)) chars += static_cast<char>(k.ch);
    EXPECT_EQ(chars, "ab");
}

// Every state of an unfinished sequence lets a Ctrl-C through.
TEST(KeyDecoderTest, CtrlCInsideAnySequenceIsAnInterrupt) {
    // The prefixes stop after Esc, in the CSI, Linux console and SS3 forms, and after one and two
    // bytes of a three-byte character. A new state in the decoder needs its own prefix here.
    for (const char* prefix : {"\x1b", "\x1b[", "\x1b[1;", "\x1b[[", "\x1bO", "\x1bO5", "\xe2", "\xe2\x96"}) {
        SCOPED_TRACE(prefix);
        KeyDecoder d;
        for (const char* p = prefix; *p; ++p) d.add(static_cast<uint8_t>(*p));
        d.add(3);
        EXPECT_TRUE(d.take_interrupt());
    }
}
