// CAMetalLayer and its drawables. A drawable is a fresh BGRA8 texture of the layer's
// drawable size; presenting it makes a CGImage of its pixels the layer's contents, which
// the window shows as any layer's (the toolkit's premultiplied words are the texture's
// B, G, R, A bytes).

#include <vector>

#include "ui/platform/foundation/exporte.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/metal/metal_intern.h"

namespace ostrel::plattform::metal {

namespace {

using namespace objc;

struct Schicht : objc::Zustand {
  id geraet = nullptr;  // retained
  std::uint64_t format = FormatBgra8;
  bool nurZiel = true;
  double breite = 0, hoehe = 0;
  // The drawables' textures, reused once nothing holds them any more (as Metal keeps three).
  std::vector<TexturPtr> vorrat;
  ~Schicht() override { Gib(geraet); }
};
Schicht& S(id ebene) {
  auto& z = foundation::EbenenZusatz(ebene);
  if (!z) z = std::make_unique<Schicht>();
  return *static_cast<Schicht*>(z.get());
}

struct Zeichenflaeche : objc::Zustand {
  id textur = nullptr, schicht = nullptr;  // retained
  ~Zeichenflaeche() override {
    Gib(textur);
    Gib(schicht);
  }
};

void SetzeGeraet(id self, SEL, id g) {
  auto& s = S(self);
  id alt = s.geraet;
  s.geraet = g ? Behalte(g) : nullptr;
  Gib(alt);
}
id Geraet(id self, SEL) { return S(self).geraet; }
void SetzeFormat(id self, SEL, std::uint64_t f) { S(self).format = f; }
std::uint64_t Format(id self, SEL) { return S(self).format; }
void SetzeNurZiel(id self, SEL, BOOL b) { S(self).nurZiel = b; }
BOOL NurZiel(id self, SEL) { return S(self).nurZiel; }
struct Groesse {
  double b, h;
};
void SetzeGroesse(id self, SEL, Groesse g) {
  S(self).breite = g.b;
  S(self).hoehe = g.h;
}
Groesse GroesseLies(id self, SEL) { return {S(self).breite, S(self).hoehe}; }

// No drawable without a device, a size or while the layer is hidden, as when the window
// is not on screen.
id NaechsteFlaeche(id self, SEL) {
  auto& s = S(self);
  const auto b = static_cast<std::int64_t>(s.breite), h = static_cast<std::int64_t>(s.hoehe);
  if (!s.geraet || b < 1 || h < 1 || b > 16384 || h > 16384 || s.format != FormatBgra8 ||
      Sende<bool>(self, "isHidden"))
    return nullptr;
  TexturPtr d;
  for (auto& v : s.vorrat)
    if (v.use_count() == 1 && v->breite == b && v->hoehe == h) d = v;
  if (!d) {
    d = std::make_shared<TexturDaten>();
    d->format = FormatBgra8, d->bpp = 4, d->nutzung = NutzungZiel | NutzungLesen;
    d->breite = static_cast<std::int32_t>(b), d->hoehe = static_cast<std::int32_t>(h);
    d->bytes.assign(static_cast<std::size_t>(b * h * 4), 0);
    d->null = true;
    std::erase_if(s.vorrat, [&](const TexturPtr& v) { return v->breite != b || v->hoehe != h; });
    if (s.vorrat.size() < 3) s.vorrat.push_back(d);
  }
  id f = Sende<id>(Sende<id>(Klasse("_CAMetalDrawable"), "alloc"), "init");
  auto& z = ZustandNeu<Zeichenflaeche>(f);
  z.textur = NeueTextur(std::move(d));
  z.schicht = Behalte(self);
  return Sende<id>(f, "autorelease");
}
id FTextur(id self, SEL) { return ZustandNeu<Zeichenflaeche>(self).textur; }
id FSchicht(id self, SEL) { return ZustandNeu<Zeichenflaeche>(self).schicht; }

}  // namespace

void ZeigeAn(id drawable) {
  auto& z = ZustandNeu<Zeichenflaeche>(drawable);
  TexturPtr t = TexturVon(z.textur);
  if (!t || !z.schicht) return;
  // The image shares the texture's bytes instead of copying a window's worth each frame:
  // while it holds the texture, nextDrawable hands out another one, so nothing writes them.
  const auto* punkte = reinterpret_cast<const std::uint32_t*>(t->bytes.data());
  id bild = coregraphics::BildGeteilt(t, punkte, t->breite, t->hoehe);
  if (!bild) return;
  Sende<void>(z.schicht, "setContents:", bild);
  ostrel_CGImageRelease(bild);
}

void BaueSchicht() {
  Class s = NeueKlasse("CAMetalLayer", "CALayer", false);
  Methode(s, "setDevice:", &SetzeGeraet, "v@:@");
  Methode(s, "device", &Geraet, "@@:");
  Methode(s, "setPixelFormat:", &SetzeFormat, "v@:Q");
  Methode(s, "pixelFormat", &Format, "Q@:");
  Methode(s, "setFramebufferOnly:", &SetzeNurZiel, "v@:B");
  Methode(s, "framebufferOnly", &NurZiel, "B@:");
  Methode(s, "setDrawableSize:", &SetzeGroesse, "v@:{CGSize=dd}");
  Methode(s, "drawableSize", &GroesseLies, "{CGSize=dd}@:");
  Methode(s, "nextDrawable", &NaechsteFlaeche, "@@:");
  Fertig(s);
  Class f = NeueKlasse("_CAMetalDrawable", "NSObject", true);
  Methode(f, "texture", &FTextur, "@@:");
  Methode(f, "layer", &FSchicht, "@@:");
  Fertig(f);
}

}  // namespace ostrel::plattform::metal
