/*
 * Runs the choice of a GPU interface, the opening of a compositor and the presenting of
 * CPU-painted surfaces against a scripted fake backend. Tests that need a working interface
 * register Metal on the fake first, then open through GpuZusammensetzer directly or through
 * GpuAnschluss, which opens at its first frame. They judge the result by the fake's state: open
 * devices, uploads, shown pixels and a call log. An in-memory store takes the place of the
 * per-user memory of the interface that worked, and can be told to throw on reading or writing.
 */
#include "ui/hosts/gpu_anschluss.h"

#include <gtest/gtest.h>

#include <map>

#include "base/fehler.h"
#include "gpu/gpu_fehler.h"
#include "tests/gpu/gpu_attrappe.h"
#include "ui/hosts/gpu_wahl_intern.h"
#include "ui/hosts/gpu_zusammensetzer_intern.h"

namespace ostrel::ui {
namespace {

using gpu::GpuSchnittstelle;
using gpu::test::GpuAttrappe;
using gpu::test::Schritt;

// The per-user store in memory, with failures on command.
class Speicher final : public IMerkspeicher {
 public:
  // The transparent comparator lets Lies look up a string view without building a string first.
  std::map<std::u16string, std::u16string, std::less<>> werte;
  bool lesenScheitert = false, schreibenScheitert = false;
  // Counts the writes that got through, removals included; a refused write throws before it is
  // counted.
  int schreibungen = 0;
  std::optional<std::u16string> Lies(std::u16string_view s) override {
    if (lesenScheitert) throw EAFehler("Platte weg");
    auto it = werte.find(s);
    return it == werte.end() ? std::nullopt : std::optional(it->second);
  }
  // An absent value erases the entry, so forgetting differs from storing an empty text.
  void Schreibe(std::u16string_view s, std::optional<std::u16string_view> w) override {
    if (schreibenScheitert) throw ZugriffVerweigert("schreibgeschützt");
    ++schreibungen;
    if (w) {
      werte[std::u16string(s)] = std::u16string(*w);
    } else {
      werte.erase(std::u16string(s));
    }
  }
  // Reads the map directly, so a check still works while lesenScheitert is set.
  std::optional<std::u16string> Gemerkt() const {
    auto it = werte.find(GpuZusammensetzer::Schluessel);
    return it == werte.end() ? std::nullopt : std::optional(it->second);
  }
};

// Null means the GPU is off. Otherwise the choice holds the order of interfaces to try and whether
// the result is remembered. The value is trimmed and compared without regard to case; unknown
// words such as "irgendwas" and even "1" count as unset, and naming an interface turns remembering
// off.
TEST(GpuWahlTest, FromTheEnvironment) {
  const auto standard = gpu::Gpu::Schnittstellen();
  struct Fall {
    std::optional<std::string_view> wert;
    bool aus;
    std::vector<GpuSchnittstelle> reihe;
    bool merken;
  };
  const Fall faelle[] = {
      {std::nullopt, false, standard, true},
      {"", false, standard, true},
      {"  AUS \t", true, {}, false},
      {"0", true, {}, false},
      {"Nein", true, {}, false},
      {"software", true, {}, false},
      {"metal", false, {GpuSchnittstelle::Metal}, false},
      {" METAL ", false, {GpuSchnittstelle::Metal}, false},
      {"d3d11", false, {GpuSchnittstelle::D3D11}, false},
      {"Vulkan", false, {GpuSchnittstelle::Vulkan}, false},
      {"gles", false, {GpuSchnittstelle::OpenGLES}, false},
      {"opengles", false, {GpuSchnittstelle::OpenGLES}, false},
      {"irgendwas", false, standard, true},
      {"1", false, standard, true},
  };
  for (const auto& f : faelle) {
    const auto w = GpuWahl::AusUmgebung(f.wert);
    const std::string name(f.wert.value_or("(fehlt)"));
    if (f.aus) {
      EXPECT_EQ(w, nullptr) << name;
      // Switched off there is no object, so reihe and merken of such a row are not looked at.
      continue;
    }
    ASSERT_NE(w, nullptr) << name;
    // The list is dereferenced to compare its contents, because the choice itself compares lists
    // by identity.
    EXPECT_EQ(*w->Reihe, f.reihe) << name;
    EXPECT_EQ(w->Merken, f.merken) << name;
  }
  const auto a = GpuWahl::AusUmgebung("metal");
  EXPECT_EQ(a->ToString(), "GpuWahl { Reihe = [Metal], Merken = False }");
  EXPECT_EQ(*a, *a);
  EXPECT_NE(*a, *GpuWahl::AusUmgebung("metal"));  // lists compare by identity
}

// Each row gives the stored value before and after one opening. Success over a different interface
// replaces the entry, while "4" already stands for Metal and is left as written. Failure removes a
// remembered Metal but leaves "Vulkan" and the unreadable lower-case "metal" alone.
TEST(GpuZusammensetzerTest, RemembersTheWorkingInterface) {
  struct Fall {
    const char* name;
    std::optional<std::u16string> gemerkt;
    bool metalGeht;
    bool erfolg;
    std::optional<std::u16string> danach;
  };
  const Fall faelle[] = {
      {"erster Lauf", std::nullopt, true, true, u"Metal"},
      {"Metal gemerkt", u"Metal", true, true, u"Metal"},
      {"als Zahl gemerkt, sofort genommen", u"4", true, true, u"4"},
      {"Vulkan bleibt, wenn nichts geht", u"Vulkan", false, false, u"Vulkan"},
      {"Vulkan ersetzt, wenn Metal geht", u"Vulkan", true, true, u"Metal"},
      {"scheiterndes Metal entfernt", u"Metal", false, false, std::nullopt},
      {"Unsinn bleibt", u"metal", false, false, u"metal"},
  };
  for (const auto& f : faelle) {
    GpuAttrappe attrappe;
    // Without a registered backend the opening finds nothing usable and returns null.
    if (f.metalGeht) attrappe.Registriere(GpuSchnittstelle::Metal);
    Speicher speicher;
    if (f.gemerkt) speicher.werte[std::u16string(GpuZusammensetzer::Schluessel)] = *f.gemerkt;
    // An unset environment gives a choice with Merken on, which is what brings the store into
    // play.
    const auto z = GpuZusammensetzer::Oeffne({0, 1, gpu::GpuFensterArt::Automatisch}, 10, 10,
                                             *GpuWahl::AusUmgebung(std::nullopt), &speicher);
    EXPECT_EQ(bool(z), f.erfolg) << f.name;
    EXPECT_EQ(speicher.Gemerkt(), f.danach) << f.name;
  }
}

TEST(GpuZusammensetzerTest, ANamedInterfaceNeitherReadsNorWritesTheStore) {
  GpuAttrappe attrappe;
  attrappe.Registriere(GpuSchnittstelle::Metal);
  Speicher speicher;
  speicher.lesenScheitert = true;  // would be swallowed, but must not even be asked
  speicher.werte[std::u16string(GpuZusammensetzer::Schluessel)] = u"Vulkan";
  auto z = GpuZusammensetzer::Oeffne({0, 1}, 10, 10, *GpuWahl::AusUmgebung("metal"), &speicher);
  EXPECT_NE(z, nullptr);
  EXPECT_EQ(speicher.schreibungen, 0);
  // A failing store is swallowed.
  speicher.lesenScheitert = speicher.schreibenScheitert = true;
  // With Merken on the store is really used now, and both directions throw, with different
  // exception types. The new compositor is opened before the assignment lets go of the old one.
  z = GpuZusammensetzer::Oeffne({0, 1}, 10, 10, *GpuWahl::AusUmgebung(std::nullopt), &speicher);
  EXPECT_NE(z, nullptr);
}

TEST(GpuZusammensetzerTest, FailuresWhileOpeningGiveNullAndReleaseTheDevice) {
  GpuAttrappe attrappe;
  attrappe.Registriere(GpuSchnittstelle::Metal);
  const auto wahl = GpuWahl::AusUmgebung("metal");
  // A surface the backend cannot use (no layer) is a GpuException of the target.
  EXPECT_EQ(GpuZusammensetzer::Oeffne({0, 0}, 10, 10, *wahl, nullptr), nullptr);
  // The scripted failure is spent by the time of the last opening below, which succeeds without a
  // reset in between.
  attrappe.ScheitereBei(Schritt::Oeffnen);
  EXPECT_EQ(GpuZusammensetzer::Oeffne({0, 1}, 10, 10, *wahl, nullptr), nullptr);
  // Too large a target is an argument error.
  EXPECT_EQ(GpuZusammensetzer::Oeffne({0, 1}, 20000, 10, *wahl, nullptr), nullptr);
  // Checked before the successful opening, since from then on z holds a device.
  EXPECT_EQ(attrappe.get_Zustand().OffeneGeraete, 0);
  // Width 0 opens at 1 × 1.
  const auto z = GpuZusammensetzer::Oeffne({0, 1}, 0, 0, *wahl, nullptr);
  EXPECT_NE(z, nullptr);
  // The log shows the size that reached the backend: both zeros were raised to 1.
  EXPECT_EQ(attrappe.get_Zustand().Protokoll.back(), "NeuesFensterziel 1 1");
}

// Does not clip: the rectangle must lie inside the surface, or the index runs into another row or
// past the pixels.
void Male(raster::PixelFlaeche& f, const raster::PixelRechteck& r, std::uint32_t farbe) {
  for (int y = r.Y; y < r.get_Unten(); ++y) {
    for (int x = r.X; x < r.get_Rechts(); ++x) f.get_Pixel()[std::size_t(y) * f.get_Breite() + x] = farbe;
  }
}

TEST(GpuAnschlussTest, UploadsTheWholeSurfaceOnceThenOnlyDirtyRectangles) {
  GpuAttrappe attrappe;
  attrappe.Registriere(GpuSchnittstelle::Metal);
  Speicher speicher;
  GpuAnschluss anschluss(GpuWahl::AusUmgebung(std::nullopt), &speicher);
  int fragen = 0;
  // Counts how often the window is asked for; the check below expects one question over several
  // frames.
  const GpuAnschluss::Fensterquelle quelle = [&] {
    ++fragen;
    return gpu::GpuFenster{0, 7, gpu::GpuFensterArt::MetalSchicht};
  };
  raster::PixelFlaeche flaeche(40, 30);
  Male(flaeche, flaeche.get_Gesamt(), 0xFF102030);
  // The dirty list is empty, yet the whole surface goes up, because the new texture holds nothing
  // so far.
  EXPECT_TRUE(anschluss.Zeige(quelle, {}, flaeche));
  auto& z = attrappe.get_Zustand();
  ASSERT_EQ(z.Hochladungen.size(), 1u);
  EXPECT_EQ(z.Hochladungen[0].Breite, 40);
  EXPECT_EQ(speicher.Gemerkt(), u"Metal");

  // On the 40 × 30 surface the second rectangle is clipped to x 0 to 40 and y 25 to 30, so it
  // uploads 40 × 5 at row 25. With the first one that makes two uploads, three with the full one
  // before.
  const raster::PixelRechteck schmutzig[] = {{5, 5, 10, 4}, {-5, 25, 100, 100}, {0, 0, 0, 0}, {50, 50, 5, 5}};
  Male(flaeche, {5, 5, 10, 4}, 0xFFFF0000);
  // Painted in its clipped form, since Male needs a rectangle inside the surface.
  Male(flaeche, {0, 25, 40, 5}, 0x80008000);
  EXPECT_TRUE(anschluss.Zeige(quelle, schmutzig, flaeche));
  ASSERT_EQ(z.Hochladungen.size(), 3u);  // the empty and the outside rectangle are skipped
  EXPECT_EQ(z.Hochladungen[2].Y, 25);
  EXPECT_EQ(z.Hochladungen[2].Hoehe, 5);
  // Compares the full picture: the pixels outside the dirty rectangles must survive from the first
  // upload, and the half-transparent ones must arrive unblended.
  EXPECT_EQ(z.Gezeigt, std::vector<std::uint32_t>(flaeche.get_Pixel().begin(), flaeche.get_Pixel().end()));
  EXPECT_EQ(fragen, 1);

  // A new size makes a new texture and resizes the target.
  raster::PixelFlaeche groesser(50, 30);
  EXPECT_TRUE(anschluss.Zeige(quelle, {}, groesser));
  EXPECT_EQ(z.GezeigtBreite, 50);
  // One open texture shows that the old 40 × 30 one was released.
  EXPECT_EQ(z.OffeneTexturen, 1);
  anschluss.Dispose();
  EXPECT_EQ(z.OffeneTexturen + z.OffeneZiele + z.OffeneGeraete, 0);
}

TEST(GpuAnschlussTest, AFailureMidFrameFallsBackForGood) {
  // One round for each step that can fail within a frame, with a fresh fake and connection,
  // because a failed connection stays on the CPU.
  for (Schritt s : {Schritt::Schreibe, Schritt::Beginne, Schritt::Zeichne, Schritt::Zeige, Schritt::NeueTextur}) {
    GpuAttrappe attrappe;
    attrappe.Registriere(GpuSchnittstelle::Metal);
    GpuAnschluss anschluss(GpuWahl::AusUmgebung("metal"), nullptr);
    const GpuAnschluss::Fensterquelle quelle = [] { return gpu::GpuFenster{0, 7}; };
    raster::PixelFlaeche flaeche(8, 8);
    // Set after construction but still in time: the device is opened only by the first Zeige.
    attrappe.ScheitereBei(s);
    EXPECT_FALSE(anschluss.Zeige(quelle, {}, flaeche)) << int(s);
    EXPECT_FALSE(anschluss.get_HatZusammensetzer());
    EXPECT_EQ(attrappe.get_Zustand().OffeneGeraete, 0);
    EXPECT_FALSE(anschluss.Zeige(quelle, {}, flaeche));  // never retried
    // Two calls of Zeige but one "Oeffne" in the log prove that the second did not try the GPU
    // again.
    EXPECT_EQ(std::count(attrappe.get_Zustand().Protokoll.begin(), attrappe.get_Zustand().Protokoll.end(), "Oeffne"), 1);
  }
}

TEST(GpuAnschlussTest, WidthZeroKeepsTheGpuAndOffOrNothingPresentsOnTheCpu) {
  GpuAttrappe attrappe;
  attrappe.Registriere(GpuSchnittstelle::Metal);
  const GpuAnschluss::Fensterquelle quelle = [] { return gpu::GpuFenster{0, 7}; };
  {
    GpuAnschluss anschluss(GpuWahl::AusUmgebung("metal"), nullptr);
    raster::PixelFlaeche leer(0, 10);
    // True means that the GPU keeps the window, not that a picture appeared: Gezeigte stays 0.
    EXPECT_TRUE(anschluss.Zeige(quelle, {}, leer));
    EXPECT_TRUE(anschluss.get_HatZusammensetzer());
    EXPECT_EQ(attrappe.get_Zustand().Gezeigte, 0);
    raster::PixelFlaeche flaeche(4, 4);
    EXPECT_TRUE(anschluss.Zeige(quelle, {}, flaeche));
    EXPECT_EQ(attrappe.get_Zustand().Gezeigte, 1);
    // The source is checked even though the compositor is open and no longer needs it.
    EXPECT_THROW(anschluss.Zeige(nullptr, {}, flaeche), NullArgumentFehler);
  }
  {
    GpuAnschluss aus(nullptr, nullptr);
    raster::PixelFlaeche flaeche(4, 4);
    EXPECT_FALSE(aus.Zeige(quelle, {}, flaeche));
  }
  {
    // Only Metal is registered, and a named interface has no others to fall back on.
    GpuAnschluss ohneBackend(GpuWahl::AusUmgebung("vulkan"), nullptr);
    raster::PixelFlaeche flaeche(4, 4);
    EXPECT_FALSE(ohneBackend.Zeige(quelle, {}, flaeche));
  }
}

}  // namespace
}  // namespace ostrel::ui
