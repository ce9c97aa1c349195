// Readers of the editor settings of a document view and of the point "einstellungen".

#include <algorithm>

#include "base/text.h"
#include "extensions/leser_hilfen_intern.h"
#include "extensions/manifest_leser_intern.h"
#include "extensions/zeichen.h"

namespace ostrel::extensions::leser {

namespace {

// Reads two kinds of settings with opposite treatment of errors. Editor always returns a result: a
// faulty field keeps its default and at most draws a message. Einstellung returns nothing when the
// key, type, title, default or list of choices is faulty, but merely drops a faulty page. Its
// checks build on each other, since the type decides which JSON kind the default must have, and
// the default must in turn occur among the choices.
constexpr std::size_t HoechstensMerken = 64;
constexpr std::size_t HoechstensWahlwerte = 64;
constexpr std::size_t HoechstensWahlwertZeichen = 128;
constexpr std::size_t HoechstensSeitenstufen = 3;
constexpr std::size_t HoechstensStufenzeichen = 64;
constexpr int HoechsterSeitenrang = 100000;
constexpr std::array<std::string_view, 4> Teilungen = {"oben", "unten", "links", "rechts"};

// A null pointer or a value of another kind simply compares unequal, so callers need no test
// before it.
bool IstTextGleich(const JsonWert* wert, std::string_view text) {
  return wert && wert->IstText() && wert->Text() == text;
}

// The JSON kind a setting type's default must have.
bool PasstZumTyp(const JsonWert& vorgabe, std::string_view typ) {
  if (typ == "bool") return vorgabe.IstWahrheitswert();
  if (typ == "text") return vorgabe.IstText();
  // Number is the fallback for every type name other than bool and text, so the caller must have
  // checked the name against Typen first.
  return vorgabe.IstZahl();
}

}  // namespace

EditorAngaben Editor(const JsonWert& element, Meldungen& meldungen, std::string_view praefix) {
  EditorAngaben angaben;
  if (const JsonWert* vorrang = element.Finde("vorrang")) {
    // Both comparisons require a text, which makes the Text() call in the assignment valid. With
    // "standard" the flag becomes false, with "option" true.
    if (IstTextGleich(vorrang, "standard") || IstTextGleich(vorrang, "option"))
      angaben.NurAufWunsch = vorrang->Text() == "option";
    else
      meldungen.Melde(std::string(praefix) + "„vorrang“ muss standard oder option sein; standard gilt.");
  }
  const JsonWert* binaer = element.Finde("binaer");
  // A value other than true or false counts as false here, without the message that the
  // neighbouring fields give.
  angaben.Binaer = binaer && binaer->IstWahrheitswert() && binaer->Wahrheitswert();
  if (const JsonWert* teilung = element.Finde("teilung")) {
    if (teilung->IstText() && std::find(Teilungen.begin(), Teilungen.end(), teilung->Text()) != Teilungen.end())
      angaben.Teilung = teilung->Text();
    else
      meldungen.Melde(std::string(praefix) + "„teilung“ muss oben, unten, links oder rechts sein; übergangen.");
  }
  if (const JsonWert* merken = element.Finde("merken")) {
    if (merken->IstText() && !merken->Text().empty() && merken->Text().size() <= HoechstensMerken &&
        zeichen::NurNamenszeichen(merken->Text()))
      angaben.Merken = merken->Text();
    else
      meldungen.Melde(std::string(praefix) + "„merken“ muss ein Schlüssel bis " + std::to_string(HoechstensMerken) +
                      " Zeichen sein (Buchstaben, Ziffern, . _ -); übergangen.");
  }
  return angaben;
}

namespace {

// A step with blanks at its edges is refused rather than trimmed: "Editor/Schrift" passes, "Editor
// / Schrift" does not. Length is counted in UTF-16 units.
bool IstSeite(std::string_view pfad) {
  return zeichen::TeileErfuellen(pfad, '/', 1, HoechstensSeitenstufen, [](std::string_view stufe) {
    std::size_t laenge = Utf16Laenge(stufe);
    return laenge >= 1 && laenge <= HoechstensStufenzeichen && Trimme(stufe).size() == stufe.size() &&
           !zeichen::HatSteuerzeichen(stufe);
  });
}

}  // namespace

std::optional<EinstellungsBeitrag> Einstellung(const JsonWert& element, Meldungen& meldungen,
                                                              std::string_view praefix) {
  auto schluessel = Id(element, "schluessel", meldungen, praefix);
  auto typ = Text(element, "typ", meldungen, praefix, true);
  // The type is lowered before the comparison, so "Bool" is accepted and stored as "bool".
  if (typ) typ = KleinInvariant(*typ);
  auto titel = Text(element, "titel", meldungen, praefix, true);
  if (typ && std::find(Typen.begin(), Typen.end(), *typ) == Typen.end()) {
    meldungen.Melde(std::string(praefix) + "„typ“ muss bool, text oder zahl sein.");
    return std::nullopt;
  }
  const JsonWert* vorgabe = element.Finde("vorgabe");
  if (!vorgabe) {
    meldungen.Melde(std::string(praefix) + "„vorgabe“ fehlt.");
    return std::nullopt;
  }
  // A missing type was already reported by Text; it skips this test, and the entry ends at the
  // common check further down.
  if (typ && !PasstZumTyp(*vorgabe, *typ)) {
    meldungen.Melde(std::string(praefix) + "„vorgabe“ passt nicht zum Typ.");
    return std::nullopt;
  }

  ostrel::Liste<std::string> werte;
  if (const JsonWert* w = element.Finde("werte")) {
    std::vector<std::string> texte;
    // The choices must be a non-empty list and the type must be text. A missing type compares
    // unequal to "text" and therefore fails here too.
    bool gut = typ == "text" && w->IstListe() && !w->Elemente().empty() &&
               w->Elemente().size() <= HoechstensWahlwerte;
    for (std::size_t i = 0; gut && i < w->Elemente().size(); ++i) {
      const JsonWert& e = w->Elemente()[i];
      // Comparing with the texts gathered so far refuses duplicates, and the first bad entry ends
      // the loop.
      gut = e.IstText() && !e.Text().empty() && Utf16Laenge(e.Text()) <= HoechstensWahlwertZeichen &&
            std::find(texte.begin(), texte.end(), e.Text()) == texte.end();
      if (gut) texte.push_back(e.Text());
    }
    // The order of the two tests matters: only when gut holds is the type known to be text and the
    // default therefore a text that Text() may read. Choices "a" and "b" with the default "c" are
    // refused.
    if (!gut || std::find(texte.begin(), texte.end(), vorgabe->Text()) == texte.end()) {
      meldungen.Melde(std::string(praefix) + "„werte“ gibt es nur bei text: 1 bis " +
                      std::to_string(HoechstensWahlwerte) + " verschiedene Texte (je 1 bis " +
                      std::to_string(HoechstensWahlwertZeichen) + " Zeichen), darunter die Vorgabe.");
      return std::nullopt;
    }
    werte = MacheListe(std::move(texte));
  }

  std::optional<std::string> seite = Text(element, "seite", meldungen, praefix, false);
  if (seite) {
    // Blanks around the whole path are forgiven and removed before the check; those around inner
    // steps are not. A bad page is dropped and the setting stays.
    seite = Trimme(*seite);
    if (!IstSeite(*seite)) {
      meldungen.Melde(std::string(praefix) + "„seite“ hat 1 bis 3 Stufen, getrennt mit /, je 1 bis 64 Zeichen.");
      seite.reset();
    }
  }
  if (!schluessel || !typ || !titel) return std::nullopt;

  EinstellungsBeitrag beitrag;
  beitrag.Schluessel = std::move(*schluessel);
  // The default is kept as its JSON source text, so a number keeps the spelling of the manifest.
  beitrag.Vorgabe = std::string(meldungen.Roh(*vorgabe));
  beitrag.Titel = std::move(*titel);
  beitrag.Werte = std::move(werte);
  beitrag.Offen = *typ == "text" && hilfen::IstWahr(element, "offen");
  if (seite) {
    if (const JsonWert* rang = element.Finde("seitenrang")) {
      // The rank is read only for a setting with a valid page. It is clamped, so 200000 becomes
      // 100000 and -5 becomes 0; a value that is no 32-bit integer leaves the field's default.
      if (auto zahl = rang->AlsInt32()) beitrag.SeitenRang = std::clamp(*zahl, 0, HoechsterSeitenrang);
    }
  }
  beitrag.Seite = std::move(seite);
  // The type is moved out last because the "offen" line above still reads it.
  beitrag.Typ = std::move(*typ);
  return beitrag;
}

}  // namespace ostrel::extensions::leser
