// Starting and waiting for a command on POSIX systems: posix_spawn without a
// shell, the command in a process group of its own, and the waiting done
// with the signals that concern it blocked and taken one at a time, so that
// its end, the time limit and a request to stop the host are all seen.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/process.h"

extern char** environ;

namespace varulo::platform {

namespace {

// A polite request to end comes first; this long after it, the group is
// killed.
constexpr double kGraceSeconds = 2.0;

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

timespec Interval(double seconds) {
    timespec t{};
    if (seconds <= 0) return t;
    t.tv_sec = static_cast<time_t>(seconds);
    t.tv_nsec = static_cast<long>((seconds - static_cast<double>(t.tv_sec)) * 1e9);
    return t;
}

sigset_t WatchedSignals() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGCHLD);
    for (int sig : kStopSignals) sigaddset(&s, sig);
    return s;
}

// Waits for the child's end until `deadline`; the signal that ended the
// wait otherwise (0 when the deadline passed).
int WaitUntil(pid_t pid, const sigset_t& watched, double deadline, int& status) {
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) return SIGCHLD;
        const double left = deadline - Now();
        if (left <= 0) return 0;
        const timespec t = Interval(std::min(left, 1.0));
        const int sig = sigtimedwait(&watched, nullptr, &t);
        if (sig > 0 && sig != SIGCHLD) return sig;
    }
}

// Ends the command's whole group: the command may have started helpers
// (an emulator does).
void StopGroup(pid_t pid, const sigset_t& watched) {
    int status = 0;
    kill(-pid, SIGTERM);
    if (WaitUntil(pid, watched, Now() + kGraceSeconds, status) == SIGCHLD) return;
    kill(-pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

class SpawnSetup {
public:
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t files;

    explicit SpawnSetup(const sigset_t& childMask) {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&files);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGCHLD);
        for (int sig : kStopSignals) sigaddset(&defaults, sig);
        posix_spawnattr_setsigmask(&attr, &childMask);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                            POSIX_SPAWN_SETPGROUP);
        posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&files, STDERR_FILENO, STDOUT_FILENO);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

ProcessEnd Ended(int status) {
    ProcessEnd e;
    if (WIFSIGNALED(status)) {
        e.how = ProcessEnd::How::Crashed;
        e.code = WTERMSIG(status);
        e.error = strsignal(e.code);
    } else {
        e.how = ProcessEnd::How::Exited;
        e.code = WEXITSTATUS(status);
    }
    return e;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

std::string WindowCommandName() { return "varulo"; }

std::optional<std::string> FindOnSearchPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        const size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        if (end == std::string::npos) return std::nullopt;
        start = end + 1;
    }
}

ProcessEnd RunProcess(const std::vector<std::string>& argv, double timeoutSeconds) {
    const sigset_t watched = WatchedSignals();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &watched, &previous);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    ProcessEnd end;
    pid_t pid = 0;
    const double deadline = Now() + timeoutSeconds;
    SpawnSetup setup(previous);
    const int rc = posix_spawn(&pid, args[0], &setup.files, &setup.attr, args.data(), environ);
    if (rc != 0) {
        end.error = std::strerror(rc);
    } else {
        int status = 0;
        const int sig = WaitUntil(pid, watched, deadline, status);
        if (sig == SIGCHLD) {
            end = Ended(status);
        } else {
            StopGroup(pid, watched);
            end.how = sig == 0 ? ProcessEnd::How::TimedOut : ProcessEnd::How::Interrupted;
            end.code = sig;
        }
    }
    // A stop request that came while the command ran has been taken above;
    // one that arrives from here on acts as usual.
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return end;
}

}  // namespace varulo::platform
