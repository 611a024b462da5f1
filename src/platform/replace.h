// SPDX-License-Identifier: MIT
// What a replaced file keeps: the links it is reached by, its owner, group, mode, ACL and user
// attributes, and its other names (a copy over its own text where a new file cannot keep them).
#pragma once
#include <cstddef>
#include <string>
#include <sys/stat.h>

// The directory part of a host path: "." for a bare name, "/" for one in the root.
std::string host_dir_of(const std::string& path);

// How a path to be written resolves through its symbolic links.
enum class LinkWalk {
    File,        // host names no link now; st holds it (exists) or nothing is there (!exists)
    Refused,     // a link the kernel's protected-symlinks rule would not follow; host names it
    Broken,      // a link to nothing, a loop, or one that cannot be read
};

// Follows host through its symbolic links, each only where the kernel's protected-symlinks rule
// would let open() follow it: the link is the user's, or its directory's owner's, or the
// directory is not both sticky and writable by everyone. Leaves in host the file the links
// lead to (the links stay as they are when it is replaced), or the link that was refused.
LinkWalk walk_links(std::string& host, struct stat& st, bool& exists);

// Gives the open file fd the owner, group and mode of old (the file at path) and the ACL and
// user.* extended attributes that file holds. False when one of them cannot be given (another
// owner, a group the user is not in, a file system that refuses them).
bool give_attributes(int fd, const std::string& path, const struct stat& old);

// Copies the text that the open file text holds over the own text of the file target, which keeps
// its inode and so every link, owner and attribute: its old text is first copied beside it to
// "<target>.ktamro-old" (synced), the new text written and synced, then the copy removed. A
// failure puts the old text back; the copy stays only if that fails too (a report names it).
// buf (cap bytes) is the room for the copying. Returns false on any failure.
bool write_over(const std::string& target, int text, char* buf, size_t cap);
