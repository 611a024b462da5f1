// SPDX-License-Identifier: MIT
// Terminal bytes -> PC BIOS keys: a pure function of the bytes and of the pauses between them.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/display.h"

// How long a lone Esc waits for the rest of an escape sequence before it is the Esc key.
constexpr int kEscapeDelayMs = 50;

// Decodes the bytes of an xterm/VT-style terminal in raw mode: control keys, cursor and editing
// keys (with or without modifiers, which are dropped), F1 to F10, Alt with a letter or digit,
// and UTF-8 characters that code page 437 has (others are dropped). Unknown or malformed
// sequences are dropped whole; the decoder never holds more than one sequence's bytes.
class KeyDecoder {
public:
    // Feeds one byte read from the terminal. Ctrl-C (byte 3) is no key: it notes an interrupt.
    void add(uint8_t byte);
    // No byte came for kEscapeDelayMs: a lone Esc becomes the Esc key ("Esc [" and "Esc O" the
    // Alt keys they are), and any other unfinished sequence is dropped.
    void timeout();
    // True while the bytes so far wait for more; the caller calls timeout() after the delay.
    bool waiting() const { return state_ != State::Ground; }
    // Takes the oldest decoded key; false when none is ready.
    bool pop(BiosKey& key);
    // True when Ctrl-C came since the last call.
    bool take_interrupt();

private:
    enum class State { Ground, Escape, Csi, CsiBracket, Ss3, Utf8 };

    void ground(uint8_t byte);
    void escape(uint8_t byte);
    void csi(uint8_t byte);
    void csi_final(uint8_t final_byte);
    void ss3(uint8_t byte);
    void utf8(uint8_t byte);
    void push(BiosKey key) { keys_.push_back(key); }

    State state_ = State::Ground;
    std::deque<BiosKey> keys_;
    bool interrupt_ = false;
    // The sequence being collected: its length, first number, and whether it can be ignored
    // only (a private or intermediate byte: mouse reports, terminal replies).
    int seq_len_ = 0;
    int param_ = -1;
    bool param_done_ = false;
    bool foreign_ = false;
    // The UTF-8 character being collected.
    char32_t code_ = 0;
    int utf8_left_ = 0;
    int utf8_len_ = 0;
};
