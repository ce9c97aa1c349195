#pragma once
// Small helpers of the update engine's tests: temporary folders, files, processes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <optional>
#include <utility>

namespace ostrel::update::test {

// Sets environment variables for one test and restores them afterwards.
class Umgebungswerte {
 public:
  Umgebungswerte(std::initializer_list<std::pair<const char*, const char*>> werte) {
    for (const auto& [name, wert] : werte) {
      const char* alt = std::getenv(name);
      vorher_.emplace_back(name, alt ? std::optional<std::string>(alt) : std::nullopt);
      if (wert) {
        ::setenv(name, wert, 1);
      } else {
        ::unsetenv(name);
      }
    }
  }
  ~Umgebungswerte() {
    for (const auto& [name, alt] : vorher_) {
      if (alt) {
        ::setenv(name.c_str(), alt->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> vorher_;
};

// Gives the calling process its own mount namespace with an empty /tmp, so a test can
// put things into "/tmp" that no other process sees. The folders named in `sichtbar`
// stay reachable at their paths when they lie in /tmp (a checkout or build folder
// there): the top folder below /tmp that holds each is bound into the new /tmp.
// `OhneNamensraum` where the system allows no namespace; `Fehler` when the namespace
// was made but the folders could not be kept (the test must fail, not skip). Meant for
// a forked child.
enum class EigenesTmpErgebnis { Bereit, OhneNamensraum, Fehler };
inline EigenesTmpErgebnis EigenesTmp(const std::vector<std::string>& sichtbar = {}) {
  using E = EigenesTmpErgebnis;
  // The top folders below /tmp to keep.
  std::vector<std::string> oben;
  for (const auto& pfad : sichtbar) {
    std::error_code f;
    const std::filesystem::path echt = std::filesystem::canonical(pfad, f);
    if (f) return E::Fehler;
    auto stueck = echt.begin();
    if (echt.root_path() != "/" || ++stueck == echt.end() || *stueck != "tmp" || ++stueck == echt.end()) continue;
    const std::string o = "/tmp/" + stueck->string();
    if (std::find(oben.begin(), oben.end(), o) == oben.end()) oben.push_back(o);
  }
  if (::unshare(CLONE_NEWNS) != 0) {
    // Without root a user namespace that maps this user to itself grants the mount.
    const std::string uid = std::to_string(::geteuid()), gid = std::to_string(::getegid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return E::OhneNamensraum;
    auto schreibe = [](const char* pfad, const std::string& text) {
      const int fd = ::open(pfad, O_WRONLY);
      const bool gut = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      if (fd >= 0) ::close(fd);
      return gut;
    };
    if (!schreibe("/proc/self/setgroups", "deny") || !schreibe("/proc/self/uid_map", uid + " " + uid + " 1") ||
        !schreibe("/proc/self/gid_map", gid + " " + gid + " 1"))
      return E::OhneNamensraum;
  }
  // Private first, so the empty /tmp never shows in the parent's namespace.
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return E::OhneNamensraum;
  // Opened in the new namespace (a bind takes its source from the own namespace only)
  // and before /tmp is covered.
  std::vector<int> fds;
  for (const auto& o : oben) fds.push_back(::open(o.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  bool gut = ::mount("ostrel-test", "/tmp", "tmpfs", 0, "mode=1777") == 0;
  if (!gut) {
    for (const int fd : fds) ::close(fd);
    return E::OhneNamensraum;
  }
  for (std::size_t i = 0; i < oben.size(); ++i) {
    const std::string quelle = "/proc/self/fd/" + std::to_string(fds[i]);
    gut = gut && fds[i] >= 0 && ::mkdir(oben[i].c_str(), 0700) == 0 &&
          ::mount(quelle.c_str(), oben[i].c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0;
    if (fds[i] >= 0) ::close(fds[i]);
  }
  return gut ? E::Bereit : E::Fehler;
}

// A fresh temporary folder, removed with everything in it at the end of the scope.
class TempOrdner {
 public:
  TempOrdner() {
    std::string muster = (std::filesystem::temp_directory_path() / "ostrel-update-XXXXXX").string();
    pfad_ = ::mkdtemp(muster.data());
  }
  // A folder of this name in the temp folder, made empty: for output whose layout would
  // follow the random letters of a made-up name (a wrapped line with the path in it).
  explicit TempOrdner(std::string_view name) {
    pfad_ = (std::filesystem::temp_directory_path() / std::string(name)).string();
    std::error_code ec;
    std::filesystem::remove_all(pfad_, ec);
    std::filesystem::create_directories(pfad_);
    std::filesystem::permissions(pfad_, std::filesystem::perms::owner_all);
  }
  ~TempOrdner() {
    std::error_code ec;
    std::filesystem::permissions(pfad_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(pfad_, ec);
  }
  TempOrdner(const TempOrdner&) = delete;
  TempOrdner& operator=(const TempOrdner&) = delete;
  const std::string& Pfad() const { return pfad_; }
  std::string operator/(std::string_view rest) const { return pfad_ + "/" + std::string(rest); }

 private:
  std::string pfad_;
};

inline void Schreibe(const std::string& pfad, std::string_view inhalt) {
  std::filesystem::create_directories(std::filesystem::path(pfad).parent_path());
  std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
  f.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
}

inline std::string Lies(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool Da(const std::string& pfad) { return std::filesystem::exists(std::filesystem::symlink_status(pfad)); }

// Runs a command line through the shell; its exit code.
inline int Befehl(const std::string& zeile) {
  const int s = std::system(zeile.c_str());
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

// The lines of a text; a last line without line feed counts too.
inline std::vector<std::string> ZerlegeZeilen(const std::string& text) {
  std::vector<std::string> z;
  std::string zeile;
  for (char c : text) {
    if (c == '\n') {
      z.push_back(zeile);
      zeile.clear();
    } else {
      zeile += c;
    }
  }
  if (!zeile.empty()) z.push_back(zeile);
  return z;
}

// A test CA (ca.pem) and a server certificate for 127.0.0.1 and localhost
// (server.pem, server.key), made fresh by the openssl CLI in `ordner`; 0 on success.
inline int MacheTestCa(const std::string& ordner) {
  return Befehl(
      "cd '" + ordner + "' && "
      "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
      "-subj '/CN=Ostrel Test CA' -addext basicConstraints=critical,CA:TRUE "
      "-addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null && "
      "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj '/CN=127.0.0.1' 2>/dev/null && "
      "printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\nextendedKeyUsage=serverAuth\\n' > ext.cnf && "
      "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
      "-extfile ext.cnf 2>/dev/null");
}

}  // namespace ostrel::update::test
