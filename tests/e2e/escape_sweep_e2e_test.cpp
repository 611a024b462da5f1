// SPDX-License-Identifier: MIT
// Every line --check can print, in every mode, with escape sequences in the names, paths,
// KTAMRO.CFG values, mail headers and environment variables it shows: none reaches the output.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "e2e/run_binary.h"

using test::read_file;
using test::run_ktamro;
using test::TempDir;
using test::write_file;

namespace {

// An OSC 52 clipboard write ended by BEL, a raw C1 CSI and one in UTF-8.
const std::string kEvil = "\x1b]52;c;QQ\a\x9b" "31m\xc2\x9b" "0m";
// The same as KTAMRO.CFG gives it, upper-cased.
const std::string kEvilUp = "\x1b]52;C;QQ\a\x9b" "31M\xc2\x9b" "0M";
// How the output shows its escape.
const std::string kShown = "\\x1b";

using Env = std::vector<std::pair<std::string, std::string>>;

// A byte a terminal would act on: a C0 control but the line feed, DEL, a C1 control raw or in
// UTF-8. The inputs are ASCII apart from the escapes, so no 0x80-0x9f byte may stand at all.
bool has_control(const std::string& s) {
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\n') || (c >= 0x7f && c <= 0x9f)) return true;
    return false;
}

// The lines of text that start with one of the beginnings, with no escaped sequence in them.
std::vector<std::string> lines_without_escape(const std::string& text, const std::vector<std::string>& starts) {
    std::vector<std::string> missing;
    for (const std::string& start : starts) {
        bool found = false;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            found = found || (line.compare(0, start.size(), start) == 0 && line.find(kShown) != std::string::npos);
            at = end + 1;
        }
        if (!found) missing.push_back(start);
    }
    return missing;
}

class EscapeSweepE2E : public ::testing::Test {
public:
    TempDir tmp;
    const std::string root = tmp / ("D" + kEvil);  // C:\D<escapes> in DOS paths
    const std::string home = tmp / ("home" + kEvil);
    const std::string bin = tmp / ("bin" + kEvil);

    void SetUp() override {
        TempDir::mkdirs(root);
        TempDir::mkdirs(home);
        write_file(bin + "/ED" + kEvilUp, "#!/bin/sh\n");
        chmod((bin + "/ED" + kEvilUp).c_str(), 0755);
    }
    Env env(bool with_bin = true) const {
        return {{"KTAMRO_DRIVE_C", tmp.path()},
                {"HOME", home},
                {"PATH", (with_bin ? bin + ":" : "") + "/usr/bin:/bin"},
                {"VISUAL", "vi" + kEvil},
                {"KTAMRO_EDITOR", "ed" + kEvil}};
    }
    // The default tree in root, every KTAMRO.CFG value laden (the file is read up to 240
    // characters), the editor word "ED<escapes>", the message file "M<escapes>".
    void default_tree() {
        test::copy_example("default", root);
        write_file(root + "/KTAMRO.CFG", "[MAIL READERS NAME]\nV" + kEvil + "\n[WORK DIRECTORY]\nC:\\WORK\n[MAIL EDITOR]\nED" +
                                             kEvil + " ONE C:\\T" + kEvil + "\n[MAIL READER]\nV" + kEvil +
                                             "\n[MAIL TAGLINES]\nV" + kEvil + "\n[QUOTE STRING]\nQ\x1b\x9b\n");
        write_file(root + "/WORK/M" + kEvil, read_file(root + "/WORK/MESSAGE.TXT"));
    }
};

