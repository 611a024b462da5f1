// SPDX-License-Identifier: MIT
// The real neomutt in tmux, 80x24, with editor="ktamro --email" and edit_headers: a reply
// framed with the defaults and typed by the user's editor (a script), a new letter, an
// untouched reply, and ktamro named as VISUAL by mistake; sendmail is a script that keeps the
// mail as it would arrive.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e/run_binary.h"
#include "e2e/tmux_session.h"

using test::read_file;
using test::TempDir;
using test::write_file;

namespace {

const char kInbox[] =
    "From dale@example.org Wed Jan  3 09:05:00 2024\n"
    "From: Dale Brook <dale@example.org>\n"
    "To: Nora Whitfield <nora@example.org>\n"
    "Subject: Garden club\n"
    "Date: Wed, 03 Jan 2024 09:05:00 -0500\n"
    "Message-ID: <1@example.org>\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=utf-8\n"
    "Content-Transfer-Encoding: 8bit\n"
    "\n"
    "Hello Nora,\n"
    "\n"
    "Thanks for the note about the garden club meeting. I will bring the seed catalogues and the "
    "list of plants we talked about, and the caf\xC3\xA9 chairs.\n"
    "> Could you also bring the folding table?\n"
    "Yes, the table fits in the car.\n"
    "\n"
    "-- \n"
    "Dale Brook, Elm Street\n"
    "\n";

const char kTyped[] = "The table is in the car, \xC2\xBD price.";


// A neomutt home of its own: the inbox, the settings, ktamro on PATH, the editor scripts.
class NeomuttTmuxE2E : public ::testing::Test {
protected:
    TempDir tmp;
    std::string home;

    void SetUp() override {
        if (std::system("command -v tmux >/dev/null && command -v neomutt >/dev/null") != 0)
            GTEST_SKIP() << "tmux or neomutt is not installed";
        TempDir::mkdirs(tmp / "bin");
        ASSERT_EQ(symlink(KTAMRO_BINARY, (tmp / "bin/ktamro").c_str()), 0);
        script("type.sh", std::string("printf '") + kTyped + "\\n' >> \"$1\"");
        script("keep.sh", "exit 0");
        // The mail as it would leave, put in place whole once it is all there.
        script("sendmail.sh", "d=$(dirname \"$0\"); cat > \"$d/sent.tmp\" && mv \"$d/sent.tmp\" \"$d/sent.eml\"");
    }
    void script(const std::string& name, const std::string& body) {
        write_file(tmp / name, "#!/bin/sh\n" + body + "\n");
        chmod((tmp / name).c_str(), 0755);
    }

    // A new home (name below tmp) with the letter unread; the session started in it, with env
    // (VAR=value words) for the user's editor.
    void start(test::TmuxSession& nm, const std::string& name, const std::string& env) {
        home = tmp / name;
        write_file(home + "/Mail/inbox", kInbox);
        write_file(home + "/.neomuttrc",
                   "set folder=~/Mail\nset mbox_type=mbox\nset spoolfile=~/Mail/inbox\n"
                   "set sendmail=\"" + (tmp / "sendmail.sh") + "\"\nset editor=\"ktamro --email\"\n"
                   "set edit_headers=yes\nset from=\"Nora Whitfield <nora@example.org>\"\nset use_from=yes\n"
                   "set include=yes\nset fast_reply=yes\nset record=\"\"\nset copy=no\nset postpone=no\n"
                   "set abort_unmodified=yes\nset send_charset=utf-8\nset wait_key=no\nset sleep_time=0\n"
                   "set mark_old=no\nset move=no\nset header_cache=\"\"\n");
        const std::string run = "cd '" + home + "' && HOME='" + home + "' PATH='" + (tmp / "bin") +
                                "':$PATH LANG=C.UTF-8 TERM=xterm " + env + " neomutt -n -F '" + home +
                                "/.neomuttrc'; sleep 30";
        ASSERT_EQ(nm.sh("new-session -d -s nm -x 80 -y 24 \"" + run + "\""), 0);
        ASSERT_TRUE(nm.wait_for("Garden club")) << nm.screen();
    }

    // Answers the letter and takes K-Tamro's default styles; true when the compose menu is up.
    bool reply_with_defaults(test::TmuxSession& nm) {
        nm.keys("r");
        if (!nm.wait_for("[S]amples")) return false;
        nm.keys("D");
        return nm.wait_for("y:Send");
    }

    // The mail sendmail kept, once it is there.
    std::string sent() { return test::wait_for_file(tmp / "sent.eml"); }
};

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A line of the body with a control character or a blank at its end; "" for none.
std::string bad_line(const std::string& body) {
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        const std::string line = body.substr(start, end - start);
        for (unsigned char c : line)
            if (c < 32 || c == 127) return line;
        if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) return line;
        start = end + 1;
    }
    return {};
}

