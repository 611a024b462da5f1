// SPDX-License-Identifier: MIT
// Shared pieces of the benchmarks: the worst 6000-character texts, a scratch drive in a
// temporary directory, and a fresh program with keys from a script.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "driver/reset.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/run_end.h"

namespace bench {

constexpr size_t kTextChars = 6000;

// s repeated and cut to exactly n characters.
inline std::string fill(const std::string& s, size_t n = kTextChars) {
    std::string out;
    out.reserve(n + s.size());
    while (out.size() < n) out += s;
    out.resize(n);
    return out;
}

// A paragraph-like text: words of 2 to 9 letters, lines of 60 to 79 characters, an empty
// line now and then and quoted lines among them; deterministic.
inline std::string prose(size_t n = kTextChars) {
    std::string out, line;
    unsigned seed = 12345;
    auto next = [&seed](unsigned mod) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % mod;
    };
    while (out.size() < n) {
        if (line.empty() && next(8) == 0) line = "NW> ";
        std::string word(2 + next(8), static_cast<char>('a' + next(26)));
        if (line.size() + word.size() + 1 > 60 + next(20)) {
            out += line + (next(10) == 0 ? "\n\n" : "\n");
            line.clear();
        }
        line += (line.empty() || line.back() == ' ' ? "" : " ") + word;
    }
    out.resize(n);
    return out;
}

struct NamedText {
    const char* name;
    std::string text;
};

// The texts that cost the formatter most: every kind of per-line and per-character work.
inline std::vector<NamedText> worst_texts() {
    return {
        {"blanks", fill(" ")},
        {"quote_prefixes", fill("ab NW> ")},
        {"gt_signs", fill(">")},
        {"long_word", fill("x")},
        {"short_lines", fill("a\n")},
        {"empty_lines", fill("\n", kTextChars - 1) + "x"},
        {"prose", prose()},
    };
}

// A temporary directory (under $TMPDIR, else /tmp), removed at the end; drive C: meanwhile.
class ScratchDrive {
public:
    ScratchDrive() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/ktamro-bench-XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) std::abort();
        root_ = tmpl;
        char buf[4096];
        if (getcwd(buf, sizeof buf)) old_cwd_ = buf;
        setenv("KTAMRO_DRIVE_C", root_.c_str(), 1);
    }
    ~ScratchDrive() {
        unsetenv("KTAMRO_DRIVE_C");
        if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0) {
        }
        std::string cmd = "rm -rf '" + root_ + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    const std::string& root() const { return root_; }
    std::string operator/(const std::string& rel) const { return root_ + "/" + rel; }

    // Writes text below the root as a DOS text file (CR LF line ends), making its folders.
    void put_dos(const std::string& rel, const std::string& text) const {
        size_t slash = rel.rfind('/');
        if (slash != std::string::npos) mkdirs(rel.substr(0, slash));
        std::string bytes;
        for (char c : text) {
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        std::ofstream(*this / rel, std::ios::binary) << bytes;
    }
    void mkdirs(const std::string& rel) const {
        std::string cmd = "mkdir -p '" + (*this / rel) + "'";
        if (std::system(cmd.c_str()) != 0) std::abort();
    }
    void enter(const std::string& rel) const {
        mkdirs(rel);
        if (chdir((*this / rel).c_str()) != 0) std::abort();
    }

private:
    std::string root_;
    std::string old_cwd_;
};

// A fresh console and keyboard, with keys from a script, for the life of
// the object.
class FreshProgram {
public:
    explicit FreshProgram(const char* keys = "") : display_(keys_from_bytes(keys, std::strlen(keys))) {
        reset_for_new_run();
        set_display(&display_);
    }
    ~FreshProgram() { set_display(nullptr); }
    FreshProgram(const FreshProgram&) = delete;
    FreshProgram& operator=(const FreshProgram&) = delete;

private:
    ScriptDisplay display_;
};

// Removes the file at path with the benchmark's clock stopped: the next round writes a new one.
inline void remove_untimed(benchmark::State& state, const std::string& path) {
    state.PauseTiming();
    std::remove(path.c_str());
    state.ResumeTiming();
}

}  // namespace bench
