// SPDX-License-Identifier: MIT
// The real MultiMail (mm) in tmux with `editor: ktamro`: a QWK packet written here, a reply
// framed with the default styles and typed by the user's editor (a script), and the reply
// packet MultiMail makes from it, read byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

#include "e2e/run_binary.h"
#include "e2e/tmux_session.h"

using test::read_file;
using test::TempDir;
using test::write_file;

namespace {

// Text as QWK stores it: a field of n characters, blank-filled.
std::string field(const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

// A QWK packet of one conference holding one message from Dale Brook to Nora Whitfield,
// packed with tar and gzip as MultiMail unpacks them.
void write_packet(const TempDir& tmp, const std::string& packet) {
    const std::string dir = tmp / "qwk";
    const char* control[] = {"Test BBS", "Nowhere", "000-000-0000", "Sysop", "00000,TESTBBS", "04-24-1996,09:00:00",
                             "NORA WHITFIELD", "", "0", "1", "0", "1", "Garden", "HELLO", "NEWS", "GOODBYE"};
    std::string ctl;
    for (const char* line : control) ctl += std::string(line) + "\r\n";
    write_file(dir + "/CONTROL.DAT", ctl);

    std::string text;
    for (const char* line :
         {"Hello Nora,", "", "Thanks for the note about the garden club meeting. I will bring the seed catalogues "
                             "and the list of plants we talked about.", "",
          "NW> Could you also bring the folding table?", "Yes, the table fits in the car.", "", "See you,", "Dale"})
        text += std::string(line) + "\xE3";
    const size_t blocks = (text.size() + 127) / 128;
    text = field(text, blocks * 128);
    std::string header = " " + field("1", 7) + "04-23-96" + "10:15" + field("Nora Whitfield", 25) +
                         field("Dale Brook", 25) + field("Garden club", 25) + field("", 12) + field("0", 8) +
                         field(std::to_string(blocks + 1), 6) + "\xE1" + std::string("\x01\x00\x01\x00", 4) + " ";
    ASSERT_EQ(header.size(), 128u);
    write_file(dir + "/MESSAGES.DAT", field("Produced by a test", 128) + header + text);
    ASSERT_EQ(std::system(("tar czf '" + packet + "' -C '" + dir + "' CONTROL.DAT MESSAGES.DAT").c_str()), 0);
}


// A MultiMail home of its own: .mmailrc, the packet, and KTAMRO.CFG only in ~/.config/ktamro.
class MultiMailTmuxE2E : public ::testing::Test {
protected:
    TempDir tmp;
    std::string home;

    void SetUp() override {
        if (std::system("command -v tmux >/dev/null && command -v mm >/dev/null") != 0)
            GTEST_SKIP() << "tmux or mm (Debian package multimail) is not installed";
        TempDir::mkdirs(tmp / "bin");
        ASSERT_EQ(symlink(KTAMRO_BINARY, (tmp / "bin/ktamro").c_str()), 0);
        // The user's editor types one line, in UTF-8.
        write_file(tmp / "type.sh", "#!/bin/sh\nprintf 'Thanks, the caf\\303\\251 chairs are \\302\\275 price.\\n' >> \"$1\"\n");
        chmod((tmp / "type.sh").c_str(), 0755);
    }

    // A new home (name below tmp) with the packet unread, and MultiMail's settings.
    void new_home(const std::string& name, const std::string& quote_head) {
        home = tmp / name;
        write_file(home + "/.config/ktamro/KTAMRO.CFG", "[MAIL READERS NAME]\nMultiMail\n[WORK DIRECTORY]\n/\n");
        TempDir::mkdirs(home + "/mmail/down");
        write_packet(tmp, home + "/mmail/down/TESTBBS.QWK");
        write_file(home + "/.mmailrc", "Version: 0.52\nmmHomeDir: " + home + "/mmail\neditor: ktamro\nCharset: CP437\n" +
                                           quote_head + "\nUseTaglines: No\nAutoSaveReplies: Yes\n");
    }

    void start(test::TmuxSession& mm, int rows = 24) {
        const std::string run = "cd '" + tmp.path() + "' && HOME='" + home + "' PATH='" + (tmp / "bin") +
                                "':$PATH VISUAL='" + (tmp / "type.sh") + "' LANG=C.UTF-8 mm; sleep 30";
        ASSERT_EQ(mm.sh("new-session -d -s mm -x 80 -y " + std::to_string(rows) + " \"" + run + "\""), 0);
        ASSERT_TRUE(mm.wait_for("TESTBBS")) << mm.screen();
        mm.keys("Down Enter");
        ASSERT_TRUE(mm.wait_for("Letters addressed")) << mm.screen();
    }

    // The text of the first letter in MultiMail's reply packet, once it is there.
    std::string reply_text() {
        const std::string rep = home + "/mmail/up/testbbs.rep";
        for (int i = 0; i < 200 && !test::file_exists(rep); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let MultiMail finish the file
        const std::string dir = home + "/rep";
        TempDir::mkdirs(dir);
        EXPECT_EQ(std::system(("tar xzf '" + rep + "' -C '" + dir + "'").c_str()), 0);
        std::string msg = read_file(dir + "/TESTBBS.MSG");
        return msg.size() > 256 ? msg.substr(256) : "";  // after the packet's block and the letter's header
    }

    // Answers the letter and takes K-Tamro's default styles.
    void reply_with_defaults(test::TmuxSession& mm) {
        mm.keys("Enter");
        ASSERT_TRUE(mm.wait_for("Garden club")) << mm.screen();
        mm.keys("Enter");
        ASSERT_TRUE(mm.wait_for("Subj: Garden")) << mm.screen();
        mm.keys("R");
        ASSERT_TRUE(mm.wait_for("Reply goes to area")) << mm.screen();
        mm.keys("Enter");
        ASSERT_TRUE(mm.wait_for("Subj: Re:")) << mm.screen();
        mm.keys("Enter");
        ASSERT_TRUE(mm.wait_for("Make letter private")) << mm.screen();
        mm.keys("Enter");
        ASSERT_TRUE(mm.wait_for("[S]amples")) << mm.screen();
        mm.keys("D");
    }
};

const std::string kTypedCp437 = "Thanks, the caf\x82 chairs are \xAB price.\xE3";

}  // namespace

TEST_F(MultiMailTmuxE2E, AReplyIsFramedInCp437WithTheTypedLine) {
    const char* const dated = "QuoteHead: -=> From: %f%n-=> To: %t%n-=> Date: %d";
    struct Case {
        const char* name;
        const char* home;
        int rows;
        const char* quote_head;
        const char* header;
    } cases[] = {
        {"80x24, the README's QuoteHead", "dated", 24, dated, "On 04-23-96 10:15 Dale Brook wrote to Nora Whitfield\xE3"},
        {"80x24, MultiMail's default QuoteHead", "default", 24, "QuoteHead: -=> %f wrote to %t <=-",
         "Dale Brook wrote to Nora Whitfield\xE3"},
        {"80x25", "rows25", 25, dated, "On 04-23-96 10:15 Dale Brook wrote to Nora Whitfield\xE3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        new_home(c.home, c.quote_head);
        test::TmuxSession mm("mm", tmp);
        start(mm, c.rows);
        reply_with_defaults(mm);
        const std::string text = reply_text();
        ASSERT_TRUE(mm.wait_for("Subj: Garden")) << mm.screen();
        EXPECT_EQ(text.find(c.header), 0u) << text;
        EXPECT_NE(text.find("\xE3\xC9\xCD\xCD\xCD"), std::string::npos) << "the double frame, in CP437";
        EXPECT_NE(text.find("\xBAThanks for the note about the garden club meeting."), std::string::npos);
        EXPECT_NE(text.find("\xBANW>Could you also bring the folding table?"), std::string::npos);
        EXPECT_EQ(text.find(" DB> "), std::string::npos);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_NE(text.find(kTypedCp437), std::string::npos) << "the typed line, in CP437";
        EXPECT_NE(text.find("--- MultiMail"), std::string::npos);
        EXPECT_EQ(mm.seen().find("Cancel this letter"), std::string::npos);
    }
}

TEST_F(MultiMailTmuxE2E, ANewLetterGoesToTheEditorAndIsSavedWithWhatItTyped) {
    new_home("new", "QuoteHead: -=> %f wrote to %t <=-");
    test::TmuxSession mm("mm", tmp);
    start(mm);
    mm.keys("Down Down E");
    ASSERT_TRUE(mm.wait_for("To: All")) << mm.screen();
    mm.keys("Enter");
    mm.keys("Chairs Enter");
    const std::string text = reply_text();
    EXPECT_EQ(text.find(kTypedCp437), 0u) << text;
    EXPECT_EQ(mm.seen().find("[S]amples"), std::string::npos) << "no screen of K-Tamro's";
}
