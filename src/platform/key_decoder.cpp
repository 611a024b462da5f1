// SPDX-License-Identifier: MIT
// Decoding terminal bytes into BIOS keys: control bytes, CSI and SS3 sequences, UTF-8.
#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace {

constexpr BiosKey kEnter{28, 13};
constexpr BiosKey kEsc{1, 27};
constexpr BiosKey kBackspace{14, 8};
constexpr BiosKey kTab{15, 9};
constexpr BiosKey kBackTab{15, 0};
constexpr BiosKey kUp{72, 0};
constexpr BiosKey kDown{80, 0};
constexpr BiosKey kLeft{75, 0};
constexpr BiosKey kRight{77, 0};
constexpr BiosKey kHome{71, 0};
constexpr BiosKey kEnd{79, 0};
constexpr BiosKey kPgUp{73, 0};
constexpr BiosKey kPgDn{81, 0};
constexpr BiosKey kIns{82, 0};
constexpr BiosKey kDel{83, 0};
constexpr BiosKey kAltBracket{26, 0};
constexpr BiosKey kAltO{24, 0};
constexpr uint8_t kF1Scan = 59;  // F1 to F10 are 59 to 68

constexpr int kMaxSequence = 32;  // a longer "sequence" is noise and is dropped

// The PC scan code of Alt with a letter or digit, or 0 for any other byte.
uint8_t alt_scan(uint8_t byte) {
    static constexpr char kRows[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    if (byte >= 'A' && byte <= 'Z') byte = static_cast<uint8_t>(byte - 'A' + 'a');
    if (byte >= 'a' && byte <= 'z') {
        for (int i = 0; i < static_cast<int>(sizeof kRows); ++i)
            if (kRows[i] == byte) return static_cast<uint8_t>(16 + i);
    }
    if (byte >= '1' && byte <= '9') return static_cast<uint8_t>(120 + byte - '1');
    if (byte == '0') return 129;
    return 0;
}

BiosKey fkey(int n) { return BiosKey{static_cast<uint8_t>(kF1Scan + n - 1), 0}; }

// The key of "Esc [ n ~"; false for numbers without one (F11, F12, paste marks ...).
bool tilde_key(int n, BiosKey& key) {
    switch (n) {
    case 1: case 7: key = kHome; return true;
    case 2: key = kIns; return true;
    case 3: key = kDel; return true;
    case 4: case 8: key = kEnd; return true;
    case 5: key = kPgUp; return true;
    case 6: key = kPgDn; return true;
    default: break;
    }
    if (n >= 11 && n <= 15) {
        key = fkey(n - 10);
        return true;
    }
    if (n >= 17 && n <= 21) {
        key = fkey(n - 11);
        return true;
    }
    return false;
}

// The key of a final byte shared by CSI and SS3 sequences (arrows, Home/End, F1-F4).
bool letter_key(uint8_t final_byte, BiosKey& key) {
    switch (final_byte) {
    case 'A': key = kUp; return true;
    case 'B': key = kDown; return true;
    case 'C': key = kRight; return true;
    case 'D': key = kLeft; return true;
    case 'H': key = kHome; return true;
    case 'F': key = kEnd; return true;
    case 'P': case 'Q': case 'R': case 'S': key = fkey(final_byte - 'P' + 1); return true;
    default: return false;
    }
}

}  // namespace

void KeyDecoder::add(uint8_t byte) {
    switch (state_) {
    case State::Ground: ground(byte); break;
    case State::Escape: escape(byte); break;
    case State::Csi: csi(byte); break;
    case State::CsiBracket:
        // The Linux console's F1 to F5: "Esc [ [ A" to "Esc [ [ E".
        state_ = State::Ground;
        if (byte >= 'A' && byte <= 'E') push(fkey(byte - 'A' + 1));
        else if (byte < 0x20 || byte > 0x7E) ground(byte);  // breaks the sequence off, as in csi()
        break;
    case State::Ss3: ss3(byte); break;
    case State::Utf8: utf8(byte); break;
    }
}

void KeyDecoder::timeout() {
    if (state_ == State::Escape) push(kEsc);
    if (state_ == State::Csi && seq_len_ == 0) push(kAltBracket);
    if (state_ == State::Ss3 && seq_len_ == 0) push(kAltO);
    state_ = State::Ground;
}

