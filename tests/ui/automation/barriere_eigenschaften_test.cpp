// Random snapshots and texts: the hit search against a forward search that keeps the
// last hit, and line numbers and ranges against splitting at line feeds.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/automation/barriere_stand.h"
#include "ui/automation/mac_barriere_uebersetzung.h"

namespace ostrel::ui {
namespace {

// The last child in order that holds the point, and so on down; at most 256 levels.
const BarriereKnoten& Vorwaerts(const BarriereStand& s, const BarriereKnoten& k, double x, double y, int tiefe) {
  // The root is called with 0, so this permits 256 descents, the same limit the hit search keeps.
  if (tiefe == 256) return k;
  const BarriereKnoten* letzter = nullptr;
  for (std::int32_t id : *k.Kinder) {
    const BarriereKnoten* kind = s.Finde(id);
    // Left and top edges belong to the rectangle, right and bottom edges do not: X 10 with width
    // 20 holds 10 but not 30. A width or height of zero or less therefore holds no point. Ids
    // without a node give null and are skipped.
    if (kind && x >= kind->Rechteck.X && x < kind->Rechteck.X + kind->Rechteck.Width && y >= kind->Rechteck.Y &&
        y < kind->Rechteck.Y + kind->Rechteck.Height)
      letzter = kind;
  }
  return letzter ? Vorwaerts(s, *letzter, x, y, tiefe + 1) : k;
}

RC_GTEST_PROP(BarriereEigenschaften, KnotenBeiGleichtDerVorwaertssuche, ()) {
  const int n = *rc::gen::inRange(1, 60);
  std::vector<std::shared_ptr<BarriereKnoten>> knoten;
  std::vector<std::vector<std::int32_t>> kinder(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto k = std::make_shared<BarriereKnoten>();
    k->Id = i + 1;
    if (i > 0) {
      // The parent is drawn from the nodes made before, for i = 3 from the indices 0 to 2, so the
      // result is one tree under node 1 without cycles.
      const int eltern = *rc::gen::inRange(0, i);
      k->ElternId = eltern + 1;
      kinder[static_cast<std::size_t>(eltern)].push_back(k->Id);
    }
    // The upper bound of inRange is exclusive. Sizes run from -2 to 19, so empty and negative
    // rectangles turn up too.
    k->Rechteck = {double(*rc::gen::inRange(0, 20)), double(*rc::gen::inRange(0, 20)),
                   double(*rc::gen::inRange(-2, 20)), double(*rc::gen::inRange(-2, 20))};
    knoten.push_back(k);
  }
  // Some ids that are not in the snapshot.
  if (*rc::gen::arbitrary<bool>()) kinder[0].push_back(1000);
  BarriereStand::Knotentabelle t;
  for (int i = 0; i < n; ++i) {
    // The child lists can be frozen only now, since any later node may still have been added to an
    // earlier parent.
    knoten[static_cast<std::size_t>(i)]->Kinder =
        std::make_shared<const std::vector<std::int32_t>>(kinder[static_cast<std::size_t>(i)]);
    t[i + 1] = knoten[static_cast<std::size_t>(i)];
  }
  const BarriereStand s(std::move(t), knoten[0], 1, 0, false);
  for (int versuch = 0; versuch < 20; ++versuch) {
    // Gives steps of one half from -1 to 21.5, which meet the whole-numbered edges exactly, fall
    // between them and lie outside.
    const double x = *rc::gen::inRange(-2, 44) / 2.0, y = *rc::gen::inRange(-2, 44) / 2.0;
    RC_ASSERT(s.KnotenBei(x, y).Id == Vorwaerts(s, s.get_Wurzel(), x, y, 0).Id);
  }
}

RC_GTEST_PROP(BarriereEigenschaften, ZeilenGleichenDemTeilenAnZeilenvorschueben, ()) {
  const auto zeichen = *rc::gen::container<std::vector<int>>(rc::gen::inRange(0, 3));
  std::u16string text;
  // Carriage returns are mixed in to show that they do not end a line here.
  for (int z : zeichen) text += z == 0 ? u'\n' : z == 1 ? u'a' : u'\r';
  const auto n = static_cast<std::int64_t>(text.size());
  std::vector<std::pair<std::int64_t, std::int64_t>> zeilen;
  std::int64_t anfang = 0;
  for (std::int64_t i = 0; i < n; ++i)
    if (text[static_cast<std::size_t>(i)] == u'\n') {
      // The line feed belongs to the line it ends: "a\na" gives (0, 2) and (2, 1).
      zeilen.emplace_back(anfang, i + 1 - anfang);
      anfang = i + 1;
    }
  // A final line feed opens no further empty line, so "a\n" is just (0, 2), while an empty text
  // still has the one line (0, 0).
  if (anfang < n || zeilen.empty()) zeilen.emplace_back(anfang, n - anfang);
  // Finds no line for any position, which leaves the line feeds to decide.
  const MacZeilensuche keine = [](std::int64_t) { return std::nullopt; };
  // Runs one index past the last line, where no range may come back.
  for (std::size_t k = 0; k <= zeilen.size(); ++k) {
    const auto b = MacBarriereUebersetzung::ZeilenBereich(text, static_cast<std::int64_t>(k), keine);
    if (k < zeilen.size()) {
      RC_ASSERT(b.has_value());
      RC_ASSERT(*b == zeilen[k]);
    } else {
      RC_ASSERT(!b.has_value());
    }
  }
  for (std::int64_t i = -1; i <= n + 1; ++i) {
    const std::int64_t stelle = std::clamp<std::int64_t>(i, 0, std::max<std::int64_t>(0, n - 1));
    std::int64_t erwartet = 0;
    for (std::size_t k = 0; k < zeilen.size(); ++k)
      if (stelle >= zeilen[k].first) erwartet = static_cast<std::int64_t>(k);
    RC_ASSERT(MacBarriereUebersetzung::ZeileFuer(text, i, keine) == erwartet);
  }
}

}  // namespace
}  // namespace ostrel::ui
