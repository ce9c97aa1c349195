#include "update/einzig.h"

#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/benutzerordner.h"
#include "base/dateien.h"
#include "base/fehler.h"
#include "base/systemtext.h"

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
  std::string text = was + ": " + Systemtext(fehler) + ".";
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

// The lock folder is private to the user: created 0700, and an existing one must be a
// real folder of ours closed to others, so nobody else can plant a lock file or a link
// in it. The file is then opened relative to the checked descriptor, so the folder that
// was checked is the folder the file lies in.
int OeffneOrdner(const std::string& ordner) {
  if (::mkdir(ordner.c_str(), 0700) != 0 && errno != EEXIST) WirfSystemfehler("Sperrordner „" + ordner + "“", errno);
  const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // A link or a file at the folder's name.
    if (errno != ELOOP && errno != ENOTDIR) WirfSystemfehler("Sperrordner „" + ordner + "“", errno);
  } else {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0077) == 0) return fd;
    ::close(fd);
  }
  throw ZugriffVerweigert("Der Sperrordner „" + ordner + "“ gehört nicht diesem Benutzer oder ist für andere offen.");
}

// The lock file itself is never followed through a link (that would lock another
// name's file, or create a file elsewhere), is no FIFO or device, and is ours.
int OeffneDatei(int ordner, const std::string& name, const std::string& datei) {
  const int fd = ::openat(ordner, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) {
    // A link or a folder at the file's name.
    if (errno != ELOOP && errno != EISDIR) WirfSystemfehler("Sperrdatei „" + datei + "“", errno);
  } else {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) return fd;
    ::close(fd);
  }
  throw ZugriffVerweigert("Die Sperrdatei „" + datei + "“ ist keine eigene Datei.");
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

// From the home folder alone: every run of this user resolves the same folder, whatever
// its session (desktop, ssh, cron, a systemd timer) put into XDG_RUNTIME_DIR or
// XDG_CACHE_HOME.
std::string Einzig::SperrOrdner() { return Cacheordner() + "/" + std::string(SperrOrdnerName); }

std::string Einzig::SperrDatei(std::string_view name) { return SperrOrdner() + "/" + std::string(name) + ".lock"; }

std::unique_ptr<Einzig> Einzig::Versuche(std::string_view name) {
  PruefeName(name);
  const std::string ordner = SperrOrdner();
  const std::string dateiname = std::string(name) + ".lock";
  const std::string datei = ordner + "/" + dateiname;
  auto halter = std::make_unique<Halter>();

  // The holder thread opens the file and takes the lock; the open file description is
  // the lock, so the kernel drops it when the holder process dies in any way.
  // Everything the thread touches lives in the Halter, which outlives the thread.
  halter->faden = std::thread([ordner, datei, dateiname, h = halter.get()] {
    BenenneFaden();
    int fd = -1;
    try {
      // Missing parents of the cache folder are made private; the lock folder itself is
      // checked whatever made it.
      ErzeugeOrdnerPrivat(Elternordner(ordner));
      struct Ordner {
        int fd;
        ~Ordner() { ::close(fd); }
      } o{OeffneOrdner(ordner)};
      fd = OeffneDatei(o.fd, dateiname, datei);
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
