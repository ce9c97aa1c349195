/*
 * Assembles the environment of a run and provides what the operations draw from it: sources,
 * engine objects, loaded content and size texts. Eigene picks a source factory from the order, and
 * each load or engine object calls that factory for a source of its own. Process-wide pieces such
 * as the default factory, the package check and the embedded starter are created on first use and
 * shared from then on. LadeInhaltAsync ties a cache folder to the content loaded into it, so the
 * folder goes when the last holder lets go.
 */
#include "installer/umgebung.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <mutex>
#include <streambuf>

#include <sys/stat.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include "base/fehler.h"
#include "base/ressourcen.h"
#include "base/systemtext.h"
#include "base/text.h"

#ifndef OSTREL_UPDATE_ADRESSE
#error "OSTREL_UPDATE_ADRESSE fehlt (CMake-Einstellung)"
#endif

namespace ostrel::installer {

namespace {

constexpr std::string_view StarterName = "starter";

// A read-only stream over bytes that live as long as the process (the resource).
class Bereichspuffer final : public std::streambuf {
 public:
  // setg takes pointers to non-const char, hence the cast. Just a read area is set, so nothing is
  // written through it.
  explicit Bereichspuffer(std::span<const std::byte> bytes) {
    char* anfang = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    setg(anfang, anfang, anfang + bytes.size());
  }
};

class Bereichsstrom final : public std::istream {
 public:
  // The base class is constructed before puffer_, so it starts without a buffer, which puts the
  // stream in a bad state. Setting the buffer in the body also clears that state; without it every
  // read would fail.
  explicit Bereichsstrom(std::span<const std::byte> bytes) : std::istream(nullptr), puffer_(bytes) {
    rdbuf(&puffer_);
  }

