/*
 * Keeps the list of known faces and answers look-ups from it. Registriere parses each face and
 * Anhaengen stores its entry, dropping the cached answers that the new entry could change. Finde
 * goes the other way: Kandidaten collects a family's entries, Schriftabgleich picks one, Lade
 * parses it if no parsed face is held, and the result is cached. Rueckfall and Kette run Finde
 * over the fixed list of substitute families, and FuerZeichen searches the chain that Kette
 * builds. Code that needs both locks takes sperre_ before kettenzeiger_.
 */
#include "text/schriftbibliothek.h"

#include <algorithm>

#include "base/fehler.h"
#include "text/abgebildete_datei_intern.h"
#include "text/fehlerarten_intern.h"
#include "text/projektschriften.h"
#include "text/schriftabgleich_intern.h"
#include "text/systemschriftordner.h"

namespace ostrel::text {

namespace {

// Registration and first loads absorb these; other kinds reach the caller.
constexpr unsigned Gesichtsfehler = DatenFehler | ArgumentFehlerArt | BereichFehlerArt | UeberlaufFehler;

std::string Deckeltext(std::int32_t deckel) {
  return "Deckel von " + std::to_string(deckel) + " Schriften erreicht; der Rest wird übersprungen.";
}

}  // namespace

// The descriptive fields are copied from the parsed face in either case, so matching works without
// it. When the face is not kept, Lade needs quelle_ and index_ to read it again.
SchriftEintrag::SchriftEintrag(const SchriftPtr& schrift, std::int32_t herkunft, std::string quelle,
                               std::int32_t index, bool behalten)
    : Schrift(behalten ? schrift : nullptr),
      familie_(schrift->get_Familie()),
      stil_(schrift->get_Stil()),
      quelle_(std::move(quelle)),
      gewicht_(schrift->get_Gewicht()),
      breite_(schrift->get_Breite()),
      herkunft_(herkunft),
      index_(index),
      kursiv_(schrift->get_Kursiv()) {}

SchriftEintrag::SchriftEintrag(std::string familie, std::string stil, std::string quelle, std::int32_t gewicht,
                               std::int32_t breite, bool kursiv, std::int32_t herkunft, std::int32_t index)
    : familie_(std::move(familie)),
      stil_(std::move(stil)),
      quelle_(std::move(quelle)),
      gewicht_(gewicht),
      breite_(breite),
      herkunft_(herkunft),
      index_(index),
      kursiv_(kursiv) {}

// The mapping cap is cut to HoechsterAbbilddeckel whatever the caller passes; the other caps are
// taken as given.
Schriftbibliothek::Schriftbibliothek(std::int64_t lesedeckel, std::int32_t dateideckel, std::int32_t schriftdeckel,
                                     std::int64_t abbildschwelle, std::int64_t abbilddeckel)
    : ersatzkette_(Standardersatzkette(Systemschriftordner::get_Aktuelle())),
      kettenspeicher_(std::make_shared<Kettenspeicher>()),
      lesedeckel_(lesedeckel),
      abbildschwelle_(abbildschwelle),
      abbilddeckel_(std::min(abbilddeckel, HoechsterAbbilddeckel)),
      dateideckel_(dateideckel),
      schriftdeckel_(schriftdeckel) {}

const std::shared_ptr<Schriftbibliothek>& Schriftbibliothek::Prozessweit() {
  // The initialiser of a local static runs once, and other threads arriving meanwhile wait until
  // the scan is done. Nothing called from it may call Prozessweit again, since re-entering the
  // initialisation is undefined.
  static const std::shared_ptr<Schriftbibliothek> bibliothek = [] {
    auto b = std::make_shared<Schriftbibliothek>(StandardLesedeckel, StandardDateideckel, StandardSchriftdeckel,
                                                 StandardAbbildschwelle, StandardAbbilddeckel);
    b->DurchsucheSystemschriften();
    Projektschriften::Verbinde(b);
    return b;
  }();
  return bibliothek;
}

// The order is the order of preference, because Kette keeps it and FuerZeichen takes the first
// face that fits. An unlisted number gives an empty list, which leaves Rueckfall only the first
// registered family.
std::vector<std::string> Schriftbibliothek::Standardersatzkette(std::int32_t art) {
  switch (art) {
    case 1:
      return {"Segoe UI",      "Segoe UI Symbol", "Segoe UI Emoji", "Microsoft YaHei", "Yu Gothic UI",
              "Malgun Gothic", "Nirmala UI",      "Leelawadee UI",  "Ebrima"};
    case 2:
      return {"Noto Sans",        "DejaVu Sans",          "Noto Sans CJK SC", "Noto Sans Arabic",
              "Noto Sans Hebrew", "Noto Sans Devanagari", "Noto Sans Thai",   "Noto Color Emoji"};
    case 3:
    case 4:
      return {"Helvetica Neue", "Apple Symbols", "PingFang SC", "Hiragino Sans",    "Apple SD Gothic Neo",
              "Geeza Pro",      "Kohinoor Devanagari",          "Thonburi",         "Apple Color Emoji"};
    case 5:
      return {"Roboto",           "Noto Sans Symbols",    "Noto Sans CJK JP", "Noto Naskh Arabic",
              "Noto Sans Hebrew", "Noto Sans Devanagari", "Noto Sans Thai",   "Noto Color Emoji"};
    default:
      return {};
  }
}

// ----- Messages ------------------------------------------------------------------------

void Schriftbibliothek::Melde(const std::string& quelle, const std::string& text) {
  std::lock_guard sperre(sperre_);
  MeldeUnterSperre(quelle, text);
}

// The caller must hold sperre_. The first 1000 messages are stored, the next one is replaced by
// the suppression note, and later ones are dropped, so the list ends at 1001 elements.
void Schriftbibliothek::MeldeUnterSperre(const std::string& quelle, const std::string& text) {
  if (meldungen_.size() < HoechstensMeldungen) {
    meldungen_.push_back({quelle, text});
  } else if (!unterdrueckt_) {
    meldungen_.push_back({quelle, std::string(UnterdruecktMeldung)});
    unterdrueckt_ = true;
  }
}

std::vector<SchriftMeldung> Schriftbibliothek::get_Meldungen() {
  std::lock_guard sperre(sperre_);
  return meldungen_;
}

std::vector<SchriftEintragPtr> Schriftbibliothek::get_Eintraege() {
  std::lock_guard sperre(sperre_);
  return eintraege_;
}

bool Schriftbibliothek::EintraegeVoll() {
  std::lock_guard sperre(sperre_);
  // A negative cap counts as 0; cast directly to size_t it would become a huge number and never be
  // reached.
  return eintraege_.size() >= static_cast<std::size_t>(std::max(schriftdeckel_, 0));
}

// ----- Registration ----------------------------------------------------------------------

std::int32_t Schriftbibliothek::Registriere(const fonts::Schriftdaten& daten, const std::string& quelle,
                                            std::int32_t herkunft, bool behalten) {
  std::int32_t anzahl = 0;
  try {
    anzahl = Schrift::AnzahlInSammlung(daten.Bytes());
  } catch (const ObjektEntsorgt&) {
    // A disposed source is passed on to the caller instead of becoming a message.
    throw;
  } catch (const Fehler& e) {
    Melde(quelle, e.Meldung());
    return 0;
  }
  std::int32_t registriert = 0;
  // A face that fails costs only itself: if index 2 of a collection of four does not parse, the
  // message names the source with " #2", the entries keep the indices 0, 1 and 3, and the result
  // is 3. A full list ends the loop, as the remaining faces would be refused too; Anhaengen has
  // already written that message.
  for (std::int32_t i = 0; i < anzahl; ++i) {
    try {
      auto schrift = Schrift::Laden(daten, i);
      if (!Anhaengen(std::make_shared<SchriftEintrag>(schrift, herkunft, quelle, i, behalten), quelle))
        return registriert;
      ++registriert;
    } catch (const std::exception& e) {
      if (!GehoertZu(e, Gesichtsfehler)) throw;
      Melde(anzahl == 1 ? quelle : quelle + " #" + std::to_string(i), e.what());
    }
  }
  return registriert;
}

bool Schriftbibliothek::Anhaengen(SchriftEintragPtr eintrag, const std::string& quelle) {
  std::lock_guard sperre(sperre_);
  if (eintraege_.size() >= static_cast<std::size_t>(std::max(schriftdeckel_, 0))) {
    MeldeUnterSperre(quelle, Deckeltext(schriftdeckel_));
    return false;
  }
  eintraege_.push_back(std::move(eintrag));
  // Any cached answer may be outdated now, including a stored null for a family that has just
  // arrived.
  suchspeicher_.clear();
  std::lock_guard zeiger(kettenzeiger_);
  // The store is replaced, not cleared: a Kette call still building from the old entries holds the
  // old store and writes its result there, where later calls no longer look.
  kettenspeicher_ = std::make_shared<Kettenspeicher>();
  return true;
}

// ----- Look-ups --------------------------------------------------------------------------

std::vector<SchriftEintragPtr> Schriftbibliothek::Kandidaten(std::string_view familie, std::int32_t herkunft) {
  std::lock_guard sperre(sperre_);
  std::vector<SchriftEintragPtr> treffer;
  // Entries marked Defekt are left out, so a file that failed to load is not tried again by later
  // searches.
  for (const auto& e : eintraege_)
    if (e->get_Herkunft() == herkunft && !e->Defekt && GleichOhneFall(e->get_Familie(), familie))
      treffer.push_back(e);
  return treffer;
}

SchriftPtr Schriftbibliothek::Lade(const SchriftEintragPtr& eintrag) {
  if (!eintrag) throw NullArgumentFehler("eintrag");
  // Holding the lock through the read means that two threads asking for the same entry parse it
  // once; the second finds the stored face.
  std::lock_guard sperre(sperre_);
  if (eintrag->Schrift) return eintrag->Schrift;
  std::shared_ptr<AbgebildeteDatei> besitzer;
  const auto daten = LeseDatei(eintrag->get_Quelle(), besitzer);
  if (!daten) {
    eintrag->Defekt = true;
    return nullptr;
  }
  try {
    // The face keeps its bytes, and with them the mapping, for good.
    eintrag->Schrift = Schrift::Laden(*daten, eintrag->get_Index());
    return eintrag->Schrift;
  } catch (const std::exception& e) {
    if (!GehoertZu(e, Gesichtsfehler)) throw;
    // No face took over the bytes, so the mapping is released here.
    if (besitzer) besitzer->Dispose();
    MeldeUnterSperre(eintrag->get_Quelle(), e.what());
    eintrag->Defekt = true;
    return nullptr;
  }
}

SchriftPtr Schriftbibliothek::Finde(std::string_view familie, std::int32_t gewicht, std::int32_t breite, bool kursiv) {
  std::lock_guard sperre(sperre_);
  // Clamping comes before the key is built, so requests for weight 0 and weight 1 share one cache
  // entry.
  gewicht = std::clamp(gewicht, 1, 1000);
  breite = std::clamp(breite, 1, 9);
  const Anfrage anfrage{gewicht, breite, kursiv};
  auto familienspeicher = suchspeicher_.find(familie);
  if (familienspeicher == suchspeicher_.end())
    familienspeicher = suchspeicher_.emplace(std::string(familie), std::map<Anfrage, SchriftPtr>{}).first;
  // A stored null is an answer as well: a family without a usable face is not searched again until
  // a registration clears the cache.
  if (auto t = familienspeicher->second.find(anfrage); t != familienspeicher->second.end()) return t->second;

  auto kandidaten = Kandidaten(familie, 0);
  // System entries are considered only if the project has no usable entry of that family.
  if (kandidaten.empty()) kandidaten = Kandidaten(familie, 1);
  SchriftPtr ergebnis;
  while (!ergebnis && !kandidaten.empty()) {
    // Waehle strips the list it is given, so it gets a copy and the full list stays for another
    // round. If the chosen face does not load, only that one is removed: with a broken 700 and a
    // good 400, a request for 700 ends at 400.
    auto kopie = kandidaten;
    const auto gewaehlt = Schriftabgleich::Waehle(kopie, gewicht, breite, kursiv);
    if (!gewaehlt) break;
    ergebnis = Lade(gewaehlt);
    std::erase(kandidaten, gewaehlt);
  }
  if (ergebnis && !ergebnis->get_Achsen().empty()) {
    // The face in the file is variable, so the request is turned into axis values and the instance
    // is what gets cached.
    const auto werte = ergebnis->AchswerteFuer(gewicht, breite, kursiv);
    ergebnis = ergebnis->Instanz(&werte);
  }
  // A registration meanwhile (on this thread, through a load) cleared the cache; the
  // family's map is looked up again rather than through the old iterator.
  suchspeicher_[std::string(familie)][anfrage] = ergebnis;
  return ergebnis;
}

SchriftPtr Schriftbibliothek::Rueckfall(std::int32_t gewicht, std::int32_t breite, bool kursiv) {
  for (const auto& familie : ersatzkette_)
    if (auto s = Finde(familie, gewicht, breite, kursiv)) return s;
  std::string erste;
  {
    std::lock_guard sperre(sperre_);
    if (eintraege_.empty()) return nullptr;
    // Last resort is the family registered first. The result is still null if none of its faces
    // loads.
    erste = eintraege_.front()->get_Familie();
  }
  return Finde(erste, gewicht, breite, kursiv);
}

std::shared_ptr<Schriftbibliothek::Kettenspeicher> Schriftbibliothek::AktuelleKetten() {
  std::lock_guard zeiger(kettenzeiger_);
  return kettenspeicher_;
}

std::shared_ptr<const std::vector<SchriftPtr>> Schriftbibliothek::Kette(const SchriftPtr& schrift) {
  if (!schrift) throw NullArgumentFehler("schrift");
  // The key holds only weight, width and slant, so faces of different families with the same three
  // values share one chain.
  const Anfrage anfrage{schrift->get_Gewicht(), schrift->get_Breite(), schrift->get_Kursiv()};
  const auto speicher = AktuelleKetten();
  {
    // This lock is released before Finde runs, so a slow load does not block readers of finished
    // chains. Two threads may then build the same chain; emplace keeps the first and both return
    // it.
    std::lock_guard sperre(speicher->sperre);
    if (auto t = speicher->ketten.find(anfrage); t != speicher->ketten.end()) return t->second;
  }
  auto kette = std::make_shared<std::vector<SchriftPtr>>();
  // Families without a result are skipped, so the chain contains no null and may be empty.
  for (const auto& familie : ersatzkette_)
    if (auto s = Finde(familie, std::get<0>(anfrage), std::get<1>(anfrage), std::get<2>(anfrage)))
      kette->push_back(std::move(s));
  std::lock_guard sperre(speicher->sperre);
  return speicher->ketten.emplace(anfrage, std::move(kette)).first->second;
}

bool Schriftbibliothek::HatFarbglyphen(const Schrift& s) { return s.get_Farbart() > 0 || !s.get_Stufen().empty(); }

SchriftPtr Schriftbibliothek::FuerZeichen(std::int32_t codepoint, const SchriftPtr& gewaehlt) {
  if (!gewaehlt) throw NullArgumentFehler("gewaehlt");
  // Held by name: a range-for over *Kette(…) would outlive the temporary that owns the chain.
  if (IstEmojiDarstellung(codepoint) && !HatFarbglyphen(*gewaehlt)) {
    // For an emoji a colour face from the chain wins even when the chosen face could draw the
    // character itself. If none can, the ordinary search below follows.
    const auto kette = Kette(gewaehlt);
    for (const auto& s : *kette)
      if (HatFarbglyphen(*s) && s->KannZeichnen(codepoint)) return s;
  }
  if (gewaehlt->KannZeichnen(codepoint)) return gewaehlt;
  const auto kette = Kette(gewaehlt);
  for (const auto& s : *kette)
    if (s->KannZeichnen(codepoint)) return s;
  // Nobody can draw the character, so the chosen face is returned although it cannot either.
  return gewaehlt;
}

}  // namespace ostrel::text
