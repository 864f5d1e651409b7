// The real executable as a child process, talked to through its standard input and output.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace ws::test {

class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start " + args[0]);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        in_ = fdopen(in[1], "w");
        out_ = fdopen(out[0], "r");
    }
    ~ChildProcess() {
        if (in_) fclose(in_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_) fclose(out_);
    }

    // Sends one line without waiting for its answer; false once the process no longer reads.
    bool send(const std::string& line) { return fputs((line + "\n").c_str(), in_) >= 0 && fflush(in_) == 0; }
    pid_t pid() const { return pid_; }
    // Sends one line and reads one line back.
    std::string ask(const std::string& line) {
        fputs((line + "\n").c_str(), in_);
        fflush(in_);
        return readLine();
    }
    std::string readLine() {
        std::string s;
        for (int c; (c = fgetc(out_)) != EOF && c != '\n';) s += static_cast<char>(c);
        return s;
    }
    // Closes standard input and waits; returns the exit status.
    int finish() {
        fclose(in_);
        in_ = nullptr;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
};

}  // namespace ws::test
