#include "update/einzig.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/dateien.h"
#include "base/fehler.h"

namespace ostrel::update {

namespace {

// A lock file name must stay one plain file name inside the lock folder.
constexpr std::size_t HoechstensNamenslaenge = 200;

// One-shot event: set once, waited on without time limit.
class Signal {
 public:
  void Setze() {
    {
      std::lock_guard l(m_);
      gesetzt_ = true;
    }
    cv_.notify_all();
  }
  void Warte() {
    std::unique_lock l(m_);
    cv_.wait(l, [&] { return gesetzt_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool gesetzt_ = false;
};

[[noreturn]] void WirfSystemfehler(const std::string& was, int fehler) {
  std::string text = was + ": " + std::strerror(fehler) + ".";
  if (fehler == EACCES || fehler == EPERM) throw ZugriffVerweigert(text);
  throw EAFehler(text);
}

void PruefeName(std::string_view name) {
  const bool ungueltig = name.empty() || name.size() > HoechstensNamenslaenge || name == "." ||
                         name == ".." || name.find('/') != std::string_view::npos ||
                         name.find('\0') != std::string_view::npos;
  if (ungueltig) {
    throw ArgumentFehler("Ungültiger Name der Sperre „" + std::string(name.substr(0, 64)) + "“.", "name");
  }
}

// The folder is private to the user: created 0700, and an existing one must be a real
// folder of ours, so no other user can plant a lock file or a link in it.
void SichereOrdner(const std::string& ordner) {
  if (::mkdir(ordner.c_str(), 0700) != 0 && errno != EEXIST) WirfSystemfehler("Sperrordner „" + ordner + "“", errno);
  struct stat st {};
  if (::lstat(ordner.c_str(), &st) != 0) WirfSystemfehler("Sperrordner „" + ordner + "“", errno);
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 0077) != 0) {
    throw ZugriffVerweigert("Der Sperrordner „" + ordner + "“ gehört nicht diesem Benutzer oder ist für andere offen.");
  }
}

void BenenneFaden() {
#if defined(__APPLE__)
  ::pthread_setname_np("Einzig");
#else
  ::pthread_setname_np(::pthread_self(), "Einzig");
#endif
}

}  // namespace

struct Einzig::Halter {
  Signal bereit;
  Signal freigabe;
  std::exception_ptr fehler;
  bool genommen = false;
  std::thread faden;
  pthread_t handle{};
};

namespace {

// The user's private runtime folder, when the session has a usable one: an absolute
// path to a real folder of this user that nobody else may enter.
std::optional<std::string> Laufzeitordner() {
  const char* r = std::getenv("XDG_RUNTIME_DIR");
  if (!r || r[0] != '/') return std::nullopt;
  struct stat st {};
  if (::lstat(r, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 0077) != 0) {
    return std::nullopt;
  }
  return std::string(r);
}

// The user's own cache folder: XDG_CACHE_HOME when absolute, else the platform's one in
// the home folder.
std::string Cacheordner() {
  if (const char* c = std::getenv("XDG_CACHE_HOME"); c && c[0] == '/') return c;
  std::string heim;
  if (const char* h = std::getenv("HOME"); h && *h) {
    heim = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    heim = pw->pw_dir;
  } else {
    throw EAFehler("Der Benutzerordner ist unbekannt.");
  }
#if defined(__APPLE__)
  return heim + "/Library/Caches";
#else
  return heim + "/.cache";
#endif
}

}  // namespace

std::string Einzig::SperrOrdner() {
  if (auto r = Laufzeitordner()) return *r + "/" + std::string(SperrOrdnerName);
  return Cacheordner() + "/" + std::string(SperrOrdnerName);
}

std::string Einzig::SperrDatei(std::string_view name) { return SperrOrdner() + "/" + std::string(name) + ".lock"; }

std::unique_ptr<Einzig> Einzig::Versuche(std::string_view name) {
  PruefeName(name);
  const std::string datei = SperrDatei(name);
  auto halter = std::make_unique<Halter>();

  // The holder thread opens the file and takes the lock; the open file description is
  // the lock, so the kernel drops it when the holder process dies in any way.
  // Everything the thread touches lives in the Halter, which outlives the thread.
  halter->faden = std::thread([datei, h = halter.get()] {
    BenenneFaden();
    int fd = -1;
    try {
      const std::string ordner = Elternordner(datei);
      // Missing parents of the cache folder are made private; the lock folder itself is
      // checked below whatever made it.
      ErzeugeOrdnerPrivat(Elternordner(ordner));
      SichereOrdner(ordner);
      fd = ::open(datei.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd < 0) WirfSystemfehler("Sperrdatei „" + datei + "“", errno);
      int r;
      do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
      } while (r != 0 && errno == EINTR);
      if (r == 0) {
        h->genommen = true;
      } else if (errno != EWOULDBLOCK) {
        WirfSystemfehler("Sperrdatei „" + datei + "“", errno);
      }
    } catch (...) {
      h->fehler = std::current_exception();
    }
    h->bereit.Setze();
    if (h->genommen) {
      h->freigabe.Warte();
      ::flock(fd, LOCK_UN);
    }
    if (fd >= 0) ::close(fd);
  });
  halter->handle = halter->faden.native_handle();
  halter->bereit.Warte();

  if (halter->fehler) {
    halter->faden.join();
    std::rethrow_exception(halter->fehler);
  }
  if (!halter->genommen) {
    halter->faden.join();
    return nullptr;
  }
  return std::unique_ptr<Einzig>(new Einzig(std::move(halter)));
}

Einzig::Einzig(std::unique_ptr<Halter> halter) : halter_(std::move(halter)) {}

Einzig::~Einzig() { Dispose(); }

void Einzig::Dispose() {
  if (!halter_) return;
  halter_->freigabe.Setze();
  if (halter_->faden.joinable()) halter_->faden.join();
  halter_.reset();
}

std::string Einzig::HalterName() const {
  if (!halter_) return {};
  char name[64] = {};
  if (::pthread_getname_np(halter_->handle, name, sizeof name) != 0) return {};
  return name;
}

}  // namespace ostrel::update
