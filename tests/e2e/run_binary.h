// SPDX-License-Identifier: MIT
// Runs the built ktamro binary with piped keys, as a reader or a script would.
#pragma once
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "golden.h"
#include "test_support.h"

namespace test {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// A run of the binary going on in the background, and the files that take its output.
struct Started {
    pid_t pid = -1;
    std::unique_ptr<TempDir> io;
};

// Starts the binary in cwd with args and the environment additions, feeding keys on standard
// input (then end of input); in_child, when given, runs in the child just before the exec.
inline Started start_ktamro(const std::string& cwd, const std::vector<std::string>& args, const std::string& keys,
                            const std::vector<std::pair<std::string, std::string>>& env = {},
                            void (*in_child)() = nullptr) {
    Started run;
    run.io = std::make_unique<TempDir>();
    const TempDir& io = *run.io;
    std::string in_path = io / "in", out_path = io / "out", err_path = io / "err";
    write_file(in_path, keys);
    run.pid = fork();
    if (run.pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto& kv : env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
        if (in_child) in_child();
        std::vector<char*> argv;
        std::string bin = KTAMRO_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    return run;
}

// Waits for a started run; its status is 128+N when signal N ended it.
inline RunResult finish_ktamro(Started& run) {
    int ws = 0;
    waitpid(run.pid, &ws, 0);
    RunResult r;
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    r.out = read_file(*run.io / "out");
    r.err = read_file(*run.io / "err");
    return r;
}

// Runs the binary as start_ktamro starts it and waits for it.
inline RunResult run_ktamro(const std::string& cwd, const std::vector<std::string>& args, const std::string& keys,
                            const std::vector<std::pair<std::string, std::string>>& env = {}) {
    Started run = start_ktamro(cwd, args, keys, env);
    return finish_ktamro(run);
}

// Puts a key and its value in front of a KTAMRO.CFG: the first occurrence of a key counts.
inline void prepend_key(const std::string& cfg, const std::string& key, const std::string& value) {
    write_file(cfg, key + "\r\n" + value + "\r\n" + read_file(cfg));
}

// Copies a tree into dir as `cp -r TREE/. dir`; false with a test failure when it cannot.
inline void copy_tree(const std::string& from, const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    constexpr auto like_cp_r =
        fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks;
    fs::copy(from, dir, like_cp_r, ec);
    if (ec) ADD_FAILURE() << "copy " << from << " to " << dir << ": " << ec.message();
}

// Copies a reader's test tree into dir: tests/fixtures/readers/<name> where there is one (the
// trees the reviewed replies were made from, with the odd corners of readers' files), else the
// bundled example examples/<name>.
inline void copy_example(const std::string& name, const std::string& dir) {
    const std::string fixture = std::string(KTAMRO_SOURCE_DIR) + "/tests/fixtures/readers/" + name;
    copy_tree(file_exists(fixture) ? fixture : std::string(KTAMRO_SOURCE_DIR) + "/examples/" + name, dir);
}

// Copies the bundled example examples/<name> itself into dir, as a user tries it.
inline void copy_bundled_example(const std::string& name, const std::string& dir) {
    copy_tree(std::string(KTAMRO_SOURCE_DIR) + "/examples/" + name, dir);
}

}  // namespace test
