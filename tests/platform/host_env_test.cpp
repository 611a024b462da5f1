// SPDX-License-Identifier: MIT
// The host's answers: the user's name in a password file.
#include "platform/host_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_support.h"

namespace {

// Writes one small password file and looks up one uid per case, comparing both the return value
// and the text left in the buffer. A failed lookup must return false and leave an empty string.
TEST(HostEnvTest, FullNameFromThePasswordFile) {
    test::TempDir dir;
    const std::string passwd = dir / "passwd";
    // Order matters here. Uid 1000 stands before 10000, so a match on the leading digits alone
    // would give Nora Whitfield for 10000. The 2000-byte comment stands before uid 1005, so the
    // rest of that line must be passed over before the next entry is read.
    test::write_file(passwd,
                     "root:x:0:0:root:/root:/bin/bash\n"
                     "nora:x:1000:1000:Nora Whitfield,Room 12,555-1234,,:/home/nora:/bin/sh\n"
                     "zoe:x:1001:1001:Zoë Ångström:/home/zoe:/bin/sh\n"
                     "empty:x:1002:1002::/home/empty:/bin/sh\n"
                     "short:x:1003\n"
                     "x:x:10000:1:Ten thousand:/:/bin/sh\n"
                     "long:x:1004:1:" + std::string(2000, 'L') + "\n"
                     "tail:x:1005:1:After a long line:/:/bin/sh\n");
    struct Case {
        const char* name;
        unsigned uid;
        // The capacity counts the closing NUL: with 4, three bytes are left, and "Zo" plus the two
        // bytes of ë would need four.
        size_t cap;
        const char* want;  // nullptr: no name
    };
    const Case cases[] = {
        {"the part before the first comma", 1000, 64, "Nora Whitfield"},
        {"UTF-8 kept", 1001, 64, "Zoë Ångström"},
        {"cut before a character that does not fit", 1001, 4, "Zo"},
        {"an empty comment field", 1002, 64, nullptr},
        {"an entry with no comment field", 1003, 64, nullptr},
        {"uid 1000 is not uid 10000", 10000, 64, "Ten thousand"},
        {"a line longer than the buffer is no entry", 1004, 64, nullptr},
        {"the entry after a long line", 1005, 64, "After a long line"},
        {"no such uid", 4242, 64, nullptr},
        {"a comment that is the login name is no full name", 0, 64, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[64];
        // Filled so that a lookup that writes nothing cannot pass for one that gives an empty
        // string.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(user_full_name_from(passwd.c_str(), c.uid, out, c.cap), c.want != nullptr);
        EXPECT_STREQ(out, c.want ? c.want : "");
    }
    // Starts non-empty, so a missing file must clear it.
    char out[8] = "x";
    EXPECT_FALSE(user_full_name_from((dir / "missing").c_str(), 0, out, sizeof out));
    EXPECT_STREQ(out, "");
}

}  // namespace
