// SPDX-License-Identifier: MIT
// An ISO-8859-1 locale for the tests, made once by localedef into a temporary LOCPATH, so
// that the 8-bit charset path runs on a machine that has only UTF-8 locales.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

namespace test {

constexpr const char* kLatin1Locale = "en_US.ISO-8859-1";

// The LOCPATH that holds kLatin1Locale; empty when localedef cannot make it (the test then
// skips). The directory lives as long as the test binary.
inline const std::string& latin1_locpath() {
    static std::unique_ptr<TempDir> dir;
    static std::string path;
    static bool tried = false;
    if (!tried) {
        tried = true;
        dir = std::make_unique<TempDir>();
        const std::string command = "localedef -i en_US -f ISO-8859-1 '" + dir->path() + "/" + kLatin1Locale +
                                    "' </dev/null >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) path = dir->path();
    }
    return path;
}

// The environment of a run in the ISO-8859-1 locale.
inline std::vector<std::pair<std::string, std::string>> latin1_env() {
    return {{"LOCPATH", latin1_locpath()}, {"LC_ALL", kLatin1Locale}};
}

}  // namespace test
