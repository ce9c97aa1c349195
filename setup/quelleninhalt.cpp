#include "setup/quelleninhalt.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include "base/fehler.h"
#include "base/kennung.h"
#include "base/pool.h"
#include "base/text.h"
#include "extensions/manifest_leser.h"
#include "packages/paketinhalt.h"
#include "setup/installationsplan.h"
#include "base/dateien.h"
#include "base/sha256.h"
#include "base/systemtext.h"

namespace ostrel::setup {

namespace {

constexpr std::string_view ArbeitslastenPfad = "installer/arbeitslasten.json";
constexpr std::string_view PluginDatei = "/erweiterung.json";
constexpr std::string_view ZwischenName = "ostrel-studio-installer";
constexpr std::size_t Lesestueck = 64 * 1024;

[[noreturn]] void WirfEA(const std::string& was, int nummer) {
  std::string text = "„" + was + "“: " + Systemtext(nummer) + ".";
  if (nummer == EACCES || nummer == EPERM) throw ZugriffVerweigert(text);
  throw EAFehler(text);
}

// A folder that must be ours alone: a real folder (no link), owned by this user, closed
// to everyone else.
void PruefePrivat(const std::string& ordner) {
  struct stat st {};
  if (::lstat(ordner.c_str(), &st) != 0) WirfEA(ordner, errno);
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    throw ZugriffVerweigert("Der Ordner „" + ordner +
                            "“ ist kein privater Ordner dieses Benutzers – nicht ausgeführt.");
  }
}

// Creates missing parents (mode 0700), then the folder itself exclusively. Whatever is
// already at the folder's place, a link included, is refused: mkdir does not follow it.
std::optional<std::string> ErzeugeZwischenordner(const std::string& ordner) {
  const std::filesystem::path p = std::filesystem::absolute(ordner);
  ErzeugeOrdnerPrivat(p.parent_path().string());
  if (::mkdir(p.c_str(), 0700) != 0) {
    if (errno == EEXIST) return "Der Zwischenordner „" + ordner + "“ besteht schon – nicht ausgeführt.";
    WirfEA(ordner, errno);
  }
  PruefePrivat(p.string());
  return std::nullopt;
}

// The bytes of a fetched file, read once through one open descriptor: the length and
// the SHA-256 are checked on exactly the bytes that the reader then parses, so nothing
// can change the file between the check and the use. Only the first `behalte` bytes are
// kept (the readers refuse longer files by their length alone).
struct Gelesen {
  std::int64_t laenge = 0;
  std::string sha256;
  std::string bytes;
};

Gelesen LiesGeprueft(const std::string& pfad, std::int64_t erwartet, std::size_t behalte,
                     const std::stop_token& abbruch) {
  const int fd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) WirfEA(pfad, errno);
  struct Schliesse {
    int fd;
    ~Schliesse() { ::close(fd); }
  } schliesse{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) WirfEA(pfad, errno);
  // A copy of the wrong length is refused on its length alone, before any hashing.
  if (!S_ISREG(st.st_mode) || st.st_size != erwartet) return {static_cast<std::int64_t>(st.st_size), {}, {}};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (!ctx || EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) != 1) {
    EVP_MD_CTX_free(ctx);
    throw KryptoFehler("SHA-256 ist nicht verfügbar.");
  }
  Gelesen g;
  std::vector<char> puffer(Lesestueck);
  for (;;) {
    WirfWennAbgebrochen(abbruch);
    const ssize_t n = ::read(fd, puffer.data(), puffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int nummer = errno;
      EVP_MD_CTX_free(ctx);
      WirfEA(pfad, nummer);
    }
    if (n == 0) break;
    EVP_DigestUpdate(ctx, puffer.data(), static_cast<std::size_t>(n));
    if (g.bytes.size() < behalte) {
      g.bytes.append(puffer.data(), std::min<std::size_t>(static_cast<std::size_t>(n), behalte - g.bytes.size()));
    }
    g.laenge += n;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int dlen = 0;
  EVP_DigestFinal_ex(ctx, digest, &dlen);
  EVP_MD_CTX_free(ctx);
  static constexpr char hex[] = "0123456789abcdef";
  for (unsigned int i = 0; i < dlen; ++i) {
    g.sha256 += hex[digest[i] >> 4];
    g.sha256 += hex[digest[i] & 15];
  }
  return g;
}

