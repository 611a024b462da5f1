// SPDX-License-Identifier: MIT
// The real slrn and tin in tmux at 80x24, each with `ktamro --email` as its editor as the README
// sets it: each reads a local spool and follows up an article crossposted to two groups, and
// the framed followup it posted is followed up in turn (one frame, all its text there); a reply
// by mail goes to the editor as it is. Posting and mail go to scripts that keep them: nothing
// leaves the machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "e2e/host_mail.h"
#include "e2e/tmux_session.h"

using test::kDale;
using test::kNora;
using test::Person;
using test::read_file;
using test::TempDir;
using test::write_file;

namespace {

constexpr const char* kGroups[] = {"comp.misc", "rec.gardens"};

// Dale's article, and the words of it every followup keeps in order.
constexpr const char* kArticle =
    "Path: example.org!not-for-mail\n"
    "From: Dale Brook <dale@example.org>\n"
    "Newsgroups: comp.misc,rec.gardens\n"
    "Subject: Garden club\n"
    "Date: Wed, 03 Jan 2024 09:05:00 -0500\n"
    "Message-ID: <1@example.org>\n"
    "\n"
    "Hello all,\n"
    "\n"
    "Does Saturday work for planting the bulbs by the hall? I can bring the trowels\n"
    "and the gloves. Things to bring:\n"
    "- the folding table\n"
    "- two watering cans\n"
    "\n"
    "Dale\n";
constexpr const char* kWords =
    "Hello all, Does Saturday work for planting the bulbs by the hall? I can bring the trowels and the gloves. "
    "Things to bring: the folding table two watering cans Dale";

// A step of the host's dialogue: wait until the screen shows `wait`, then type `keys`.
struct Step {
    const char* wait;
    const char* keys;
};

// One news reader: its settings for a person, how it is started on the spool, and how it
// follows up the article of the spool's first group.
struct Host {
    const char* name;
    // Writes the settings and the newsrc below home; tmp holds the spool and the scripts.
    void (*settings)(const std::string& home, const Person& me, const std::string& tmp);
    std::string (*command)(const std::string& home, const std::string& tmp);
    std::vector<Step> followup;   // from the start to the posted article
    std::vector<Step> mail_reply; // from the start to the reply by mail, and back without sending it
    const char* headers_written;  // the header block of the first followup, as the host writes it
    const char* sentence;         // the sentence of the first followup
};

// The README's line for slrn; a spool of the test's own, posting through a local script.
void slrn_settings(const std::string& home, const Person& me, const std::string& tmp) {
    write_file(home + "/.slrnrc", "set editor_command \"ktamro --email '%s'\"\n"
                                  "set server_object \"spool\"\nset post_object \"inews\"\n"
                                  "set inews_program \"" + tmp + "/inews.sh\"\nset sendmail_command \"" + tmp + "/mail.sh\"\n"
                                  "set spool_inn_root \"" + tmp + "/lib\"\nset spool_root \"" + tmp + "/spool\"\n"
                                  "set spool_nov_root \"" + tmp + "/spool\"\nset spool_active_file \"active\"\n"
                                  "set spool_activetimes_file \"active.times\"\nset spool_newsgroups_file \"newsgroups\"\n"
                                  "set hostname \"example.org\"\nset username \"" + std::string(me.address).substr(0, std::string(me.address).find('@')) +
                                  "\"\nset realname \"" + me.name + "\"\n");
    write_file(home + "/.jnewsrc", "comp.misc:\nrec.gardens:\n");
}
std::string slrn_command(const std::string& home, const std::string&) {
    return "slrn --spool -f '" + home + "/.jnewsrc'";
}

// The README's lines for tin (it posts in US-ASCII, a frame as '?', unless told the charset);
// its local spool is named by the environment.
void tin_settings(const std::string& home, const Person& me, const std::string& tmp) {
    TempDir::mkdirs(home + "/.tin");
    write_file(home + "/.tin/tinrc", "editor_format=ktamro --email %F\nmm_network_charset=UTF-8\ninews_prog=" + tmp +
                                         "/inews.sh\nmailer_format=" + tmp + "/mail.sh\nmail_address=" + me.name + " <" + me.address + ">\n");
    write_file(home + "/.newsrc", "comp.misc: \nrec.gardens: \n");
}
std::string tin_command(const std::string&, const std::string& tmp) {
    return "TIN_LIBDIR='" + tmp + "/lib' TIN_SPOOLDIR='" + tmp + "/spool' TIN_NOVROOTDIR='" + tmp + "/spool' tin";
}

const Host kHosts[] = {
    {"slrn", slrn_settings, slrn_command,
     {{"SPC:Select", "Space"}, {"Garden club", "Space"}, {"f:Followup", "f"}, {"want to followup", "y"},
      {"Crosspost using", "a"}, {"[S]amples", "D"}, {"Post the message?", "y"}, {"Force the posting", "f"}},
     {{"SPC:Select", "Space"}, {"Garden club", "Space"}, {"f:Followup", "r"}, {"want to reply", "y"},
      {"Mail the message?", "n"}, {"f:Followup", ""}},
     "Newsgroups: comp.misc,rec.gardens\nFrom: Nora Whitfield <nora@example.org>\nSubject: Re: Garden club\n"
     "References: <1@example.org>\nFollowup-To: \n\n",
     "On 01-03-24 Dale Brook wrote to comp.misc, rec.gardens\n"},
    {"tin", tin_settings, tin_command,
     {{"Group Selection", "Enter"}, {"Garden club", "Enter"}, {"f=followup", "f"}, {"[S]amples", "D"},
      {"p=post", "p"}},
     {{"Group Selection", "Enter"}, {"Garden club", "Enter"}, {"r=reply mail", "r"}, {"abort mailing?", "y"},
      {"r=reply mail", ""}},
     "From: Nora Whitfield <nora@example.org>\nSubject: Re: Garden club\nNewsgroups: comp.misc,rec.gardens\n"
     "Followup-To: comp.misc,rec.gardens\nReferences: <1@example.org>\n\n",
     "Dale Brook wrote to comp.misc, rec.gardens\n"},
};

// The value of a header line of head ("" when there is none).
std::string header_value(const std::string& head, const std::string& name) {
    const size_t at = ("\n" + head).find("\n" + name + ": ");
    if (at == std::string::npos) return "";
    const size_t from = at + name.size() + 2;
    return head.substr(from, head.find('\n', from) - from);
}

// An article as a spool keeps it: its header block with the lines a server adds.
std::string spooled(const std::string& posted, int number) {
    std::string head, body;
    test::split_mail(posted, head, body);
    return "Path: example.org!not-for-mail\nDate: Thu, 04 Jan 2024 10:00:00 -0500\nMessage-ID: <" +
           std::to_string(number) + "@example.org>\n" + head + "\n" + body;
}

class NewsTmuxE2E : public ::testing::TestWithParam<size_t> {
protected:
    TempDir tmp;
    int homes = 0;
    const Host& host = kHosts[GetParam()];

