#include "ui/platform/testing/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace ostrel::plattform::testing {

std::string Xvfb::Starte(int breite, int hoehe) {
  if (pid_ > 0) return {};
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return "Xvfb: keine Röhre für die Anzeigenummer.";
  std::string bildschirm = std::to_string(breite) + "x" + std::to_string(hoehe) + "x24";
  pid_ = fork();
  if (pid_ < 0) return "Xvfb: fork ist gescheitert.";
  if (pid_ == 0) {
    // A program that crashes takes its server with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    fcntl(p[1], F_SETFD, 0);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::string fd = std::to_string(p[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", bildschirm.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(p[1]);
  std::string nummer;
  auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (nummer.empty() || nummer.back() != '\n') {
    auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now());
    if (rest.count() <= 0) break;
    pollfd f{p[0], POLLIN, 0};
    if (poll(&f, 1, static_cast<int>(rest.count())) <= 0) continue;
    char c;
    if (read(p[0], &c, 1) != 1) break;
    nummer += c;
  }
  close(p[0]);
  if (nummer.empty() || nummer.back() != '\n') {
    Stoppe();
    return "Xvfb nannte in 30 s keine Anzeige (ist das Paket xvfb installiert?).";
  }
  nummer.pop_back();
  anzeige_ = ":" + nummer;
  setenv("DISPLAY", anzeige_.c_str(), 1);
  return {};
}

void Xvfb::Stoppe() {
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

}  // namespace ostrel::plattform::testing

// LeakSanitizer: what libX11 allocates once per process and keeps until exit by design
// (the keyboard map Xkb builds on first use, the locale database), which depends on the
// server and the locale. The window, input and clipboard tests and the host's window tests
// ran clean without any suppression; this one stays only for libX11's own once-only
// allocations; nothing of Xcursor, XFixes, XTest or xcb is hidden. LeakSanitizer matches
// any frame of a stack, so an XImage header libX11 allocates for us is not checked; every
// other allocation of ours is.
extern "C" const char* __lsan_default_suppressions() { return "leak:libX11.so\n"; }
