#pragma once
// Runs the real executable as a child process, for what only a process can
// show: signals, kills, files that would block a read. Its stderr goes to a
// file the test reads afterwards.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qs::app::test {

class GameProcess {
 public:
  // Starts QS_GAME_EXE with args; stderr (the log) goes to logFile.
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& logFile) : log_(logFile) {
    pid_ = ::fork();
    if (pid_ == 0) {
      FILE* err = std::fopen(logFile.c_str(), "w");
      if (err) ::dup2(::fileno(err), 2);
      FILE* out = std::fopen("/dev/null", "w");
      if (out) ::dup2(::fileno(out), 1);
      std::vector<char*> argv;
      std::string exe = QS_GAME_EXE;
      argv.push_back(exe.data());
      std::vector<std::string> copy = args;
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(exe.c_str(), argv.data());
      ::_exit(127);
    }
  }
  ~GameProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      Wait(std::chrono::seconds(10));
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  void Signal(int signo) const { ::kill(pid_, signo); }

  // The exit status (128 + N for a signal N that killed it), or -1 when it
  // has not ended within the timeout.
  int Wait(std::chrono::milliseconds timeout) {
    if (exited_) return status_;
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      int st = 0;
      const pid_t r = ::waitpid(pid_, &st, WNOHANG);
      if (r == pid_) {
        exited_ = true;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return status_;
      }
      if (std::chrono::steady_clock::now() >= until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

}  // namespace qs::app::test
