// Emulation prevention: what an encoder's inserter makes of any payload, the removal
// undoes, and it names the positions of exactly the bytes the inserter added. The
// arithmetic decoder reads back whatever a test-side encoder wrote; scans are
// permutations.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>

#include "imaging/hevc/hevc_dekoder_intern.h"
#include "imaging/hevc/hevc_kopf.h"
#include "tests/imaging/hevc/cabac_kodierer_intern.h"

namespace ostrel::imaging {
namespace {

// H.265 7.4.2: after two zero bytes, a byte of 0..3 gets a 0x03 before it.
std::vector<std::uint8_t> Einfuegen(const std::vector<std::uint8_t>& rbsp, std::vector<std::int32_t>& stellen) {
  std::vector<std::uint8_t> aus;
  int nullen = 0;
  for (std::uint8_t b : rbsp) {
    if (nullen >= 2 && b <= 3) {
      stellen.push_back(static_cast<std::int32_t>(aus.size()));
      aus.push_back(3);
      nullen = 0;
    }
    aus.push_back(b);
    nullen = b == 0 ? nullen + 1 : 0;
  }
  return aus;
}

RC_GTEST_PROP(HevcEmulation, EntfernenUndEinfuegen, ()) {
  // Mostly small bytes, so that zero runs and 0..3 after them are common.
  const auto roh = *rc::gen::arbitrary<std::vector<std::uint8_t>>();
  std::vector<std::uint8_t> rbsp;
  for (const std::uint8_t b : roh) rbsp.push_back(b < 192 ? static_cast<std::uint8_t>(b % 4) : b);
  rbsp.push_back(0x80);  // an RBSP ends in its stop bit
  std::vector<std::int32_t> stellen;
  const auto nal = Einfuegen(rbsp, stellen);
  const HevcNal::Rbsp zurueck = HevcNal::RemoveEmulationPrevention(nal);
  RC_ASSERT(zurueck.Bytes == rbsp);
  RC_ASSERT(zurueck.RemovedPositions == stellen);
}

RC_GTEST_PROP(HevcCabac, EncoderUndDecoderUeberZufaelligeKontexte, ()) {
  const int qp = *rc::gen::inRange(0, 52);
  const auto inits = *rc::gen::container<std::vector<int>>(8, rc::gen::inRange(0, 256));
  // kind 0 decision, 1 bypass, 2 terminate with 0; context; value
  const auto bins = *rc::gen::container<std::vector<std::tuple<int, int, int>>>(
      rc::gen::tuple(rc::gen::inRange(0, 3), rc::gen::inRange(0, 8), rc::gen::inRange(0, 2)));
  std::vector<hevctest::HevcCabacContext> k(8), d(8);
  for (int i = 0; i < 8; ++i) k[i] = d[i] = hevctest::HevcCabacContext::Initialize(inits[i], qp);
  hevctest::Kodierer e;
  for (const auto& [art, ctx, wert] : bins) {
    if (art == 0) e.Entscheidung(k[ctx], wert);
    else if (art == 1) e.Bypass(wert);
    else e.Ende(0);
  }
  e.Ende(1);
  const std::vector<std::uint8_t> daten = e.Fertig();
  hevc_intern::HevcCabacDecoder r(daten.data(), daten.size());
  for (const auto& [art, ctx, wert] : bins) {
    const std::uint32_t v = art == 0 ? r.DecodeDecision(d[ctx]) : (art == 1 ? r.DecodeBypass() : r.DecodeTerminate());
    RC_ASSERT(v == static_cast<std::uint32_t>(art == 2 ? 0 : wert));
  }
  RC_ASSERT(r.DecodeTerminate() == 1u);
}

RC_GTEST_PROP(HevcScan, JedeReihenfolgeIstEinePermutation, ()) {
  const int l = *rc::gen::inRange(0, 4);
  const int art = *rc::gen::inRange(0, 3);
  const int n = 1 << l;
  std::vector<int> gesehen;
  for (int k = 0; k < n * n; ++k) {
    const int p = hevc_intern::ScanTabelle().Pos[l][art][k];
    const int x = p & 15, y = p >> 4;
    RC_ASSERT(x < n);
    RC_ASSERT(y < n);
    gesehen.push_back(y * n + x);
  }
  std::sort(gesehen.begin(), gesehen.end());
  for (int k = 0; k < n * n; ++k) RC_ASSERT(gesehen[static_cast<std::size_t>(k)] == k);
}

}  // namespace
}  // namespace ostrel::imaging