bool KeyDecoder::pop(BiosKey& key) {
    if (keys_.empty()) return false;
    key = keys_.front();
    keys_.pop_front();
    return true;
}

bool KeyDecoder::take_interrupt() {
    bool was = interrupt_;
    interrupt_ = false;
    return was;
}

void KeyDecoder::ground(uint8_t byte) {
    if (byte == 27) {
        state_ = State::Escape;
    } else if (byte == 3) {
        interrupt_ = true;
    } else if (byte == 13 || byte == 10) {
        push(kEnter);
    } else if (byte == 8 || byte == 127) {
        push(kBackspace);
    } else if (byte == 9) {
        push(kTab);
    } else if (byte == 0) {
        // Ctrl-Space: a key with neither scan code nor character would read as an extended key.
    } else if (byte < 0x80) {
        push(BiosKey{0, byte});
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        utf8_len_ = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        utf8_left_ = utf8_len_ - 1;
        code_ = byte & (0x3F >> (utf8_len_ - 1));
        state_ = State::Utf8;
    }
    // Other bytes above 127 cannot start a UTF-8 character and are dropped.
}

void KeyDecoder::escape(uint8_t byte) {
    state_ = State::Ground;
    if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::Csi : State::Ss3;
        seq_len_ = 0;
        param_ = -1;
        param_done_ = false;
        foreign_ = false;
        return;
    }
    if (uint8_t scan = alt_scan(byte)) {
        push(BiosKey{scan, 0});
        return;
    }
    // Esc followed by anything else: the Esc key, then that byte on its own.
    push(kEsc);
    ground(byte);
}

void KeyDecoder::csi(uint8_t byte) {
    if (byte < 0x20 || byte > 0x7E) {
        // A control byte or a new Esc breaks the sequence off; the byte counts on its own.
        state_ = State::Ground;
        ground(byte);
        return;
    }
    if (seq_len_ == 0 && byte == '[') {
        state_ = State::CsiBracket;
        return;
    }
    if (++seq_len_ > kMaxSequence) foreign_ = true;
    if (byte >= '0' && byte <= '9') {
        if (!param_done_ && param_ < 1000) param_ = (param_ < 0 ? 0 : param_ * 10) + (byte - '0');
    } else if (byte == ';' || byte == ':') {
        param_done_ = true;  // the numbers after the first are modifiers: dropped
    } else if (byte < 0x40) {
        foreign_ = true;  // private markers "<=>?" and intermediate bytes
    } else {
        state_ = State::Ground;
        if (!foreign_) csi_final(byte);
    }
}

void KeyDecoder::csi_final(uint8_t final_byte) {
    BiosKey key;
    if (final_byte == '~') {
        if (tilde_key(param_, key)) push(key);
    } else if (final_byte == 'Z') {
        push(kBackTab);
    } else if (letter_key(final_byte, key)) {
        push(key);
    }
}

void KeyDecoder::ss3(uint8_t byte) {
    if (byte < 0x20 || byte > 0x7E) {
        state_ = State::Ground;
        ground(byte);
        return;
    }
    // Some terminals put a modifier number between "Esc O" and the final byte.
    if ((byte >= '0' && byte <= '9') || byte == ';') {
        if (++seq_len_ > kMaxSequence) state_ = State::Ground;
        return;
    }
    state_ = State::Ground;
    BiosKey key;
    if (letter_key(byte, key)) {
        push(key);
    } else if (byte == 'M') {
        push(kEnter);  // keypad Enter in application mode
    } else if (byte >= 'j' && byte <= 'y') {
        // The keypad in application mode: operators and digits.
        static constexpr char kKeypad[] = "*+,-./0123456789";
        push(BiosKey{0, static_cast<uint8_t>(kKeypad[byte - 'j'])});
    }
}

void KeyDecoder::utf8(uint8_t byte) {
    if ((byte & 0xC0) != 0x80) {
        // An unfinished character is dropped; the byte counts on its own.
        state_ = State::Ground;
        ground(byte);
        return;
    }
    code_ = (code_ << 6) | (byte & 0x3F);
    if (--utf8_left_ > 0) return;
    state_ = State::Ground;
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = code_ >= kLeast[utf8_len_] && code_ <= 0x10FFFF && (code_ < 0xD800 || code_ > 0xDFFF);
    int b = valid ? unicode_to_cp437(code_) : -1;
    if (b >= 0x80) push(BiosKey{0, static_cast<uint8_t>(b)});
}
