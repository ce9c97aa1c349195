// The arithmetic decoder against a test-side encoder: random decisions over random
// contexts, bypass bins and terminations round-trip over many seeded runs; and the
// decoder allocates nothing per block.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "imaging/hevc/hevc_bilddekoder.h"
#include "imaging/hevc/hevc_intra_intern.h"
#include "tests/imaging/hevc/annexb_intern.h"
#include "tests/imaging/hevc/cabac_kodierer_intern.h"
#include "tests/imaging/spur_intern.h"

// GCC cannot see that these replacements pair malloc with free and warns at each use.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<long> Zuteilungen{0};
}  // namespace

void* operator new(std::size_t n) {
  Zuteilungen.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace ostrel::imaging {
namespace {

using hevc_intern::HevcCabacContext;
using hevctest::Kodierer;

TEST(HevcCabac, ZufaelligeBinsKommenZurueck) {
  for (std::uint32_t saat = 1; saat <= 300; ++saat) {
    SCOPED_TRACE(saat);
    std::mt19937 zufall(saat);
    const int qp = static_cast<int>(zufall() % 52);
    std::vector<HevcCabacContext> ctxK(8), ctxD(8);
    for (int i = 0; i < 8; ++i) ctxK[i] = ctxD[i] = HevcCabacContext::Initialize(static_cast<int>(zufall() % 256), qp);
    struct Bin {
      int Art, Ctx, Wert;
    };
    std::vector<Bin> bins;
    const int anzahl = 1 + static_cast<int>(zufall() % 3000);
    const int schief = static_cast<int>(zufall() % 100);  // how often the likely value comes
    for (int i = 0; i < anzahl; ++i) {
      const int art = static_cast<int>(zufall() % 10);
      Bin b{art < 7 ? 0 : (art < 9 ? 1 : 2), static_cast<int>(zufall() % 8), 0};
      b.Wert = b.Art == 2 ? 0 : (static_cast<int>(zufall() % 100) < schief ? 1 : 0);
      bins.push_back(b);
    }
    bins.push_back({2, 0, 1});
    Kodierer k;
    for (const Bin& b : bins) {
      if (b.Art == 0) k.Entscheidung(ctxK[b.Ctx], b.Wert);
      else if (b.Art == 1) k.Bypass(b.Wert);
      else k.Ende(b.Wert);
    }
    const std::vector<std::uint8_t> daten = k.Fertig();
    hevc_intern::HevcCabacDecoder d(daten.data(), daten.size());
    for (std::size_t i = 0; i < bins.size(); ++i) {
      const Bin& b = bins[i];
      const std::uint32_t v = b.Art == 0 ? d.DecodeDecision(ctxD[b.Ctx]) : (b.Art == 1 ? d.DecodeBypass() : d.DecodeTerminate());
      ASSERT_EQ(v, static_cast<std::uint32_t>(b.Wert)) << "Bin " << i << " Art " << b.Art;
    }
    EXPECT_EQ(ctxK, ctxD);
  }
}

// Bypass bins read n at a time (one division) give the bins one by one would, between
// decisions that leave the range anywhere and with up to 32 bins in one read.
TEST(HevcCabac, BypassBloeckeWieEinzelneBins) {
  for (std::uint32_t saat = 1; saat <= 200; ++saat) {
    SCOPED_TRACE(saat);
    std::mt19937 zufall(saat);
    std::vector<HevcCabacContext> ctxK(4), ctxD(4);
    for (int i = 0; i < 4; ++i) ctxK[i] = ctxD[i] = HevcCabacContext::Initialize(static_cast<int>(zufall() % 256), 30);
    struct Schritt {
      int Breite;  // 0: one decision
      std::uint32_t Wert;
      int Ctx;
    };
    std::vector<Schritt> schritte;
    Kodierer k;
    for (int i = 0; i < 400; ++i) {
      Schritt s{static_cast<int>(zufall() % 33), 0, static_cast<int>(zufall() % 4)};
      if (s.Breite == 0) {
        s.Wert = zufall() % 4 == 0 ? 1 : 0;
        k.Entscheidung(ctxK[static_cast<std::size_t>(s.Ctx)], static_cast<int>(s.Wert));
      } else {
        s.Wert = static_cast<std::uint32_t>(zufall()) >> (32 - s.Breite);
        for (int b = s.Breite - 1; b >= 0; --b) k.Bypass(static_cast<int>((s.Wert >> b) & 1));
      }
      schritte.push_back(s);
    }
    k.Ende(1);
    const std::vector<std::uint8_t> daten = k.Fertig();
    hevc_intern::HevcCabacDecoder d(daten.data(), daten.size());
    for (std::size_t i = 0; i < schritte.size(); ++i) {
      const Schritt& s = schritte[i];
      const std::uint32_t v = s.Breite == 0 ? d.DecodeDecision(ctxD[static_cast<std::size_t>(s.Ctx)]) : d.DecodeBypassBits(s.Breite);
      ASSERT_EQ(v, s.Wert) << "Schritt " << i << " Breite " << s.Breite;
    }
    EXPECT_EQ(d.DecodeTerminate(), 1u);
  }
}

// The planes and the decoder's maps are allocated once per picture, never per block:
// thousands of coding units, a few dozen allocations (vectors growing with rows and
// removed emulation bytes).
TEST(HevcCabac, KeineZuteilungJeBlock) {
  const std::string ordner = std::string(OSTREL_HEVCDEKODIERPROBEN) + "/";
  for (const char* name : {"klein16", "basis", "schnitt", "nxn"}) {
    const hevctest::Einheiten e = hevctest::Zerlege(testspur::Datei(ordner + name + ".hevc"));
    const long a = Zuteilungen.load();
    const HevcPictureDecoder::Picture p = HevcPictureDecoder::DecodePicture(e.Sps, e.Pps, e.Slice);
    const long n = Zuteilungen.load() - a;
    EXPECT_LT(n, 64) << name;
    EXPECT_GT(p.Width, 0);
  }
}

}  // namespace
}  // namespace ostrel::imaging
