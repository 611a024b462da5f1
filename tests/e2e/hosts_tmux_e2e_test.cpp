// SPDX-License-Identifier: MIT
// The real mutt, neomutt, alpine and aerc in tmux, each with `ktamro --email` as its editor: each
// answers a letter of its own, in a UTF-8 locale, under LANG=C and in an ISO-8859-1 locale, and
// the framed reply it sent is answered in turn (one frame, all its text there). aerc's editor
// runs in its 80x18 terminal, where the compact chooser picks a frame that is not the default;
// aerc stops at once in an 8-bit locale ("character set not supported"), so there the locale
// is its editor's.
// sendmail is a script that keeps the mail as it would leave.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "e2e/host_mail.h"
#include "e2e/latin1_locale.h"
#include "e2e/run_binary.h"
#include "e2e/tmux_session.h"

using test::kDale;
using test::kNora;
using test::Person;
using test::read_file;
using test::TempDir;
using test::write_file;

namespace {

// A letter from Dale to Nora: its text, and the words of it every reply keeps in order (none
// with a letter beyond ASCII, which a host turns into '?' under LANG=C).
struct Letter {
    const char* text;
    const char* words;
};

std::string letter_mail(const Letter& letter) {
    return std::string("From: Dale Brook <dale@example.org>\n"
                       "To: Nora Whitfield <nora@example.org>\n"
                       "Subject: Garden club\n"
                       "Date: Wed, 03 Jan 2024 09:05:00 -0500\n"
                       "Message-ID: <1@example.org>\n"
                       "MIME-Version: 1.0\n"
                       "Content-Type: text/plain; charset=utf-8\n"
                       "Content-Transfer-Encoding: 8bit\n"
                       "\n") +
           letter.text;
}

// A step of the host's dialogue: wait until the screen shows `wait`, then type `keys`.
struct Step {
    const char* wait;
    const char* keys;
};

// One e-mail program: its settings for a person, how it is started, and how it answers the
// letter at the top of its inbox.
struct Host {
    const char* name;
    const char* program;
    bool maildir;      // the inbox is a Maildir (else an mbox)
    bool utf8_always;  // it runs only in a UTF-8 locale: the 8-bit locale is its editor's alone
    // The settings, with editor_env (VAR=value words, or "") in front of ktamro.
    std::string (*settings)(const std::string& home, const Person& me, const std::string& sendmail,
                            const std::string& editor_env);
    const char* settings_file;  // below the home
    std::string (*command)(const std::string& home);
    std::vector<Step> reply;  // from the index to the sent mail
    Letter letter;
};

// mutt with its defaults where they matter here (no edit_headers).
std::string mutt_settings(const std::string&, const Person& me, const std::string& sendmail, const std::string&) {
    return "set folder=~/Mail\nset mbox_type=mbox\nset spoolfile=~/Mail/inbox\n"
           "set sendmail=\"" + sendmail + "\"\n"
           "set editor=\"ktamro --email\"\n"
           "set from=\"" + std::string(me.name) + " <" + me.address + ">\"\nset use_from=yes\n"
           "set include=yes\nset fast_reply=yes\nset record=\"\"\nset copy=no\nset postpone=no\n"
           "set send_charset=utf-8\nset wait_key=no\nset sleep_time=0\nset mark_old=no\nset move=no\n";
}
std::string mutt_command(const std::string& home) { return "mutt -n -F '" + home + "/.muttrc'"; }
std::string neomutt_command(const std::string& home) { return "neomutt -n -F '" + home + "/.muttrc'"; }

// alpine: the editor runs as soon as the body is reached; no greeting, no Fcc.
std::string alpine_settings(const std::string& home, const Person& me, const std::string& sendmail,
                            const std::string&) {
    return "personal-name=" + std::string(me.name) + "\nuser-domain=example.org\nalt-addresses=" + me.address +
           "\ninbox-path=" + home + "/Mail/inbox\nsendmail-path=" + sendmail +
           "\neditor=ktamro --email\n"
           "feature-list=enable-alternate-editor-implicitly,include-text-in-reply,quell-folder-internal-msg\n"
           "default-fcc=\"\"\npostponed-folder=\"\"\nlast-version-used=6.26\n";
}
std::string alpine_command(const std::string& home) { return "alpine -p '" + home + "/.pinerc' -i"; }

// aerc: a Maildir account whose outgoing mail goes to a local command.
std::string aerc_settings(const std::string& home, const Person& me, const std::string& sendmail,
                          const std::string& editor_env) {
    write_file(home + "/.config/aerc/aerc.conf",
               "[compose]\neditor = " + (editor_env.empty() ? "" : "env " + editor_env + " ") + "ktamro --email\n");
    return "[" + std::string(me.name).substr(0, 4) + "]\nsource = maildir://" + home + "/Maildir\noutgoing = " +
           sendmail + "\ndefault = INBOX\nfrom = " + me.name + " <" + me.address + ">\n";
}
std::string aerc_command(const std::string& home) { return "XDG_CONFIG_HOME='" + home + "/.config' aerc"; }

const Host kHosts[] = {
    {"mutt", "mutt", false, false, mutt_settings, ".muttrc", mutt_command,
     {{"Garden club", "r"}, {"[S]amples", "D"}, {"y:Send", "y"}},
     {"Hello Nora,\n\nThanks for the note about the garden club meeting. I will bring the seed catalogues and the "
      "caf\xC3\xA9 chairs. Things to bring:\n- the folding table\n- two watering cans\n\nCheers,\nDale\n",
      "Hello Nora, Thanks for the note about the garden club meeting. I will bring the seed catalogues and the "
      "chairs. Things to bring: the folding table two watering cans Cheers, Dale"}},
    {"neomutt", "neomutt", false, false, mutt_settings, ".muttrc", neomutt_command,
     {{"Garden club", "r"}, {"[S]amples", "D"}, {"y:Send", "y"}},
     {"Hi Nora,\n\nForwarding the times from the hall:\n\nDate: Sat, 06 Jan 2024\nFrom: 10:00\nUntil: 14:00\n\n"
      "The caf\xC3\xA9 opens at nine.\n\nDale\n",
      "Hi Nora, Forwarding the times from the hall: Date: Sat, 06 Jan 2024 From: 10:00 Until: 14:00 The opens at "
      "nine. Dale"}},
    {"alpine", "alpine", false, false, alpine_settings, ".pinerc", alpine_command,
     {{"Garden club", "r"}, {"[S]amples", "D"}, {"^X Send", "C-x"}, {"Send message?", "y"}},
     {"Hello Nora,\n\nThe minutes of the meeting at the caf\xC3\xA9 are at\n"
      "https://example.org/garden-club/minutes/2024-01-03-version-3-final-really-final.pdf\n"
      "if you want them for the newsletter.\n\nSee you on Saturday,\nDale\n",
      "Hello Nora, The minutes of the meeting at the are at "
      "https://example.org/garden-club/minutes/2024-01-03-version-3-final-really-final.pdf if you want them for "
      "the newsletter. See you on Saturday, Dale"}},
    {"aerc", "aerc", true, true, aerc_settings, ".config/aerc/accounts.conf", aerc_command,
     {{"Garden club", "R q"}, {"Enter take", "Down Enter Up Enter"}, {"Send this email?", "y"}},
     {"Hello Nora,\n\nDoes Saturday work for planting the bulbs by the caf\xC3\xA9? I can bring the trowels and "
      "the gloves, and my sister has offered her wheelbarrow for the compost.\n\nDale\n",
      "Hello Nora, Does Saturday work for planting the bulbs by the I can bring the trowels and the gloves, and my "
      "sister has offered her wheelbarrow for the compost. Dale"}},
};

// The locales a host runs in: name, the environment words that make it, and whether it is
// an 8-bit one.
struct Locale {
    const char* name;
    std::string env;
    bool eight_bit;
};

class HostsTmuxE2E : public ::testing::TestWithParam<size_t> {
protected:
    TempDir tmp;
    int homes = 0;
    const Host& host = kHosts[GetParam()];

