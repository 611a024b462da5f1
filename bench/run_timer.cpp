// Times whole program runs in alternation: each round runs every command once, in turn, so
// that drifts of the machine hit all of them alike. Prints the median and minimum wall time
// and the largest resident set of each command, and the ratios of the medians.
//
// The timed runs start through posix_spawn, which shares the parent's memory until the exec
// and so would report the parent's resident set as the child's peak; the peak comes from a
// few extra runs started with fork, whose child holds only copies of the parent's own pages.
//
// Usage: run_timer ROUNDS WARMUP -- NAME STDIN CMD ARGS... -- NAME STDIN CMD ARGS... ...
// STDIN is the file given as standard input ("-" for /dev/null); standard output and
// standard error go to /dev/null, so no command sees a terminal.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::string name;
    std::string input;
    std::vector<std::string> argv;
    std::vector<double> micros;
    long max_rss_kib = 0;  // from the forked runs
    int failures = 0;
};

double now_us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// One run of c; its wall time in microseconds, or a negative value when it could not start.
double run_once(Command& c) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, c.input == "-" ? "/dev/null" : c.input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (std::string& a : c.argv) args.push_back(a.data());
    args.push_back(nullptr);

    double start = now_us();
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    double elapsed = now_us() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++c.failures;
    return elapsed;
}

// One run of c started with fork; records its peak resident set.
void measure_rss(Command& c) {
    std::vector<char*> args;
    for (std::string& a : c.argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(c.input == "-" ? "/dev/null" : c.input.c_str(), O_RDONLY);
        int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) return;
    int status = 0;
    rusage ru{};
    while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }
    c.max_rss_kib = std::max(c.max_rss_kib, ru.ru_maxrss);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: run_timer ROUNDS WARMUP -- NAME STDIN CMD ARGS... [-- ...]\n");
        return 2;
    }
    int rounds = std::atoi(argv[1]);
    int warmup = std::atoi(argv[2]);
    std::vector<Command> cmds;
    for (int i = 4; i < argc; ++i) {
        Command c;
        c.name = argv[i++];
        if (i < argc) c.input = argv[i++];
        for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) c.argv.push_back(argv[i]);
        if (c.argv.empty()) {
            std::fprintf(stderr, "run_timer: %s has no command\n", c.name.c_str());
            return 2;
        }
        cmds.push_back(std::move(c));
    }

    for (int r = 0; r < warmup + rounds; ++r)
        for (Command& c : cmds) {
            double us = run_once(c);
            if (us < 0) {
                std::fprintf(stderr, "run_timer: cannot start %s\n", c.argv[0].c_str());
                return 2;
            }
            if (r >= warmup) c.micros.push_back(us);
        }

    for (int r = 0; r < 5; ++r)
        for (Command& c : cmds) measure_rss(c);

    std::printf("%-10s %12s %12s %12s %9s\n", "command", "median_us", "min_us", "max_rss_kib", "failures");
    for (const Command& c : cmds)
        std::printf("%-10s %12.1f %12.1f %12ld %9d\n", c.name.c_str(), median(c.micros),
                    *std::min_element(c.micros.begin(), c.micros.end()), c.max_rss_kib, c.failures);
    const Command& first = cmds.front();
    for (size_t i = 1; i < cmds.size(); ++i)
        std::printf("ratio %s/%s %.2f\n", first.name.c_str(), cmds[i].name.c_str(),
                    median(first.micros) / median(cmds[i].micros));
    for (const Command& c : cmds)
        if (c.failures) return 1;
    return 0;
}
