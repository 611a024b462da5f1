// SPDX-License-Identifier: MIT
// A tmux server of the test's own with one session, driven and read as a user would.
#pragma once
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "test_support.h"

namespace test {

// The line a shell in the session writes to path ("echo $? > path"), once all of it is there
// (the file exists before its text does); "" when none came within thirty seconds.
inline std::string wait_for_line(const std::string& path) {
    for (int i = 0; i < 600; ++i) {
        if (file_exists(path)) {
            std::string text = read_file(path);
            if (!text.empty() && text.back() == '\n') return text;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

// The text of the file at path once it is there (a writer that renames it into place makes it
// whole at once); "" when none came within a minute.
inline std::string wait_for_file(const std::string& path) {
    for (int i = 0; i < 1200; ++i) {
        if (file_exists(path)) return read_file(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

class TmuxSession {
public:
    // name: the session's name. Each session has a server of its own, whose socket lies in dir:
    // a server that is still shutting down after the last session's kill-server would refuse a
    // new session. tmux's output goes to a file in dir, which must outlive the session.
    TmuxSession(const std::string& name, const TempDir& dir)
        : name_(name), socket_(dir / ("tmux-" + name + "-" + std::to_string(next_id()++) + ".sock")), dir_(dir) {}
    // A host left running (tin and slrn spin on a closed terminal instead of ending) is killed
    // with everything of its pane's session before the server goes.
    ~TmuxSession() {
        std::string pids;
        sh("list-panes -a -F '#{pane_pid}'", &pids);
        std::istringstream in(pids);
        for (long sid; in >> sid;) kill_session(sid);
        sh("kill-server");
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Runs one tmux command on the test's server; its output into out. Returns the status.
    int sh(const std::string& args, std::string* out = nullptr) {
        std::string cmd = "tmux -S '" + socket_ + "' " + args + " >'" + (dir_ / "tmux.out") + "' 2>/dev/null";
        int rc = std::system(cmd.c_str());
        if (out) *out = read_file(dir_ / "tmux.out");
        return rc;
    }
    // The pane as text, with its colours' escape sequences when asked; every look is kept.
    std::string screen(bool colours = false) {
        std::string out;
        sh(std::string("capture-pane -p ") + (colours ? "-e " : "") + "-t " + name_, &out);
        seen_ += out;
        return out;
    }
    // Waits until the plain screen shows text; false after a minute (under a loaded parallel
    // test run a host took over twenty seconds to draw).
    bool wait_for(const std::string& text) {
        for (int i = 0; i < 1200; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void keys(const std::string& names) { sh("send-keys -t " + name_ + " " + names); }
    // Gives the session's window a new size, as a user resizing the terminal.
    void resize(int cols, int rows) {
        sh("resize-window -t " + name_ + " -x " + std::to_string(cols) + " -y " + std::to_string(rows));
    }
    // Everything the screen showed at the looks taken so far.
    const std::string& seen() const { return seen_; }

private:
    // Sends SIGKILL to every process whose session is sid (the pane's first process leads it).
    static void kill_session(long sid) {
        if (sid <= 1) return;
        DIR* proc = opendir("/proc");
        if (!proc) return;
        while (dirent* e = readdir(proc)) {
            const long pid = std::atol(e->d_name);
            if (pid <= 0) continue;
            std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
            std::string line;
            std::getline(stat, line);
            // The fields after the command's closing parenthesis: state, ppid, pgrp, session.
            const size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream fields(line.substr(close + 1));
            std::string state;
            long ppid = 0, pgrp = 0, session = 0;
            if (fields >> state >> ppid >> pgrp >> session && session == sid) ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
        closedir(proc);
    }
    static int& next_id() {
        static int id = 0;
        return id;
    }
    std::string name_;
    std::string socket_;
    const TempDir& dir_;
    std::string seen_;
};

}  // namespace test