    void SetUp() override {
        if (std::system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
        if (std::system(("command -v " + std::string(host.program) + " >/dev/null").c_str()) != 0)
            GTEST_SKIP() << host.program << " is not installed";
        TempDir::mkdirs(tmp / "bin");
        ASSERT_EQ(symlink(KTAMRO_BINARY, (tmp / "bin/ktamro").c_str()), 0);
        for (const Person* p : {&kDale, &kNora})
            script(std::string("type-") + p->name[0] + ".sh", std::string("printf '%s\\n' '") + p->typed + "' >> \"$1\"");
        // The mail as it would leave, put in place whole once it is all there.
        script("sendmail.sh", "d=$(dirname \"$0\"); cat > \"$d/sent.tmp\" && mv \"$d/sent.tmp\" \"$d/sent.eml\"");
    }
    void script(const std::string& name, const std::string& body) {
        write_file(tmp / name, "#!/bin/sh\n" + body + "\n");
        chmod((tmp / name).c_str(), 0755);
    }

    // A new home of me's with letter (a whole mail) unread in the inbox.
    std::string new_home(const Person& me, const std::string& letter, const std::string& editor_env) {
        const std::string home = tmp / (std::string(host.name) + "-" + std::to_string(homes++));
        if (host.maildir) {
            for (const char* sub : {"cur", "new", "tmp"}) TempDir::mkdirs(home + "/Maildir/INBOX/" + sub);
            write_file(home + "/Maildir/INBOX/new/1704290700.1.example", letter);
        } else {
            write_file(home + "/Mail/inbox", test::mbox_letter(letter, "dale@example.org"));
            TempDir::mkdirs(home + "/mail");  // alpine's folders, made before it stops to say so
        }
        const std::string path = home + "/" + host.settings_file;
        write_file(path, host.settings(home, me, tmp / "sendmail.sh", editor_env));
        chmod(path.c_str(), 0600);
        return home;
    }

    // me answers letter with host in the locale; the mail that left, or "" after a failure.
    std::string answer(const Person& me, const std::string& letter, const Locale& locale) {
        std::remove((tmp / "sent.eml").c_str());
        const bool editor_only = locale.eight_bit && host.utf8_always;
        const std::string home = new_home(me, letter, editor_only ? locale.env : "");
        const std::string locale_env = editor_only ? "LANG=C.UTF-8" : locale.env;
        test::TmuxSession t(host.name, tmp);
        const std::string run = "cd '" + home + "' && env -u LC_ALL -u LANGUAGE -u KTAMRO_ACTIVE -u KTAMRO_EDITOR HOME='" +
                                home + "' PATH='" + (tmp / "bin") + "':$PATH " + locale_env + " TERM=xterm VISUAL='" +
                                (tmp / (std::string("type-") + me.name[0] + ".sh")) + "' " + host.command(home) +
                                "; sleep 60";
        EXPECT_EQ(t.sh("new-session -d -s " + std::string(host.name) + " -x 80 -y 24 \"" + run + "\""), 0);
        for (const Step& step : host.reply) {
            if (!t.wait_for(step.wait)) {
                ADD_FAILURE() << host.name << " never showed \"" << step.wait << "\":\n" << t.screen();
                return "";
            }
            t.keys(step.keys);
        }
        const std::string sent = test::wait_for_file(tmp / "sent.eml");
        EXPECT_FALSE(sent.empty()) << "nothing was sent; the screen:\n" << t.screen();
        return sent;
    }
};

// The checks every reply passes: the text part in a charset the reply may have (valid UTF-8,
// or only ASCII and the letters the letter had), one frame, the words in order. Returns the
// text as UTF-8.
std::string checked_text(const std::string& mail, const std::string& words, const std::string& letter) {
    std::string charset;
    const std::string raw = test::mail_text(mail, charset);
    const std::string text = test::to_utf8(raw, charset);
    EXPECT_FALSE(text.empty()) << "charset " << charset << ":\n" << mail;
    if (charset.empty() || charset == "utf-8") {
        EXPECT_TRUE(test::valid_utf8(raw)) << raw;
    } else {
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 0x80 || (c & 0xC0) == 0x80) continue;
            size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            EXPECT_NE(letter.find(text.substr(i, len)), std::string::npos)
                << "a " << charset << " reply has only ASCII and the letter's own letters:\n" << text;
        }
    }
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "no U+FFFD:\n" << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(test::count_of(text, "K-Tamro"), 1u) << "one frame, its title whole:\n" << text;
    EXPECT_EQ(test::word_out_of_order(text, words), "") << "the words of the letter in order:\n" << text;
    return text;
}

}  // namespace

