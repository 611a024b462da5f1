// SPDX-License-Identifier: MIT
// Replays the inputs kept from fuzzing, fuzz/regressions/<target>/, through the entry
// functions the fuzzers run, with the same invariant checks. Under the sanitizer build a
// memory fault in one of them stops the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "../../fuzz/targets.h"

namespace fs = std::filesystem;

namespace fuzz {
// Names the target in test output.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
}  // namespace fuzz

namespace {

std::vector<std::string> broken;

void note_broken(const char* what) { broken.emplace_back(what); }

class FuzzRegressionsTest : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzRegressionsTest, KeptInputsRunClean) {
    const fuzz::Target& target = GetParam();
    fs::path dir = fs::path(KTAMRO_SOURCE_DIR) / "fuzz" / "regressions" / target.name;
    if (!fs::is_directory(dir)) return;
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());

    fuzz::set_failure_handler(note_broken);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        broken.clear();
        target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        for (const std::string& what : broken) ADD_FAILURE() << what;
    }
    fuzz::set_failure_handler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionsTest,
                         ::testing::ValuesIn(fuzz::kTargets, fuzz::kTargets + fuzz::kTargetCount),
                         [](const ::testing::TestParamInfo<fuzz::Target>& p) { return std::string(p.param.name); });

}  // namespace
