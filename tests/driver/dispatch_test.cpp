// SPDX-License-Identifier: MIT
// The reader dispatch: every reader whose name occurs runs, in the table's order, each with
// the current directory as its reader wants it; no match runs the default reader.
#include "driver/dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "driver/ktamro.h"
#include "e2e/run_binary.h"
#include "test_support.h"

using test::TempDir;

namespace {

struct Calls {
    std::string names;
    std::string paths;
};

void record(const char* adapter, const Reading& reading, void* ctx) {
    auto* calls = static_cast<Calls*>(ctx);
    calls->names += std::string(adapter) + " ";
    calls->paths += std::string(reading.files.message) + " ";
}

// Renames from to to, as mv does within one file system.
::testing::AssertionResult move_path(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) return ::testing::AssertionFailure() << "mv " << from << " " << to << ": " << ec.message();
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(DispatchTest, EveryMatchingReaderRunsInOrderWithItsOwnPathRules) {
    struct Case {
        const char* name;
        const char* reader;
        const char* adapters;
        const char* curr_path;  // as left for the adapters after the dispatch
    } cases[] = {
        {"SLMR and OLX: both run, one trailing backslash", "SLMR OLX", "SLMR OLX ", "C:\\SLMR\\"},
        // SpeedRead finds C:\SET1.SR only when it gets C:\SLMR without a backslash.
        {"SPEED and SLMR", "SPEED SLMR", "SPEED SLMR ", "C:\\SLMR\\"},
        {"no name matches", "QWK", "default ", "C:\\SLMR"},
        {"MultiMail: the one argument is its file", "MULTIMAIL", "MULTIMAIL ", "C:\\SLMR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        test::copy_example("slmr", tmp.path());
        test::copy_example("speed", tmp / "speed");
        ASSERT_TRUE(move_path(tmp / "speed/SR$REPLY", tmp / "SR$REPLY"));
        ASSERT_TRUE(move_path(tmp / "speed/SR/SET1.SR", tmp / "SET1.SR"));
        test::EnvVar drive("KTAMRO_DRIVE_C", tmp.path());
        tmp.enter("SLMR");
        test::Program program("k");
        RunDirs dirs;
        const char* argv[] = {"ktamro", "QUOTE.TXT"};
        Calls calls;
        int status = test::end_status([&] {
            Config config = start_up(2, argv, dirs);
            std::strcpy(config.mail_readers_name, c.reader);
            run_adapters(config, dirs.current, dirs.parent, 2, argv, record, &calls);
        });
        EXPECT_EQ(status, -1) << take_stderr_reports();
        EXPECT_EQ(calls.names, c.adapters);
        EXPECT_STREQ(dirs.current, c.curr_path);
    }
}

// The entry whose values the writer uses decides the reply's form and what follows it.
TEST(DispatchTest, TheHostIsTheLastMatchingEntry) {
    struct Case {
        const char* reader;
        const char* host;  // nullptr: the default reader
        bool hand_off;
        bool line_feeds;
    } cases[] = {
        {"SLMR OLX", "OLX", false, false},
        {"MultiMail", nullptr, false, false},  // the name is upper-cased when KTAMRO.CFG is read
        {"MULTIMAIL", "MULTIMAIL", true, true},
        {"QWK", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        Config config;
        std::strcpy(config.mail_readers_name, c.reader);
        const ReaderEntry* host = host_entry(config);
        ASSERT_EQ(host != nullptr, c.host != nullptr);
        if (!host) continue;
        EXPECT_STREQ(host->name, c.host);
        EXPECT_EQ(host->hand_off != nullptr, c.hand_off);
        EXPECT_EQ(host->form.line_end == ReplyForm::LineEnd::Lf, c.line_feeds);
        EXPECT_EQ(host->form.trailing_blanks, !c.line_feeds);
    }
}
