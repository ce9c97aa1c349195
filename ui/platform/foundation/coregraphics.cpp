// CoreGraphics: colour spaces, colours, bitmap contexts and images. Each kind is an
// object of our runtime, so a layer retains an image by message like any other object,
// and the C release functions are releases.

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ui/platform/foundation/foundation_intern.h"

namespace ostrel::plattform::coregraphics {

namespace {

using namespace objc;

std::atomic<std::int64_t> lebende{0};
struct Gezaehlt : objc::Zustand {
  Gezaehlt() { ++lebende; }
  ~Gezaehlt() override { --lebende; }
};

// Bitmap info the host passes: premultiplied alpha first, 32-bit little-endian, so the
// toolkit's A<<24 | R<<16 | G<<8 | B pixels are the bytes B, G, R, A in memory.
constexpr std::uint32_t BitmapBgraVormultipliziert = 8194;
constexpr std::size_t GroessteSeite = 32768;
constexpr std::size_t HoechstensBildpunkte = std::size_t{1} << 28;

struct Farbraum : Gezaehlt {
  bool srgb = false;
};
struct Farbe : Gezaehlt {
  double k[4] = {0, 0, 0, 0};  // red, green, blue, alpha, as CGColorGetComponents hands them out
};
using Speicher = std::shared_ptr<std::vector<std::uint32_t>>;
struct Kontext : Gezaehlt {
  std::size_t breite = 0, hoehe = 0, zeile = 0;
  Speicher eigene;  // when CoreGraphics allocated the buffer; shared with its images
  void* daten = nullptr;
  id raum = nullptr;
  ~Kontext() override { Gib(raum); }
};
struct Bild : Gezaehlt {
  std::int32_t breite = 0, hoehe = 0;
  Speicher punkte;
  std::shared_ptr<const void> halter;  // or another owner's pixels (BildGeteilt)
  const std::uint32_t* fremde = nullptr;
};

Class raumKlasse, farbKlasse, kontextKlasse, bildKlasse;
id srgbName = nullptr;  // the constant string behind kCGColorSpaceSRGB

template <class Z>
id Neu(Class k, Z*& z) {
  id o = ostrel_class_createInstance(k, 0);
  z = new Z{};
  SetzeZustand(o, z);
  return o;
}

void Melde(const char* was) { std::fprintf(stderr, "CoreGraphics: %s\n", was); }

}  // namespace

extern "C" {

void* ostrel_CGColorSpaceCreateDeviceRGB(void) {
  Farbraum* z;
  return Neu(raumKlasse, z);
}
void* ostrel_CGColorSpaceCreateWithName(id name) {
  if (!name || !foundation::GleicherText(name, srgbName)) return nullptr;
  Farbraum* z;
  id o = Neu(raumKlasse, z);
  z->srgb = true;
  return o;
}
void ostrel_CGColorSpaceRelease(id raum) { ostrel_objc_release(raum); }

void* ostrel_CGColorCreateSRGB(double r, double g, double b, double a) {
  Farbe* z;
  id o = Neu(farbKlasse, z);
  z->k[0] = r, z->k[1] = g, z->k[2] = b, z->k[3] = a;
  return o;
}
void ostrel_CGColorRelease(id farbe) { ostrel_objc_release(farbe); }
// An sRGB colour has four components, alpha last; anything that is no colour has none.
std::size_t ostrel_CGColorGetNumberOfComponents(id farbe) {
  return farbe && ostrel_object_getClass(farbe) == farbKlasse ? 4 : 0;
}
const double* ostrel_CGColorGetComponents(id farbe) {
  if (!farbe || ostrel_object_getClass(farbe) != farbKlasse) return nullptr;
  auto* z = Zustand<Farbe>(farbe);
  return z ? z->k : nullptr;
}

void* ostrel_CGBitmapContextCreate(void* daten, std::size_t breite, std::size_t hoehe, std::size_t bitsJeKomponente,
                                   std::size_t zeile, id raum, std::uint32_t info) {
  if (!raum || ostrel_object_getClass(raum) != raumKlasse) return Melde("kein Farbraum"), nullptr;
  if (breite == 0 || hoehe == 0 || breite > GroessteSeite || hoehe > GroessteSeite ||
      breite * hoehe > HoechstensBildpunkte)
    return Melde("Grösse ausserhalb der Grenzen"), nullptr;
  if (bitsJeKomponente != 8 || info != BitmapBgraVormultipliziert)
    return Melde("nur 8 Bit je Komponente mit Bitmap-Info 8194 werden unterstützt"), nullptr;
  if (zeile == 0 && !daten) zeile = 4 * breite;
  if (zeile < 4 * breite || zeile % 4) return Melde("Zeilenlänge zu klein"), nullptr;
  Kontext* z;
  id o = Neu(kontextKlasse, z);
  z->breite = breite, z->hoehe = hoehe, z->zeile = zeile;
  if (daten) {
    z->daten = daten;
  } else {
    z->eigene = std::make_shared<std::vector<std::uint32_t>>(zeile / 4 * hoehe, 0);
    z->daten = z->eigene->data();
  }
  z->raum = Behalte(raum);
  return o;
}
// Images of a context whose buffer CoreGraphics owns share that buffer until the context
// is written again: asking for the data is where writing begins, so an image still alive
// then gets the pixels it was made with (the context moves to a copy, or takes back a
// buffer no image holds any more). A caller asks again after making an image, as the
// pointer it had may now belong to the image.
void* ostrel_CGBitmapContextGetData(id kontext) {
  auto* z = kontext ? Zustand<Kontext>(kontext) : nullptr;
  if (!z) return nullptr;
  if (z->eigene && z->eigene.use_count() > 1) {
    z->eigene = std::make_shared<std::vector<std::uint32_t>>(*z->eigene);
    z->daten = z->eigene->data();
  }
  return z->daten;
}
void* ostrel_CGBitmapContextCreateImage(id kontext) {
  auto* k = kontext ? Zustand<Kontext>(kontext) : nullptr;
  if (!k) return nullptr;
  Bild* z;
  id o = Neu(bildKlasse, z);
  z->breite = static_cast<std::int32_t>(k->breite);
  z->hoehe = static_cast<std::int32_t>(k->hoehe);
  if (k->eigene && k->zeile == 4 * k->breite) {
    z->punkte = k->eigene;  // copy on write: see CGBitmapContextGetData
    return o;
  }
  // The caller's memory: a copy, so later drawing into it does not change the image.
  z->punkte = std::make_shared<std::vector<std::uint32_t>>(k->breite * k->hoehe);
  for (std::size_t y = 0; y < k->hoehe; ++y)
    std::memcpy(&(*z->punkte)[y * k->breite], static_cast<const char*>(k->daten) + y * k->zeile, 4 * k->breite);
  return o;
}
void ostrel_CGContextRelease(id kontext) { ostrel_objc_release(kontext); }
void ostrel_CGImageRelease(id bild) { ostrel_objc_release(bild); }
std::size_t ostrel_CGImageGetWidth(id bild) {
  auto* z = bild ? Zustand<Bild>(bild) : nullptr;
  return z ? static_cast<std::size_t>(z->breite) : 0;
}
std::size_t ostrel_CGImageGetHeight(id bild) {
  auto* z = bild ? Zustand<Bild>(bild) : nullptr;
  return z ? static_cast<std::size_t>(z->hoehe) : 0;
}

}  // extern "C"

const std::uint32_t* Bildpunkte(const void* bild, std::int32_t& breite, std::int32_t& hoehe) {
  id o = const_cast<id>(static_cast<const ObjcObjekt*>(bild));
  if (!o || ostrel_object_getClass(o) != bildKlasse) return nullptr;
  auto* z = Zustand<Bild>(o);
  breite = z->breite;
  hoehe = z->hoehe;
  return z->fremde ? z->fremde : z->punkte->data();
}

id BildGeteilt(std::shared_ptr<const void> halter, const std::uint32_t* punkte, std::int32_t breite,
               std::int32_t hoehe) {
  if (!halter || !punkte || breite <= 0 || hoehe <= 0) return nullptr;
  Bild* z;
  id o = Neu(bildKlasse, z);
  z->breite = breite;
  z->hoehe = hoehe;
  z->halter = std::move(halter);
  z->fremde = punkte;
  return o;
}

std::int64_t Lebende() { return lebende.load(); }

id* SrgbName() { return &srgbName; }

void Baue() {
  raumKlasse = NeueKlasse("__CGColorSpace", "NSObject", true);
  Fertig(raumKlasse);
  farbKlasse = NeueKlasse("__CGColor", "NSObject", true);
  Fertig(farbKlasse);
  kontextKlasse = NeueKlasse("__CGBitmapContext", "NSObject", true);
  Fertig(kontextKlasse);
  bildKlasse = NeueKlasse("__CGImage", "NSObject", true);
  Fertig(bildKlasse);
  srgbName = foundation::KonstanterText(u"kCGColorSpaceSRGB");
}

}  // namespace ostrel::plattform::coregraphics

namespace ostrel::plattform::foundation {
void BaueCoreGraphics() { coregraphics::Baue(); }
}  // namespace ostrel::plattform::foundation
