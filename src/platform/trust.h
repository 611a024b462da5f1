// SPDX-License-Identifier: MIT
// Whether a configuration file may be used: only when nobody but the user and root can change
// it, as git's safe.directory and ssh's StrictModes decide.
#pragma once
#include <string>

// The user databases the rule reads. The files themselves, not NSS: a static binary cannot
// load NSS modules, and a group known only to NSS counts as one with unknown members.
struct UserDb {
    std::string passwd = "/etc/passwd";
    std::string group = "/etc/group";
};

// Whom a check trusts: the user uid and root, and what the databases say of groups.
struct TrustedUsers {
    unsigned uid;  // the user the run is for
    UserDb db;
};

// The run's own user: the effective user id, with the system's databases.
TrustedUsers this_user();

// A verdict on a file.
struct Trust {
    enum class Fault {
        None,         // nobody but the user and root can change it
        Owner,        // the file (or its directory) belongs to someone else
        OthersWrite,  // every user may write it
        GroupWrite,   // its group may write it, and that group has other members (or unknown ones)
        Unknown,      // it could not be examined
    };
    Fault fault = Fault::None;
    std::string file;     // the file the verdict is on, as it was named
    std::string place;    // what is at fault: file itself or a directory it lies in
    bool in_directory = false;  // place is file's directory (or, for a link, its target's)
    std::string owner;    // place's owner: the user name, else the number
    std::string group;    // place's group: the group name, else the number
    unsigned mode = 0;    // place's permission bits, 07777
    std::string detail;   // GroupWrite: the other members, ", "-separated ("" when unknown);
                          // Unknown: the system's error
    std::string user;     // the user the verdict is for, by name

    bool trusted() const { return fault == Fault::None; }
};

// The verdict on the file open as fd, found under the name host_path: the open file must be
// owned by the user or root and be writable by neither others nor a group with members
// besides them; so must the directory of host_path, and for a symbolic link the directory of
// its target, unless that directory is sticky (as /tmp: nobody but a file's owner can
// replace the file there).
Trust trust_open_file(int fd, const std::string& host_path, const TrustedUsers& who = this_user());

// The same for the file at host_path, examined by its name (a program about to run).
Trust trust_file(const std::string& host_path, const TrustedUsers& who = this_user());

// Why a configuration file that is at host_path cannot be opened for reading: "a directory,
// not a file", or the system's reason; "" when nothing is there.
std::string unopenable_reason(const std::string& host_path);

// What the verdict tells the user: a line naming the file, what is at fault (owner and mode)
// and why, then a line with the fix; each line ends with eol. "" for a trusted file.
std::string trust_report(const Trust& t, const char* eol = "\n");
