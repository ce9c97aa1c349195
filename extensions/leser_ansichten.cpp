// Entry reader of the point "ansichten": views with their area and kind, the columns
// and filters of list and grid views, and the extensions of editor views.

#include <algorithm>

#include "base/text.h"
#include "extensions/leser_hilfen_intern.h"
#include "extensions/manifest_leser_intern.h"

namespace ostrel::extensions::leser {

using hilfen::Feld;
using hilfen::IstWahr;

namespace {

// Stands before the name of a window. The prefix alone is no area: Ansicht also demands at least
// one character after it.
constexpr std::string_view Eigenschaftsvorsatz = "eigenschaften:";



// Compares exactly, so callers must first bring the text into the spelling of the table.
template <std::size_t N>
bool Enthaelt(const std::array<std::string_view, N>& tabelle, std::string_view text) {
  return std::find(tabelle.begin(), tabelle.end(), text) != tabelle.end();
}

// Returns null when the view must be refused, with the message already written. One bad column
// refuses the whole list, and a missing list counts as bad, because a list or grid view needs at
// least one column.
ostrel::Liste<ListenSpalte> Spalten(const JsonWert& element, Meldungen& meldungen,
                                                   std::string_view praefix) {
  using G = ListenGrenzen;
  const JsonWert* wert = element.Finde("spalten");
  if (!wert || !wert->IstListe() || wert->Elemente().empty() || wert->Elemente().size() > G::HoechstensSpalten) {
    meldungen.Melde(Feld(praefix, "spalten") + " muss eine Liste mit 1 bis " + std::to_string(G::HoechstensSpalten) +
                    " Spalten sein.");
    return nullptr;
  }
  const std::string innen = Feld(praefix, "spalten") + ": ";
  std::vector<ListenSpalte> spalten;
  for (const JsonWert& s : wert->Elemente()) {
    std::optional<std::string> id;
    // An entry that is no object leaves id empty and so falls into the same refusal as a missing
    // id.
    if (s.IstObjekt()) id = Text(s, "id", meldungen, innen, true);
    if (!id || Utf16Laenge(*id) > G::HoechstensKennung) {
      meldungen.Melde(innen + "jede Spalte braucht eine „id“.");
      return nullptr;
    }
    // Compares with the columns already taken over, so the second of two equal ids is the one that
    // fails. Upper and lower case count as different.
    if (std::any_of(spalten.begin(), spalten.end(), [&](const ListenSpalte& f) { return f.Id == *id; })) {
      meldungen.Melde(innen + "die Kennung " + Kurz(*id) + " kommt zweimal vor.");
      return nullptr;
    }
    ListenSpalte spalte;
    spalte.Id = std::move(*id);
    spalte.Titel = Text(s, "titel", meldungen, praefix, false).value_or("");
    if (const JsonWert* breite = s.Finde("breite")) {
      auto zahl = breite->AlsInt32();
      // A width that is no whole number from 1 to 4000 is ignored without a message: 4000 is kept,
      // while 0 and 4001 leave Breite without a value.
      if (zahl && *zahl >= 1 && *zahl <= G::HoechstensBreite) spalte.Breite = *zahl;
    }
    spalte.Rechts = IstWahr(s, "rechts");
    spalte.Bearbeitbar = IstWahr(s, "bearbeitbar");
    spalte.Haken = IstWahr(s, "haken");
    const JsonWert* sortierbar = s.Finde("sortierbar");
    // Columns can be sorted unless the manifest says false outright; a missing field, 0 or the
    // text "false" leaves this true.
    spalte.Sortierbar = !(sortierbar && sortierbar->IstWahrheitswert() && !sortierbar->Wahrheitswert());
    spalten.push_back(std::move(spalte));
  }
  return MacheListe(std::move(spalten));
}

// Unlike the columns, filters may be absent: that gives an empty list, while null means that the
// view must be refused. Callers have to keep the two apart.
ostrel::Liste<ListenFilter> Filter(const JsonWert& element, Meldungen& meldungen,
                                                  std::string_view praefix) {
  using G = ListenGrenzen;
  const JsonWert* wert = element.Finde("filter");
  if (!wert) return LeereListe<ListenFilter>();
  if (!wert->IstListe() || wert->Elemente().size() > G::HoechstensFilter) {
    meldungen.Melde(Feld(praefix, "filter") + " muss eine Liste mit höchstens " +
                    std::to_string(G::HoechstensFilter) + " Einträgen sein.");
    return nullptr;
  }
  const std::string innen = Feld(praefix, "filter") + ": ";
  std::vector<ListenFilter> filter;
  for (const JsonWert& f : wert->Elemente()) {
    std::optional<std::string> id;
    if (f.IstObjekt()) id = Text(f, "id", meldungen, innen, true);
    if (!id || Utf16Laenge(*id) > G::HoechstensKennung ||
        std::any_of(filter.begin(), filter.end(), [&](const ListenFilter& e) { return e.Id == *id; })) {
      meldungen.Melde(innen + "jeder Eintrag braucht eine eigene „id“.");
      return nullptr;
    }
    ListenFilter eintrag;
    eintrag.Id = std::move(*id);
    eintrag.Kurzinfo = Text(f, "kurzinfo", meldungen, praefix, false);
    const JsonWert* vorgabe = f.Finde("vorgabe");
    // The presence of "werte" decides the kind: with it the filter is a choice among texts,
    // without it a switch whose Werte stays null.
    if (const JsonWert* werte = f.Finde("werte")) {
      // The list test comes first, since the following tests read the elements. One empty or
      // overlong text refuses all the values.
      bool gut = werte->IstListe() && !werte->Elemente().empty() && werte->Elemente().size() <= G::HoechstensWerte &&
                 std::all_of(werte->Elemente().begin(), werte->Elemente().end(), [](const JsonWert& w) {
                   return w.IstText() && !w.Text().empty() && Utf16Laenge(w.Text()) <= G::HoechstensWertZeichen;
                 });
      if (!gut) {
        meldungen.Melde(Feld(praefix, "filter") + " " + Kurz(eintrag.Id) + ": „werte“ muss 1 bis " +
                        std::to_string(G::HoechstensWerte) + " Texte haben.");
        return nullptr;
      }
      std::vector<std::string> texte;
      for (const JsonWert& w : werte->Elemente()) texte.push_back(w.Text());
      std::optional<std::int32_t> index = vorgabe ? vorgabe->AlsInt32() : std::nullopt;
      // The default of a choice is an index, stored as text. With three values, 2 gives "2", while
      // 3, -1 or a missing default gives "0".
      if (!index || *index < 0 || static_cast<std::size_t>(*index) >= texte.size()) index = 0;
      eintrag.Vorgabe = std::to_string(*index);
      eintrag.Werte = MacheListe(std::move(texte));
    } else {
      eintrag.Titel = Text(f, "titel", meldungen, innen, true);
      // A switch needs a title, and without one the view is refused. Its default is "true" unless
      // the manifest says false outright.
      if (!eintrag.Titel) return nullptr;
      eintrag.Vorgabe = (vorgabe && vorgabe->IstWahrheitswert() && !vorgabe->Wahrheitswert()) ? "false" : "true";
    }
    filter.push_back(std::move(eintrag));
  }
  return MacheListe(std::move(filter));
}

}  // namespace

// Reads the four needed fields first and goes on even if one is missing, so that one pass can
// report further mistakes; the missing ones refuse the view only at the end. Contradictions
// between area, kind and lists refuse it at once.
std::optional<AnsichtsBeitrag> Ansicht(const JsonWert& element, Meldungen& meldungen,
                                                      std::string_view praefix) {
  auto id = Id(element, "id", meldungen, praefix);
  auto titel = Text(element, "titel", meldungen, praefix, true);
  auto ort = Text(element, "ort", meldungen, praefix, true);
  // Lowers the whole text, including a window name after "eigenschaften:".
  if (ort) ort = KleinInvariant(*ort);
  auto art = Text(element, "art", meldungen, praefix, true);
  if (art) {
    // A known kind takes the spelling of the table whatever its case, so the exact comparisons
    // below work.
    auto bekannt = std::find_if(Arten.begin(), Arten.end(), [&](std::string_view a) { return GleichOhneFall(a, *art); });
    art = bekannt != Arten.end() ? std::string(*bekannt) : KleinInvariant(*art);
  }
  bool zeichnung = art == "zeichnung";
  // A drawing is treated as "oxaml" from here on and obeys the same rules; only the flag zeichnung
  // remembers the difference. The flag must be taken before the kind is overwritten.
  if (zeichnung) art = "oxaml";

  // "eigenschaften:fenster" passes only together with the kind "oxaml". A missing kind compares
  // unequal, so it refuses this area too.
  bool eigenschaften = ort && ort->starts_with(Eigenschaftsvorsatz) && ort->size() > Eigenschaftsvorsatz.size() &&
                       art == "oxaml";
  if (ort && !Enthaelt(Orte, *ort) && !eigenschaften) {
    meldungen.Melde(Feld(praefix, "ort") +
                    " muss links, rechts, unten, dokument, dialog oder (für oxaml) eigenschaften:<Fenster> sein, "
                    "nicht " + Kurz(*ort) + ".");
    return std::nullopt;
  }
  if (art && !Enthaelt(Arten, *art)) {
    meldungen.Melde(Feld(praefix, "art") + " ist unbekannt: " + Kurz(*art));
    return std::nullopt;
  }
  if ((ort == "dokument" || ort == "dialog") && (art == "baum" || art == "liste" || art == "raster")) {
    meldungen.Melde(std::string(praefix) +
                    "Eine Baumansicht, Liste oder ein Raster steht nicht im dokument-Bereich; dort nur „art“: "
                    "„oxaml“.");
    return std::nullopt;
  }

  AnsichtsBeitrag ansicht;
  const bool liste = ListenGrenzen::IstListe(art ? std::optional<std::string_view>(*art) : std::nullopt);
  if (liste) {
    // Null means that the reader has already reported the reason, so nothing is added here.
    ansicht.Spalten = Spalten(element, meldungen, praefix);
    if (!ansicht.Spalten) return std::nullopt;
    ansicht.Filter = Filter(element, meldungen, praefix);
    // Columns or filters on another kind refuse the view, whereas misplaced extensions further
    // down are only reported and ignored.
    if (!ansicht.Filter) return std::nullopt;
  } else if (element.Finde("spalten") || element.Finde("filter")) {
    meldungen.Melde(std::string(praefix) + "„spalten“ und „filter“ gibt es nur für liste und raster.");
    return std::nullopt;
  }

  // Outside list and grid views "suche" is ignored without a message, and so is "umordnen" on
  // anything but a tree.
  ansicht.Suche = liste && IstWahr(element, "suche");
  ansicht.AufWunsch = IstWahr(element, "aufWunsch");
  ansicht.Mehrfach = IstWahr(element, "mehrfach");
  ansicht.Haken = IstWahr(element, "haken");
  ansicht.Umordnen = art == "baum" && IstWahr(element, "umordnen");

  if (const JsonWert* endungen = element.Finde("endungen")) {
    if (ort == "dokument" && art == "oxaml") {
      // Only a list with "*" as its single entry is taken over directly; ["*", ".txt"] goes
      // through Endungen like any other list.
      const bool alle = endungen->IstListe() && endungen->Elemente().size() == 1 &&
                        endungen->Elemente()[0].IstText() && endungen->Elemente()[0].Text() == "*";
      ansicht.Endungen = alle ? MacheListe<std::string>({"*"}) : Endungen(element, meldungen, praefix);
      if (!ansicht.Endungen) return std::nullopt;
    } else {
      meldungen.Melde(Feld(praefix, "endungen") +
                      " gibt es nur für oxaml-Ansichten im Dokumentbereich; übergangen.");
    }
  }
  // Endungen is set only for an editor, so this test has to follow the block above. Editor fields
  // on other views cost a message but not the view.
  if (ansicht.Endungen) {
    ansicht.Editor = Editor(element, meldungen, praefix);
  } else if (element.Finde("vorrang") || element.Finde("binaer") || element.Finde("teilung") ||
             element.Finde("merken")) {
    meldungen.Melde(std::string(praefix) +
                    "„vorrang“, „binaer“, „teilung“ und „merken“ gibt es nur für Editoren (oxaml-Ansichten mit "
                    "„endungen“); übergangen.");
  }

  // The moves below dereference all four values, so this test must stay before them.
  if (!id || !titel || !ort || !art) return std::nullopt;
  ansicht.Id = std::move(*id);
  ansicht.Titel = std::move(*titel);
  ansicht.Ort = std::move(*ort);
  ansicht.Art = std::move(*art);
  ansicht.Zeichnung = zeichnung;
  return ansicht;
}

}  // namespace ostrel::extensions::leser
