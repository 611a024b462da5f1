// SPDX-License-Identifier: MIT
// Whole runs as MultiMail makes them: one argument, the quote file, KTAMRO.CFG only in
// ~/.config/ktamro, the working directory elsewhere; then the user's editor (a script that
// types a UTF-8 line). The file's final bytes, mode and time are checked.
#include <gtest/gtest.h>

#include <fcntl.h>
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

// The quote head decides the sentence above the frame: these three lines give one that opens with
// "On 04-23-96 10:15", while the single line of kDefault gives one with no date.
const std::string kDated = "-=> From: Dale Brook\n-=> To: Nora Whitfield\n-=> Date: 04-23-96 10:15\n";
const std::string kDefault = "-=> Dale Brook wrote to Nora Whitfield <=-\n";
// DB> marks the sender's own lines and NW> an older quote inside them. In the result the DB>
// prefix is gone and NW> stays, as kBody shows.
const std::string kQuote =
    "\n DB> Hello Nora,\n\n NW> Could you also bring the folding table?\n DB> Yes, A > B.\n";
// The fixture pastes this text into a shell script as a single-quoted printf format, so it must
// hold no apostrophe, percent sign or backslash.
const std::string kTyped = "Thanks, the caf\xC3\xA9 chairs are \xC2\xBD price.\n";  // UTF-8
// The two-byte UTF-8 pairs C3 A9 and C2 BD each become one CP437 byte, 82 and AB.
const std::string kTypedCp437 = "Thanks, the caf\x82 chairs are \xAB price.\n";

std::string rep(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The double frame with no shadow, as MultiMail gets it back: LF, no blank at a line's end.
std::string framed(const std::string& header, const std::vector<std::string>& body) {
    // Each row is 73 bytes wide: 71 between two border bytes.
    std::string out = header + "\n\xC9" + rep(71, "\xCD") + "\xBB\n";
    // Pads by bytes, which equal columns in CP437. A body line may have at most 71 of them,
    // because the subtraction is unsigned and would wrap around.
    for (const std::string& line : body) out += "\xBA" + line + std::string(71 - line.size(), ' ') + "\xBA\n";
    // One empty row closes the body, so callers leave it out of their lists.
    out += "\xBA" + std::string(71, ' ') + "\xBA\n";
    // 54 bars, the 16 characters of the label and one more bar make 71. A label of another length
    // needs another count here. The second line feed leaves an empty line between the frame and
    // the typed text.
    out += "\xC8" + rep(54, "\xCD") + "[ K-Tamro v2.2 ]\xCD\xBC\n\n";
    return out;
}

// kQuote after framing: the blank that follows a > is dropped, even inside a sentence, so "A > B."
// is expected as "A >B.".
const std::vector<std::string> kBody = {"Hello Nora,", "", "NW>Could you also bring the folding table?",
                                        "Yes, A >B."};

class MultiMailE2E : public ::testing::Test {
protected:
    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order of their declaration.
    TempDir tmp;
    std::string home = tmp / "home";
    std::string up = tmp / "home/mmail/up";  // MultiMail's working directory
    std::string file = tmp / "home/mmail/work0ce8/tmp00001.txt";

    void SetUp() override {
        write_file(home + "/.config/ktamro/KTAMRO.CFG", "[MAIL READERS NAME]\nMultiMail\n[WORK DIRECTORY]\n/\n");
        TempDir::mkdirs(up);
        TempDir::mkdirs(tmp / "home/mmail/work0ce8");
        // This directory is the run's TMPDIR, kept apart from the other files so that a test can
        // check that nothing is left in it.
        TempDir::mkdirs(tmp / "t");
        // The user's editor: notes its argument, then types a line at the end of the file.
        write_file(tmp / "type.sh", "#!/bin/sh\necho \"$1\" > '" + (tmp / "arg") + "'\nprintf '" + kTyped +
                                        "' >> \"$1\"\n");
        chmod((tmp / "type.sh").c_str(), 0755);
    }

    // Runs `ktamro FILE` as MultiMail does, with the user's VISUAL and a UTF-8 locale.
    test::RunResult run(const std::string& keys, std::vector<std::pair<std::string, std::string>> env = {}) {
        // The defaults go in front and the caller's entries follow. Tests that pass their own
        // VISUAL or LC_ALL count on the later entry winning.
        env.insert(env.begin(), {{"HOME", home},
                                 {"XDG_CONFIG_HOME", ""},
                                 {"VISUAL", tmp / "type.sh"},
                                 {"EDITOR", ""},
                                 {"LC_ALL", "C.UTF-8"},
                                 {"TMPDIR", tmp / "t"}});
        return run_ktamro(up, {file}, keys, env);
    }

    // Puts the quote file as MultiMail writes it, with its time set to the current second.
    void put_quote(const std::string& text) {
        write_file(file, text);
        chmod(file.c_str(), 0640);
        // The access time is left alone and the modification time becomes the whole current
        // second. A run usually ends within that same second, so the tests can tell whether the
        // time was moved on deliberately.
        struct timespec now[2] = {{0, UTIME_OMIT}, {time(nullptr), 0}};
        utimensat(AT_FDCWD, file.c_str(), now, 0);
    }

    struct stat stat_of() {
        // Zeroed first, so a failed stat gives mode 0 and time 0 and not leftover stack bytes.
        struct stat st {};
        stat(file.c_str(), &st);
        return st;
    }
};

}  // namespace

