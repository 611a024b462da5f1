// SPDX-License-Identifier: MIT
// A fixture for the screens: the opening screen, then the menu bar on scripted keys.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screen/menus.h"
#include "screen/openscr.h"
#include "screen_dump.h"

namespace test {

// Up and Down as extended keys in a key script.
const std::string kUp("\0\x48", 2);
const std::string kDown("\0\x50", 2);

// s, n times over.
inline std::string times(const char* s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

class MenuBarTest : public ::testing::Test {
protected:
    // The opening screen, then the menu bar on the keys, all of which it must take; the
    // styles it returns are kept in `chosen`.
    void run(const std::string& keys, Styles defaults = {}) {
        r.reset();  // its end would unset the display of the next run
        r = std::make_unique<test::ScriptedRun>(keys);
        opening_screen();
        ASSERT_TRUE(r->run([&] { chosen = do_menu(defaults); })) << "the keys ran out";
        EXPECT_EQ(r->pending(), 0u) << "keys left over";
    }
    std::unique_ptr<test::ScriptedRun> r;
    Styles chosen;
};

}  // namespace test
