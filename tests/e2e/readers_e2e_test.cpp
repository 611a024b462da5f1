// SPDX-License-Identifier: MIT
// Whole runs on the SLMR, OLX, SpeedRead and Blue Wave trees: the reply lands in the file the
// reader expects, matches its reviewed copy, and nothing else in the tree changes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "e2e/run_binary.h"

using test::read_file;
using test::run_ktamro;
using test::TempDir;
using test::TreeEdit;

namespace {

using Snapshot = std::map<std::string, std::string>;

// Walks the directory root/rel depth first and adds one entry to out for each file: its path below
// root mapped to its whole contents. Directories get no entry of their own, so an empty one that
// appears or vanishes does not show in a comparison. An empty rel starts at root itself.
void snap(const std::string& root, const std::string& rel, Snapshot& out) {
    DIR* d = opendir((root + "/" + rel).c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // Without this the recursion would go back into the same directory and up into its parent.
        if (name == "." || name == "..") continue;
        // Keys never start with a slash: at the top, "SLMR" stays "SLMR", and below it comes
        // "SLMR/REPLY.TXT". They have to match the spelling of Case::reply.
        std::string path = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        if (stat((root + "/" + path).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) snap(root, path, out);
        else out[path] = read_file(root + "/" + path);
    }
    closedir(d);
}

// The files that differ between two snapshots, added and removed ones included.
std::string changed(const Snapshot& before, const Snapshot& after) {
    // Each name is followed by one blank, and a removed file gets a leading "-". One new file
    // gives "SLMR/REPLY.TXT ", which is why the caller appends a blank to the name it expects.
    std::string names;
    for (const auto& [path, bytes] : after) {
        auto it = before.find(path);
        if (it == before.end() || it->second != bytes) names += path + " ";
    }
    // The first pass sees only files that exist afterwards; this one finds those that are gone.
    for (const auto& [path, bytes] : before)
        if (!after.count(path)) names += "-" + path + " ";
    return names;
}

struct Case {
    const char* name;
    const char* example;
    const char* cwd;
    std::vector<std::string> args;
    const char* reply;    // the file that must be the only change
    const char* golden;
    // A null header skips the first-line check; the golden copy still covers the whole reply.
    const char* header;   // the reply's first line
};

// True when a line of the reply holds two blanks between words: blanks padding a line up to the
// frame's right side do not count.
bool two_blanks_between_words(const std::string& reply) {
    size_t start = 0;
    while (start < reply.size()) {
        size_t end = reply.find('\n', start);
        if (end == std::string::npos) end = reply.size();
        std::string line = reply.substr(start, end - start);
        // Finds the last byte that is neither padding nor one of the listed frame bytes. In "a  b
        // \r" that is b at index 3, and the "a  " before it holds two blanks, so the line counts.
        // In "ab   \r" only "a" is left to search. A line of nothing but padding and frame gives
        // npos and is passed over.
        const size_t text_end = line.find_last_not_of(" \r\xBA\xB3\xDB\xB0\xB1\xB2");
        if (text_end != std::string::npos && line.substr(0, text_end).find("  ") != std::string::npos) return true;
        // For a last line without a newline, end is the size of the reply, so start moves past it
        // and the loop ends.
        start = end + 1;
    }
    return false;
}

}  // namespace

TEST(ReadersE2E, EachReaderRepliesWhereItExpects) {
    const Case cases[] = {
        {"SLMR", "slmr", "SLMR", {}, "SLMR/REPLY.TXT", "e2e/slmr-D.reply",
         "On 04/23/96 Dale Brook wrote to Nora Whitfield"},
        {"OLX without a quoted file", "olx", "OLX", {}, "OLX/REPLY.TXT", "e2e/olx-D.reply", nullptr},
        {"SpeedRead", "speed", "SR/WORK", {}, "SR$REPLY/001.rep", "e2e/speed-D.reply",
         "On 04-23-96 Dale Brook wrote to Nora Whitfield"},
        {"Blue Wave search", "bluewave", "BW/WORK", {}, "BW/WORK/REPLY/1.002", "e2e/bluewave-D.reply",
         "On 04-23-96 10:15am Dale Brook wrote to Nora Whitfield"},
        {"Blue Wave named file", "bluewave", "BW/WORK", {"C:\\BW\\WORK\\REPLY\\1.001"}, "BW/WORK/REPLY/1.001",
         "e2e/bluewave-named-D.reply", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        test::copy_example(c.example, tmp.path());
        Snapshot before, after;
        // Taken after the copy and before the run, so that the example's own files do not count as
        // changes.
        snap(tmp.path(), "", before);
        // KTAMRO_DRIVE_C makes the temporary tree drive C:, so the argument C:\BW\WORK\REPLY\1.001
        // means BW/WORK/REPLY/1.001 in it.
        auto r = run_ktamro(tmp / c.cwd, c.args, "D", {{"KTAMRO_DRIVE_C", tmp.path()}});
        EXPECT_EQ(r.status, 0) << r.err;
        snap(tmp.path(), "", after);
        // Equality, not a search: a leftover work file or a touched configuration would add a
        // second name and fail here.
        EXPECT_EQ(changed(before, after), std::string(c.reply) + " ");
        std::string reply = read_file(tmp / c.reply);
        if (c.header) {
            EXPECT_EQ(reply.substr(0, reply.find("\r\n")), c.header);
        }
        test::expect_golden(c.golden, reply);
    }
}

TEST(ReadersE2E, SpeedReadTakesTheNextNumber) {
    TempDir tmp;
    test::copy_example("speed", tmp.path());
    // The numbers leave a gap after 002, so the expected 010 shows that the highest number counts,
    // not the first free one.
    for (const char* n : {"001.rep", "002.rep", "009.rep"}) test::write_file(tmp / (std::string("SR$REPLY/") + n), "old\r\n");
    auto r = run_ktamro(tmp / "SR/WORK", {}, "D", {{"KTAMRO_DRIVE_C", tmp.path()}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(test::file_exists(tmp / "SR$REPLY/010.rep"));
    // The reply with the highest number must keep its old text.
    EXPECT_EQ(read_file(tmp / "SR$REPLY/009.rep"), "old\r\n");
}

TEST(ReadersE2E, ErrorReportsAndStatuses) {
    struct ErrCase {
        const char* name;
        const char* example;
        const char* cwd;
        std::vector<std::string> args;
        test::TreeChange prepare;  // made in the tree first
        // Both streams are compared whole. In each case one of them holds the report and the other
        // must stay empty.
        const char* err;
        const char* out;
    } cases[] = {
        {"SLMR quoted file read-only", "slmr", "SLMR", {}, {TreeEdit::MakeReadOnly, "SLMR/QUOTE.TXT"}, "",
         "\nError opening C:\\SLMR\\QUOTE.TXT\n"},
        {"SLMR reader configuration missing", "slmr", "SLMR", {}, {TreeEdit::Remove, "SLMR/SLMR.CFG"},
         "Error opening C:\\SLMR\\SLMR.CFG\nPress any key to continue...\n", ""},
        {"SpeedRead without $REPLY.SR", "speed", "SR/WORK", {}, {TreeEdit::Remove, "SR$REPLY/$REPLY.SR"},
         "Error opening C:\\SR$REPLY\\$REPLY.SR\n", ""},
        {"SpeedRead without SET1.SR", "speed", "SR/WORK", {}, {TreeEdit::Remove, "SR/SET1.SR"},
         "Error opening \\SET1.SR\n", ""},
        {"Blue Wave named file missing", "bluewave", "BW/WORK", {"C:\\BW\\WORK\\REPLY\\1.009"}, {TreeEdit::None, ""},
         "Error opening 1.009\n", ""},
        {"Blue Wave search finds nothing", "bluewave", "BW/WORK", {},
         {TreeEdit::RemoveStartingWith, "BW/WORK/REPLY/1."},
         "Error opening 1.001\n", ""},
    };
    for (const ErrCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        test::copy_example(c.example, tmp.path());
        // Stops the test if the tree could not be altered, since the run would then not meet the
        // error the case is about.
        ASSERT_TRUE(test::change_tree(tmp.path(), c.prepare));
        // The k after D is there for a run that stops at "Press any key to continue..."; the cases
        // without that prompt get the same keys.
        auto r = run_ktamro(tmp / c.cwd, c.args, "Dk", {{"KTAMRO_DRIVE_C", tmp.path()}});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, c.out);
    }
}

// The bundled examples as a user tries them: an ordinary message gives an ordinary reply (the
// odd corners of readers' files are in the test trees above).
TEST(ReadersE2E, EachBundledExampleGivesItsReviewedReply) {
    struct Example {
        const char* name;
        const char* cwd;
        std::vector<std::string> args;
        const char* reply;
        const char* golden;
    } examples[] = {
        {"default", "WORK", {"MESSAGE.TXT", "REPLY.TXT"}, "WORK/REPLY.TXT", "e2e/default-D.reply"},
        {"megaread", "MR", {"X"}, "MR/message.txt", "e2e/megaread-D.reply"},
        {"slmr", "SLMR", {}, "SLMR/REPLY.TXT", "e2e/example-slmr-D.reply"},
        {"olx", "OLX", {}, "OLX/REPLY.TXT", "e2e/example-olx-D.reply"},
        {"speed", "SR/WORK", {}, "SR$REPLY/001.rep", "e2e/example-speed-D.reply"},
        {"bluewave", "BW/WORK", {}, "BW/WORK/REPLY/1.002", "e2e/example-bluewave-D.reply"},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        TempDir tmp;
        test::copy_bundled_example(e.name, tmp.path());
        auto r = run_ktamro(tmp / e.cwd, e.args, "D", {{"KTAMRO_DRIVE_C", tmp.path()}});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string reply = read_file(tmp / e.reply);
        // Checked apart from the golden copy, which would accept a doubled blank if the reviewed
        // text held one too.
        EXPECT_FALSE(two_blanks_between_words(reply)) << e.name;
        test::expect_golden(e.golden, reply);
    }
}
