// Test program for crash safety: one whole update of the product store, as the
// installer runs it under the product lock (install or supplement, exclusions,
// activation with the new state, clean-up).
//   update_absturz_helfer <ablage> <quelle> <fassung> <paket> <sha256>
#include <chrono>
#include <cstdio>
#include <string>

#include "base/aufgabe.h"
#include "base/zeit.h"
#include "tests/update/vorgaben.h"
#include "update/ablage.h"
#include "update/quellen.h"
#include "update/stand.h"

using namespace ostrel;
using namespace ostrel::update;

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  Ablage ablage(test::ProduktVorgaben(argv[1]));
  OrdnerQuelle quelle(argv[2]);
  FassungsAuftrag a;
  a.Fassung = argv[3];
  a.Sha256 = argv[5];
  const Holen holen = [&](std::string sha, std::string ziel, std::stop_token ab) {
    return quelle.HolenAsync("dateien/" + sha, std::move(ziel), ab);
  };
  try {
    const auto installiert = ablage.Installiert();
    const bool da = std::find(installiert->begin(), installiert->end(), a.Fassung) != installiert->end();
    const auto fehler = da ? WarteAuf(ablage.ErgaenzenAsync(argv[4], a, holen, nullptr, {}))
                           : WarteAuf(ablage.AufnehmenEinzelnAsync(argv[4], a, holen, {}));
    if (fehler) {
      std::fprintf(stderr, "%s\n", fehler->c_str());
      return 1;
    }
    ablage.Ausschliessen(a.Fassung);
    Stand s = ablage.LiesStand();
    if (s.Aktiv != a.Fassung) {
      ablage.Aktivieren(a.Fassung);
      s = Fassungswechsel::Umgeschaltet(s, a.Fassung, Zeitpunkt::JetztUtc());
      ablage.SchreibeStand(s);
    }
    ablage.Aufraeumen(s);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