TEST_F(MultiMailE2E, AReplyIsFramedThenTypedInUtf8AndComesBackInCp437) {
    struct Case {
        const char* name;
        std::string quote_head;
        std::string header;
    } cases[] = {
        {"QuoteHead with the date", kDated, "On 04-23-96 10:15 Dale Brook wrote to Nora Whitfield"},
        {"MultiMail's default QuoteHead", kDefault, "Dale Brook wrote to Nora Whitfield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh quote, since the run before it left a framed reply in the same
        // file.
        put_quote(c.quote_head + kQuote);
        const struct stat before = stat_of();
        auto r = run("D");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read_file(file), framed(c.header, kBody) + kTypedCp437);
        const struct stat after = stat_of();
        EXPECT_EQ(after.st_mode & 07777, 0640u) << "the file keeps its mode";
        // Whole seconds are compared: a quote stamped 1000 must come back as 1001 or later, even
        // when the run ends within second 1000.
        EXPECT_GE(after.st_mtim.tv_sec, before.st_mtim.tv_sec + 1) << "MultiMail sees the letter edited";
        EXPECT_NE(read_file(tmp / "arg"), file + "\n") << "the editor had a UTF-8 copy";
        EXPECT_TRUE(test::dir_entries(tmp / "t").empty()) << "and the copy is gone";
    }
}

