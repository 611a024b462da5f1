// SPDX-License-Identifier: MIT
// Golden files: output compared byte for byte with a file under tests/golden/.
//
// KTAMRO_GENERATE=1 rewrites the golden files instead (only after the new output has been
// reviewed). A mismatch keeps what the test got as <build>/tests/golden/<name>.got, never in
// the source tree, and prints the diff command that shows the two.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/cp437.h"
#include "test_support.h"

namespace test {

// How a golden file's text is encoded: DOS files (replies) in CP437, screen dumps in UTF-8.
enum class GoldenText { Cp437, Utf8 };

// A line as UTF-8 for a failure message (a DOS line without its CR).
inline std::string golden_line_utf8(const std::string& line, GoldenText text) {
    if (text == GoldenText::Utf8) return line;
    std::string s;
    size_t end = !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
    for (unsigned char c : line.substr(0, end)) {
        if (c < 0x80) {
            s += static_cast<char>(c);
            continue;
        }
        char buf[kCp437Utf8Max];
        s.append(buf, cp437_to_utf8(c, buf));
    }
    return s;
}

// The first line where want and got differ: its number and both texts.
inline std::string golden_first_difference(const std::string& want, const std::string& got, GoldenText text) {
    std::istringstream w(want), g(got);
    std::string wl, gl;
    for (int line = 1; w || g; ++line) {
        wl.clear();
        gl.clear();
        std::getline(w, wl);
        std::getline(g, gl);
        if (wl != gl) {
            return "first difference at line " + std::to_string(line) + "\n want: " + golden_line_utf8(wl, text) +
                   "\n  got: " + golden_line_utf8(gl, text);
        }
    }
    return "the lines are equal; the ends of the texts differ";
}

// The shell command that shows the difference between the golden file and the one got.
inline std::string golden_diff_command(const std::string& want_path, const std::string& got_path, GoldenText text) {
    if (text == GoldenText::Utf8) return "diff -u '" + want_path + "' '" + got_path + "'";
    return "bash -c \"diff -u <(iconv -f CP437 -t UTF-8 '" + want_path + "') <(iconv -f CP437 -t UTF-8 '" +
           got_path + "')\"";
}

// Compares bytes with tests/golden/<name> (name with its extension, e.g. "e2e/slmr-D.reply").
inline void expect_golden(const std::string& name, const std::string& bytes, GoldenText text = GoldenText::Cp437) {
    std::string want_path = std::string(KTAMRO_SOURCE_DIR) + "/tests/golden/" + name;
    std::string got_path = std::string(KTAMRO_BUILD_DIR) + "/tests/golden/" + name + ".got";
    std::error_code ec;
    if (const char* gen = std::getenv("KTAMRO_GENERATE"); gen && std::string(gen) == "1") {
        write_file(want_path, bytes);
        std::filesystem::remove(got_path, ec);
        return;
    }
    ASSERT_TRUE(file_exists(want_path)) << "no golden file " << want_path << " (run with KTAMRO_GENERATE=1)";
    std::string want = read_file(want_path);
    if (want == bytes) {
        std::filesystem::remove(got_path, ec);  // a stale one from an earlier failure
        return;
    }
    write_file(got_path, bytes);
    ADD_FAILURE() << name << " differs from its golden file; got " << got_path << "\n"
                  << golden_first_difference(want, bytes, text) << "\n  see: "
                  << golden_diff_command(want_path, got_path, text);
}

}  // namespace test
