// SPDX-License-Identifier: MIT
// What presents the text screen and delivers keys: the terminal, headless, or a test script.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/console.h"
#include "platform/text_screen.h"

// One BIOS key: scan code and character code; ch == 0 marks an extended key.
struct BiosKey {
    uint8_t scan = 0;
    uint8_t ch = 0;
};

// The key next_key gives for a change of the terminal's size, when the display reports them:
// a scan code no PC key has.
constexpr uint8_t kResizeScan = 0xFF;
constexpr bool is_resize_key(BiosKey key) { return key.ch == 0 && key.scan == kResizeScan; }

// A size in cells.
struct ScreenSize {
    int cols = kScreenCols;
    int rows = kScreenRows;
};
// The smallest terminal the program's screens show on: every row but the last, which holds
// nothing but blanks.
constexpr ScreenSize kScreensNeed = {kScreenCols, kScreenRows - 1};
constexpr bool size_fits(ScreenSize have, ScreenSize need) { return have.cols >= need.cols && have.rows >= need.rows; }

class Display {
public:
    virtual ~Display() = default;
    // Brings the visible screen up to date with the text screen and the cursor.
    virtual void present(const TextScreen& screen, const CursorState& cursor) = 0;
    // Waits for the next key. Returns false when no key can come any more (end of input).
    virtual bool next_key(BiosKey& key) = 0;
    // Hands the terminal back to the user (before a child program runs, and at the end).
    virtual void suspend() {}
    // Takes the terminal again after suspend().
    virtual void resume() {}
    // False when nothing presented can ever be seen: the console then skips its cells.
    virtual bool shows_screen() const { return true; }
    // The size of what shows the screen: the terminal's; the text screen's 80 x 25 where
    // there is no terminal.
    virtual ScreenSize size() { return {}; }
    // The smallest size the screen drawn now can be seen at (kScreensNeed until set); below it
    // a terminal shows a notice instead and drops the keys typed. Above it, the top-left part
    // of the text screen that fits is shown.
    virtual void set_min_size(ScreenSize) {}
    // With on, a change of the terminal's size ends the key wait with the resize key.
    virtual void report_resizes(bool) {}
};

// No output; keys come from standard input, one byte a key, byte 0 + byte S an extended key.
std::unique_ptr<Display> make_headless_display(int input_fd);

// For tests: plays the scripted keys, then reports end of input; keeps each presented frame.
class ScriptDisplay : public Display {
public:
    explicit ScriptDisplay(std::vector<BiosKey> keys = {})
        : keys_(std::move(keys)), sizes_(keys_.size(), ScreenSize{0, 0}) {}
    void present(const TextScreen& screen, const CursorState& cursor) override;
    bool next_key(BiosKey& key) override;
    void add_key(BiosKey key) {
        keys_.push_back(key);
        sizes_.push_back(ScreenSize{0, 0});
    }
    // The terminal takes size next, once the keys before have been delivered; then the resize
    // key is delivered.
    void add_resize(ScreenSize next) {
        keys_.push_back(BiosKey{kResizeScan, 0});
        sizes_.push_back(next);
    }
    ScreenSize size() override { return size_; }
    void set_size(ScreenSize size) { size_ = size; }
    // Keys not yet delivered.
    size_t pending() const { return keys_.size() - next_; }

    struct Frame {
        uint8_t cells[kScreenBytes];
        CursorState cursor;
    };
    const std::vector<Frame>& frames() const { return frames_; }

private:
    std::vector<BiosKey> keys_;
    std::vector<ScreenSize> sizes_;  // for each key, the size it brings; {0, 0} for none
    ScreenSize size_;
    size_t next_ = 0;
    std::vector<Frame> frames_;
};

// Builds a key list from text: each character a key; "\x00" followed by a scan code byte
// in the text is an extended key (so "Q\0\x50\r" is Q, Down, Enter).
std::vector<BiosKey> keys_from_bytes(const char* bytes, size_t n);

// The display of the run; tests set their own. Never null after set_display. Setting a
// display that shows no screen stops the console keeping its cells; any other, or nullptr
// (the test script fallback), keeps them.
Display& display();
void set_display(Display* d);
