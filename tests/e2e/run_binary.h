// Runs the built ktamro binary with piped keys, as a reader or a script would.
#pragma once
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "test_support.h"

namespace test {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Starts the binary in cwd with args and the environment additions, feeds keys on standard
// input (then end of input) and waits.
inline RunResult run_ktamro(const std::string& cwd, const std::vector<std::string>& args, const std::string& keys,
                            const std::vector<std::pair<std::string, std::string>>& env = {}) {
    TempDir io;
    std::string in_path = io / "in", out_path = io / "out", err_path = io / "err";
    write_file(in_path, keys);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(126);
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto& kv : env) setenv(kv.first.c_str(), kv.second.c_str(), 1);
        std::vector<char*> argv;
        std::string bin = KTAMRO_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    int ws = 0;
    waitpid(pid, &ws, 0);
    RunResult r;
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    return r;
}

// Copies an example tree (a folder under examples/) into dir.
inline void copy_example(const std::string& name, const std::string& dir) {
    std::string cmd = std::string("cp -r '") + KTAMRO_SOURCE_DIR + "/examples/" + name + "/.' '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
}

// Compares bytes with the golden file tests/golden/<name>; KTAMRO_GENERATE=1 rewrites it.
inline void expect_golden(const std::string& name, const std::string& bytes) {
    std::string path = std::string(KTAMRO_SOURCE_DIR) + "/tests/golden/" + name;
    if (const char* gen = std::getenv("KTAMRO_GENERATE"); gen && std::string(gen) == "1") {
        write_file(path, bytes);
        return;
    }
    ASSERT_TRUE(file_exists(path)) << "no golden file " << path << " (run with KTAMRO_GENERATE=1)";
    std::string want = read_file(path);
    if (want != bytes) {
        std::string got_path = path + ".got";
        write_file(got_path, bytes);
        std::string diff = "diff <(iconv -f CP437 -t UTF-8 '" + path + "') <(iconv -f CP437 -t UTF-8 '" + got_path + "')";
        ADD_FAILURE() << name << " differs from its golden file; got " << got_path << "\n  see: " << diff;
    }
}

}  // namespace test