std::string latin1_env() {
    return test::latin1_locpath().empty() ? ""
                                          : "LOCPATH='" + test::latin1_locpath() + "' LC_ALL=" + test::kLatin1Locale;
}

// Each host answers its own letter in three locales; aerc chooses the single frame with the
// block shadow in its 80x18 editor terminal.
TEST_P(HostsTmuxE2E, AnswersALetterOfItsOwn) {
    ASSERT_FALSE(latin1_env().empty()) << "localedef could not make an ISO-8859-1 locale";
    const Locale locales[] = {
        {"UTF-8", "LANG=C.UTF-8", false}, {"LANG=C", "LANG=C", false}, {"ISO-8859-1", latin1_env(), true}};
    for (const Locale& locale : locales) {
        SCOPED_TRACE(locale.name);
        const std::string letter = letter_mail(host.letter);
        const std::string mail = answer(kNora, letter, locale);
        if (mail.empty()) continue;
        std::string head, body;
        test::split_mail(mail, head, body);
        EXPECT_NE(head.find("Subject: Re: Garden club"), std::string::npos) << head;
        const std::string text = checked_text(mail, host.letter.words, letter);
        EXPECT_NE(text.find("Dale Brook wrote"), std::string::npos) << text;
        EXPECT_GT(text.find(kNora.typed), text.find("[ K-Tamro v")) << "the typed line after the frame:\n" << text;
        if (std::string(host.name) == "aerc") {
            const bool unicode = text.find("\xE2\x94\x8C\xE2\x94\x80") != std::string::npos;  // ┌─
            EXPECT_TRUE(unicode || text.find("\n+--") != std::string::npos) << "the single frame:\n" << text;
            EXPECT_NE(text.find(unicode ? "\xE2\x96\x88" : "#"), std::string::npos) << "the block shadow:\n" << text;
        }
    }
}

