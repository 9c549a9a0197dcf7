/*
 * Forks the test and runs the server binary in the child with its standard output on a pipe, then
 * reads the chosen port from the line it prints. The constructor waits in that read, so Port() has
 * its final value once construction ends.
 */
#pragma once
/// The local account server as a child process on a free port, stopped when the test ends.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace sl::test {

class AccountServerProcess {
public:
    explicit AccountServerProcess(std::vector<std::string> arguments) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            std::vector<std::string> all{SL_ACCOUNT_SERVER, "--port", "0"};
            all.insert(all.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails; _exit skips the exit handlers copied from the test
            // process.
            _exit(127);
        }
        // While the parent held this write end, a child that died early would never give end of
        // file.
        close(out[1]);
        output_ = fdopen(out[0], "r");
        unsigned port = 0;
        if (output_ && std::fscanf(output_, "listening on 127.0.0.1:%u", &port) == 1) port_ = int(port);
    }
    ~AccountServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Reaps the child, so no zombie stays behind.
            waitpid(pid_, nullptr, 0);
        }
        if (output_) std::fclose(output_);
    }
    AccountServerProcess(const AccountServerProcess&) = delete;
    AccountServerProcess& operator=(const AccountServerProcess&) = delete;

    /// 0 when the server did not start.
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    std::FILE* output_ = nullptr;
    int port_ = 0;
};

}  // namespace sl::test
