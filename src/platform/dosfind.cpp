// SPDX-License-Identifier: MIT
// Find-first/find-next of normal files, matched with DOS 8.3 wildcard rules.
#include "platform/dosfind.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "platform/dospath.h"

namespace {

// The casts matter: toupper is undefined for a negative char, which a byte above 127 can be.
bool same_char(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

// One part (name or extension): '?' is one character or none at the end, '*' the rest.
bool match_part(const char* pat, size_t plen, const char* s, size_t slen) {
    size_t i = 0;
    for (size_t k = 0; k < plen; ++k) {
        char pc = pat[k];
        // Pattern characters after the star are not looked at, so "A*B" also takes "AXC".
        if (pc == '*') return true;
        if (pc == '?') {
            if (i < slen) ++i;
            continue;
        }
        if (i >= slen || !same_char(pc, s[i])) return false;
        ++i;
    }
    return i == slen;
}

}  // namespace

bool dos_wildcard_match(const char* pattern, const char* name) {
    // The last dot splits, so "A.B.C" has base "A.B" and extension "C"; without a dot the
    // extension is empty, and "FOO" does not match "FOO.TXT".
    const char* pdot = std::strrchr(pattern, '.');
    const char* ndot = std::strrchr(name, '.');
    size_t pbase = pdot ? static_cast<size_t>(pdot - pattern) : std::strlen(pattern);
    size_t nbase = ndot ? static_cast<size_t>(ndot - name) : std::strlen(name);
    const char* pext = pdot ? pdot + 1 : "";
    const char* next = ndot ? ndot + 1 : "";
    // "*" alone, like "*.*", takes every name.
    if (!pdot && pbase == 1 && pattern[0] == '*') return true;
    return match_part(pattern, pbase, name, nbase) && match_part(pext, std::strlen(pext), next, std::strlen(next));
}

bool dos_findfirst(const char* dos_pattern, DosFind& find) {
    find = DosFind{};
    const char* slash = nullptr;
    for (const char* p = dos_pattern; *p; ++p)
        if (*p == '\\' || *p == '/' || (p == dos_pattern + 1 && *p == ':')) slash = p;
    // The separator stays with the directory: "C:*.TXT" gives "C:" and "*.TXT", and "C:\*.TXT"
    // keeps its root backslash.
    std::string dir_dos = slash ? std::string(dos_pattern, static_cast<size_t>(slash - dos_pattern + 1)) : ".";
    const char* pat = slash ? slash + 1 : dos_pattern;
    std::string dir;
    if (!dos_to_host(dir_dos.c_str(), dir)) return false;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string full = dir + "/" + e->d_name;
        struct stat st;
        // stat follows links, so a link to a regular file counts and a dangling one is skipped.
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (dos_wildcard_match(pat, e->d_name)) find.matches.push_back(e->d_name);
    }
    ::closedir(d);
    // readdir promises no order; sorting by byte value makes the sequence repeatable.
    std::sort(find.matches.begin(), find.matches.end());
    return dos_findnext(find);
}

// Steps through the names dos_findfirst gathered without reading the directory again; at the end
// find.name keeps the last match.
bool dos_findnext(DosFind& find) {
    if (find.next >= find.matches.size()) return false;
    find.name = find.matches[find.next++];
    return true;
}