// The widths in characters of the frame's lines (from the line after the sentence to the first
// empty line), each different one once: "73" when all are as wide.
std::string frame_widths(const std::string& body) {
    std::string widths;
    size_t start = body.find('\n') + 1;
    for (size_t end; (end = body.find('\n', start)) != std::string::npos && end > start; start = end + 1) {
        size_t chars = 0;
        for (size_t i = start; i < end; ++i) chars += (static_cast<unsigned char>(body[i]) & 0xC0) != 0x80;
        const std::string w = std::to_string(chars);
        if ((" " + widths + " ").find(" " + w + " ") == std::string::npos) widths += (widths.empty() ? "" : " ") + w;
    }
    return widths;
}

}  // namespace

TEST_F(NeomuttTmuxE2E, AReplyIsFramedInUnicodeWithTheTypedLine) {
    struct Case {
        const char* name;
        const char* home;
        const char* env;
    } cases[] = {
        {"VISUAL types the line", "visual", "VISUAL='../type.sh'"},
        {"VISUAL is ktamro by mistake, EDITOR types the line", "mistake", "VISUAL='ktamro --email' EDITOR='../type.sh'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove((tmp / "sent.eml").c_str());
        test::TmuxSession nm("nm", tmp);
        start(nm, c.home, c.env);
        ASSERT_TRUE(reply_with_defaults(nm)) << nm.screen();
        nm.keys("y");
        const std::string mail = sent();
        const size_t split = mail.find("\n\n");
        ASSERT_NE(split, std::string::npos) << mail;
        const std::string head = mail.substr(0, split + 1), body = mail.substr(split + 2);
        EXPECT_NE(head.find("\nTo: Dale Brook <dale@example.org>\n"), std::string::npos) << head;
        EXPECT_NE(head.find("\nSubject: Re: Garden club\n"), std::string::npos) << head;
        EXPECT_NE(head.find("Content-Transfer-Encoding: 8bit\n"), std::string::npos) << head;
        EXPECT_EQ(body.find("On 01-03-24 Dale Brook wrote to Nora Whitfield\n\xE2\x95\x94\xE2\x95\x90"), 0u) << body;
        EXPECT_EQ(count_of(body, "wrote to"), 1u) << "framed once:\n" << body;
        EXPECT_NE(body.find("\xE2\x95\x91Thanks for the note about the garden club meeting."), std::string::npos);
        EXPECT_NE(body.find("\xE2\x95\x91> Could you also bring the folding table?"), std::string::npos)
            << "the deeper quote level is kept:\n" << body;
        EXPECT_EQ(body.find("Elm Street"), std::string::npos) << "the sender's signature is not in the frame";
        EXPECT_EQ(body.find("\xEF\xBF\xBD"), std::string::npos) << "no U+FFFD";
        EXPECT_EQ(mail.find('\r'), std::string::npos);
        EXPECT_EQ(bad_line(body), "") << "a control character or a trailing blank";
        EXPECT_NE(body.find(std::string("\n") + kTyped + "\n"), std::string::npos) << body;
        EXPECT_EQ(frame_widths(body), "73") << "the right border stays straight with the \xC3\xA9:\n" << body;
    }
}

TEST_F(NeomuttTmuxE2E, ANewLetterGoesToTheEditorWithNoScreen) {
    test::TmuxSession nm("nm", tmp);
    start(nm, "new", "VISUAL='../type.sh'");
    nm.keys("m");
    ASSERT_TRUE(nm.wait_for("To:")) << nm.screen();
    nm.keys("dale@example.org Enter");
    ASSERT_TRUE(nm.wait_for("Subject:")) << nm.screen();
    nm.keys("Chairs Enter");
    ASSERT_TRUE(nm.wait_for("y:Send")) << nm.screen();
    nm.keys("y");
    const std::string mail = sent();
    EXPECT_NE(mail.find("\nSubject: Chairs\n"), std::string::npos) << mail;
    EXPECT_NE(mail.find(std::string("\n\n") + kTyped + "\n"), std::string::npos) << mail;
    EXPECT_EQ(nm.seen().find("[S]amples"), std::string::npos) << "no screen of K-Tamro's";
}

TEST_F(NeomuttTmuxE2E, AnUntouchedReplyIsAbortedUnmodified) {
    test::TmuxSession nm("nm", tmp);
    start(nm, "untouched", "VISUAL='../keep.sh'");
    nm.keys("r");
    ASSERT_TRUE(nm.wait_for("[S]amples")) << nm.screen();
    nm.keys("D");
    EXPECT_TRUE(nm.wait_for("Aborted unmodified message")) << nm.screen();
    EXPECT_FALSE(test::file_exists(tmp / "sent.eml"));
}