TEST_F(MultiMailE2E, WithNoEditorTheFramedReplyIsWrittenAndTheTimeStillMoves) {
    put_quote(kDefault + kQuote);
    const struct stat before = stat_of();
    // EDITOR is already empty in run(), so emptying VISUAL leaves no editor at all.
    auto r = run("D", {{"VISUAL", ""}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(file), framed("Dale Brook wrote to Nora Whitfield", kBody));
    EXPECT_GE(stat_of().st_mtim.tv_sec, before.st_mtim.tv_sec + 1);
}

TEST_F(MultiMailE2E, FilesWithNothingToFrameGoStraightToTheEditor) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: the file does not exist (a new letter)
        std::vector<std::pair<std::string, std::string>> env;
    } cases[] = {
        {"a new letter", nullptr, {}},
        {"a letter edited again", "On 04-23-96 Dale Brook wrote to Nora Whitfield\n\xC9\xCD\xBB\n--- MultiMail/Linux v0.52\n",
         {}},
        {"an Internet area's InetQuote", "On 04-23-96, Dale Brook wrote:\n\n> Hello\n", {}},
        {"started by K-Tamro's own editor step", "-=> Dale Brook wrote to Nora Whitfield <=-\n\n DB> Hi\n",
         {{"KTAMRO_ACTIVE", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the previous case. With nullptr it stays absent, and the expected
        // result is the typed line alone.
        std::remove(file.c_str());
        if (c.content) put_quote(c.content);
        auto r = run("", c.env);  // no key: a screen would end the run with status 1
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // The old content must come back byte for byte, frame bytes such as C9 CD BB included,
        // although the editor worked on a UTF-8 copy.
        EXPECT_EQ(read_file(file), std::string(c.content ? c.content : "") + kTypedCp437);
    }
}

TEST_F(MultiMailE2E, AnUntouchedPassThroughLeavesTheFileAsItWas) {
    write_file(tmp / "type.sh", "#!/bin/sh\nexit 4\n");
    const std::string saved = "On 04-23-96 Dale Brook wrote to Nora Whitfield\n\xC9\xCD\xBB\n";
    put_quote(saved);
    // A time far in the past shows up a rewrite at once, and the 123 nanoseconds show up a time
    // put back only to the second. It has to be set after put_quote, which stamps the file with
    // the present.
    struct timespec old[2] = {{0, UTIME_OMIT}, {1000000000, 123}};
    utimensat(AT_FDCWD, file.c_str(), old, 0);
    auto r = run("");
    EXPECT_EQ(r.status, 0) << "the editor's status does not count";
    EXPECT_EQ(read_file(file), saved);
    EXPECT_EQ(stat_of().st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(stat_of().st_mtim.tv_nsec, 123);
}

TEST_F(MultiMailE2E, NoticesForAnEditorThatCannotStartAndForCharactersWithNoCp437Form) {
    put_quote(kDefault + kQuote);
    // The command has an argument, so the notice is seen to quote the whole setting and not just
    // the program's name. The framed reply must survive the failed start.
    auto r = run("D", {{"VISUAL", "no-such-editor-anywhere -x"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "The editor could not be started: no-such-editor-anywhere -x\n");
    EXPECT_EQ(read_file(file), framed("Dale Brook wrote to Nora Whitfield", kBody));

    // The doubled backslashes leave octal escapes for the shell's printf, which writes U+2013, a
    // blank and U+2713. Each three-byte character becomes a single ?, so the notice counts 2 and
    // the line reads "? ?".
    write_file(tmp / "type.sh", "#!/bin/sh\nprintf '\\342\\200\\223 \\342\\234\\223\\n' >> \"$1\"\n");
    // The first run left a framed file, which would go to the editor without a screen; a new quote
    // brings the screen back for the D key.
    put_quote(kDefault + kQuote);
    r = run("D");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "2 characters with no CP437 form written as ?\n");
    EXPECT_EQ(read_file(file), framed("Dale Brook wrote to Nora Whitfield", kBody) + "? ?\n");
}

TEST_F(MultiMailE2E, InANonUtf8LocaleTheEditorGetsTheFileItself) {
    put_quote(kDefault + kQuote);
    auto r = run("D", {{"LC_ALL", "C"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(tmp / "arg"), file + "\n");
    // The script's UTF-8 bytes stay as they are: the locale said nothing about them.
    EXPECT_EQ(read_file(file), framed("Dale Brook wrote to Nora Whitfield", kBody) + kTyped);
}

TEST_F(MultiMailE2E, CheckNamesTheConfigurationFileAndTheEditor) {
    put_quote(kDated + kQuote);
    auto r = run_ktamro(up, {"--check", file}, "",
                        {{"HOME", home}, {"XDG_CONFIG_HOME", ""}, {"VISUAL", "vi"}, {"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("KTAMRO.CFG read: " + home + "/.config/ktamro/KTAMRO.CFG\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Editor: VISUAL, run as: vi FILE; it gets the file in UTF-8\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("reply file (written)   " + file), std::string::npos) << r.out;

    // With the file gone the same command describes a new letter, which gets no screen.
    std::remove(file.c_str());
    r = run_ktamro(up, {"--check", file}, "", {{"HOME", home}, {"XDG_CONFIG_HOME", ""}, {"VISUAL", ""}, {"EDITOR", ""}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("goes to the editor with no screen"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Editor: none is set"), std::string::npos) << r.out;
}

// A framed reply in a QWK echo, quoted by MultiMail with its tear line, origin and kludges:
// the old frame is taken apart and the machine lines left out, so the reply has one frame
// and all of the sender's text, tagline included.
TEST_F(MultiMailE2E, AFramedMessageInAnEchoGetsOneFrame) {
    // The literal is split after \xBA because the B of "Bring" is a hex digit and would be read as
    // part of the escape. The text's 16 characters and 55 blanks fill the 71 columns; the B0 bytes
    // are the old frame's shadow, at the right and below.
    const std::string old_frame = "\xC9" + rep(71, "\xCD") + "\xBB\n\xBA" "Bring the table." + std::string(55, ' ') +
                                  "\xBA\xB0\n\xBA" + std::string(71, ' ') + "\xBA\xB0\n\xC8" + rep(54, "\xCD") +
                                  "[ K-Tamro v2.1 ]\xCD\xBC\xB0\n  " + rep(71, "\xB0") + "\n";
    std::string quote = "\n";
    for (const std::string& l : {std::string("On 04-20-96 Nora Whitfield wrote to Dale Brook")}) quote += " DB> " + l + "\n";
    // Puts the quote prefix before each line of the old frame. The frame must end in a line feed,
    // or find would return npos and at would wrap back to 0.
    for (size_t at = 0; at < old_frame.size();) {
        const size_t lf = old_frame.find('\n', at);
        quote += " DB> " + old_frame.substr(at, lf - at) + "\n";
        at = lf + 1;
    }
    // Near misses sit side by side: the bare --- and the tagline are the sender's and stay, while
    // the --- line naming MultiMail, the origin, MSGID and SEEN-BY go.
    quote += " DB>\n DB> Will do.\n DB> ---\n DB> A rule of the sender's own stays.\n DB> ... A tagline of my own\n DB> \x01MSGID: 1:2/3 abcd\n DB> --- MultiMail/Linux v0.52\n"
             " DB>  * Origin: The Allotment BBS (1:2/3)\n DB> SEEN-BY: 1/2 3/4\n";
    put_quote(kDefault + quote);
    auto r = run("D", {{"VISUAL", ""}});
    EXPECT_EQ(r.status, 0) << r.err;
    // The old sentence moves inside the new frame with an empty line after it. The old frame's
    // empty bottom row and the quoted empty line come out as one.
    EXPECT_EQ(read_file(file), framed("Dale Brook wrote to Nora Whitfield",
                                      {"On 04-20-96 Nora Whitfield wrote to Dale Brook", "", "Bring the table.", "",
                                       "Will do.", "---", "A rule of the sender's own stays.",
                                       "... A tagline of my own"}));
}
