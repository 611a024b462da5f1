// SPDX-License-Identifier: MIT
// A followup's newsgroups, from its Newsgroups: field to the recipient of the sentence.
#include "readers/newsgroups.h"

#include <cstring>

#include "core/utf8.h"

namespace {

// A group's name holds no blank nor control character: those and commas part the groups.
bool is_separator(char c) { return c == ',' || static_cast<unsigned char>(c) <= ' ' || c == 0x7F; }

}  // namespace

size_t join_newsgroups(std::string_view value, char* out, size_t cap) {
    size_t len = 0, first = 0;
    for (size_t at = 0; at < value.size();) {
        while (at < value.size() && is_separator(value[at])) ++at;
        const size_t from = at;
        while (at < value.size() && !is_separator(value[at])) ++at;
        std::string_view group = value.substr(from, at - from);
        if (group.empty()) break;
        if (first == 0) {
            group = group.substr(0, utf8_cut(group, cap - 1));  // one group, however long, is named
        } else if (len + 2 + group.size() > cap - 1) {
            break;  // only whole groups after the first
        } else {
            std::memcpy(out + len, ", ", 2);
            len += 2;
        }
        std::memcpy(out + len, group.data(), group.size());
        len += group.size();
        if (first == 0) first = len;
    }
    out[len] = '\0';
    return first;
}
