#include "base/benutzerordner.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "base/dateien.h"
#include "base/fehler.h"

namespace ostrel {

std::string Heimordner() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  // Without HOME the password database still knows the user's folder.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  throw EAFehler("Der Benutzerordner ist unbekannt.");
}

std::string Anwendungsdatenordner() { return Verbinde(Verbinde(Heimordner(), "Library"), "Application Support"); }

std::string OstrelBasisordner() { return Verbinde(Anwendungsdatenordner(), "Ostrel"); }

std::string Cacheordner() {
#if defined(__APPLE__)
  return Verbinde(Verbinde(Heimordner(), "Library"), "Caches");
#else
  return Verbinde(Heimordner(), ".cache");
#endif
}

std::string TemporaererOrdner() {
  std::string t = "/tmp";
  if (const char* e = std::getenv("TMPDIR"); e && *e) t = e;
  while (t.size() > 1 && t.back() == '/') t.pop_back();
  return t;
}

}  // namespace ostrel