 private:
  Bereichspuffer puffer_;
};

bool BeginntOhneFall(std::string_view text, std::string_view anfang) {
  return text.size() >= anfang.size() && GleichOhneFall(text.substr(0, anfang.size()), anfang);
}

// A --quelle value that names an address rather than a folder.
bool IstAdresse(std::string_view q) {
  return (q.size() >= 8 && BeginntOhneFall(q, "https://")) || (q.size() >= 7 && BeginntOhneFall(q, "http://"));
}

// Guards the object returned by Einstellungen(); its setter and getter below both hold the lock
// while they touch it.
std::mutex einstellungenSperre;
update::HttpsEinstellungen& Einstellungen() {
  static update::HttpsEinstellungen e;
  return e;
}

// Fetches the settings anew for each source, so a change reaches later sources but not those
// already made.
std::shared_ptr<update::IQuelle> NeueHttpsQuelle(const std::string& adresse) {
  return std::make_shared<update::HttpsQuelle>(adresse, Umgebung::HttpsEinstellungen());
}

const std::shared_ptr<const Quellenfabrik>& StandardFabrik() {
  static const auto fabrik = std::make_shared<const Quellenfabrik>(
      []() -> std::shared_ptr<update::IQuelle> { return NeueHttpsQuelle(Umgebung::StandardAdresse()); });
  return fabrik;
}

const std::shared_ptr<const update::Paketpruefung>& StandardPruefung() {
  static const auto pruefung = std::make_shared<const update::Paketpruefung>(update::Paketpruefungen::Ostrel());
  return pruefung;
}

// Looks the resource up once. Null means it was not found; otherwise each call of the stored
// function opens a new stream from the first byte.
const std::shared_ptr<const setup::StarterInhalt>& EingebauterStarter() {
  static const std::shared_ptr<const setup::StarterInhalt> inhalt = []() -> std::shared_ptr<const setup::StarterInhalt> {
    const auto bytes = Ressourcen::Finde(StarterName);
    if (!bytes) return nullptr;
    return std::make_shared<const setup::StarterInhalt>(
        [b = *bytes]() -> std::unique_ptr<std::istream> { return std::make_unique<Bereichsstrom>(b); });
  }();
  return inhalt;
}

// Empty when the path does not fit the buffer or the link cannot be read. Vorgaenge() turns the
// empty text into an absent value.
std::string EigenerProgrammpfad() {
#if defined(__APPLE__)
  char puffer[4096];
  std::uint32_t groesse = sizeof puffer;
  if (_NSGetExecutablePath(puffer, &groesse) == 0) return puffer;
  return {};
#else
  std::error_code f;
  auto p = std::filesystem::read_symlink("/proc/self/exe", f);
  return f ? std::string() : p.string();
#endif
}

// Removes the cache folder of a load once nobody holds its content any more.
struct GehaltenerInhalt {
  GehaltenerInhalt(std::shared_ptr<const setup::Quelleninhalt> i, std::string o)
      : inhalt(std::move(i)), ordner(std::move(o)) {}
  // A copy would remove the folder when the first of the two is destroyed, while the other still
  // needs it.
  GehaltenerInhalt(const GehaltenerInhalt&) = delete;
  GehaltenerInhalt& operator=(const GehaltenerInhalt&) = delete;
  std::shared_ptr<const setup::Quelleninhalt> inhalt;
  std::string ordner;
  ~GehaltenerInhalt() {
    // The error code keeps a file system failure from being thrown out of the destructor; a folder
    // that cannot be removed is left behind.
    std::error_code f;
    std::filesystem::remove_all(ordner, f);
  }
};

// The decimal digits of `wert` with one decimal, rounded half away from zero on the
// value's 15 significant digits (what the invariant "0.0" pattern does), without
// grouping: 0.99999904 gives "1.0".
std::string EineStelle(double wert) {
  const bool negativ = std::signbit(wert) && wert != 0;
  wert = std::fabs(wert);
  std::uint64_t zehntel = 0;
  if (wert != 0) {
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", wert);  // d.dddddddddddddde±x
    // Collects the 15 digits without the point. Example 0.96: the text is "9.60000000000000e-01",
    // so the digits start with 96, the exponent is -1 and one digit is kept. That gives 9 tenths,
    // the following 6 rounds up to 10, and the result is "1.0".
    std::string ziffern(1, text[0]);
    ziffern.append(text + 2, 14);
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    // wert = 0.ziffern × 10^(exponent + 1); keep the digits down to the first decimal.
    const int behalte = exponent + 2;
    // The first digit is the hundredths here: 0.05 has exponent -2 and becomes "0.1", 0.04 becomes
    // "0.0". Smaller values fall through both branches and stay 0.
    if (behalte == 0) {
      zehntel = ziffern[0] >= '5' ? 1 : 0;
    } else if (behalte > 0) {
      // Positions past the 15 known digits are filled with zeros.
      for (int i = 0; i < behalte; ++i) zehntel = zehntel * 10 + (i < 15 ? ziffern[i] - '0' : 0);
      if (behalte < 15 && ziffern[behalte] >= '5') ++zehntel;
    }
  }
  return (negativ ? "-" : "") + std::to_string(zehntel / 10) + "." + std::to_string(zehntel % 10);
}

}  // namespace

const std::string& Umgebung::StandardAdresse() {
  static const std::string adresse = OSTREL_UPDATE_ADRESSE;
  return adresse;
}

void Umgebung::SetzeHttpsEinstellungen(update::HttpsEinstellungen e) {
  std::lock_guard g(einstellungenSperre);
  Einstellungen() = std::move(e);
}

// Returns a copy made under the lock, so the caller can use it without holding the lock.
update::HttpsEinstellungen Umgebung::HttpsEinstellungen() {
  std::lock_guard g(einstellungenSperre);
  return Einstellungen();
}

Umgebung Umgebung::Eigene(const Auftrag* a) {
  if (!a) throw NullArgumentFehler("a");
  Umgebung u;
  u.Ort = setup::Installationsort::Eigener();
  if (!a->Quelle) {
    u.Quelle = StandardFabrik();
  } else if (const std::string& q = *a->Quelle; IstAdresse(q)) {
    // The source itself refuses what is no absolute https address (or http to loopback).
    u.Quelle = std::make_shared<const Quellenfabrik>(
        [q]() -> std::shared_ptr<update::IQuelle> { return NeueHttpsQuelle(q); });
  } else {
    // The address or folder is copied into the factory, which may be called long after the order
    // is gone.
    u.Quelle = std::make_shared<const Quellenfabrik>(
        [q]() -> std::shared_ptr<update::IQuelle> { return std::make_shared<update::OrdnerQuelle>(q); });
  }
  u.Pruefung = StandardPruefung();
  u.Starter = std::make_shared<setup::StarterAufruf>(u.Ort.get_StarterPfad());
  u.StarterInhalt = EingebauterStarter();
  u.EigenerPfad = EigenerProgrammpfad();
  u.Quellangabe = a->Quelle;
  return u;
}

// Uses the same test as Eigene, so the answer matches the kind of source the factory makes.
std::optional<std::string> Umgebung::Adresse() const {
  if (!Quellangabe) return StandardAdresse();
  if (IstAdresse(*Quellangabe)) return *Quellangabe;
  return std::nullopt;
}

std::optional<std::string> Umgebung::Zwischenordnerfehler() const {
  std::string ordner;
  try {
    ordner = setup::Quelleninhalt::NeuerZwischenordner();
  } catch (const EAFehler& e) {
    return e.Meldung();
  }
  // The probe must really create the folder: a valid name alone does not show that the parent can
  // be written to.
  if (::mkdir(ordner.c_str(), 0700) != 0) {
    return "Der Zwischenordner „" + ordner + "“ lässt sich nicht anlegen: " + Systemtext(errno) + ".";
  }
  ::rmdir(ordner.c_str());
  return std::nullopt;
}

// Quelle and Pruefung must be set, as both are dereferenced. A missing starter and an empty own
// path are passed on as a default value and an absent one.
std::unique_ptr<setup::Vorgaenge> Umgebung::Vorgaenge() const {
  return std::make_unique<setup::Vorgaenge>(Ort, (*Quelle)(), *Pruefung, Starter,
                                            StarterInhalt ? *StarterInhalt : setup::StarterInhalt{},
                                            EigenerPfad.empty() ? std::nullopt : std::optional(EigenerPfad));
}

// A coroutine member does not keep its object alive: the environment must exist until the task has
// ended.
Aufgabe<setup::LadeErgebnis> Umgebung::LadeInhaltAsync(std::stop_token abbruch) const {
  // A bad address fails here, before anything is made.
  std::shared_ptr<update::IQuelle> quelle = (*Quelle)();
  // Disposes the source on every way out, whether by return, failed load or exception. It is
  // declared after quelle and so destroyed before it.
  struct Entsorge {
    std::shared_ptr<update::IQuelle>& q;
    ~Entsorge() { q->Dispose(); }
  } entsorge{quelle};

  std::string ordner;
  try {
    ordner = setup::Quelleninhalt::NeuerZwischenordner();
  } catch (const EAFehler& e) {
    co_return Fehlmeldung{e.Meldung()};
  }
  // The parent folder is private to this user, so nobody else can have made this one.
  auto entferne = [&ordner] {
    std::error_code f;
    std::filesystem::remove_all(ordner, f);
  };
  // Declared outside the try block so that the result can be examined after it.
  std::optional<setup::LadeErgebnis> ergebnis;
  try {
    ergebnis = co_await setup::Quelleninhalt::LadeAsync(quelle, Ort.Rid, *Pruefung, ordner, abbruch);
  } catch (...) {
    entferne();
    throw;
  }
  if (!*ergebnis) {
    entferne();
    co_return std::move(*ergebnis);
  }
  auto gehalten = std::make_shared<GehaltenerInhalt>(std::move(*ergebnis).Wert(), ordner);
  // Taken before gehalten is moved from. The returned pointer shows the content but shares
  // ownership of the holder, so the last copy to go destroys the holder, and its destructor
  // removes the folder.
  const setup::Quelleninhalt* roh = gehalten->inhalt.get();
  co_return setup::LadeErgebnis(std::shared_ptr<const setup::Quelleninhalt>(std::move(gehalten), roh));
}

// The unit is chosen by the bytes before rounding: 1,073,741,823 is still below the limit and
// gives "1024,0 MB", one byte more gives "1,0 GB".
std::string Umgebung::Groesse(std::int64_t bytes) {
  constexpr std::int64_t Gib = 1'073'741'824, Mib = 1'048'576;
  std::string text = bytes < Gib ? EineStelle(static_cast<double>(bytes) / Mib) + " MB"
                                 : EineStelle(static_cast<double>(bytes) / Gib) + " GB";
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

// The callables have no printable content, so a fixed word just shows that they are present.
std::string Umgebung::ToString() const {
  auto callable = [](bool da) { return da ? std::optional<std::string>("Fabrik") : std::nullopt; };
  return Druckform("Umgebung")
      .Feld("Ort", Ort)
      .Feld("Quelle", callable(Quelle != nullptr))
      .Feld("Pruefung", Pruefung ? std::optional<std::string>("Paketpruefung") : std::nullopt)
      .Feld("Starter", Starter ? std::optional<std::string>("StarterAufruf") : std::nullopt)
      .Feld("StarterInhalt", callable(StarterInhalt != nullptr))
      .Feld("EigenerPfad", EigenerPfad)
      .Feld("Quellangabe", Quellangabe)
      .Fertig();
}

}  // namespace ostrel::installer
