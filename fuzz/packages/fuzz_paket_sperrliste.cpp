// Revocation lists and certificate extensions from anywhere: a state, never a raise;
// plus the BER walk of the ASN.1 cursor over the same bytes.
#include <cstdint>

#include "packages/der_intern.h"
#include "packages/sperrlisten.h"
#include "packages/vertrauen.h"

using namespace ostrel::packages;

namespace {
void Gehe(DerLeser& l, int tiefe) {
  while (l.HatMehr()) {
    const DerElement e = l.Lies();
    if ((e.Tag & 0x20) && tiefe < 8) {
      DerLeser innen = l.Innen(e);
      Gehe(innen, tiefe + 1);
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  static const Zertifikat root = Vertrauen::LadeOstrelRoot();
  const ByteSpan bytes(daten, groesse);
  std::optional<ostrel::Zeitpunkt> naechste;
  const Sperrstand s = Sperrliste::Pruefe(bytes, root, root, ostrel::Zeitpunkt::JetztUtc(), naechste);
  if (s == Sperrstand::Unbekannt && naechste) __builtin_trap();
  if (auto z = Zertifikat::Versuche(bytes)) {
    (void)Sperrliste::Adressen(*z);
    (void)Zertifikatsbauer::Fingerabdruck(*z);
  }
  try {
    DerLeser l(bytes, DerLeser::Regeln::Ber);
    Gehe(l, 0);
  } catch (const ostrel::UngueltigeDaten&) {
  }
  return 0;
}
