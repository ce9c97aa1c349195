/*
 * Reads a list of workloads from JSON and returns either every entry or only messages, never a
 * mixture. LiesDatei checks and loads the file, LiesInhalt strips the byte order mark and repairs
 * the encoding, and Lies parses the text and checks the entries one by one. The first two put the
 * path in front of each message. Each of the three applies the size limit itself, so each can be
 * the entry point.
 */
#include "setup/arbeitslasten.h"

#include <cerrno>
#include <fstream>
#include <set>
#include <vector>

#include <sys/stat.h>

#include "base/ascii.h"
#include "base/fehler.h"
#include "base/json.h"
#include "base/text.h"
#include "base/paketkopf.h"
#include "base/systemtext.h"

namespace ostrel::setup {

namespace {

ArbeitslastenErgebnis Nur(std::string meldung) {
  return {MacheListe<Arbeitslast>(), MacheListe<std::string>({std::move(meldung)})};
}

// Only ASCII passes, so the length in bytes is also the length in characters.
bool IstLastId(std::string_view id) {
  if (id.empty() || id.size() > Arbeitslasten::HoechstensIdLaenge) return false;
  for (char c : id) {
    if (!(IstAsciiKleinbuchstabe(c) || IstAsciiZiffer(c) || c == '-')) return false;
  }
  return true;
}

// A key of the wrong JSON type counts as missing.
std::string TextOderLeer(const JsonWert& objekt, std::string_view name) {
  const JsonWert* w = objekt.Finde(name);
  return w && w->IstText() ? w->Text() : std::string();
}

// The entry rules, in their order; the first failing one is the entry's only message.
std::optional<Arbeitslast> LiesEintrag(const JsonWert& e, std::string& meldung) {
  if (!e.IstObjekt()) {
    meldung = "Eine Arbeitslast ist kein Objekt.";
    return std::nullopt;
  }
  Arbeitslast l;
  // A missing id becomes empty text, which IstLastId refuses, so it needs no rule of its own.
  l.Id = TextOderLeer(e, "id");
  if (!IstLastId(l.Id)) {
    meldung = "„" + Kuerze(l.Id, Arbeitslasten::KuerzeAuf) +
              "“ ist keine gültige Kennung einer Arbeitslast (a–z, 0–9, -, höchstens 40).";
    return std::nullopt;
  }
  l.Name = TextOderLeer(e, "name");
  // Counted in UTF-16 units: a character outside the basic plane, such as an emoji, takes two of
  // the 60.
  if (l.Name.empty() || Utf16Laenge(l.Name) > Arbeitslasten::HoechstensNamenslaenge) {
    meldung = "Die Arbeitslast „" + l.Id + "“ braucht einen Namen (höchstens 60 Zeichen).";
    return std::nullopt;
  }
  l.Beschreibung = TextOderLeer(e, "beschreibung");
  if (Utf16Laenge(l.Beschreibung) > Arbeitslasten::HoechstensBeschreibung) {
    meldung = "Die Beschreibung von „" + l.Id + "“ ist länger als 300 Zeichen.";
    return std::nullopt;
  }
  const JsonWert* v = e.Finde("vorgewaehlt");
  // Anything but a JSON true, even the text "true", leaves the workload unselected without a
  // message.
  l.Vorgewaehlt = v && v->IstWahrheitswert() && v->Wahrheitswert();
  std::vector<std::string> plugins;
  // A missing key or one that is not a list gives a workload without plugins, not an error.
  if (const JsonWert* p = e.Finde("plugins"); p && p->IstListe()) {
    // Repeated names still count towards this limit, since they are dropped only below.
    if (p->Elemente().size() > Arbeitslasten::HoechstensPlugins) {
      meldung = "Die Arbeitslast „" + l.Id + "“ hat mehr als " + std::to_string(Arbeitslasten::HoechstensPlugins) +
                " Plugins.";
      return std::nullopt;
    }
    std::set<std::string> gesehen;
    for (const auto& x : p->Elemente()) {
      if (!x.IstText() || !Paketkopf::IstGueltigeId(x.Text())) {
        meldung = "Die Arbeitslast „" + l.Id + "“ nennt ein ungültiges Plugin „" +
                  (x.IstText() ? Kuerze(x.Text(), Arbeitslasten::KuerzeAuf) : std::string()) + "“.";
        return std::nullopt;
      }
      // Keeps the first mention and its place in the order. A repeated plugin is dropped silently,
      // whereas a repeated workload id is an error in Lies.
      if (gesehen.insert(x.Text()).second) plugins.push_back(x.Text());
    }
  }
  l.Plugins = MacheListe(std::move(plugins));
  return l;
}

}  // namespace

ArbeitslastenErgebnis Arbeitslasten::Lies(std::string_view json) {
  // The text can be larger than the file it came from, since U+FFFD takes three bytes in UTF-8 and
  // may stand for a single invalid one. A file within the limit can thus still fail here.
  if (json.size() > HoechstensBytes) return Nur("Die Datei ist grösser als " + std::to_string(HoechstensBytes) + " Bytes.");
  JsonWert wurzel;
  try {
    wurzel = LiesJson(json, JsonOptionen::Nachsichtig(HoechstensTiefe));
  } catch (const JsonFehler& e) {
    return Nur("Kein gültiges JSON: " + e.Meldung());
  }
  const JsonWert* liste = wurzel.IstObjekt() ? wurzel.Finde("arbeitslasten") : nullptr;
  if (!liste || !liste->IstListe()) return Nur("„arbeitslasten“ fehlt oder ist keine Liste.");
  if (liste->Elemente().size() > HoechstensLasten) {
    return Nur("Mehr als " + std::to_string(HoechstensLasten) + " Arbeitslasten.");
  }
  std::vector<Arbeitslast> lasten;
  std::vector<std::string> fehler;
  std::set<std::string> ids;
  // Goes on after a faulty entry, so one pass reports a message for each of them.
  for (const auto& e : liste->Elemente()) {
    std::string meldung;
    auto l = LiesEintrag(e, meldung);
    if (!l) {
      fehler.push_back(std::move(meldung));
    } else if (!ids.insert(l->Id).second) {
      fehler.push_back("Die Arbeitslast „" + l->Id + "“ steht doppelt.");
    } else {
      lasten.push_back(std::move(*l));
    }
  }
  // One faulty entry discards the correct ones too; callers never get a partial list.
  if (!fehler.empty()) return {MacheListe<Arbeitslast>(), MacheListe(std::move(fehler))};
  return {MacheListe(std::move(lasten)), MacheListe<std::string>()};
}

ArbeitslastenErgebnis Arbeitslasten::LiesInhalt(const std::string& pfad, std::string_view bytes) {
  if (bytes.size() > HoechstensBytes) {
    return Nur(pfad + ": grösser als " + std::to_string(HoechstensBytes) + " Bytes.");
  }
  // The mark counts towards the size limit above. Input shorter than three bytes is fine, as
  // substr cuts to what is there.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Byte sequences that are not UTF-8 read as U+FFFD.
  const std::string text = IstGueltigesUtf8(bytes) ? std::string(bytes) : Utf16ZuUtf8(Utf8ZuUtf16(bytes));
  ArbeitslastenErgebnis e = Lies(text);
  if (e.Fehler->empty()) return e;
  std::vector<std::string> fehler;
  for (const auto& f : *e.Fehler) fehler.push_back(pfad + ": " + f);
  return {e.Arbeitslasten, MacheListe(std::move(fehler))};
}

ArbeitslastenErgebnis Arbeitslasten::LiesDatei(const std::string& pfad) {
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Nur(pfad + ": Datei fehlt.");
    return Nur(pfad + ": " + Systemtext(errno) + ".");
  }
  // Directories, pipes and devices count as missing. Sorting them out before opening matters:
  // opening a pipe for reading would wait for a writer. A link to a regular file passes, as stat
  // follows it.
  if (!S_ISREG(st.st_mode)) return Nur(pfad + ": Datei fehlt.");
  if (st.st_size > static_cast<off_t>(HoechstensBytes)) {
    return Nur(pfad + ": grösser als " + std::to_string(HoechstensBytes) + " Bytes.");
  }
  std::ifstream ein(pfad, std::ios::binary);
  std::string bytes;
  if (ein) {
    // One byte more than allowed, so a file that has grown since stat fills the buffer past the
    // limit and LiesInhalt rejects it instead of parsing a truncated text.
    bytes.resize(HoechstensBytes + 1);
    ein.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(ein.gcount()));
  }
  // A file shorter than the buffer sets the fail and end bits together, which is the normal case;
  // failure without the end bit means that opening or reading went wrong.
  if (!ein && !ein.eof()) return Nur(pfad + ": " + Systemtext(errno) + ".");
  return LiesInhalt(pfad, bytes);
}

}  // namespace ostrel::setup
