// SPDX-License-Identifier: MIT
// The command line the interpreter hands to /bin/sh: the program word found as DOS would find
// it, DOS paths mapped to quoted host paths.
#include "platform/command.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// Drive C: is a sandbox whose current directory holds a batch file that no bare word may
// reach; PATH holds two directories of programs, the second with a quote in its name.
class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest() {
        test::write_file(tmp / "bin/Edit.Bat", "echo edit\n");
        program(tmp / "bin/VIEWER.EXE");
        program(tmp / "bin/tool");
        program(tmp / "bin/echo");
        program(tmp / "o'bin/show.com");
        program(tmp / "o'bin/later");
        test::write_file(tmp / "bin/later", "");  // not executable: the next PATH entry's is taken
        test::write_file(tmp / "bin/noexec", "");
        program(tmp / "bin/open.bat", 0666);
        test::TempDir::mkdirs(tmp / "bin/dir.exe");
        test::write_file(drive.path() + "/TOOLS/Fix.Bat", "echo fix\n");
        program(drive.path() + "/TOOLS/RUN.EXE");
        test::write_file(drive.path() + "/MAIL/Reply.Txt", "");
        test::write_file(drive.path() + "/WORK/TRUE.BAT", "echo HIJACKED\n");
        test::write_file(drive.path() + "/WORK/KTEDIT.BAT", "echo packet\n");
        test::write_file(drive.path() + "/CFG/KTEDIT.BAT", "echo mine\n");
        test::write_file(drive.path() + "/CFG/EDIT.BAT", "echo shadowed\n");
    }
    ~CommandLineTest() override { dos_set_config_file(""); }
    static void program(const std::string& path, mode_t mode = 0755) {
        test::write_file(path, "");
        chmod(path.c_str(), mode);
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
        {"unknown program is not started", "NOSUCH", ""},
        {"unknown DOS path is not started", "C:\\NOPE\\X.EXE", ""},
        {"quote in an unknown program word", "it's", ""},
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

// Every word reaches the shell as one quoted word; only COMMAND.COM's redirections stay operators.
TEST_F(CommandLineTest, WordsArePlainTextButTheRedirections) {
    struct Case {
        const char* name;
        const char* cmdline;
        const char* want;
    };
    const Case cases[] = {
        {"a quote", "echo it's", "'$BIN/echo' 'it'\\''s'"},
        {"a glob", "echo a*", "'$BIN/echo' 'a*'"},
        {"shell syntax", "echo a;b $(id) `id` & $HOME", "'$BIN/echo' 'a;b' '$(id)' '`id`' '&' '$HOME'"},
        {"double quotes", "echo \"a b\"", "'$BIN/echo' '\"a' 'b\"'"},
        {"output redirection without blanks", "echo a>out.txt", "'$BIN/echo' 'a' > 'out.txt'"},
        {"appending to a DOS path", "echo a >> C:\\MAIL\\LOG.TXT", "'$BIN/echo' 'a' >> '$C/MAIL/LOG.TXT'"},
        {"input and a pipe into a batch file", "viewer <C:\\MAIL\\REPLY.TXT|edit",
         "'$BIN/VIEWER.EXE' < '$C/MAIL/Reply.Txt' | /bin/sh '$BIN/Edit.Bat'"},
        {"redirection before the program", "> out.txt echo a", "> 'out.txt' '$BIN/echo' 'a'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DosCommand cmd = dos_command(c.cmdline);
        EXPECT_EQ(cmd.line, want(c.want));
        EXPECT_EQ(cmd.error, "");
    }
}

// Where a program word is looked for, and what may run: never the current directory by a bare
// word, PATH's absolute entries first, then the directory of KTAMRO.CFG.
TEST_F(CommandLineTest, ProgramLookupAndWhatMayRun) {
    struct Case {
        const char* name;
        const char* cmdline;
        const char* path;    // PATH for the case; nullptr: the fixture's
        const char* config;  // the loaded KTAMRO.CFG; nullptr: none
        const char* want;    // the shell line, "" when it cannot start
        const char* error;   // the reason, with $BIN and $C filled in
    };
    const Case cases[] = {
        {"a batch file in the current directory is not found", "TRUE REPLY.TXT", nullptr, nullptr, "",
         "TRUE: not found on PATH"},
        {"nor through a relative PATH entry", "TRUE", ".::bin", nullptr, "", "TRUE: not found on PATH"},
        {"unless the word names it", ".\\TRUE.BAT REPLY.TXT", nullptr, nullptr, "/bin/sh '$C/WORK/TRUE.BAT' 'REPLY.TXT'",
         ""},
        {"ktedit.bat beside KTAMRO.CFG, not the packet's", "ktedit.bat", nullptr, "C:\\CFG\\KTAMRO.CFG",
         "/bin/sh '$C/CFG/KTEDIT.BAT'", ""},
        {"no KTAMRO.CFG: only PATH", "ktedit.bat", nullptr, nullptr, "", "ktedit.bat: not found on PATH"},
        {"PATH before the directory of KTAMRO.CFG", "EDIT", nullptr, "C:\\CFG\\KTAMRO.CFG", "/bin/sh '$BIN/Edit.Bat'",
         ""},
        {"not found anywhere", "NOSUCH", nullptr, "C:\\CFG\\KTAMRO.CFG", "",
         "NOSUCH: not found on PATH nor beside KTAMRO.CFG"},
        {"a program without its execute bit", "NOEXEC", nullptr, nullptr, "", "$BIN/noexec: not executable"},
        {"one without it is passed over", "LATER", nullptr, nullptr, "'$OBIN/later'", ""},
        {"a batch file that others may write", "OPEN", nullptr, nullptr, "",
         "Not trusted: $BIN/open.bat: it is owned by $ME, mode 0666: every user may write it\n"
         "Fix: chmod o-w $BIN/open.bat"},
        {"a directory", "DIR", nullptr, nullptr, "", "$BIN/dir.exe: not a regular file"},
        {"a later program of a pipe", "echo a | NOSUCH", nullptr, nullptr, "", "NOSUCH: not found on PATH"},
        {"a redirection with no file", "echo a >", nullptr, nullptr, "", "the command line ends with >"},
        {"a pipe with no program", "| echo", nullptr, nullptr, "", "misplaced | in the command line"},
        {"a redirection into a pipe", "echo > | x", nullptr, nullptr, "", "misplaced | in the command line"},
        {"only a redirection", "> out.txt", nullptr, nullptr, "", "the command line names no program"},
        {"empty", "", nullptr, nullptr, "", "the command line is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.path ? c.path : (tmp / "bin") + ":" + (tmp / "o'bin");
        test::EnvVar case_path("PATH", path);
        dos_set_config_file(c.config ? c.config : "");
        DosCommand cmd = dos_command(c.cmdline);
        EXPECT_EQ(cmd.line, want(c.want));
        const passwd* me = getpwuid(geteuid());
        EXPECT_EQ(cmd.error, expand(expand(expand(c.error, "BIN", tmp / "bin"), "C", drive.path()), "ME",
                                    me ? me->pw_name : "?"));
    }
}

// A program found beside KTAMRO.CFG, and a .BAT file anywhere, runs only when nobody but the
// user and root can change it, as KTAMRO.CFG itself; one on PATH is the user's own choice.
TEST_F(CommandLineTest, ProgramsOthersMayChangeDoNotRun) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of another user";
    constexpr uid_t kNobody = 65534;
    program(drive.path() + "/OTHER/KTEDIT.BAT");
    program(drive.path() + "/OTHER/VIEW");
    program(tmp / "bin/theirs");
    program(tmp / "bin/their.bat");
    for (const char* file : {"/OTHER/KTEDIT.BAT", "/OTHER/VIEW"})
        ASSERT_EQ(chown((drive.path() + file).c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown((tmp / "bin/theirs").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown((tmp / "bin/their.bat").c_str(), kNobody, kNobody), 0);
    struct Case {
        const char* name;
        const char* cmdline;
        const char* want;   // the shell line, "" when it is refused
        const char* owned;  // the file the refusal names
    };
    const Case cases[] = {
        {"another user's .BAT beside KTAMRO.CFG", "ktedit.bat", "", "$C/OTHER/KTEDIT.BAT"},
        {"another user's program beside KTAMRO.CFG", "VIEW", "", "$C/OTHER/VIEW"},
        {"another user's .BAT on PATH", "THEIR", "", "$BIN/their.bat"},
        {"another user's program on PATH", "THEIRS", "'$BIN/theirs'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::EnvVar case_path("PATH", tmp / "bin");
        dos_set_config_file("C:\\OTHER\\KTAMRO.CFG");
        DosCommand cmd = dos_command(c.cmdline);
        EXPECT_EQ(cmd.line, want(c.want));
        EXPECT_EQ(cmd.untrusted, c.want[0] == '\0');
        const std::string owned = want(c.owned);
        EXPECT_EQ(cmd.error, owned.empty() ? ""
                                           : "Not trusted: " + owned +
                                                 ": it is owned by nobody, mode 0755, and only what you or root own is "
                                                 "used\nFix: remove it and use one of your own, or have it made yours "
                                                 "(chown root " + owned + ")");
    }
}
