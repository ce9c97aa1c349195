#include "ui/hosts/macos/mac_zeiger.h"

#include <algorithm>
#include <cstring>

#include "base/fehler.h"
#include "ui/hosts/darstellung.h"

namespace ostrel::ui::macos {

const char* MacCursor::Selektor(CursorArt art) noexcept {
  switch (art) {
    case CursorArt::IBeam: return "IBeamCursor";
    case CursorArt::Hand: return "pointingHandCursor";
    case CursorArt::Cross: return "crosshairCursor";
    case CursorArt::No: return "operationNotAllowedCursor";
    case CursorArt::SizeAll: return "openHandCursor";
    case CursorArt::SizeNS: return "resizeUpDownCursor";
    case CursorArt::SizeWE: return "resizeLeftRightCursor";
    case CursorArt::None: return nullptr;
    default: return "arrowCursor";
  }
}

MacCursor::Masse MacCursor::MasseVon(const Cursor& c, double skalierung) {
  const auto& bild = c.get_Bild();
  if (!bild) return {1, 1, 0, 0};
  double s = Plattformmass::Begrenze(skalierung);
  return {bild->get_PixelWidth() / s, bild->get_PixelHeight() / s, c.get_HotspotX() / s, c.get_HotspotY() / s};
}

namespace {
Handle Pfeil() { return ObjC::Id(ObjC::Klasse("NSCursor"), ObjC::Sel("arrowCursor")); }
}  // namespace

Handle MacZeiger::Erzeuge(const Cursor& c, double skalierung) {
  const auto& bild = c.get_Bild();
  std::int32_t w = bild ? bild->get_PixelWidth() : 1;
  std::int32_t h = bild ? bild->get_PixelHeight() : 1;
  Handle raum = ObjC::Srgb();
  Handle kontext = ObjC::BitmapKontext(nullptr, static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), 8,
                                       4 * static_cast<std::uint64_t>(w), raum, BitmapInfo);
  ObjC::FarbraumFrei(raum);
  if (!kontext) return 0;
  auto* ziel = static_cast<std::uint32_t*>(ObjC::BitmapDaten(kontext));
  std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (bild) {
    auto px = bild->get_Pixels();
    if (px.size() > n) {
      ObjC::KontextFrei(kontext);
      throw ArgumentFehler("Das Ziel ist zu kurz für die Bildpunkte.", "ziel");
    }
    std::memcpy(ziel, px.data(), px.size() * sizeof(std::uint32_t));
  } else {
    // A fully transparent pixel: None is an invisible cursor.
    std::memset(ziel, 0, n * sizeof(std::uint32_t));
  }
  Handle cg = ObjC::BildAusKontext(kontext);
  ObjC::KontextFrei(kontext);
  if (!cg) return 0;
  auto m = MacCursor::MasseVon(c, skalierung);
  Handle alloc = ObjC::Sel("alloc");
  Handle nsBild = ObjC::IdIdGroesse(ObjC::Id(ObjC::Klasse("NSImage"), alloc), ObjC::Sel("initWithCGImage:size:"), cg,
                                    m.Breite, m.Hoehe);
  ObjC::BildFrei(cg);
  if (!nsBild) return 0;
  Handle zeiger = ObjC::IdIdPunkt(ObjC::Id(ObjC::Klasse("NSCursor"), alloc), ObjC::Sel("initWithImage:hotSpot:"),
                                  nsBild, m.X, m.Y);
  ObjC::V(nsBild, ObjC::SelRelease());
  return zeiger;
}

Handle MacZeiger::Setze(const CursorPtr& cursor, double skalierung) {
  if (skalierung != skalierung_) {
    GibBilderFrei();
    skalierung_ = skalierung;
  }
  if (!cursor) return zuletzt_ = Pfeil();
  if (!cursor->get_Bild())
    if (const char* sel = MacCursor::Selektor(cursor->get_Art()))
      return zuletzt_ = ObjC::Id(ObjC::Klasse("NSCursor"), ObjC::Sel(sel));
  if (auto it = cache_.find(cursor); it != cache_.end()) return zuletzt_ = it->second;
  if (cache_.size() >= HoechstensBilder) {
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second == zuletzt_) {
        ++it;
        continue;
      }
      ObjC::V(it->second, ObjC::SelRelease());
      it = cache_.erase(it);
    }
  }
  if (Handle neu = Erzeuge(*cursor, skalierung)) {
    cache_.emplace(cursor, neu);
    return zuletzt_ = neu;
  }
  return zuletzt_ = Pfeil();
}

void MacZeiger::GibBilderFrei() {
  for (auto& [c, h] : cache_) ObjC::V(h, ObjC::SelRelease());
  cache_.clear();
  zuletzt_ = 0;
}

}  // namespace ostrel::ui::macos