// The manifest reader's folder form, on bytes already read: the same path prefix, the
// same size limit, UTF-8 unless a byte-order mark names UTF-16.
extensions::ManifestErgebnis LiesPluginManifest(const std::string& ordner, const std::string& pfad,
                                                std::string_view bytes, std::int64_t laenge) {
  using extensions::ManifestLeser;
  if (laenge > static_cast<std::int64_t>(ManifestLeser::HoechstensBytes)) {
    return ManifestLeser::Fehler(pfad + ": grösser als " + std::to_string(ManifestLeser::HoechstensBytes) + " Bytes.");
  }
  std::string text;
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    const bool le = bytes[0] == '\xFF';
    std::u16string u;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
      u.push_back(static_cast<char16_t>(le ? (a | (b << 8)) : ((a << 8) | b)));
    }
    if (bytes.size() % 2) u.push_back(u'\uFFFD');
    text = Utf16ZuUtf8(u);
  } else {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    text = IstGueltigesUtf8(bytes) ? std::string(bytes) : Utf16ZuUtf8(Utf8ZuUtf16(bytes));
  }
  extensions::ManifestErgebnis e = ManifestLeser::Lies(text, ordner);
  std::vector<std::string> fehler;
  for (const auto& f : *e.Fehler) fehler.push_back(pfad + ": " + f);
  e.Fehler = MacheListe(std::move(fehler));
  return e;
}

// One file the choice needs: the workloads file or a plugin manifest, and where its copy goes.
struct Gewaehlt {
  const update::ManifestDatei* datei;
  bool istLasten;
  std::string ziel;
};

// What fetching and checking one such file gave. A text or an error ends the load when
// its turn comes; otherwise the workloads or the plugin manifest that was read.
struct Ausgang {
  std::optional<std::string> fehler;
  std::exception_ptr ausnahme;
  Liste<Arbeitslast> lasten;
  std::optional<extensions::ManifestErgebnis> plugin;
};

// Creates the folders of the picked files in list order. Folders made side by side in
// one parent wait for each other on its lock and come out slower than one after the
// other, so this runs on one thread before the fetches. Returns the index of the first
// file whose folder failed and the error, so that it is judged in its turn.
std::pair<std::size_t, std::exception_ptr> ErzeugeOrdnerDerDateien(const std::vector<Gewaehlt>& gewaehlt,
                                                                   const std::stop_token& abbruch) {
  std::string zuletzt;
  for (std::size_t i = 0; i < gewaehlt.size(); ++i) {
    try {
      WirfWennAbgebrochen(abbruch);
      std::string eltern = Elternordner(gewaehlt[i].ziel);
      if (eltern == zuletzt) continue;
      ErzeugeOrdner(eltern);
      zuletzt = std::move(eltern);
    } catch (...) {
      return {i, std::current_exception()};
    }
  }
  return {gewaehlt.size(), nullptr};
}

// Fetches, checks and reads the i-th picked file. Files are judged in list order and the
// first failure ends the load, so once a file failed, no later one is worth fetching:
// `ersterHalt` holds the lowest index that failed so far. Nothing escapes: an error
// counts only if no earlier file ended the load.
Aufgabe<Ausgang> HoleGewaehlt(update::IQuelle& q, const Gewaehlt& g, std::size_t i,
                              std::atomic<std::size_t>& ersterHalt, std::stop_token abbruch) {
  Ausgang a;
  if (ersterHalt.load(std::memory_order_relaxed) <= i) co_return a;
  const update::ManifestDatei& d = *g.datei;
  try {
    WirfWennAbgebrochen(abbruch);
    // The signed manifest fixes the size: a longer body is cut off at it.
    if (!co_await q.HolenAsync("dateien/" + d.Sha256, g.ziel, abbruch, d.Groesse)) {
      a.fehler = d.Pfad + " liess sich nicht laden.";
    } else {
      // The reading below blocks; a source may complete its fetch on a thread of its own.
      if (!Pool::Global().ImPool()) co_await AufPool();
      const std::size_t behalte =
          (g.istLasten ? Arbeitslasten::HoechstensBytes : extensions::ManifestLeser::HoechstensBytes) + 1;
      const Gelesen gelesen = LiesGeprueft(g.ziel, d.Groesse, behalte, abbruch);
      if (gelesen.laenge != d.Groesse || gelesen.sha256 != d.Sha256) {
        a.fehler = d.Pfad + " hat die falsche Prüfsumme.";
      } else if (g.istLasten) {
        const ArbeitslastenErgebnis e = Arbeitslasten::LiesInhalt(g.ziel, gelesen.bytes);
        if (!e.Fehler->empty()) a.fehler = Verkette(*e.Fehler, " ");
        a.lasten = e.Arbeitslasten;
      } else {
        a.plugin = LiesPluginManifest(Elternordner(g.ziel), g.ziel, gelesen.bytes, gelesen.laenge);
      }
    }
  } catch (...) {
    a.ausnahme = std::current_exception();
  }
  if (a.fehler || a.ausnahme) {
    std::size_t bisher = ersterHalt.load(std::memory_order_relaxed);
    while (i < bisher && !ersterHalt.compare_exchange_weak(bisher, i, std::memory_order_relaxed)) {
    }
  }
  co_return a;
}

