// SPDX-License-Identifier: MIT
// ktamro --email DRAFT run as an e-mail program runs its editor: the draft framed in place
// (or passed through), then the user's editor, whose status ends the run; the draft's mode
// and, for an untouched reply, its time as the host set it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/utf8.h"
#include "e2e/latin1_locale.h"
#include "platform/host_env.h"
#include "readers/attribution.h"
#include "e2e/run_binary.h"

using test::read_file;
using test::TempDir;
using test::write_file;

namespace {

// The line "> > Could you" quotes at two levels and the sender's signature ends in a bare "Dale"
// line. The checks on framed drafts count both, so a change to this text can silently empty those
// checks of meaning.
const std::string kReply =
    "From: Nora Whitfield <nora@example.org>\n"
    "To: Dale Brook <dale@example.org>\n"
    "Subject: Re: Garden club\n"
    "\n"
    "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Dale Brook wrote:\n"
    "> Hello Nora,\n"
    "> \n"
    "> I will bring the seed catalogues.\n"
    "> > Could you bring the folding table?\n"
    "> Yes, it fits in the car.\n"
    "> \n"
    "> -- \n"
    "> Dale\n"
    "\n"
    "-- \n"
    "Nora\n";
// The sentence expected for kReply: the date "Jan 03, 2024" turns into month-day-year, 01-03-24,
// the time and zone are dropped, and the user's name comes from the From: header.
const std::string kSentence = "On 01-03-24 Dale Brook wrote to Nora Whitfield\n";
// Must end in a line feed, since the scripts cut the last character off and let printf write it
// again.
const std::string kTyped = "Typed by the editor\n";
constexpr time_t kHostTime = 1704103200;  // 2024-01-01 10:00:00 UTC, whole seconds as mutt sets them

// A directory name that makes the draft's path longer than any DOS path.
const std::string kLongDir = "mail-" + std::string(120, 'd');

// A draft beside the editor scripts, in a directory whose KTAMRO.CFG and whose parent's would
// end any run that read them.
struct Scene {
    TempDir tmp;
    // Built from tmp, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string draft = tmp / ("home/" + kLongDir + "/neomutt-host-0-1-1");
    // The draft's directory lies two levels below tmp, which is why the cases reach the scripts as
    // ../../type.sh from there.
    Scene() {
        TempDir::mkdirs(tmp / ("home/" + kLongDir));
        TempDir::mkdirs(tmp / "bin");
        write_file(tmp / "home/KTAMRO.CFG", "no keys here\n");
        write_file(tmp / ("home/" + kLongDir + "/KTAMRO.CFG"), "no keys here\n");
        // The final line feed of kTyped is replaced by the two characters \n, which the shell's
        // printf turns back into one; the command so stays on one line of the script. The script
        // appends, so whatever was in the draft before the editor ran is still there to compare.
        script("type.sh", "printf '" + kTyped.substr(0, kTyped.size() - 1) + "\\n' >> \"$1\"");
        script("keep.sh", "exit 0");
        // Types before it fails, so the case can tell an editor that ran and ended with 3 from a
        // run that never got to it.
        script("fail.sh", "printf '" + kTyped.substr(0, kTyped.size() - 1) + "\\n' >> \"$1\"; exit 3");
        // Lets a case name the program as plain "ktamro" in VISUAL: run() puts this bin directory
        // first in PATH.
        symlink(KTAMRO_BINARY, (tmp / "bin/ktamro").c_str());
    }
    void script(const std::string& name, const std::string& body) {
        write_file(tmp / name, "#!/bin/sh\n" + body + "\n");
        // The scripts are started by their path, so they need the execute bit.
        chmod((tmp / name).c_str(), 0755);
    }
    void put_draft(const std::string& text) {
        write_file(draft, text);
        // Set outright, so that the mode compared after the run doesn't depend on the umask of
        // whoever runs the tests.
        chmod(draft.c_str(), 0600);
        // The first entry is the access time, the second the modification time. They are set last,
        // because writing the text would move the modification time to now.
        struct timespec times[2] = {{kHostTime, 0}, {kHostTime, 0}};
        utimensat(AT_FDCWD, draft.c_str(), times, 0);
    }
    // The arguments after --email: args with the word DRAFT replaced by the quoted path, else
    // the path and then args.
    std::string with_draft(std::string args) const {
        // Single quotes keep the path one shell word; this holds as long as the path has no single
        // quote in it.
        const std::string quoted = "'" + draft + "'";
        const size_t at = args.find("DRAFT");
        // "--frame=2 --shadow 1 DRAFT" becomes "--frame=2 --shadow 1 '<path>'", with 5 the length
        // of the word DRAFT; "--frame 9" has no such word and becomes "'<path>' --frame 9".
        return at == std::string::npos ? quoted + " " + args : args.replace(at, 5, quoted);
    }
    // The run, as `sh -c "<editor> '<file>'"` starts it, with env (VAR=value words) and keys.
    int run(const std::string& env, const std::string& args, const std::string& keys, std::string& err,
            std::string* out = nullptr, const std::string& before = "") {
        // Keys come from a file on standard input; with an empty string the program meets the end
        // of input at its first read.
        write_file(tmp / "keys", keys);
        // The -u options drop settings of the surrounding session that would choose another editor
        // or locale. The case's env words come after LANG=C.UTF-8, and of two assignments to one
        // variable the later wins, so LANG=C in a case takes effect. The / operator binds tighter
        // than +, so each path is joined before it goes into the command.
        const std::string cmd = "cd '" + tmp / ("home/" + kLongDir) + "' && env -u KTAMRO_ACTIVE -u KTAMRO_EDITOR -u VISUAL " +
                                "-u EDITOR -u LC_ALL LANG=C.UTF-8 PATH='" + tmp / "bin" + "':\"$PATH\" " + env + " '" +
                                KTAMRO_BINARY + "' " + before + " --email " + with_draft(args) + " <'" + tmp / "keys" +
                                "' 2>'" + tmp / "err" + "' >'" + tmp / "out" + "'";
        // system() gives a wait status, not an exit code. The program is the last command of the
        // && list, so its exit status is the shell's too; a shell that did not exit normally gives
        // -1, which no case expects.
        const int ws = std::system(cmd.c_str());
        err = read_file(tmp / "err");
        if (out) *out = read_file(tmp / "out");
        return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    }
};

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits count: "aa" stands
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Each case runs the program once on a new draft and then looks at the file's text, mode and time.
// An empty want_part means the file must be the draft byte for byte, plus the typed line if the
// editor wrote one.
TEST(EmailE2E, DraftsFramedOrPassedToTheEditor) {
    struct Case {
        const char* name;
        std::string draft;
        std::string env;
        std::string args;
        std::string keys;
        int status;
        std::string want_part;  // framed: a part of the reply; empty: the file is draft + typed
        bool typed;             // the editor's line is in the file
        bool host_time;         // the file has the host's time again
    };
    // The sentence and the frame's top left corner in one string, so a hit also proves that
    // nothing stands between them.
    const std::string box = kSentence + "\xE2\x95\x94";  // ╔
    // The key D takes the menus' defaults and \x1b is Esc; rows with no keys expect a run that
    // asks for none. In each row host_time is the opposite of typed: the old time may stand only
    // on a file the editor did not change. The last row expects both the text and the time
    // untouched, as a wrong style has to end the run before the file is written.
    const Case cases[] = {
        {"a reply framed with the defaults (D), the typed line after it", kReply, "VISUAL=../../type.sh", "", "D", 0,
         box, true, false},
        {"--frame and --shadow: no screen, no key", kReply, "VISUAL=../../type.sh", "--frame 2 --shadow 1", "", 0,
         kSentence + "\xE2\x95\x92", true, false},
        {"--frame and --shadow before the draft, as in editor=\"ktamro --email --frame 2 --shadow 1\"", kReply,
         "VISUAL=../../type.sh", "--frame=2 --shadow 1 DRAFT", "", 0, kSentence + "\xE2\x95\x92", true, false},
        {"a reply the editor leaves untouched gets the host's time back", kReply, "VISUAL=../../keep.sh", "", "D", 0,
         box, false, true},
        {"Esc at the menu bar: the draft as it was, then the editor", kReply, "VISUAL=../../type.sh", "", "\x1b", 0,
         "", true, false},
        {"a new letter: no screen", "\n-- \nNora\n", "VISUAL=../../type.sh", "", "", 0, "", true, false},
        {"an empty new letter: no screen", "", "EDITOR=../../type.sh", "", "", 0, "", true, false},
        {"a forward: no screen", "To: a@b\nSubject: Fwd: x\n\n----- Forwarded message -----\nText\n",
         "VISUAL=../../type.sh", "", "", 0, "", true, false},
        {"a new post of slrn: no screen", "Newsgroups: comp.misc\nFrom: Nora <nora@example.org>\nSubject: Bulbs\n\n",
         "VISUAL=../../type.sh", "", "", 0, "", true, false},
        {"tin's reply by mail: no screen", "To: Dale <d@example.org>\nX-Newsgroups: comp.misc\n\nIn article <1@x.org> you wrote:\n> Hi\n",
         "VISUAL=../../type.sh", "", "", 0, "", true, false},
        {"started by K-Tamro's own editor step: straight to the editor", kReply,
         "KTAMRO_ACTIVE=1 VISUAL=../../type.sh", "", "", 0, "", true, false},
        {"VISUAL is ktamro by mistake: framed once, EDITOR types", kReply,
         "VISUAL='ktamro --email' EDITOR=../../type.sh", "", "D", 0, box, true, false},
        {"KTAMRO_EDITOR comes before VISUAL", kReply, "KTAMRO_EDITOR=../../type.sh VISUAL=../../fail.sh", "", "D", 0,
         box, true, false},
        {"the editor's exit status ends the run", kReply, "VISUAL=../../fail.sh", "", "D", 3, box, true, false},
        {"the C locale: an ASCII draft gets an ASCII frame", kReply, "LANG=C VISUAL=../../type.sh", "", "D", 0,
         kSentence + "+-----", true, false},
        {"a frame style out of range: status 2, no editor", kReply, "VISUAL=../../type.sh", "--frame 9", "D", 2, "",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so no case starts from a draft that an earlier run has
        // framed.
        Scene scene;
        scene.put_draft(c.draft);
        std::string err;
        EXPECT_EQ(scene.run(c.env, c.args, c.keys, err), c.status) << err;
        const std::string got = read_file(scene.draft);
        if (c.want_part.empty()) {
            EXPECT_EQ(got, c.draft + (c.typed ? kTyped : ""));
        } else {
            EXPECT_EQ(got.compare(0, 101, kReply, 0, 101), 0) << "the header block is kept:\n" << got;
            // Exactly one, not at least one: when VISUAL names the program itself, a second pass
            // would frame the reply again.
            EXPECT_EQ(count_of(got, c.want_part), 1u) << got;
            // In kReply a "Dale" directly before a line feed occurs only in the quoted signature;
            // the attribution line and the new sentence go on after the name.
            EXPECT_EQ(count_of(got, "Dale\n"), 0u) << "the sender's signature is left out:\n" << got;
            // The inner quote keeps its own marker, and the words stay together on one row.
            EXPECT_EQ(count_of(got, "> Could you bring the folding table?"), 1u) << got;
            EXPECT_EQ(count_of(got, kTyped), c.typed ? 1u : 0u) << got;
            // Line ends must be plain line feeds, with no DOS carriage return left in the mail.
            EXPECT_EQ(got.find('\r'), std::string::npos);
        }
        struct stat st {};
        ASSERT_EQ(stat(scene.draft.c_str(), &st), 0);
        // The mask takes off the file type bits that st_mode also holds. A draft replaced by a new
        // file with default permissions would fail here.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // Compared as a truth value, so it fails both ways: when an untouched reply keeps the time
        // of the framing, and when an edited one is given the host's time and would look unedited.
        // The nanoseconds must be zero too, as put_draft set them.
        EXPECT_EQ(st.st_mtim.tv_sec == kHostTime && st.st_mtim.tv_nsec == 0, c.host_time);
    }
}

// Runs --check on drafts of different kinds and looks for parts of its report. The order of the
// parts is not checked, and the draft must come out with the same bytes.
TEST(EmailE2E, CheckTellsWhatARunWouldDoAndWritesNothing) {
    struct Case {
        const char* name;
        std::string draft;
        std::string env;
        std::vector<std::string> want;
    };
    // In the second row VISUAL names the program itself, so the report must pass over it and name
    // EDITOR.
    const Case cases[] = {
        {"a reply", kReply, "VISUAL=../../type.sh",
         {"KTAMRO.CFG: not read in this mode\n", "Sentence: On 01-03-24 Dale Brook wrote\n",
          "Recipient: Nora Whitfield\n", "in UTF-8, a Unicode frame\n", "Editor: VISUAL, run as: ../../type.sh FILE\n"}},
        {"a new letter", "\n-- \nNora\n", "VISUAL='ktamro --email' EDITOR=../../type.sh",
         {"Nothing to frame", "Editor: EDITOR, run as: ../../type.sh FILE\n"}},
        {"started by K-Tamro's own editor step", kReply, "KTAMRO_ACTIVE=1 LANG=C KTAMRO_EDITOR=../../keep.sh",
         {"straight to the editor\n", "Editor: KTAMRO_EDITOR, run as: ../../keep.sh FILE\n"}},
        {"slrn's followup", "Newsgroups: comp.misc,rec.gardens\nFrom: Nora <nora@example.org>\nSubject: Re: Bulbs\n\n"
         "On 2024-01-03, Dale Brook <dale@example.org> wrote:\n> Hello all,\n", "VISUAL=../../type.sh",
         {"Sentence: On 01-03-24 Dale Brook wrote\n", "Recipient: comp.misc, rec.gardens (a followup, to its newsgroups)\n"}},
        {"slrn's reply by mail", "To: Dale Brook <dale@example.org>\nSubject: Re: Bulbs\n\nIn comp.misc, you wrote:\n> Hello\n",
         "VISUAL=../../type.sh", {"A news reader's reply by mail: it goes to the editor with no screen\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.put_draft(c.draft);
        std::string err, out;
        // --check goes before --email, through the last parameter of run(); no keys are given, so
        // the report must come without a dialogue.
        EXPECT_EQ(scene.run(c.env, "", "", err, &out, "--check"), 0) << err;
        for (const std::string& part : c.want) EXPECT_NE(out.find(part), std::string::npos) << part << " in:\n" << out;
        EXPECT_EQ(read_file(scene.draft), c.draft);
    }
}

// True when every byte of out is ASCII or a byte that text has.
bool only_ascii_and_bytes_of(const std::string& out, const std::string& text) {
    // The cast matters where char is signed: there 0xFC is -4, would compare below 0x80 and pass
    // for ASCII. Only the set of byte values is checked, not their order or number; the test
    // checks the order by looking for words.
    for (char c : out)
        if (static_cast<unsigned char>(c) >= 0x80 && text.find(c) == std::string::npos) return false;
    return true;
}

// Decodes one character after another and stops at the first that comes back as the replacement
// character. A replacement character that really stands in the text therefore counts as invalid
// too, so test texts must not hold one. Empty text is valid.
bool is_valid_utf8(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const Utf8Char c = utf8_decode(std::string_view(text).substr(at));
        if (c.cp == kReplacementChar) return false;
        at += c.len;
    }
    return true;
}

// The reply is in the draft's own charset on every path (the menus, --frame, --check),
// whatever the locale: UTF-8 gets a Unicode frame, an 8-bit draft a plain-ASCII one, and no
// byte of the draft's text changes.
TEST(EmailE2E, TheReplyIsInTheDraftsCharset) {
    if (test::latin1_locpath().empty()) GTEST_SKIP() << "localedef cannot make an ISO-8859-1 locale";
    // LC_ALL outranks the LANG that run() sets, and LOCPATH tells the C library where to find the
    // locale made for the tests.
    const std::string latin1_env = "LOCPATH='" + test::latin1_locpath() + "' LC_ALL=" + test::kLatin1Locale;
    const std::string head = "From: Nora Whitfield <nora@example.org>\nSubject: Re: Garden\n\n";
    // The literal is split after \xDF because a hex escape takes every hex digit that follows:
    // "\xDFe" would be read as one number too large for a byte. Letters such as r, l and n are no
    // hex digits, so the other escapes need no split.
    const std::string latin1 = head + "On Wed, Jan 03, 2024 at 09:05:00AM -0500, J\xFCrgen M\xFCller wrote:\n" +
                               "> Hallo Nora, sch\xF6ne Gr\xFC\xDF" "e aus K\xF6ln.\n";
    // The check mark has no place in ISO-8859-1, so a reply converted to the locale's charset on
    // the way could not keep it.
    const std::string utf8 = head + "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Jürgen Müller wrote:\n" +
                             "> Hallo Nora, schöne Grüße aus Köln ✓\n";
    // The body of latin1 under another header block: substr drops the first head.size() bytes,
    // which are the old headers and their blank line.
    const std::string declared = "From: Nora <n@example.org>\nContent-Type: text/plain; charset=\"iso-8859-1\"\n\n" +
                                 latin1.substr(head.size());
    struct Case {
        const char* name;
        std::string draft, env, args, keys;
        bool unicode;
        std::string words;  // kept in this order
        std::string check;  // what --check says of the charset
    };
    const Case cases[] = {
        {"Latin-1 draft, Latin-1 locale, the menus", latin1, latin1_env, "", "D", false,
         "J\xFCrgen M\xFCller wrote to Nora Whitfield Hallo Nora, sch\xF6ne", "(ISO-8859-1), its bytes kept"},
        {"Latin-1 draft, Latin-1 locale, --frame", latin1, latin1_env, "--frame 3 --shadow 2", "", false,
         "M\xFCller Gr\xFC\xDF" "e K\xF6ln.", "a plain-ASCII frame"},
        {"Latin-1 draft, the C locale", latin1, "LANG=C", "--frame 1", "", false, "sch\xF6ne K\xF6ln.", "8-bit"},
        {"Latin-1 draft declared in Content-Type, a UTF-8 locale", declared, "", "", "D", false, "sch\xF6ne K\xF6ln.",
         "(iso-8859-1)"},
        {"UTF-8 draft, Latin-1 locale, the menus", utf8, latin1_env, "", "D", true, "Jürgen Müller schöne Köln ✓",
         "in UTF-8"},
        {"UTF-8 draft, the C locale, --frame", utf8, "LANG=C", "--frame 6", "", true, "Grüße aus Köln ✓", "in UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.put_draft(c.draft);
        std::string err, out;
        // The report is taken first and from the same file, which works because --check leaves the
        // draft as it is for the run that follows.
        EXPECT_EQ(scene.run(c.env, "", "", err, &out, "--check"), 0) << err;
        EXPECT_NE(out.find(c.check), std::string::npos) << out;
        // keep.sh changes nothing, so the file read next is just what the framing wrote.
        ASSERT_EQ(scene.run(c.env + " VISUAL=../../keep.sh", c.args, c.keys, err), 0) << err;
        const std::string got = read_file(scene.draft);
        size_t at = 0;
        // Words are searched one by one because the frame may wrap the text and put its sides
        // between them. For "ab cd" the first blank is at 2, so "ab" is looked for and from
        // becomes 3; then no blank is found, min() gives the length 5, "cd" is looked for and from
        // becomes 6, which ends the loop. The next search starts where the last word was found,
        // which keeps the order.
        for (size_t from = 0; from < c.words.size();) {
            const size_t blank = std::min(c.words.find(' ', from), c.words.size());
            at = got.find(c.words.substr(from, blank - from), at);
            ASSERT_NE(at, std::string::npos) << c.words.substr(from, blank - from) << " in:\n" << got;
            from = blank + 1;
        }
        if (c.unicode) {
            EXPECT_TRUE(is_valid_utf8(got)) << got;
            // These two bytes begin the UTF-8 form of the double-line frame characters. The check
            // mark in the draft begins with E2 9C, so it cannot be taken for a frame.
            EXPECT_NE(got.find("\xE2\x95"), std::string::npos) << "a Unicode frame:\n" << got;
        } else {
            EXPECT_TRUE(only_ascii_and_bytes_of(got, c.draft)) << got;
            // The line feed before the corner ties the match to the start of a line.
            EXPECT_NE(got.find("\n+-----"), std::string::npos) << "an ASCII frame:\n" << got;
        }
    }
}

// The sentence names the sender of the quote and the user: the draft's From:, else
// $KTAMRO_NAME, else the full name of the password entry, else it ends after "wrote".
TEST(EmailE2E, TheSentenceNamesSenderAndUser) {
    char gecos[kAttributionNameCap];
    // The expected ending depends on the machine, so it is asked of the same function for the
    // account running the test: " to " and the name, or nothing when the entry has none.
    const std::string own = user_full_name(gecos, sizeof gecos) ? std::string(" to ") + gecos : "";
    const std::string quote = "> Hello Nora,\n> the table fits.\n";
    struct Case {
        const char* name;
        std::string draft, env, sentence;
    };
    // Dates come out month first whatever the order in the draft: the German 03.01.24 and the
    // French 03/01/2024 both put the day first and give 01-03-24. In the encoded name =C3=AB is
    // the two UTF-8 bytes of ë and the underscore a blank. In the last row the sentence would take
    // 95 characters on one line; broken after "wrote", its first line takes 77.
    const Case cases[] = {
        {"mutt without edit_headers: $KTAMRO_NAME", "On Wed, Jan 03, 2024 at 09:05:00AM -0500, Dale Brook wrote:\n" + quote,
         "KTAMRO_NAME='Nora Whitfield'", "On 01-03-24 Dale Brook wrote to Nora Whitfield\n"},
        {"no From: and no $KTAMRO_NAME: the password entry's name, or none", "Dale Brook wrote:\n" + quote, "",
         "Dale Brook wrote" + own + "\n"},
        {"From: comes before $KTAMRO_NAME, encoded words decoded",
         "From: =?UTF-8?Q?Zo=C3=AB_Whitfield?= <zoe@example.org>\nSubject: Re: x\n\nDale Brook wrote:\n" + quote,
         "KTAMRO_NAME=Other", "Dale Brook wrote to Zoë Whitfield\n"},
        {"an ISO date, the address dropped", "On 2024-01-03 09:05, Dale Brook <dale@example.org> wrote:\n" + quote,
         "KTAMRO_NAME=Nora", "On 01-03-24 Dale Brook wrote to Nora\n"},
        {"Thunderbird in German", "Am 03.01.24 um 09:05 schrieb Dale Brook:\n" + quote, "KTAMRO_NAME=Nora",
         "On 01-03-24 Dale Brook wrote to Nora\n"},
        {"French", "Le 03/01/2024 \u00E0 09:05, Dale Brook a \u00E9crit :\n" + quote, "KTAMRO_NAME=Nora",
         "On 01-03-24 Dale Brook wrote to Nora\n"},
        {"aerc's form for a sender with no name takes To:",
         "To: Dale Brook <dale@example.org>\nSubject: Re: x\n\nOn Mon Jan 1, 2024 at 10:00 AM UTC, wrote:\n" + quote,
         "KTAMRO_NAME=Nora", "On 01-01-24 Dale Brook wrote to Nora\n"},
        {"a long name: the sentence is broken between words",
         "On 2024-01-03 09:05, Dale Alexander Brook of the Riverside Community Garden Club wrote:\n" + quote,
         "KTAMRO_NAME='Nora Whitfield'",
         "On 01-03-24 Dale Alexander Brook of the Riverside Community Garden Club wrote\nto Nora Whitfield\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.put_draft(c.draft);
        std::string err;
        // Giving the frame as an option avoids the menus, so no keys are needed, and style 3 fixes
        // the corner that the sentence is matched with below.
        ASSERT_EQ(scene.run(c.env + " VISUAL=../../keep.sh", "--frame 3", "", err), 0) << err;
        const std::string got = read_file(scene.draft);
        EXPECT_EQ(count_of(got, c.sentence + "\xE2\x95\x94"), 1u) << got;  // the sentence, then the frame
        // The quoted text must survive as well; a right sentence over an empty frame would pass
        // the check above.
        EXPECT_NE(got.find("the table fits."), std::string::npos) << got;
    }
}

}  // namespace
