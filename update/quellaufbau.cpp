/*
 * Builds the relative paths of a source, reads its two small JSON documents and moves blocking
 * requests onto the pool. The version that LiesZiel returns goes into Angaben to find the order
 * document, and again into LiesAuftrag together with that document's text. A malformed document
 * gives an empty result, not an exception.
 */
#include "base/ascii.h"
#include "base/json.h"
#include "base/pool.h"
#include "update/fassungsnummer.h"
#include "update/muster_intern.h"
#include "update/pfad_intern.h"
#include "update/quellen.h"

namespace ostrel::update {

namespace {

// Both documents are read strictly, member by member, with exact key case.
std::optional<JsonWert> LiesObjekt(std::optional<std::string_view> text) {
  try {
    JsonWert w = LiesJson(text.value_or(std::string_view{}), JsonOptionen::Streng(64));
    if (!w.IstObjekt()) return std::nullopt;
    return w;
  } catch (const JsonFehler&) {
    return std::nullopt;
  }
}

// A member that is JSON null counts as absent.
const JsonWert* Mitglied(const JsonWert& objekt, std::string_view name) {
  const JsonWert* w = objekt.Finde(name);
  return (w && !w->IstNull()) ? w : nullptr;
}

}  // namespace

// Joins its parts unchecked: the version is expected to have passed LiesZiel, and the platform is
// taken as given.
std::string Quellaufbau::Angaben(std::string_view fassung, std::string_view rid) {
  return "fassungen/" + std::string(fassung) + "/" + std::string(rid) + ".json";
}

std::optional<std::string> Quellaufbau::LiesZiel(std::optional<std::string_view> text) {
  const auto objekt = LiesObjekt(text);
  if (!objekt) return std::nullopt;
  const JsonWert* f = Mitglied(*objekt, "fassung");
  if (!f || !f->IstText() || !Fassungsnummer::Gueltig(std::string_view(f->Text()))) return std::nullopt;
  return f->Text();
}

std::optional<FassungsAuftrag> Quellaufbau::LiesAuftrag(std::string_view fassung, std::optional<std::string_view> text) {
  const auto objekt = LiesObjekt(text);
  if (!objekt) return std::nullopt;
  const JsonWert* datei = Mitglied(*objekt, "datei");
  const JsonWert* sha = Mitglied(*objekt, "sha256");
  const JsonWert* signatur = Mitglied(*objekt, "signatur");
  const JsonWert* einzeln = Mitglied(*objekt, "einzeldateien");
  if (!datei || !datei->IstText() || !sha || !sha->IstText()) return std::nullopt;
  // The two optional members may be missing or null, but a wrong type refuses the whole order
  // instead of being ignored.
  if (signatur && !signatur->IstText()) return std::nullopt;
  if (einzeln && !einzeln->IstWahrheitswert()) return std::nullopt;
  const std::string& name = datei->Text();
  // The name is appended to the version folder and must be a single segment; PfadSicher alone
  // would accept "a/b".
  if (name.find('/') != std::string::npos || !PfadSicher(name)) return std::nullopt;
  // Either case is accepted and kept in lower case.
  std::string sha256 = sha->Text();
  // Must come before the match, because ShaMuster accepts lower case only.
  for (char& c : sha256) c = AsciiKlein(c);
  if (!ShaMuster().Passt(sha256)) return std::nullopt;
  FassungsAuftrag a;
  a.Fassung = std::string(fassung);
  a.Sha256 = std::move(sha256);
  a.Signatur = signatur ? signatur->Text() : std::string();
  // A path relative to the source, in the same folder as the order document that Angaben names.
  a.Url = "fassungen/" + std::string(fassung) + "/" + name;
  a.Einzeldateien = einzeln && einzeln->Wahrheitswert();
  return a;
}

// The strings are taken by value because the coroutine may still run on the pool after the
// caller's own are gone.
Aufgabe<ZielAntwort> BlockierendeQuelle::ZielAsync(std::string rid, std::stop_token abbruch) {
  co_await AufPool();
  co_return Ziel(rid, abbruch);
}

// Fetches come one per file from workers already on the pool; they block there at once.
Aufgabe<bool> BlockierendeQuelle::HolenAsync(std::string relativ, std::string ziel, std::stop_token abbruch,
                                             std::optional<std::int64_t> hoechstens) {
  if (!Pool::Global().ImPool()) co_await AufPool();
  co_return Holen(relativ, ziel, abbruch, hoechstens);
}

bool Quellaufbau::Relativ(std::string_view pfad) {
  return PfadSicher(pfad) && pfad.find("://") == std::string_view::npos;
}

}  // namespace ostrel::update