    void SetUp() override {
        if (std::system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
        if (std::system(("command -v " + std::string(host.name) + " >/dev/null").c_str()) != 0)
            GTEST_SKIP() << host.name << " is not installed";
        TempDir::mkdirs(tmp / "bin");
        ASSERT_EQ(symlink(KTAMRO_BINARY, (tmp / "bin/ktamro").c_str()), 0);
        // The editor K-Tamro starts after the frame: it keeps the framed draft and types a line.
        for (const Person* p : {&kDale, &kNora})
            script(std::string("type-") + p->name[0] + ".sh",
                   "cp \"$1\" \"$(dirname \"$0\")/framed.txt\"; printf '%s\\n' '" + std::string(p->typed) + "' >> \"$1\"");
        // The article as it would be posted, put in place whole once it is all there.
        script("inews.sh", "d=$(dirname \"$0\"); cat > \"$d/posted.tmp\" && mv \"$d/posted.tmp\" \"$d/posted.txt\"");
        // Mail as it would leave; and an editor that keeps what K-Tamro handed it as it is.
        script("mail.sh", "cat > \"$(dirname \"$0\")/mailed.txt\"");
        script("keep.sh", "cp \"$1\" \"$(dirname \"$0\")/framed.txt\"");
    }
    void script(const std::string& name, const std::string& body) {
        write_file(tmp / name, "#!/bin/sh\n" + body + "\n");
        chmod((tmp / name).c_str(), 0755);
    }

    // A spool holding article as number 1 of each of its groups, with the overview the hosts read.
    void make_spool(const std::string& article) {
        std::string head, body, active;
        test::split_mail(article, head, body);
        const std::string overview = "1\t" + header_value(head, "Subject") + "\t" + header_value(head, "From") + "\t" +
                                     header_value(head, "Date") + "\t" + header_value(head, "Message-ID") + "\t" +
                                     header_value(head, "References") + "\t" + std::to_string(article.size()) + "\t" +
                                     std::to_string(test::count_of(body, "\n")) + "\n";
        for (const char* group : kGroups) {
            std::string dir = group;
            for (char& c : dir) c = c == '.' ? '/' : c;
            TempDir::mkdirs(tmp / ("spool/" + dir));
            write_file(tmp / ("spool/" + dir + "/1"), article);
            write_file(tmp / ("spool/" + dir + "/.overview"), overview);
            active += std::string(group) + " 0000000001 0000000001 y\n";
        }
        TempDir::mkdirs(tmp / "lib");
        write_file(tmp / "lib/active", active);
        write_file(tmp / "lib/active.times", "");
        write_file(tmp / "lib/newsgroups", "comp.misc\tMiscellany.\nrec.gardens\tGardens.\n");
        write_file(tmp / "lib/overview.fmt", "Subject:\nFrom:\nDate:\nMessage-ID:\nReferences:\nBytes:\nLines:\n");
    }

    // me goes through steps with the host on a spool of article alone, K-Tamro's editor the
    // script `editor`, and waits for the file `result` of tmp (none when empty); false when the
    // host never showed a step's text or the file did not come.
    bool drive(const Person& me, const std::string& article, const std::vector<Step>& steps, const std::string& editor,
               const std::string& result) {
        std::error_code ec;
        std::filesystem::remove_all(tmp / "spool", ec);
        make_spool(article);
        const std::string home = tmp / (std::string(host.name) + "-" + std::to_string(homes++));
        TempDir::mkdirs(home);
        host.settings(home, me, tmp.path());
        test::TmuxSession t(host.name, tmp);
        const std::string run = "cd '" + home + "' && env -u LC_ALL -u LANGUAGE -u KTAMRO_ACTIVE -u VISUAL -u EDITOR -u NNTPSERVER HOME='" +
                                home + "' PATH='" + (tmp / "bin") + "':$PATH LANG=C.UTF-8 TZ=UTC TERM=xterm KTAMRO_EDITOR='" +
                                (tmp / editor) + "' " + host.command(home, tmp.path()) + "; sleep 60";
        EXPECT_EQ(t.sh("new-session -d -s " + std::string(host.name) + " -x 80 -y 24 \"" + run + "\""), 0);
        for (const Step& step : steps) {
            if (!t.wait_for(step.wait)) {
                ADD_FAILURE() << host.name << " never showed \"" << step.wait << "\":\n" << t.screen();
                return false;
            }
            t.keys(step.keys);
        }
        if (result.empty() || !test::wait_for_file(tmp / result).empty()) return true;
        ADD_FAILURE() << "no " << result << "; the screen:\n" << t.screen();
        return false;
    }

    // me follows up article (the only one of the spool) with the host; the article that was
    // posted, or "" after a failure.
    std::string follow_up(const Person& me, const std::string& article) {
        std::remove((tmp / "posted.txt").c_str());
        if (!drive(me, article, host.followup, std::string("type-") + me.name[0] + ".sh", "posted.txt")) return "";
        return read_file(tmp / "posted.txt");
    }
};

// The checks every followup passes: valid UTF-8, one frame, the words in order. Returns its body.
std::string checked_body(const std::string& posted, const std::string& words) {
    std::string head, body;
    test::split_mail(posted, head, body);
    EXPECT_NE(head.find("Newsgroups: comp.misc,rec.gardens\n"), std::string::npos) << head;
    EXPECT_TRUE(test::valid_utf8(body)) << body;
    EXPECT_NE(body.find("\xE2\x95\x94\xE2\x95\x90"), std::string::npos) << "the double frame's top left:\n" << body;
    EXPECT_EQ(body.find('\r'), std::string::npos);
    EXPECT_EQ(test::count_of(body, "K-Tamro"), 1u) << "one frame, its title whole:\n" << body;
    EXPECT_EQ(test::word_out_of_order(body, words), "") << "the words in order:\n" << body;
    return body;
}

}  // namespace

// The host follows up Dale's article: the header block as the host wrote it, the sentence
// naming both groups, the article framed, Nora's line after the frame.
TEST_P(NewsTmuxE2E, FollowsUpAnArticle) {
    const std::string posted = follow_up(kNora, kArticle);
    ASSERT_FALSE(posted.empty());
    const std::string framed = read_file(tmp / "framed.txt");
    EXPECT_EQ(framed.compare(0, std::string(host.headers_written).size(), host.headers_written), 0)
        << "the header block byte for byte:\n" << framed;
    const std::string body = checked_body(posted, kWords);
    EXPECT_EQ(body.compare(0, std::string(host.sentence).size(), host.sentence), 0) << body;
    EXPECT_GT(body.find(kNora.typed), body.find("[ K-Tamro v")) << "the typed line after the frame:\n" << body;
}

// The framed followup is followed up in turn: one frame, and in it the first sentence, the
// article and Nora's line, in order.
TEST_P(NewsTmuxE2E, FollowsUpTheFramedFollowup) {
    const std::string first = follow_up(kNora, kArticle);
    ASSERT_FALSE(first.empty());
    const std::string second = follow_up(kDale, spooled(first, 2));
    ASSERT_FALSE(second.empty());
    const std::string words = std::string("Nora Whitfield wrote to comp.misc, rec.gardens Dale Brook wrote to comp.misc, "
                                          "rec.gardens ") + kWords + " " + kNora.typed + " [ K-Tamro v " + kDale.typed;
    const std::string body = checked_body(second, words);
    EXPECT_EQ(test::count_of(body, "Dale Brook wrote"), 1u) << "the first sentence once:\n" << body;
    EXPECT_EQ(test::count_of(body, kNora.typed), 1u) << body;
}

// A reply by mail from the news reader ("you wrote:") goes to the editor at once, as it is;
// it is not sent.
TEST_P(NewsTmuxE2E, AReplyByMailGoesToTheEditorAsItIs) {
    ASSERT_TRUE(drive(kNora, kArticle, host.mail_reply, "keep.sh", ""));
    const std::string handed = read_file(tmp / "framed.txt");
    EXPECT_NE(handed.find(" you wrote:\n> Hello all,\n"), std::string::npos) << handed;
    EXPECT_EQ(handed.find("K-Tamro"), std::string::npos) << handed;
    EXPECT_FALSE(test::file_exists(tmp / "mailed.txt"));
}

INSTANTIATE_TEST_SUITE_P(Hosts, NewsTmuxE2E, ::testing::Range<size_t>(0, sizeof kHosts / sizeof kHosts[0]),
                         [](const ::testing::TestParamInfo<size_t>& param) { return std::string(kHosts[param.param].name); });
