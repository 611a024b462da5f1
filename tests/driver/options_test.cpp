// SPDX-License-Identifier: MIT
// The option table against what a user reads: the manual page documents exactly its options
// (and mentions no other), and --help, made from it, keeps to 80 columns.
#include "driver/options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "e2e/run_binary.h"
#include "test_support.h"

namespace {

std::string manual_page() { return test::read_file(std::string(KTAMRO_SOURCE_DIR) + "/doc/ktamro.1"); }

// The names and aliases of the table.
std::set<std::string> table_spellings() {
    std::set<std::string> names;
    for (size_t i = 0; i < kOptionCount; ++i) {
        names.insert(kOptions[i].name);
        if (kOptions[i].alias) names.insert(kOptions[i].alias);
    }
    return names;
}

// The options (\-\-name) and one-letter aliases (\-h) in text, as "--name" and "-h".
std::set<std::string> spellings_in(const std::string& text, bool with_aliases) {
    std::set<std::string> found;
    const std::regex long_name(R"(\\-\\-([a-z][a-z-]*))");
    for (std::sregex_iterator m(text.begin(), text.end(), long_name), end; m != end; ++m) found.insert("--" + (*m)[1].str());
    const std::regex alias(R"((^|[\s"])\\-([a-z])(?![\w\\]))");
    if (with_aliases)
        for (std::sregex_iterator m(text.begin(), text.end(), alias), end; m != end; ++m) found.insert("-" + (*m)[2].str());
    return found;
}

// The tag lines of the manual page's tagged paragraphs (the line after each .TP), one a line.
std::string tags(const std::string& page) {
    std::istringstream in(page);
    std::string line, tagged;
    for (bool next_is_tag = false; std::getline(in, line);) {
        if (next_is_tag) tagged += line + "\n";
        next_is_tag = line == ".TP";
    }
    return tagged;
}

}  // namespace

TEST(OptionsTest, EachEntryIsACommandOrASettingWithAValue) {
    ASSERT_GT(kOptionCount, 0u);
    EXPECT_NE(kOptions[0].help, nullptr) << "the first option has no text to share";
    for (size_t i = 0; i < kOptionCount; ++i) {
        const Option& o = kOptions[i];
        SCOPED_TRACE(o.name);
        EXPECT_EQ(std::strncmp(o.name, "--", 2), 0);
        EXPECT_NE(!o.run, !o.take) << "a command runs, a setting takes a value: one of the two";
        EXPECT_EQ(o.take != nullptr, o.value != nullptr) << "a setting, and only a setting, names its value";
        EXPECT_EQ(command_named(o.name), o.run ? &o : nullptr);
        if (o.alias) {
            EXPECT_EQ(command_named(o.alias), &o) << "an alias names its command";
        }
        EXPECT_TRUE(is_own_option(o.name));
    }
}

TEST(OptionsTest, ManualPageDocumentsEveryOptionAndNoOther) {
    const std::string page = manual_page();
    ASSERT_FALSE(page.empty());
    // Each option and alias heads a paragraph of its own (or shares one, as --frame and --shadow).
    EXPECT_EQ(spellings_in(tags(page), true), table_spellings());
    // Nowhere does the page name an option the program does not take.
    for (const std::string& name : spellings_in(page, false)) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(table_spellings().count(name));
    }
    // A setting's paragraph names its value after it, in italics and lower case: "\-\-frame " n".
    for (size_t i = 0; i < kOptionCount; ++i) {
        if (!kOptions[i].value) continue;
        SCOPED_TRACE(kOptions[i].name);
        std::string value = kOptions[i].value;
        for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::regex with_value("\\\\-\\\\-" + std::string(kOptions[i].name + 2) + R"("? +"? *)" + value + "\\b");
        EXPECT_TRUE(std::regex_search(tags(page), with_value));
    }
}

TEST(OptionsTest, HelpNamesEveryOptionWithinEightyColumns) {
    auto r = test::run_ktamro("/", {"--help"}, "");
    ASSERT_EQ(r.status, 0);
    std::istringstream in(r.out);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        EXPECT_LE(line.size(), 80u) << "line " << number << ": " << line;
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "line " << number << " ends in a blank";
    }
    const size_t list = r.out.find("\nOptions:\n");
    ASSERT_NE(list, std::string::npos);
    const std::string options = r.out.substr(list, r.out.find("\n\n", list) - list);
    for (size_t i = 0; i < kOptionCount; ++i) {
        SCOPED_TRACE(kOptions[i].name);
        EXPECT_NE(options.find(kOptions[i].name), std::string::npos) << options;
    }
}
