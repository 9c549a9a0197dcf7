#pragma once
// Child processes for tests that run the built programs.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sl::test {

/// Generous: a sanitized debug build starts slowly on a software GL driver.
inline constexpr std::chrono::seconds kProcessPatience{60};

/// A child process; killed if still running when it goes.
class Process {
public:
    /// `stdoutFd` and `stderrPath` redirect the child's output when given.
    static Process Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         const std::optional<std::filesystem::path>& stderrPath = {}, int stdoutFd = -1) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<char*> env;
        for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stderrPath)
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath->c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        Process p;
        if (posix_spawnp(&p.pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) p.pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        return p;
    }

    Process() = default;
    Process(Process&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
    Process& operator=(Process&& other) noexcept {
        Stop();
        pid_ = std::exchange(other.pid_, -1);
        return *this;
    }
    ~Process() { Stop(); }

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const { kill(pid_, signal); }

    /// The exit status, or none when it did not exit normally within `patience`.
    std::optional<int> Wait(std::chrono::milliseconds patience = kProcessPatience) {
        auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

private:
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
};

}  // namespace sl::test