// The framed reply is answered in turn: Dale's program gets Nora's reply as it left and answers
// it. The second reply has one frame, and in it the first one's sentence, the letter and the
// line Nora typed, all in order.
TEST_P(HostsTmuxE2E, AnswersTheFramedReply) {
    const Locale utf8 = {"UTF-8", "LANG=C.UTF-8", false};
    const std::string letter = letter_mail(host.letter);
    const std::string first = answer(kNora, letter, utf8);
    ASSERT_FALSE(first.empty());
    const std::string second = answer(kDale, test::unix_lines(first), utf8);
    ASSERT_FALSE(second.empty());
    const std::string words = std::string("Nora Whitfield wrote Dale Brook wrote ") + host.letter.words + " " +
                              kNora.typed + " [ K-Tamro v " + kDale.typed;
    const std::string text = checked_text(second, words, letter);
    EXPECT_EQ(test::count_of(text, "Dale Brook wrote"), 1u) << "the first sentence once:\n" << text;
    EXPECT_EQ(test::count_of(text, kNora.typed), 1u) << text;
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostsTmuxE2E, ::testing::Range<size_t>(0, sizeof kHosts / sizeof kHosts[0]),
                         [](const ::testing::TestParamInfo<size_t>& param) { return std::string(kHosts[param.param].name); });
