#include "base/sicher_schreiben.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "base/dateien.h"
#include "base/dateien_intern.h"
#include "base/fehler.h"

namespace ostrel {

namespace {

constexpr std::string_view NeuEndung = ".neu";

void Schreibe(const std::string& pfad, std::string_view inhalt, const std::string& neu) {
  Entferne(neu);
  int roh;
  do {
    roh = ::open(neu.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  } while (roh < 0 && errno == EINTR);
  if (roh < 0) WirfEA("Datei „" + neu + "“ lässt sich nicht anlegen", errno);
  detail::Fd fd(roh);
  try {
    detail::SchreibeAlles(fd.get(), inhalt.data(), inhalt.size(), neu);
    if (::fsync(fd.get()) != 0) WirfEA("Datei „" + neu + "“ lässt sich nicht sichern", errno);
    if (fd.Schliesse() != 0) WirfEA("Datei „" + neu + "“ lässt sich nicht schreiben", errno);
    if (::rename(neu.c_str(), pfad.c_str()) != 0) WirfEA("Datei „" + neu + "“ lässt sich nicht umbenennen", errno);
  } catch (...) {
    // The name is ours since the exclusive create; what stands there is our file.
    ::unlink(neu.c_str());
    throw;
  }
  detail::SyncOrdner(Elternordner(pfad));
}

}  // namespace

void SchreibeSicher(const std::string& pfad, std::string_view inhalt) {
  Schreibe(pfad, inhalt, pfad + std::string(NeuEndung));
}

void SchreibeSicher(const std::string& pfad, std::string_view inhalt, std::string_view neuName) {
  if (neuName.empty() || neuName == "." || neuName == ".." || neuName.find('/') != std::string_view::npos) {
    throw ArgumentFehler("Der Name der Zwischendatei muss ein Dateiname ohne „/“ sein.", "neuName");
  }
  Schreibe(pfad, inhalt, Verbinde(Elternordner(pfad), neuName));
}

}  // namespace ostrel
