// SPDX-License-Identifier: MIT
// The README's transcripts run: every ```console block (lines "$ command", then what it prints)
// runs in a copy of the examples with the built ktamro on PATH and must print what it shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "e2e/run_binary.h"

using test::read_file;
using test::TempDir;
using test::write_file;

namespace {

struct Transcript {
    int line;                           // where the block starts in the README
    std::vector<std::string> commands;  // "$ " taken off; a line ending in | or \ goes on below
    std::string shown;                  // the block as the README has it
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Trailing blanks dropped from every line: a reader of the README cannot see them.
std::string without_trailing_blanks(const std::string& text) {
    std::string out;
    for (std::string line : lines_of(text)) {
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

std::vector<Transcript> transcripts(const std::string& readme) {
    std::vector<Transcript> found;
    const std::vector<std::string> lines = lines_of(readme);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "```console") continue;
        Transcript t{static_cast<int>(i + 1), {}, ""};
        bool goes_on = false;
        for (++i; i < lines.size() && lines[i] != "```"; ++i) {
            const std::string& line = lines[i];
            if (goes_on) t.commands.back() += "\n" + line;
            else if (line.rfind("$ ", 0) == 0) t.commands.push_back(line.substr(2));
            goes_on = (goes_on || line.rfind("$ ", 0) == 0) && !line.empty() &&
                      (line.back() == '|' || line.back() == '\\');
            t.shown += line + "\n";
        }
        found.push_back(t);
    }
    return found;
}

// A shell script that prints each command as the README shows it, then runs it.
std::string script_of(const Transcript& t) {
    std::string script;
    for (const std::string& command : t.commands) {
        std::string shown = "$ " + command, quoted;
        for (char c : shown) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        script += "printf '%s\\n' '" + quoted + "'\n{ " + command + "\n} 2>&1\n";
    }
    return script;
}

}  // namespace

TEST(ReadmeE2E, EveryTranscriptPrintsWhatItShows) {
    const std::vector<Transcript> all = transcripts(read_file(std::string(KTAMRO_SOURCE_DIR) + "/README.md"));
    ASSERT_FALSE(all.empty()) << "the README has no ```console block";
    for (const Transcript& t : all) {
        SCOPED_TRACE("README.md line " + std::to_string(t.line));
        TempDir tmp;
        // The user's own directory, with the examples copied in as the README tells.
        TempDir::mkdirs(tmp / "home/ktamro-examples");
        test::copy_tree(std::string(KTAMRO_SOURCE_DIR) + "/examples", tmp / "home/ktamro-examples");
        TempDir::mkdirs(tmp / "bin");
        ASSERT_EQ(symlink(KTAMRO_BINARY, (tmp / "bin/ktamro").c_str()), 0);
        write_file(tmp / "block.sh", script_of(t));
        const std::string run = "cd '" + tmp / "home/ktamro-examples" + "' && env -i HOME='" + tmp / "home" +
                                "' PATH='" + tmp / "bin" + ":/usr/bin:/bin' LC_ALL=C.UTF-8 TERM=dumb sh '" +
                                tmp / "block.sh" + "' </dev/null >'" + tmp / "out" + "' 2>&1";
        std::system(run.c_str());
        std::string got = read_file(tmp / "out");
        // Paths under the user's directory read as the README writes them.
        for (size_t at; (at = got.find(tmp / "home")) != std::string::npos;) got.replace(at, (tmp / "home").size(), "~");
        const std::string want = without_trailing_blanks(t.shown);
        got = without_trailing_blanks(got);
        EXPECT_TRUE(got == want) << "the README shows:\n" << want << "\nthe commands print:\n" << got;
    }
}

// The package table of doc/HACKING.md names every package a script installs through
// scripts/deps, so a new dependency cannot go unsaid.
TEST(ReadmeE2E, ThePackageTableNamesWhatEachScriptInstalls) {
    const std::string source = KTAMRO_SOURCE_DIR;
    int rows = 0;
    for (const std::string& row : lines_of(read_file(source + "/doc/HACKING.md"))) {
        if (row.rfind("| `", 0) != 0 || row.find("/") == std::string::npos) continue;
        const std::string first = row.substr(0, row.find(" |", 2));
        for (size_t at = first.find('`'); at != std::string::npos; at = first.find('`', at + 1)) {
            const size_t end = first.find('`', at + 1);
            const std::string script = first.substr(at + 1, end - at - 1);
            at = end;
            if (!test::file_exists(source + "/" + script)) continue;
            ++rows;
            SCOPED_TRACE(script);
            for (std::string line : lines_of(read_file(source + "/" + script))) {
                line.erase(0, line.find_first_not_of(' '));
                if (line.rfind("scripts/deps ", 0) != 0) continue;
                std::istringstream words(line.substr(13));
                for (std::string pkg; words >> pkg && pkg[0] != '#';) {
                    if (pkg.find_first_of("$\"'./") != std::string::npos) continue;  // a source tree
                    EXPECT_NE(row.find("`" + pkg + "`"), std::string::npos) << pkg << " is not in: " << row;
                }
            }
        }
    }
    EXPECT_GE(rows, 5) << "the table of doc/HACKING.md was not found";
}