TEST_F(EscapeSweepE2E, NoLineOfCheckPassesAControlByte) {
    struct Case {
        const char* name;
        void (*setup)(EscapeSweepE2E&);
        std::string cwd;  // relative to root, or absolute
        std::vector<std::string> args;
        bool with_bin;
        std::vector<std::string> escaped;  // lines (by their start) that must show the escape
    };
    const std::string up = "V" + kEvilUp;  // [MAIL READERS NAME] as the editor choice must spell it
    const Case cases[] = {
        {"default reader: paths, values, editor",
         [](EscapeSweepE2E& t) { t.default_tree(); },
         "WORK",
         {"M" + kEvil, "R" + kEvil, up, "x"},
         true,
         {"Current directory:", "KTAMRO.CFG read:", "  host ", "  [MAIL READERS NAME]", "  [MAIL EDITOR]",
          "  [QUOTE STRING]", "  [MAIL TAGLINES]", "  [MAIL READER]", "Readers selected", "  message file",
          "  reply file", "Editor: [MAIL EDITOR], run as:"}},
        {"default reader: an editor that is not found",
         [](EscapeSweepE2E& t) { t.default_tree(); },
         "WORK",
         {"M" + kEvil, "R", up, "x"},
         false,
         {"Editor: [MAIL EDITOR], cannot start:"}},
        {"a KTAMRO.CFG that is not trusted",
         [](EscapeSweepE2E& t) {
             t.default_tree();
             chmod(t.root.c_str(), 0777);
         },
         "WORK",
         {},
         true,
         {"    Not trusted:", "    Fix:"}},
        {"an editor that is not trusted",
         [](EscapeSweepE2E& t) {
             t.default_tree();
             write_file(t.root + "/KTEDIT.BAT", "true\n");
             chmod((t.root + "/KTEDIT.BAT").c_str(), 0646);
         },
         "WORK",
         {"M" + kEvil, "R", "/e", "x"},
         true,
         {"    Not trusted:", "    Fix:"}},
        {"a KTAMRO.CFG that is a directory",
         [](EscapeSweepE2E& t) {
             TempDir::mkdirs(t.root + "/WORK/KTAMRO.CFG");
         },
         "WORK",
         {},
         true,
         {"    Error opening"}},
        {"no KTAMRO.CFG: the places searched",
         [](EscapeSweepE2E& t) { TempDir::mkdirs(t.root + "/WORK"); },
         "WORK",
         {},
         true,
         {"Current directory:", "    Error opening", "    Make sure"}},
        {"SLMR: the reader's configuration file",
         [](EscapeSweepE2E& t) {
             test::copy_example("slmr", t.root);
             test::prepend_key(t.root + "/KTAMRO.CFG", "[CONFIGURATION FILE]", "C:\\D" + kEvil + "\\SLMR\\SLMR.CFG");
             test::prepend_key(t.root + "/KTAMRO.CFG", "[WORK DIRECTORY]", "C:\\D" + kEvil + "\\SLMR");
         },
         "SLMR",
         {},
         true,
         {"  reader configuration", "  message file", "  reply file"}},
        {"SLMR: a reader configuration that is missing",
         [](EscapeSweepE2E& t) {
             test::copy_example("slmr", t.root);
             test::prepend_key(t.root + "/KTAMRO.CFG", "[CONFIGURATION FILE]", "C:\\S" + kEvil + ".CFG");
         },
         "SLMR",
         {},
         true,
         {"    Error opening"}},
        {"MultiMail: its file and the editors",
         [](EscapeSweepE2E& t) {
             write_file(t.home + "/.config/ktamro/KTAMRO.CFG",
                        "[MAIL READERS NAME]\nMultiMail\n[WORK DIRECTORY]\n/\n[MAIL EDITOR]\nED" + kEvil + "\n");
             TempDir::mkdirs(t.root + "/up");
         },
         "up",
         {"q" + kEvil},
         true,
         {"KTAMRO.CFG read:", "  [MAIL EDITOR]", "File ", "Editor: [MAIL EDITOR], run as:"}},
        {"e-mail: the draft's path, sender and recipient, the editor",
         [](EscapeSweepE2E& t) {
             write_file(t.root + "/draft",
                        "From: N" + kEvil + " <n@example.org>\nTo: d@example.org\nSubject: hi\n\n"
                        "On Wed, Jan 03, 2024 at 09:05:00AM -0500, D" + kEvil + " wrote:\n> Hello\n");
         },
         "",
         {"--email", "draft"},
         true,
         {"Sentence:", "Recipient:", "Editor: KTAMRO_EDITOR, run as:"}},
        {"e-mail: a missing draft",
         [](EscapeSweepE2E&) {},
         "",
         {"--email", "d" + kEvil},
         true,
         {"E-mail draft:"}},
        {"an unknown option",
         [](EscapeSweepE2E&) {},
         "",
         {"--x" + kEvil},
         true,
         {"ktamro: unknown option"}},
        {"a style that does not exist",
         [](EscapeSweepE2E&) {},
         "",
         {"--email", "--frame", kEvil, "draft"},
         true,
         {"ktamro: --frame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir::mkdirs(root);
        TempDir::mkdirs(home);
        c.setup(*this);
        std::vector<std::string> args = {"--check"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = run_ktamro(root + (c.cwd.empty() ? "" : "/" + c.cwd), args, "", env(c.with_bin));
        EXPECT_FALSE(has_control(r.out)) << r.out;
        EXPECT_FALSE(has_control(r.err)) << r.err;
        EXPECT_EQ(lines_without_escape(r.out + r.err, c.escaped), std::vector<std::string>{}) << r.out << r.err;
        std::filesystem::remove_all(root);
        std::filesystem::remove_all(home);
    }
}

}  // namespace
