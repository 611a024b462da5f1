// SPDX-License-Identifier: MIT
// Screen dumps for tests: rows of cells as UTF-8 text, and their attributes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/text_screen.h"
#include "golden.h"
#include "test_support.h"

namespace test {

// The attribute byte of a foreground and background colour (add BLINK to fg to blink).
constexpr uint8_t attr(int fg, int bg) { return static_cast<uint8_t>(fg | (bg << 4)); }

// The 4000 bytes of the text screen as it stands.
struct ScreenBytes {
    uint8_t cells[kScreenBytes];
};
inline ScreenBytes screen_bytes() {
    ScreenBytes s;
    text_screen().copy_out(s.cells);
    return s;
}

inline uint8_t ch_in(const uint8_t* cells, int col, int row) { return cells[((row - 1) * 80 + col - 1) * 2]; }
inline uint8_t attr_in(const uint8_t* cells, int col, int row) {
    return cells[((row - 1) * 80 + col - 1) * 2 + 1];
}

// Columns first..last of a row as UTF-8 text.
inline std::string utf8_row(const uint8_t* cells, int row, int first = 1, int last = 80) {
    std::string s;
    for (int col = first; col <= last; ++col) {
        char buf[kCp437Utf8Max];
        s.append(buf, cp437_to_utf8(ch_in(cells, col, row), buf));
    }
    return s;
}
inline std::string utf8_row(int row, int first = 1, int last = 80) {
    return utf8_row(screen_bytes().cells, row, first, last);
}

// The attribute shared by columns first..last of a row, or -1 when they differ.
inline int uniform_attr(const uint8_t* cells, int row, int first, int last) {
    int a = attr_in(cells, first, row);
    for (int col = first + 1; col <= last; ++col)
        if (attr_in(cells, col, row) != a) return -1;
    return a;
}
inline int uniform_attr(int row, int first, int last) {
    return uniform_attr(screen_bytes().cells, row, first, last);
}

// The whole screen: 25 rows of UTF-8 text, then 25 rows of attributes as two hex digits a cell
// (its golden files are compared as GoldenText::Utf8).
inline std::string full_dump(const uint8_t* cells) {
    std::string s;
    for (int row = 1; row <= kScreenRows; ++row) s += utf8_row(cells, row) + "\n";
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", attr_in(cells, col, row));
            s += hex;
        }
        s += "\n";
    }
    return s;
}

// The number of characters (code points) in a UTF-8 text.
inline int utf8_len(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Expects text (UTF-8) on a row from column first, every cell of it in attribute a.
inline void expect_cells(const uint8_t* cells, int row, int first, const std::string& text, int a) {
    int last = first + utf8_len(text) - 1;
    EXPECT_EQ(utf8_row(cells, row, first, last), text) << "row " << row << " from column " << first;
    EXPECT_EQ(uniform_attr(cells, row, first, last), a) << "row " << row << " from column " << first;
}

// A fresh program on scripted keys. Frame i is the screen as it stood when key i was read.
class ScriptedRun {
public:
    explicit ScriptedRun(const std::string& keys) : program_(keys) {}
    // Runs f; false when it ended the run instead of returning (the keys ran out).
    template <typename F>
    bool run(F&& f) {
        return end_status(std::forward<F>(f)) == -1;
    }
    size_t frame_count() const { return program_.display().frames().size(); }
    const uint8_t* frame(size_t i) const { return program_.display().frames().at(i).cells; }
    CursorState frame_cursor(size_t i) const { return program_.display().frames().at(i).cursor; }
    size_t pending() const { return program_.display().pending(); }

private:
    mutable Program program_;
};

}  // namespace test