LadeErgebnis Fehlschlag(std::string text) { return Fehlmeldung{std::move(text)}; }

Aufgabe<LadeErgebnis> Lade(std::shared_ptr<update::IQuelle> q, std::string rid, update::Paketpruefung pruefung,
                           std::string ordner, std::stop_token abbruch) {
  update::ZielAntwort ziel = co_await q->ZielAsync(rid, abbruch);
  if (!ziel.Auftrag) {
    co_return Fehlschlag(ziel.Beantwortet ? "Die Quelle nennt keine Fassung für " + rid + "."
                                          : std::string("Die Quelle ist nicht erreichbar."));
  }
  const update::FassungsAuftrag auftrag = *ziel.Auftrag;
  const std::string& fassung = auftrag.Fassung;
  if (!auftrag.Einzeldateien) co_return Fehlschlag("Die Fassung " + fassung + " liegt nicht als Einzeldateien vor.");

  if (auto f = co_await Lauf([&] { return ErzeugeZwischenordner(ordner); }, abbruch)) co_return Fehlschlag(*f);

  const std::string zip = Verbinde(ordner, "manifest.zip");
  if (!co_await q->HolenAsync(auftrag.Url, zip, abbruch,
                              static_cast<std::int64_t>(packages::Paketinhalt::HoechstensPaket))) {
    co_return Fehlschlag("Das Manifest der Fassung " + fassung + " liess sich nicht laden.");
  }
  const std::string sha = co_await Lauf([&] { return Sha256Datei(zip, abbruch); }, abbruch);
  if (!GleichOhneFall(sha, auftrag.Sha256)) co_return Fehlschlag("Manifest " + fassung + ": Prüfsumme stimmt nicht.");
  if (auto t = co_await Lauf([&] { return pruefung(zip, auftrag, rid, sha); }, abbruch)) {
    co_return Fehlschlag("Manifest " + fassung + ": " + *t);
  }
  Resultat<update::Fassungsmanifest> manifest =
      co_await Lauf([&] { return update::Fassungsbau::LiesManifest(zip); }, abbruch);
  if (!manifest) co_return Fehlschlag("Manifest " + fassung + ": " + manifest.Meldung());
  const auto dateien = manifest->DateienFuer(rid);
  if (manifest->Fassung != fassung || !dateien) {
    co_return Fehlschlag("Die Fassung " + fassung + " gibt es nicht für " + rid + ".");
  }

  // The files the choice needs, in list order; fetched and checked side by side, then
  // judged in that order.
  std::vector<Gewaehlt> gewaehlt;
  for (const auto& d : *dateien) {
    const bool istLasten = d.Pfad == ArbeitslastenPfad;
    if (!istLasten) {
      // Most of the list are other files; only the ending is cheap to look at first.
      if (!std::string_view(d.Pfad).ends_with(PluginDatei)) continue;
      const auto id = Installationsplan::PluginVon(d.Pfad);
      if (!id || d.Pfad != Installationsplan::Ordner(*id) + std::string(PluginDatei)) continue;
    }
    gewaehlt.push_back({&d, istLasten, Verbinde(Verbinde(ordner, "dateien"), d.Pfad)});
  }
  auto [ordnerHalt, ordnerFehler] = co_await Lauf([&] { return ErzeugeOrdnerDerDateien(gewaehlt, abbruch); });
  std::atomic<std::size_t> ersterHalt{ordnerHalt};
  std::vector<Aufgabe<Ausgang>> aufgaben;
  aufgaben.reserve(gewaehlt.size());
  for (std::size_t i = 0; i < gewaehlt.size(); ++i) aufgaben.push_back(HoleGewaehlt(*q, gewaehlt[i], i, ersterHalt, abbruch));
  std::vector<Ausgang> ausgaenge = co_await WennAlle(std::move(aufgaben), update::Ablage::Gleichzeitig());
  if (ordnerFehler) ausgaenge[ordnerHalt].ausnahme = ordnerFehler;

  Liste<Arbeitslast> lasten = MacheListe<Arbeitslast>();
  std::vector<std::pair<std::string, extensions::ManifestErgebnis>> plugins;
  for (std::size_t i = 0; i < ausgaenge.size(); ++i) {
    Ausgang& a = ausgaenge[i];
    if (a.ausnahme) std::rethrow_exception(a.ausnahme);
    if (a.fehler) co_return Fehlschlag(std::move(*a.fehler));
    if (gewaehlt[i].istLasten) {
      lasten = a.lasten;
    } else {
      plugins.emplace_back(Elternordner(gewaehlt[i].ziel), std::move(*a.plugin));
    }
  }
  const PluginKatalog::Ergebnis katalog = PluginKatalog::AusManifesten(plugins);
  if (!katalog.Fehler->empty()) co_return Fehlschlag(Verkette(*katalog.Fehler, " "));

  auto inhalt = std::make_shared<Quelleninhalt>(
      Quelleninhalt{fassung, auftrag, zip, std::move(*manifest), std::move(lasten), katalog.Katalog});
  co_return LadeErgebnis(std::shared_ptr<const Quelleninhalt>(std::move(inhalt)));
}

}  // namespace

