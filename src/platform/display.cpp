// SPDX-License-Identifier: MIT
// The headless display, the test script display, and the display of the run.
#include "platform/display.h"

#include <unistd.h>

namespace {

class HeadlessDisplay : public Display {
public:
    explicit HeadlessDisplay(int fd) : fd_(fd) {}
    void present(const TextScreen&, const CursorState&) override {}
    bool shows_screen() const override { return false; }
    bool next_key(BiosKey& key) override {
        int b = read_byte();
        if (b < 0) return false;
        if (b != 0) {
            key = BiosKey{0, static_cast<uint8_t>(b)};
            return true;
        }
        int scan = read_byte();
        if (scan < 0) return false;
        key = BiosKey{static_cast<uint8_t>(scan), 0};
        return true;
    }

private:
    // One byte from the input, or -1 at its end; an interrupted read gives -1 too so the
    // caller can act on the signal.
    int read_byte() {
        unsigned char b;
        return ::read(fd_, &b, 1) == 1 ? b : -1;
    }
    int fd_;
};

Display* current = nullptr;

}  // namespace

std::unique_ptr<Display> make_headless_display(int input_fd) {
    return std::make_unique<HeadlessDisplay>(input_fd);
}

void ScriptDisplay::present(const TextScreen& screen, const CursorState& cursor) {
    Frame f;
    screen.copy_out(f.cells);
    f.cursor = cursor;
    frames_.push_back(f);
}

bool ScriptDisplay::next_key(BiosKey& key) {
    if (next_ >= keys_.size()) return false;
    if (sizes_[next_].cols > 0) size_ = sizes_[next_];
    key = keys_[next_++];
    return true;
}

std::vector<BiosKey> keys_from_bytes(const char* bytes, size_t n) {
    std::vector<BiosKey> keys;
    for (size_t i = 0; i < n; ++i) {
        auto b = static_cast<uint8_t>(bytes[i]);
        if (b == 0 && i + 1 < n) {
            keys.push_back(BiosKey{static_cast<uint8_t>(bytes[++i]), 0});
        } else {
            keys.push_back(BiosKey{0, b});
        }
    }
    return keys;
}

Display& display() {
    static ScriptDisplay fallback;
    return current ? *current : fallback;
}

void set_display(Display* d) {
    current = d;
    console_keep_cells(!d || d->shows_screen());
}
