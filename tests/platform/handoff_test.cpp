// SPDX-License-Identifier: MIT
// The hand-off to the user's editor: which editor, never K-Tamro itself, the UTF-8 round trip
// on a private copy, and the file's modification time.
#include "platform/handoff.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include "test_support.h"

using test::read_file;
using test::TempDir;
using test::write_file;

namespace {

// Runs real shell scripts as the user's editor and checks what they were given and what became of
// the edited file. pick_editor goes through a list of sources in order and gives a UserEditor,
// which hand_off then runs on the file itself or on a UTF-8 copy. The scripts report through a log
// file in the temporary directory, which the tests read afterwards. The remaining tests set and
// compare modification times through file stamps. The environment is shared by the whole process,
// so the two variables named here have names of their own.
const EditorSource kSources[] = {
    {EditorSource::Kind::DosCommand, "", "[MAIL EDITOR]"},
    {EditorSource::Kind::Environment, "KT_TEST_VISUAL", "VISUAL"},
    {EditorSource::Kind::Environment, "KT_TEST_EDITOR", "EDITOR"},
};

// A shell script at path, executable.
void put_script(const std::string& path, const std::string& body) {
    write_file(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

void set_mtime(const std::string& path, long long sec, long nsec) {
    // The first entry is the access time, which UTIME_OMIT leaves alone.
    struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(sec), nsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class HandOffTest : public ::testing::Test {
protected:
    // Must stay the first member, since the ones below are built from its path.
    TempDir tmp;
    // Private copies are made below t, so listing t after a run shows whether one was left behind.
    test::EnvVar tmpdir{"TMPDIR", tmp / "t"};
    std::string file = tmp / "mmail/tmp00001.txt";
    std::string log = tmp / "log";

    void SetUp() override { TempDir::mkdirs(tmp / "t"); }

    // An editor that notes its argument and KTAMRO_ACTIVE, then runs `action` on "$1".
    UserEditor script_editor(const std::string& action) {
        // The note is the path, one space and the variable's value. It is written before the
        // action, so it is there even when the action exits with an error.
        put_script(tmp / "ed.sh", "printf '%s %s\\n' \"$1\" \"$KTAMRO_ACTIVE\" > '" + log + "'\n" + action + "\n");
        // The variable is needed only while the editor is picked; the UserEditor returned carries
        // the command on to hand_off.
        test::EnvVar visual("KT_TEST_VISUAL", tmp / "ed.sh");
        return pick_editor(kSources, 3);
    }

    // The file the editor was given, from its note.
    std::string edited_path() { return read_file(log).substr(0, read_file(log).find(' ')); }
};

}  // namespace

TEST_F(HandOffTest, TheFirstEditorSetThatIsNotKTamro) {
    put_script(tmp / "bin/vi", "");
    put_script(tmp / "bin/ktamro", "");
    // With bin as the whole PATH, only the two stubs can be found by a bare name, whatever editors
    // the host has installed.
    test::EnvVar path("PATH", tmp / "bin");
    struct Case {
        const char* name;
        const char* mail_editor;
        const char* visual;  // nullptr: unset
        const char* editor;
        const char* label;
        bool found;
    } cases[] = {
        {"[MAIL EDITOR] first", "VI -R", "vi", "vi", "[MAIL EDITOR]", true},
        {"then VISUAL", "", "vi -n", "nano", "VISUAL", true},
        {"an empty VISUAL is unset", "", " ", "vi", "EDITOR", true},
        {"K-Tamro by name is skipped", "", "ktamro --email", "vi", "EDITOR", true},
        {"K-Tamro in [MAIL EDITOR] too", "KTAMRO", nullptr, "vi", "EDITOR", true},
        {"K-Tamro by its path is skipped", "", KTAMRO_BINARY, "vi", "EDITOR", true},
        {"none", "", nullptr, nullptr, "", false},
        {"a program that is not there", "", "no-such-editor", nullptr, "VISUAL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::EnvVar visual("KT_TEST_VISUAL", c.visual ? c.visual : "");
        test::EnvVar editor("KT_TEST_EDITOR", c.editor ? c.editor : "");
        // A null case is set empty above and then unset here, so it tests an absent variable and
        // not a blank one.
        if (!c.visual) unsetenv("KT_TEST_VISUAL");
        if (!c.editor) unsetenv("KT_TEST_EDITOR");
        const EditorSource sources[] = {{EditorSource::Kind::DosCommand, c.mail_editor, "[MAIL EDITOR]"},
                                        kSources[1], kSources[2]};
        const UserEditor got = pick_editor(sources, 3);
        EXPECT_EQ(got.label, c.label);
        // The label and the program are checked apart: a named editor that is not found keeps its
        // label "VISUAL" with an empty program, while no editor at all leaves both empty.
        EXPECT_EQ(!got.program.empty(), c.found);
        if (c.found) {
            EXPECT_EQ(got.program, tmp / "bin/vi");
        }
    }
}

TEST_F(HandOffTest, Utf8RoundTripOnAPrivateCopy) {
    write_file(file, "\xC9\xCD\xBB caf\x82\n");
    chmod(file.c_str(), 0600);
    // The shell's printf turns the octal escapes into UTF-8: 303 251 is e acute, which comes back
    // as byte 0x82, and 342 200 223 is an en dash, which CP437 lacks, so it comes back as "?" and
    // is counted in unmapped.
    const UserEditor editor = script_editor("printf 'typed: \\303\\251 \\342\\200\\223\\n' >> \"$1\"");
    const HandOff done = hand_off(editor, file, true);
    EXPECT_EQ(done.outcome, HandOff::Outcome::Ran);
    EXPECT_EQ(done.status, 0);
    EXPECT_TRUE(done.changed);
    EXPECT_EQ(done.unmapped, 1) << "the en dash";
    EXPECT_EQ(read_file(file), "\xC9\xCD\xBB caf\x82\ntyped: \x82 ?\n");
    EXPECT_NE(edited_path(), file) << "the editor works on a copy";
    EXPECT_EQ(edited_path().substr(edited_path().rfind('/')), "/tmp00001.txt") << "with the file's own name";
    EXPECT_EQ(read_file(log).substr(read_file(log).find(' ')), " 1\n") << "KTAMRO_ACTIVE is set for the editor";
    EXPECT_TRUE(test::dir_entries(tmp / "t").empty()) << "the private directory is removed";
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(HandOffTest, AnUntouchedFileKeepsItsBytesAndTime) {
    struct Case {
        const char* name;
        bool utf8;
    } cases[] = {{"UTF-8 copy", true}, {"the file itself", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Byte 0x12 is a control glyph, for which unicode_to_cp437 gives no byte back, so it would
        // show a needless trip through UTF-8.
        write_file(file, "-=> Dale Brook wrote to Nora Whitfield <=-\n\n DB> \xC9\x12\n");
        // A time long past, with odd nanoseconds, shows any rewrite, even one that restores whole
        // seconds only.
        set_mtime(file, 1000000000, 500);
        const FileStamp before = file_stamp(file);
        const HandOff done = hand_off(script_editor("exit 3"), file, c.utf8);
        EXPECT_EQ(done.status, 3);
        EXPECT_FALSE(done.changed);
        EXPECT_EQ(file_stamp(file).sec, before.sec);
        EXPECT_EQ(file_stamp(file).nsec, before.nsec);
        EXPECT_EQ(read_file(file), "-=> Dale Brook wrote to Nora Whitfield <=-\n\n DB> \xC9\x12\n");
        if (!c.utf8) {
            EXPECT_EQ(edited_path(), file);
        }
    }
}

TEST_F(HandOffTest, ANewFileIsCreatedOnlyWhenTheEditorSavesOne) {
    hand_off(script_editor("true"), file, true);
    EXPECT_FALSE(test::file_exists(file));
    // The fixture makes only t, so the file's own directory is made here before a save has to
    // reach it.
    TempDir::mkdirs(tmp / "mmail");
    // The bytes 302 275 are U+00BD, one half, which is 0xAB in CP437.
    const HandOff done = hand_off(script_editor("printf '\\302\\275\\n' > \"$1\""), file, true);
    EXPECT_TRUE(done.changed);
    EXPECT_EQ(read_file(file), "\xAB\n");
}

TEST_F(HandOffTest, ADosCommandGetsThePathInPlaceOfTheWordNamingTheFile) {
    write_file(file, "x\n");
    // Each argument is followed by a bar, so the log shows where words begin and end as well as
    // their order.
    put_script(tmp / "ed.sh", "printf '%s|' \"$@\" > '" + log + "'\n");
    const std::string named = "C:" + file;
    struct Case {
        std::string command;
        std::string args;  // as the editor gets them
    };
    // (The expected words are spelled out: the temporary directory's name may hold "-B" too.)
    const Case cases[] = {
        {tmp / "ed.sh" + " -A " + named + " -B", "-A|" + file + "|-B|"},
        {tmp / "ed.sh" + " -A", "-A|" + file + "|"},
    };
    // In the first case the word naming the file is replaced where it stands, between -A and -B;
    // in the second no word names it, so the path is added at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const EditorSource source{EditorSource::Kind::DosCommand, c.command.c_str(), "[MAIL EDITOR]"};
        hand_off(pick_editor(&source, 1), file, false);
        EXPECT_EQ(read_file(log), c.args);
    }
}

TEST_F(HandOffTest, AnEditorThatCannotStartOrNoEditor) {
    write_file(file, "x\n");
    test::EnvVar visual("KT_TEST_VISUAL", "no-such-editor-here");
    unsetenv("KT_TEST_EDITOR");
    // VISUAL names a program that does not exist, which is a failed start; once it is unset too,
    // below, there is no editor to try. The file must survive both.
    EXPECT_EQ(hand_off(pick_editor(kSources, 3), file, true).outcome, HandOff::Outcome::NotStarted);
    unsetenv("KT_TEST_VISUAL");
    EXPECT_EQ(hand_off(pick_editor(kSources, 3), file, true).outcome, HandOff::Outcome::NoEditor);
    EXPECT_EQ(read_file(file), "x\n");
}

TEST_F(HandOffTest, TheTimeEndsAtLeastASecondLater) {
    write_file(file, "x\n");
    set_mtime(file, 1000000000, 900000000);
    const FileStamp before = file_stamp(file);
    write_file(file, "framed\n");
    // This is 50 milliseconds after the first stamp but in the same second, so the time has to be
    // moved on to 1000000001.
    set_mtime(file, 1000000000, 950000000);  // written in the same second
    EXPECT_TRUE(stamp_later_than(file, before));
    EXPECT_EQ(file_stamp(file).sec, 1000000001);
    set_mtime(file, 1000000005, 0);
    EXPECT_TRUE(stamp_later_than(file, before));
    EXPECT_EQ(file_stamp(file).sec, 1000000005) << "a later time stays";
    // A file that does not exist, with a stamp that says so, counts as success.
    EXPECT_TRUE(stamp_later_than(tmp / "none", file_stamp(tmp / "none")));
}

TEST_F(HandOffTest, TheTimeGoesBackToTheOneTheHostSet) {
    write_file(file, "x\n");
    set_mtime(file, 1000000000, 0);
    // The stamp must be taken before the rewrite below, which moves the time to the present.
    const FileStamp host = file_stamp(file);
    write_file(file, "framed\n");
    EXPECT_TRUE(restore_stamp(file, host));
    EXPECT_EQ(file_stamp(file).sec, 1000000000);
    EXPECT_EQ(file_stamp(file).nsec, 0);
    EXPECT_EQ(read_file(file), "framed\n") << "only the time changes";
    EXPECT_TRUE(restore_stamp(tmp / "none", file_stamp(tmp / "none"))) << "no file then: nothing to do";
    EXPECT_FALSE(file_stamp(tmp / "none").exists);
}

TEST_F(HandOffTest, ACommandSourceIsItsOwnCommandLine) {
    put_script(tmp / "ed.sh", "printf typed > \"$1\"\n");
    // The sources hold bare pointers into these strings, so both must outlive the calls that use
    // them.
    const std::string self = tmp / "ktamro", script = tmp / "ed.sh";
    const EditorSource sources[] = {
        {EditorSource::Kind::Environment, "KT_TEST_UNSET", "KT_TEST_UNSET"},
        {EditorSource::Kind::Command, self.c_str(), "named ktamro"},
        {EditorSource::Kind::Command, script.c_str(), "the script"},
    };
    unsetenv("KT_TEST_UNSET");
    // The stub exists and can be run, so it is passed over for its name and not because it is
    // missing.
    put_script(tmp / "ktamro", "exit 0\n");
    const UserEditor editor = pick_editor(sources, 3);
    EXPECT_EQ(editor.label, "the script") << "an unset variable and a program named ktamro are passed over";
    EXPECT_EQ(editor.command, tmp / "ed.sh");
    write_file(file, "x\n");
    const HandOff done = hand_off(editor, file, false);
    EXPECT_EQ(done.outcome, HandOff::Outcome::Ran);
    EXPECT_TRUE(done.changed);
    EXPECT_EQ(read_file(file), "typed");
}
