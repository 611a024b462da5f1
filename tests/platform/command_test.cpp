// The command line the interpreter hands to /bin/sh: the program word found as DOS would find
// it, DOS paths mapped to quoted host paths.
#include "platform/command.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// Replaces every $NAME in text with its value.
std::string expand(std::string text, const char* name, const std::string& value) {
    std::string key = std::string("$") + name;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

}  // namespace

// Drive C: is a sandbox whose current directory holds no program; PATH holds two directories
// of programs, the second with a quote in its name.
class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() {
        test::write_file(tmp / "bin/Edit.Bat", "echo edit\n");
        test::write_file(tmp / "bin/VIEWER.EXE", "");
        test::write_file(tmp / "bin/tool", "");
        test::write_file(tmp / "o'bin/show.com", "");
        test::write_file(drive.path() + "/TOOLS/Fix.Bat", "echo fix\n");
        test::write_file(drive.path() + "/TOOLS/RUN.EXE", "");
        test::write_file(drive.path() + "/MAIL/Reply.Txt", "");
    }
    // The expected line with $BIN, $OBIN and $C (the drive root) filled in.
    std::string want(const char* line) const {
        std::string s = expand(line, "OBIN", tmp / "o'\\''bin");
        s = expand(s, "BIN", tmp / "bin");
        return expand(s, "C", drive.path());
    }

    test::TempDir tmp;
    test::DriveC drive{"WORK"};
    test::EnvVar path_env{"PATH", (tmp / "bin") + ":" + (tmp / "o'bin")};
};

TEST_F(CommandLineTest, ProgramWordsAndDosPathWords) {
    struct Case {
        const char* name;
        const char* cmdline;
        const char* want;
    };
    const Case cases[] = {
        {"batch file on PATH, other case, no extension", "EDIT", "/bin/sh '$BIN/Edit.Bat'"},
        {"batch file on PATH with its extension", "edit.bat", "/bin/sh '$BIN/Edit.Bat'"},
        {"program on PATH, no extension", "viewer", "'$BIN/VIEWER.EXE'"},
        {"program on PATH with its extension", "Viewer.Exe", "'$BIN/VIEWER.EXE'"},
        {"DOS extension on a host program without one", "TOOL.EXE", "'$BIN/tool'"},
        {"host program without extension", "TOOL", "'$BIN/tool'"},
        {"second PATH directory, quote in its name", "SHOW", "'$OBIN/show.com'"},
        {"drive path to a batch file", "C:\\TOOLS\\FIX", "/bin/sh '$C/TOOLS/Fix.Bat'"},
        {"lower-case drive path with extension", "c:\\tools\\run.exe", "'$C/TOOLS/RUN.EXE'"},
        {"relative backslash path", "..\\TOOLS\\RUN", "'$C/TOOLS/RUN.EXE'"},
        {"drive path never climbs above the root", "C:\\..\\..\\TOOLS\\RUN", "'$C/TOOLS/RUN.EXE'"},
        {"unknown program quoted as written", "NOSUCH", "'NOSUCH'"},
        {"unknown DOS path quoted as written", "C:\\NOPE\\X.EXE", "'C:\\NOPE\\X.EXE'"},
        {"quote in an unknown program word", "it's", "'it'\\''s'"},
        {"existing DOS path argument, case matched", "EDIT C:\\MAIL\\REPLY.TXT",
         "/bin/sh '$BIN/Edit.Bat' '$C/MAIL/Reply.Txt'"},
        {"missing DOS path argument as written", "EDIT C:\\MAIL\\NEW.TXT",
         "/bin/sh '$BIN/Edit.Bat' '$C/MAIL/NEW.TXT'"},
        {"relative DOS path argument", "EDIT ..\\MAIL\\reply.txt",
         "/bin/sh '$BIN/Edit.Bat' '$C/MAIL/Reply.Txt'"},
        {"quote in a path argument", "EDIT C:\\MAIL\\IT'S.TXT",
         "/bin/sh '$BIN/Edit.Bat' '$C/MAIL/IT'\\''S.TXT'"},
        {"several blanks and tabs between words", "  EDIT \t C:\\MAIL\\REPLY.TXT  ",
         "/bin/sh '$BIN/Edit.Bat' '$C/MAIL/Reply.Txt'"},
        {"empty command line", "", ""},
        {"blanks only", " \t ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dos_command_line(c.cmdline), want(c.want));
    }
}
