// SPDX-License-Identifier: MIT
// Times whole program runs in alternation: each round runs every command once, in turn, so
// that drifts of the machine hit all of them alike. Prints each command's median wall time
// with its spread (the middle half of the runs), its minimum and its largest resident set,
// and the ratio of each of the first SUBJECTS commands to each of the others, both as the
// ratio of the medians and as the median of the per-round ratios (with their middle half).
//
// The timed runs start through posix_spawn, which shares the parent's memory until the exec
// and so would report the parent's resident set as the child's peak; the peak comes from a
// few extra runs started with fork, whose child holds only copies of the parent's own pages.
//
// With --sync DIR first, the file system holding DIR is synced before each run, outside the
// timed part: a program that syncs its output then waits for its own data only, not for what
// the commands before it left unwritten (on ext4 a sync commits the whole journal, so the first
// program to sync after the others would pay for theirs).
//
// Usage: run_timer [--sync DIR] ROUNDS WARMUP SUBJECTS -- NAME IN OUT FRESH CMD ARGS... -- ...
// IN is the file given as standard input, OUT the file standard output is written to (created
// or truncated), FRESH a file removed before each run, outside the timed part (a reply that
// must be new); "-" stands for /dev/null, or for no file to remove. Standard error goes to
// /dev/null, so no command sees a terminal.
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
    std::string input;   // "-": /dev/null
    std::string output;  // "-": /dev/null
    std::string fresh;   // "-": nothing removed
    std::vector<std::string> argv;
    std::vector<double> micros;
    long max_rss_kib = 0;  // from the forked runs
    int failures = 0;
};

const char* input_of(const Command& c) { return c.input == "-" ? "/dev/null" : c.input.c_str(); }
const char* output_of(const Command& c) { return c.output == "-" ? "/dev/null" : c.output.c_str(); }

int sync_dir = -1;  // --sync: a descriptor of the directory whose file system is synced

void remove_fresh(const Command& c) {
    if (c.fresh != "-") ::unlink(c.fresh.c_str());
    if (sync_dir >= 0) ::syncfs(sync_dir);
}

double now_us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

std::vector<char*> arg_vector(Command& c) {
    std::vector<char*> args;
    for (std::string& a : c.argv) args.push_back(a.data());
    args.push_back(nullptr);
    return args;
}

// One run of c; its wall time in microseconds, or a negative value when it could not start.
double run_once(Command& c) {
    remove_fresh(c);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, input_of(c), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, output_of(c), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args = arg_vector(c);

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
    remove_fresh(c);
    std::vector<char*> args = arg_vector(c);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(input_of(c), O_RDONLY);
        int out = open(output_of(c), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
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

// The value below which a share q of the sorted values lies (nearest rank).
double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    size_t at = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

// Commands from argv[i...]: NAME IN OUT FRESH CMD ARGS..., separated by "--".
bool parse_commands(int argc, char** argv, int i, std::vector<Command>& cmds) {
    for (; i < argc; ++i) {
        Command c;
        if (i + 4 >= argc) return false;
        c.name = argv[i++];
        c.input = argv[i++];
        c.output = argv[i++];
        c.fresh = argv[i++];
        for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) c.argv.push_back(argv[i]);
        if (c.argv.empty()) return false;
        cmds.push_back(std::move(c));
    }
    return !cmds.empty();
}

void print_ratio(const Command& a, const Command& b) {
    std::vector<double> per_round;
    for (size_t r = 0; r < a.micros.size(); ++r) per_round.push_back(a.micros[r] / b.micros[r]);
    std::printf("ratio %s/%s %.2f (rounds: median %.2f, middle half %.2f-%.2f)\n", a.name.c_str(), b.name.c_str(),
                quantile(a.micros, 0.5) / quantile(b.micros, 0.5), quantile(per_round, 0.5),
                quantile(per_round, 0.25), quantile(per_round, 0.75));
}

void print_report(const std::vector<Command>& cmds, size_t subjects) {
    std::printf("%-10s %10s %10s %10s %10s %12s %9s\n", "command", "median_us", "p25_us", "p75_us", "min_us",
                "max_rss_kib", "failures");
    for (const Command& c : cmds)
        std::printf("%-10s %10.1f %10.1f %10.1f %10.1f %12ld %9d\n", c.name.c_str(), quantile(c.micros, 0.5),
                    quantile(c.micros, 0.25), quantile(c.micros, 0.75),
                    *std::min_element(c.micros.begin(), c.micros.end()), c.max_rss_kib, c.failures);
    for (size_t s = 0; s < subjects && s < cmds.size(); ++s)
        for (size_t i = subjects; i < cmds.size(); ++i) print_ratio(cmds[s], cmds[i]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--sync") == 0) {
        sync_dir = ::open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (sync_dir < 0) {
            std::fprintf(stderr, "run_timer: cannot open %s\n", argv[2]);
            return 2;
        }
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    std::vector<Command> cmds;
    if (argc < 10 || std::strcmp(argv[4], "--") != 0 || !parse_commands(argc, argv, 5, cmds)) {
        std::fprintf(stderr, "usage: run_timer [--sync DIR] ROUNDS WARMUP SUBJECTS -- NAME IN OUT FRESH CMD ARGS... [-- ...]\n");
        return 2;
    }
    int rounds = std::max(1, std::atoi(argv[1]));
    int warmup = std::max(0, std::atoi(argv[2]));
    size_t subjects = static_cast<size_t>(std::max(1, std::atoi(argv[3])));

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

    print_report(cmds, subjects);
    for (const Command& c : cmds)
        if (c.failures) return 1;
    return 0;
}