Aufgabe<LadeErgebnis> Quelleninhalt::LadeAsync(std::shared_ptr<update::IQuelle> q, std::string rid,
                                               update::Paketpruefung pruefung, std::string ordner,
                                               std::stop_token abbruch) {
  if (!q) throw NullArgumentFehler("q");
  if (!pruefung) throw NullArgumentFehler("pruefung");
  try {
    co_return co_await Lade(std::move(q), std::move(rid), std::move(pruefung), std::move(ordner), abbruch);
  } catch (const EAFehler& e) {
    co_return Fehlschlag(e.Meldung());
  }
}

namespace {
// A temporary folder that others may write into (the shared /tmp) would let another
// user make our folder first and so block every load: only a folder of the user's own,
// or one that does not exist yet, will do.
bool IstEigeneBasis(const char* ordner) {
  if (!ordner || !*ordner) return false;
  struct stat st {};
  if (::stat(ordner, &st) != 0) return errno == ENOENT;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}
}  // namespace

std::string Quelleninhalt::NeuerZwischenordner() {
  std::string basis;
  if (const char* t = std::getenv("TMPDIR"); IstEigeneBasis(t)) {
    basis = t;
  } else if (const char* r = std::getenv("XDG_RUNTIME_DIR"); IstEigeneBasis(r)) {
    basis = r;
  } else if (const char* c = std::getenv("XDG_CACHE_HOME"); c && *c) {
    basis = c;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    basis = std::string(h) + "/.cache";
  } else {
    throw EAFehler("Der Benutzerordner ist unbekannt.");
  }
  const std::string eltern = Verbinde(basis, ZwischenName);
  ErzeugeOrdnerPrivat(eltern);
  // In a shared temporary folder someone else may have made this folder first.
  PruefePrivat(std::filesystem::absolute(eltern).string());
  return Verbinde(eltern, NeueKennung());
}

std::string Quelleninhalt::ToString() const {
  return Druckform("Quelleninhalt")
      .Feld("Fassung", Fassung)
      .Feld("Auftrag", Auftrag)
      .Feld("ManifestZip", ManifestZip)
      .Feld("Manifest", Manifest)
      .Feld("Lasten", Lasten)
      .Feld("Katalog", Katalog)
      .Fertig();
}

}  // namespace ostrel::setup
