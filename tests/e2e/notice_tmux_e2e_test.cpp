// SPDX-License-Identifier: MIT
// Notices in a real terminal (tmux): after the user's editor, a notice stays on the screen
// until a key is pressed, so the mail program's screen coming back cannot hide it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "e2e/run_binary.h"
#include "e2e/tmux_session.h"

using test::TempDir;
using test::write_file;

namespace {

struct Case {
    const char* name;
    const char* file;    // the file the host names, relative to the test's directory
    std::string text;    // its text
    const char* args;    // ktamro's arguments before the file
    const char* keys;    // the keys for K-Tamro's screens, tmux's names ("" for none)
    const char* notice;  // what the screen must show until a key is pressed
};

std::string signature_draft() {
    std::string draft = "Subject: Re: Saturday\n\nOn Wed, Jan 03, 2024 at 09:05:00AM -0500, Dale Brook wrote:\n"
                        "> Hello Nora,\n> See you on Saturday.\n> -- \n";
    for (int i = 1; i <= 9; ++i) draft += "> Dale Brook, line " + std::to_string(i) + "\n";
    return draft;
}

}  // namespace

TEST(NoticeTmuxE2E, ANoticeWaitsForAKeyAfterTheEditor) {
    if (std::system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "tmux is not installed";
    const Case cases[] = {
        {"MultiMail: characters with no CP437 form", "mmail/tmp00001.txt",
         "-=> Dale Brook wrote to Nora Whitfield <=-\n\n DB> Hello Nora,\n", "", "D",
         "2 characters with no CP437 form written as ?"},
        {"--email: a long signature left out", "draft.eml", signature_draft(), "--email --frame double --shadow none ",
         "", "the quoted signature (\"-- \" and the 9 lines after it)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        write_file(tmp / "home/.config/ktamro/KTAMRO.CFG", "[MAIL READERS NAME]\nMultiMail\n[WORK DIRECTORY]\n/\n");
        write_file(tmp / c.file, c.text);
        // The user's editor types an en dash and a check mark, which CP437 lacks.
        write_file(tmp / "type.sh", "#!/bin/sh\nprintf '\\342\\200\\223 \\342\\234\\223\\n' >> \"$1\"\n");
        chmod((tmp / "type.sh").c_str(), 0755);
        test::TmuxSession tmux("kt", tmp);
        std::string run = "cd '" + tmp.path() + "' && HOME='" + (tmp / "home") + "' XDG_CONFIG_HOME= LC_ALL=C.UTF-8 " +
                          "TERM=xterm-256color VISUAL='" + (tmp / "type.sh") + "' KTAMRO_EDITOR= EDITOR= '" +
                          KTAMRO_BINARY + "' " + c.args + "'" + (tmp / c.file) + "'; echo $? > '" + (tmp / "rc") +
                          "'; sleep 10";
        ASSERT_EQ(tmux.sh("new-session -d -s kt -x 80 -y 25 \"" + run + "\""), 0);
        if (c.keys[0] != '\0') {
            ASSERT_TRUE(tmux.wait_for("[S]amples")) << tmux.screen();
            tmux.keys(c.keys);
        }
        ASSERT_TRUE(tmux.wait_for("Press any key to continue...")) << tmux.screen();
        EXPECT_NE(tmux.screen().find(c.notice), std::string::npos) << tmux.screen();
        EXPECT_FALSE(test::file_exists(tmp / "rc")) << "the run ended without waiting";
        tmux.keys("x");
        EXPECT_EQ(test::wait_for_line(tmp / "rc"), "0\n") << tmux.screen();
    }
}
