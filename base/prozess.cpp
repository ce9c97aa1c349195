#include "base/prozess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

extern char** environ;

namespace ostrel {

namespace {

// posix_spawn wants writable char* arrays; these keep the strings they point into.
struct Zeiger {
  std::vector<std::string> texte;
  std::vector<char*> zeiger;
  char** Fertig() {
    zeiger.clear();
    for (auto& t : texte) zeiger.push_back(t.data());
    zeiger.push_back(nullptr);
    return zeiger.data();
  }
};

Zeiger Umgebung(const Umgebungszusaetze& zusaetze) {
  Zeiger u;
  for (char** e = environ; e && *e; ++e) {
    std::string_view eintrag(*e);
    auto gleich = eintrag.find('=');
    std::string_view name = eintrag.substr(0, gleich);
    bool ersetzt = false;
    for (const auto& [n, _] : zusaetze)
      if (n == name) ersetzt = true;
    if (!ersetzt) u.texte.emplace_back(eintrag);
  }
  // A later addition of the same name wins, as a later assignment would.
  for (std::size_t i = 0; i < zusaetze.size(); ++i) {
    bool spaeter = false;
    for (std::size_t k = i + 1; k < zusaetze.size(); ++k)
      if (zusaetze[k].first == zusaetze[i].first) spaeter = true;
    if (!spaeter) u.texte.push_back(zusaetze[i].first + "=" + zusaetze[i].second);
  }
  return u;
}

// -1 when the program cannot be started; otherwise the child's pid.
pid_t Starte(const std::string& pfad, const std::vector<std::string>& argumente, const Umgebungszusaetze& zusaetze) {
  Zeiger argv;
  argv.texte.push_back(pfad);
  argv.texte.insert(argv.texte.end(), argumente.begin(), argumente.end());
  Zeiger envp = Umgebung(zusaetze);

  posix_spawn_file_actions_t aktionen;
  posix_spawnattr_t attribute;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawnattr_init(&attribute);
  // Locks, sockets and pipes of this process must not live on in the child: a starter that
  // inherited the descriptor of the single-instance lock would hold the lock after we let go.
#if defined(__APPLE__)
  short schalter = POSIX_SPAWN_CLOEXEC_DEFAULT;
#else
  short schalter = 0;
  posix_spawn_file_actions_addclosefrom_np(&aktionen, 3);
#endif
  sigset_t leer, standard;
  sigemptyset(&leer);
  sigfillset(&standard);
  posix_spawnattr_setsigmask(&attribute, &leer);
  posix_spawnattr_setsigdefault(&attribute, &standard);
  posix_spawnattr_setflags(&attribute, schalter | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  int fehler = posix_spawn(&pid, pfad.c_str(), &aktionen, &attribute, argv.Fertig(), envp.Fertig());
  posix_spawnattr_destroy(&attribute);
  posix_spawn_file_actions_destroy(&aktionen);
  // glibc reports a failed exec (missing file, no execute right) here, from the child.
  return fehler == 0 ? pid : -1;
}

int Ausgang(std::optional<int> gesammelt) {
  if (!gesammelt) return -1;
  int status = *gesammelt;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Shared by the awaiting coroutine, the waiter thread and the stop callback. The waiter
// first waits without reaping (WNOWAIT), so while `geerntet` is false the pid still
// names our child and a kill cannot hit a stranger that reused the number.
struct Kind {
  pid_t pid;
  std::mutex sperre;
  bool geerntet = false;
  bool getoetet = false;
  std::optional<int> status;  // none when the exit status could not be collected
  std::coroutine_handle<> griff;

  void Toete() {
    std::lock_guard lock(sperre);
    if (geerntet) return;
    getoetet = true;
    ::kill(pid, SIGKILL);
  }
};

struct Toeter {
  std::shared_ptr<Kind> kind;
  void operator()() const { kind->Toete(); }
};

void Warte(std::shared_ptr<Kind> k) {
  BenenneThread("Ostrel Prozess");
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(k->pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  {
    std::lock_guard lock(k->sperre);
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(k->pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // Someone else reaped our child (a foreign waitpid(-1)): the exit code is lost.
    k->status = r == k->pid ? std::optional<int>(status) : std::nullopt;
    k->geerntet = true;
  }
  // The continuation runs on the pool, not on this short-lived thread.
  auto g = k->griff;
  Pool::Global().Stelle([g] { detail::Fahre(g); });
}

struct Enderwarter {
  std::shared_ptr<Kind> kind;
  std::stop_token abbruch;
  std::optional<std::stop_callback<Toeter>> rueckruf;

  bool await_ready() const noexcept { return false; }

  void await_suspend(std::coroutine_handle<> h) {
    kind->griff = h;
    // Registered before the waiter starts: the waiter's resumption destroys this awaiter.
    if (abbruch.stop_possible()) rueckruf.emplace(abbruch, Toeter{kind});
    try {
      std::thread(Warte, kind).detach();
    } catch (...) {
      // Without a waiter nobody would ever reap the child: end it here and report.
      rueckruf.reset();
      kind->Toete();
      int status;
      while (::waitpid(kind->pid, &status, 0) < 0 && errno == EINTR) {
      }
      throw;
    }
  }

  int await_resume() {
    rueckruf.reset();
    if (kind->getoetet) throw Abgebrochen();
    return Ausgang(kind->status);
  }
};

}  // namespace

Aufgabe<int> StarteProzessAsync(std::string pfad, std::vector<std::string> argumente,
                                Umgebungszusaetze umgebungszusaetze, std::stop_token abbruch) {
  WirfWennAbgebrochen(abbruch);
  pid_t pid = Starte(pfad, argumente, umgebungszusaetze);
  if (pid < 0) co_return -1;
  auto kind = std::make_shared<Kind>();
  kind->pid = pid;
  // A named awaiter: GCC 12 mishandles the lifetime of non-trivial temporaries in co_await.
  Enderwarter ende{kind, std::move(abbruch), std::nullopt};
  co_return co_await ende;
}

}  // namespace ostrel
