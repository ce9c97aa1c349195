#pragma once
// The package check: does a signed package come unchanged from a signer whose
// certificate chains to a trusted root? In a fixed order it checks the signature over
// the table of contents, the signer's code-signing usage, an optional time stamp with
// its own chain, the signer's chain at the verification time with revocation, and
// only then every file of the package against the table. A package with a bad
// signature is therefore never unpacked. Bad input never raises: every failure is a
// Pruefergebnis with a German reason.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/liste.h"
#include "base/zeit.h"
#include "packages/paketinhalt.h"
#include "packages/vertrauen.h"
#include "packages/zertifikat.h"

namespace ostrel::packages {

enum class Pruefstufe : std::uint8_t { Gueltig = 0, SperreNichtPruefbar = 1, Ungueltig = 2, Unsigniert = 3 };
std::string_view NameVon(Pruefstufe s);

struct Pruefergebnis {
  Pruefstufe Stufe = Pruefstufe::Ungueltig;
  std::optional<std::string> Grund;          // absent only for Gueltig
  std::optional<std::string> Herausgeber;
  std::optional<std::string> Fingerabdruck;
  std::optional<Zeitpunkt> Signiert;         // the time stamp's time, when one passed
  Liste<Paketeintrag> Eintraege = MacheListe<Paketeintrag>();

  // Gueltig or SperreNichtPruefbar: a package whose revocation could not be checked is trusted.
  bool get_Vertrauenswuerdig() const noexcept { return static_cast<int>(Stufe) < 2; }

  static Pruefergebnis Ungueltig(std::string grund);
  static Pruefergebnis Unsigniert();

  bool operator==(const Pruefergebnis&) const = default;
  std::string ToString() const;
};

struct Paketsignatur {
  static constexpr std::size_t HoechstensZertifikate = 10;
  static constexpr std::string_view Codesignatur = "1.3.6.1.5.5.7.3.3";
  static constexpr std::string_view KetteHerausgeber = "Die Kette des Herausgebers";
  static constexpr std::string_view KetteZeitstempelstelle = "Die Kette der Zeitstempelstelle";

  // The decoded "signatur.json".
  struct Signaturdatei {
    Zertifikatsliste Zertifikate;      // the first is the signer's
    Liste<std::uint8_t> Wert;
    Liste<std::uint8_t> Zeitstempel;   // null when absent

    bool operator==(const Signaturdatei&) const = default;
    std::string ToString() const;
  };

  // Absent with `fehler` set for malformed input; a "format" that is present but not a
  // number raises UngueltigeOperation.
  static std::optional<Signaturdatei> LiesSignatur(ByteSpan signatur, std::string& fehler);

  // The package file at `pfad`.
  static Pruefergebnis Pruefe(const std::string& pfad, const std::shared_ptr<const Vertrauen>& vertrauen);
  // A readable, seekable stream that stays open; absent stream or trust: NullArgumentFehler.
  static Pruefergebnis Pruefe(std::istream* zip, const std::shared_ptr<const Vertrauen>& vertrauen);
  static Pruefergebnis Pruefe(const ZipArchiv& archiv, const std::shared_ptr<const Vertrauen>& vertrauen);
  // The core. `dateien` yields the package's real files; it is called at most once, and
  // only after the signature and both chains passed.
  static Pruefergebnis Pruefe(ByteSpan inhalt, ByteSpan signatur,
                              const std::function<std::vector<Paketeintrag>()>& dateien,
                              const std::shared_ptr<const Vertrauen>& vertrauen);

  struct Kettenergebnis {
    std::optional<std::string> Fehler;
    bool SperreUnbekannt = false;
  };
  // The chain of `zertifikat` through `weitere` to one of the trust's roots at `zeit`,
  // then revocation of every member but the root.
  static Kettenergebnis Kette(const Zertifikat& zertifikat, const std::vector<Zertifikat>& weitere,
                              const Vertrauen& vertrauen, Zeitpunkt zeit, std::string_view name);

  static bool HatVerwendung(const Zertifikat& zertifikat, std::string_view oid) noexcept {
    return HatErweiterteVerwendung(zertifikat, oid);
  }
  // The subject's organisation name, normalised; absent certificate: NullArgumentFehler.
  static std::optional<std::string> Herausgeber(const Zertifikat& zertifikat);
  // "Müller & Söhne GmbH" -> "mueller-soehne-gmbh"; absent for nothing usable.
  static std::optional<std::string> Normalisiere(std::optional<std::string_view> text);
};

}  // namespace ostrel::packages
