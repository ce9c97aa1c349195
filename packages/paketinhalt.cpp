/*
 * Produces the two lists that the package check compares: Lies hashes what the archive really
 * holds, and AusVerzeichnis parses what the table of contents claims. Both deliver Paketeintrag
 * values, so they can be matched by path, size and hash. Lies raises on a violation, while
 * AusVerzeichnis reports bad input through an absent value and a message. The limits on counts and
 * bytes are tested during the work, not after it.
 */
#include "packages/paketinhalt.h"

#include <algorithm>
#include <unordered_set>

#include "base/ascii.h"
#include "base/druckform.h"
#include "base/json.h"
#include "base/text.h"
#include "packages/krypto.h"

namespace ostrel::packages {

std::string Paketeintrag::ToString() const {
  return Druckform("Paketeintrag").Feld("Pfad", Pfad).Feld("Groesse", Groesse).Feld("Sha256", Sha256).Fertig();
}

std::string Paketinhalt::Kurz(std::string_view text) { return Kuerze(text, Kurzlaenge); }

namespace {

std::string Zitat(std::string_view pfad) { return "„" + Paketinhalt::Kurz(pfad) + "“"; }


}  // namespace

std::optional<std::string> Paketinhalt::PfadFehler(std::string_view pfad) {
  const std::size_t laenge = Utf16Laenge(pfad);
  if (laenge == 0 || laenge > HoechstePfadlaenge) return "Der Pfad ist leer oder zu lang.";
  // Barring ":" also stops drive prefixes such as "C:x". With the backslash gone, "/" is the only
  // separator the segment loop below has to know.
  if (pfad.front() == '/' || pfad.find_first_of("\\:") != std::string_view::npos) return "Der Pfad ist nicht relativ.";
  for (std::size_t i = 0; i < pfad.size();) {
    const Codepunkt c = LiesCodepunkt(pfad, i);
    if (IstSteuerzeichen(c.wert)) return "Der Pfad enthält Steuerzeichen.";
    i += c.laenge;
  }
  std::size_t anfang = 0;
  for (;;) {
    const std::size_t ende = pfad.find('/', anfang);
    const std::string_view segment = pfad.substr(anfang, ende == std::string_view::npos ? std::string_view::npos : ende - anfang);
    // An empty segment comes from "a//b" or from a slash at the end, ".." from "a/../b".
    if (segment.empty() || segment == "." || segment == "..") return "Der Pfad führt aus dem Paket.";
    if (ende == std::string_view::npos) break;
    anfang = ende + 1;
  }
  return std::nullopt;
}

std::vector<Paketeintrag> Paketinhalt::Lies(const ZipArchiv& archiv) {
  std::vector<Paketeintrag> dateien;
  // Duplicates ignore letter case: a.txt and A.txt would be one file on a
  // case-insensitive file system, and the later one would silently replace the first.
  std::unordered_set<std::string, OhneFallHash, OhneFallGleich> gesehen;
  std::uint64_t summe = 0;
  Bytes puffer(Stueckgroesse);
  for (std::uint64_t i = 0; i < archiv.Anzahl(); ++i) {
    const ZipEintrag e = archiv.Eintrag(i);
    // Folder entries have no content to hash. One that declares bytes is not skipped and then
    // fails in PfadFehler, because its last segment is empty.
    if (!e.Name.empty() && e.Name.back() == '/' && e.Groesse == 0) continue;
    // Compared with exact case: "Inhalt.json" counts as an ordinary content file and must be
    // listed like one.
    if (e.Name == Inhaltsname || e.Name == Signaturname) continue;
    // Tested before the entry is opened, so 2000 files pass and the next one raises without being
    // unpacked.
    if (dateien.size() >= HoechstensDateien)
      throw UngueltigeDaten("Mehr als " + std::to_string(HoechstensDateien) + " Einträge.");
    if (auto fehler = PfadFehler(e.Name)) throw UngueltigeDaten(Zitat(e.Name) + ": " + *fehler);
    if (!gesehen.insert(e.Name).second) throw UngueltigeDaten(Zitat(e.Name) + " steht doppelt im Paket.");

    ZipEintragsstrom strom = archiv.Oeffne(e);
    Sha256Strom hash;
    std::uint64_t gelesen = 0;
    for (;;) {
      const std::size_t n = strom.Lies(puffer);
      if (n == 0) break;
      gelesen += n;
      // summe runs over all entries, gelesen over this one. Counting the bytes that come out stops
      // an archive that swells, whatever sizes it declares.
      summe += n;
      if (summe > HoechstensEntpackt)
        throw UngueltigeDaten("Mehr als " + std::to_string(HoechstensEntpackt >> 20) + " MiB entpackt.");
      hash.Dazu(ByteSpan(puffer.data(), n));
    }
    // Records the size that was delivered, not the declared e.Groesse, because this value is
    // compared with the table.
    dateien.push_back(Paketeintrag{e.Name, static_cast<std::int64_t>(gelesen), hash.HexUndFertig()});
  }
  // Pruefe reports the first mismatch in this order, so it must not depend on how the archive was
  // packed.
  std::sort(dateien.begin(), dateien.end(),
            [](const Paketeintrag& a, const Paketeintrag& b) { return OrdinalVergleich(a.Pfad, b.Pfad) < 0; });
  return dateien;
}

namespace {

// A member that must be a number when present: anything else is a misuse of the format
// that ends the check as a general failure, not as one of the table's messages.
const JsonWert* Zahlfeld(const JsonWert& objekt, std::string_view name) {
  // An absent member is returned as null and left to the caller, which treats it as bad input.
  const JsonWert* w = objekt.Finde(name);
  if (w && !w->IstZahl()) throw UngueltigeOperation("„" + std::string(name) + "“ ist keine Zahl.");
  return w;
}

}  // namespace

std::optional<std::vector<Paketeintrag>> Paketinhalt::AusVerzeichnis(ByteSpan inhalt, std::string& fehler) {
  auto Scheitere = [&](std::string text) -> std::optional<std::vector<Paketeintrag>> {
    fehler = std::move(text);
    return std::nullopt;
  };
  if (inhalt.size() > HoechstensReservierteBytes) return Scheitere("Das Inhaltsverzeichnis ist zu gross.");
  JsonOptionen optionen = JsonOptionen::Streng(HoechsteJsonTiefe);
  optionen.NurErsterWert = true;
  JsonWert wurzel;
  try {
    wurzel = LiesJson(std::string_view(reinterpret_cast<const char*>(inhalt.data()), inhalt.size()), optionen);
  } catch (const JsonFehler&) {
    return Scheitere("Das Inhaltsverzeichnis ist kein gültiges JSON.");
  }
  if (!wurzel.IstObjekt()) return Scheitere("Unbekanntes Format des Inhaltsverzeichnisses.");
  const JsonWert* format = Zahlfeld(wurzel, "format");
  // When AlsInt64 gives no value, the comparison with 1 is unequal, so such a number is refused
  // too.
  if (!format || format->AlsInt64() != 1) return Scheitere("Unbekanntes Format des Inhaltsverzeichnisses.");
  const JsonWert* liste = wurzel.Finde("eintraege");
  if (!liste || !liste->IstListe()) return Scheitere("Dem Inhaltsverzeichnis fehlen die Einträge.");
  // Must precede the reserve below, which takes its size from the input.
  if (liste->Elemente().size() > HoechstensVerzeichniseintraege)
    return Scheitere("Mehr als " + std::to_string(HoechstensVerzeichniseintraege) + " Einträge im Inhaltsverzeichnis.");
  std::vector<Paketeintrag> eintraege;
  eintraege.reserve(liste->Elemente().size());
  for (const JsonWert& e : liste->Elemente()) {
    if (!e.IstObjekt()) return Scheitere("Ein Eintrag im Inhaltsverzeichnis ist unvollständig.");
    const JsonWert* pfad = e.Finde("pfad");
    const JsonWert* groesse = Zahlfeld(e, "groesse");
    const JsonWert* sha = e.Finde("sha256");
    // -1 stands for a missing size and for one that AlsInt64 cannot give, so the single test for
    // negative values covers them all.
    const std::int64_t bytes = groesse ? groesse->AlsInt64().value_or(-1) : -1;
    if (!pfad || !pfad->IstText() || bytes < 0 || !sha || !sha->IstText())
      return Scheitere("Ein Eintrag im Inhaltsverzeichnis ist unvollständig.");
    if (!IstSha256Hex(sha->Text())) return Scheitere("Ein Hash im Inhaltsverzeichnis ist ungültig.");
    // Paths are taken as they stand. Pruefe finds duplicates, and a path can only match a file
    // whose name passed PfadFehler in Lies.
    eintraege.push_back(Paketeintrag{pfad->Text(), bytes, sha->Text()});
  }
  return eintraege;
}

std::optional<Bytes> Paketinhalt::LiesBegrenzt(const ZipArchiv& archiv, const ZipEintrag& eintrag, std::uint64_t grenze) {
  // Refuses early by the declared size, which also keeps the reserve below within grenze.
  if (eintrag.Groesse > grenze) return std::nullopt;
  ZipEintragsstrom strom = archiv.Oeffne(eintrag);
  Bytes aus;
  aus.reserve(static_cast<std::size_t>(eintrag.Groesse));
  std::uint8_t puffer[8192];
  for (;;) {
    const std::size_t n = strom.Lies(puffer);
    if (n == 0) break;
    // The declared size may lie; the limit holds for what really comes out.
    if (aus.size() + n > grenze) return std::nullopt;
    aus.insert(aus.end(), puffer, puffer + n);
  }
  return aus;
}

}  // namespace ostrel::packages
