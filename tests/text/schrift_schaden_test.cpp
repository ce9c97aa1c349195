// A fault of the code inside a guarded font read reaches the caller as what it is;
// only damaged bytes give the guarded operation's fallback. The faults are planted
// through the byte source: once it is disposed, every read of the face asks for its
// name, and this source's name raises the planted error.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "fonts/schriftdaten.h"
#include "tests/text/schrift_hilfen.h"
#include "text/schrift.h"

namespace ostrel::text {
namespace {

using test::Fixture;
using test::LiesDatei;

class GepflanzteQuelle final : public fonts::Bytequelle {
 public:
  explicit GepflanzteQuelle(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::span<const std::uint8_t> Bytes() const noexcept override { return bytes_; }
  std::string Name() const override {
    wirf_();
    return "Probe";
  }
  // From now on every read of the bytes raises what `wirf` raises.
  void Pflanze(std::function<void()> wirf) {
    wirf_ = std::move(wirf);
    MarkiereEntsorgt();
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::function<void()> wirf_ = [] {};
};

struct Gesicht {
  std::shared_ptr<GepflanzteQuelle> quelle;
  SchriftPtr schrift;
};

Gesicht Lade(const std::string& datei) {
  auto quelle = std::make_shared<GepflanzteQuelle>(LiesDatei(Fixture(datei)));
  auto schrift = Schrift::Laden(fonts::Schriftdaten(quelle), 0);
  return {std::move(quelle), std::move(schrift)};
}

struct Lesung {
  const char* name;
  const char* datei;
  std::function<void(const Schrift&)> vorher;  // what is read before the fault is planted
  std::function<void(const Schrift&)> lies;    // the guarded read
};

const std::vector<Lesung>& Lesungen() {
  static const std::vector<Lesung> lesungen = {
      {"axes", "variabel.ttf", [](const Schrift&) {}, [](const Schrift& s) { s.get_Achsen(); }},
      {"instance", "variabel.ttf", [](const Schrift& s) { s.get_Achsen(); },
       [](const Schrift& s) {
         const Schrift::Achsenwerte schwer{{"wght", 900}};
         s.Instanz(&schwer);
       }},
      {"shaping", "probe.ttf", [](const Schrift&) {},
       [](const Schrift& s) {
         const std::vector<int> text = {'A', 'B'};
         s.Forme(text, 0);
       }},
      {"outline", "probe.ttf", [](const Schrift&) {},
       [](const Schrift& s) {
         graphics::GeometryPtr umriss;
         s.TryGetGlyphOutline(1, umriss);
       }},
      {"colour kind", "colr0.ttf", [](const Schrift&) {}, [](const Schrift& s) { s.get_Farbart(); }},
      {"bitmap strikes", "strikes.ttf", [](const Schrift&) {}, [](const Schrift& s) { s.get_Stufen(); }},
  };
  return lesungen;
}

TEST(SchriftSchaden, APlantedFaultInsideAGuardedReadSurfacesAsItself) {
  struct Fehlerart {
    const char* art;
    std::function<void()> wirf;
  };
  const std::vector<Fehlerart> arten = {
      {"ArgumentFehler", [] { throw ArgumentFehler("Gepflanzt.", "glyph"); }},
      {"NullArgumentFehler", [] { throw NullArgumentFehler("font"); }},
      {"BereichsFehler", [] { throw BereichsFehler("index", "7", "Gepflanzt."); }},
      {"BereichsFehler", [] { (void)std::vector<int>().at(1); }},  // the standard out_of_range
      {"UngueltigeOperation", [] { throw UngueltigeOperation("Gepflanzt."); }},
  };
  for (const Lesung& l : Lesungen()) {
    for (const Fehlerart& a : arten) {
      SCOPED_TRACE(std::string(l.name) + ", " + a.art);
      const Gesicht g = Lade(l.datei);
      l.vorher(*g.schrift);
      g.quelle->Pflanze(a.wirf);
      try {
        l.lies(*g.schrift);
        ADD_FAILURE() << "the guard took the planted fault";
      } catch (...) {
        EXPECT_EQ(ArtVon(std::current_exception()), a.art) << MeldungVon(std::current_exception());
      }
    }
  }
}

TEST(SchriftSchaden, DamagedBytesMetInsideAGuardedReadGiveTheFallback) {
  for (const Lesung& l : Lesungen()) {
    SCOPED_TRACE(l.name);
    const Gesicht g = Lade(l.datei);
    l.vorher(*g.schrift);
    g.quelle->Pflanze([] { throw BeschaedigteDaten("Die Bytes sind beschaedigt."); });
    // Shaping falls back to the nominal glyphs, which read the bytes again outside the
    // guard: there the damage comes through as itself.
    if (std::string(l.name) == "shaping") {
      EXPECT_THROW(l.lies(*g.schrift), BeschaedigteDaten);
      continue;
    }
    EXPECT_NO_THROW(l.lies(*g.schrift));
  }
  const Gesicht achsen = Lade("variabel.ttf");
  achsen.quelle->Pflanze([] { throw BeschaedigteDaten("Beschaedigt."); });
  EXPECT_TRUE(achsen.schrift->get_Achsen().empty());
  const Gesicht umriss = Lade("probe.ttf");
  umriss.quelle->Pflanze([] { throw BeschaedigteDaten("Beschaedigt."); });
  graphics::GeometryPtr geometrie;
  EXPECT_FALSE(umriss.schrift->TryGetGlyphOutline(1, geometrie));
}

TEST(SchriftSchaden, ADisposedSourceIsNoDamage) {
  for (const Lesung& l : Lesungen()) {
    SCOPED_TRACE(l.name);
    const Gesicht g = Lade(l.datei);
    l.vorher(*g.schrift);
    g.quelle->Pflanze([] {});
    EXPECT_THROW(l.lies(*g.schrift), ObjektEntsorgt);
  }
}

}  // namespace
}  // namespace ostrel::text
