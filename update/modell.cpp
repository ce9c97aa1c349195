/*
 * Turns the update records into text for messages. Each ToString hands its type name and its
 * members, in declaration order, to a Druckform chain that Fertig closes. The platform table is
 * first made into text by TabellenText and then passed on as a plain member.
 */
#include "update/modell.h"

#include "base/druckform.h"

namespace ostrel::update {

namespace {
// A map prints as "[k: v, …]" in its own order.
template <class K, class V>
std::string TabellenText(const Tabelle<K, V>& t) {
  // An absent table gives an empty text and a table without entries gives "[]", so the two stay
  // distinguishable.
  if (!t) return {};
  std::string aus = "[";
  for (std::size_t i = 0; i < t->size(); ++i) {
    if (i) aus += ", ";
    DruckeWert(aus, (*t)[i].first);
    aus += ": ";
    DruckeWert(aus, (*t)[i].second);
  }
  return aus + "]";
}
}  // namespace

std::string ManifestDatei::ToString() const {
  return Druckform("ManifestDatei").Feld("Pfad", Pfad).Feld("Sha256", Sha256).Feld("Groesse", Groesse).Fertig();
}

// LeererEintrag is not printed but counts in operator==, so two values that print alike can still
// be unequal.
std::string RidInhalt::ToString() const { return Druckform("RidInhalt").Feld("Dateien", Dateien).Fertig(); }

std::string Fassungsmanifest::ToString() const {
  return Druckform("Fassungsmanifest")
      .Feld("Produkt", Produkt)
      .Feld("Fassung", Fassung)
      .Feld("MindestStarter", MindestStarter)
      .Feld("Rids", TabellenText(Rids))
      .Fertig();
}

std::string Probe::ToString() const {
  return Druckform("Probe").Feld("Fassung", Fassung).Feld("Seit", Seit).Feld("Abstuerze", Abstuerze).Fertig();
}

std::string Stand::ToString() const {
  return Druckform("Stand")
      .Feld("Aktiv", Aktiv)
      .Feld("Vorher", Vorher)
      .Feld("Probe", Probe)
      .Feld("Gesperrt", Gesperrt)
      .Fertig();
}

std::string Herzschlag::ToString() const {
  return Druckform("Herzschlag").Feld("Zeit", Zeit).Feld("Dienst", Dienst).Fertig();
}

}  // namespace ostrel::update
