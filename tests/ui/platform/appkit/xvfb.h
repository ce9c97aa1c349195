#pragma once
// A private X server for one test program: Xvfb on a display it picks itself (-displayfd),
// reachable only through its socket (-nolisten tcp), stopped by its pid when the program's
// tests end. Every wait is bounded; nothing sleeps.
//
// Include once per test program and call Xvfb::Umgebung() from a static initialiser; the
// server starts before the first test and DISPLAY names it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace ostrel::testen {

class Xvfb : public ::testing::Environment {
 public:
  // Registered once; `vorEnde` runs before the server stops (close the connection there).
  static Xvfb* Umgebung(std::function<void()> vorEnde = {}) {
    static Xvfb* x = [&] {
      auto* e = new Xvfb;
      e->vorEnde_ = std::move(vorEnde);
      ::testing::AddGlobalTestEnvironment(e);
      return e;
    }();
    return x;
  }
  const std::string& Anzeige() const { return anzeige_; }

  void SetUp() override {
    int p[2];
    ASSERT_EQ(pipe2(p, O_CLOEXEC), 0);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      // A test that crashes takes its server with it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      fcntl(p[1], F_SETFD, 0);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      std::string fd = std::to_string(p[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(p[1]);
    std::string nummer;
    auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (nummer.empty() || nummer.back() != '\n') {
      auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now());
      pollfd f{p[0], POLLIN, 0};
      ASSERT_GT(rest.count(), 0) << "Xvfb nannte seine Anzeige nicht in 30 s";
      if (poll(&f, 1, static_cast<int>(rest.count())) <= 0) continue;
      char c;
      if (read(p[0], &c, 1) != 1) break;
      nummer += c;
    }
    close(p[0]);
    ASSERT_FALSE(nummer.empty()) << "Xvfb startete nicht";
    nummer.pop_back();
    anzeige_ = ":" + nummer;
    setenv("DISPLAY", anzeige_.c_str(), 1);
  }

  void TearDown() override {
    if (vorEnde_) vorEnde_();
    if (pid_ <= 0) return;
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    kill(pid_, SIGTERM);
    if (pidfd >= 0) {
      pollfd f{pidfd, POLLIN, 0};
      if (poll(&f, 1, 10000) <= 0) kill(pid_, SIGKILL);
      close(pidfd);
    }
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string anzeige_;
  std::function<void()> vorEnde_;
};

// The output of a shell command run against the test's server (DISPLAY is set).
inline std::string Befehl(const std::string& befehl) {
  std::string aus;
  if (FILE* f = popen((befehl + " 2>&1").c_str(), "r")) {
    std::array<char, 4096> b;
    std::size_t n;
    while ((n = fread(b.data(), 1, b.size(), f)) > 0) aus.append(b.data(), n);
    pclose(f);
  }
  return aus;
}

}  // namespace ostrel::testen
