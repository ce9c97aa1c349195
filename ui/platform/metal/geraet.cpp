// The CPU device: its queue, the compiler that knows the presenter's program, functions,
// pipeline descriptors and states, texture descriptors and textures.

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "base/lader.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/metal/metal_intern.h"

namespace ostrel::plattform::metal {

namespace {

using namespace objc;

// Builds the Objective-C classes through which a program reaches the CPU device, and hands out
// that device as the system default. Control runs from the device to a library, from the library
// to its two functions, and through a pipeline descriptor to a pipeline state that keeps only the
// blend settings. Textures take a shorter path, from a descriptor straight to zeroed pixel memory.
// The free functions here are the method bodies, BaueGeraet ties them to selectors, and their data
// sits in Zustand structs attached to the objects. RegistriereMetal has to run before any of these
// classes can be looked up. The one mutable global is the atomic count of living Textur states.
std::atomic<std::int64_t> lebend{0};

// Textures larger than this are refused like a device without the memory would.
constexpr std::int64_t GroessteSeite = 16384;

struct Geraet : objc::Zustand {};

struct Bibliothek : objc::Zustand {};
struct Funktion : objc::Zustand {
  std::string name;
};

struct Anhang : objc::Zustand {
  Mischung m;
};
// colorAttachments of a pipeline descriptor: eight attachments made on first use, owned.
struct AnhangListe : objc::Zustand {
  std::array<id, 8> anhaenge{};
  ~AnhangListe() override {
    for (id a : anhaenge) Gib(a);
  }
};
struct PipelineBeschreibung : objc::Zustand {
  id ecke = nullptr, pixel = nullptr;  // retained
  id liste = nullptr;                  // owned
  ~PipelineBeschreibung() override {
    Gib(ecke);
    Gib(pixel);
    Gib(liste);
  }
};
struct Pipeline : objc::Zustand {
  Mischung m;
};

struct TexturBeschreibung : objc::Zustand {
  std::uint64_t format = FormatBgra8, breite = 1, hoehe = 1, nutzung = NutzungLesen, speicher = 0;
};
// Counts texture objects, not pixel memory: `daten` is shared, so the pixels can outlive this
// object in a recorded draw, a layer's stock or a displayed image, and LebendeTexturen no longer
// counts them then.
struct Textur : objc::Zustand {
  TexturPtr daten;
  Textur() { ++lebend; }
  ~Textur() override { --lebend; }
};

id Autorelease(id o) { return Sende<id>(o, "autorelease"); }
// The caller owns the result (+1) and must release it, store it in an owning field or pass it to
// Autorelease.
id NeuesObjekt(const char* klasse) { return Sende<id>(Sende<id>(Klasse(klasse), "alloc"), "init"); }

id ErzeugeGeraet() { return NeuesObjekt("_MTLCPUGeraet"); }
// Each call makes a new device object; nothing is cached, so two calls give two different
// pointers.
id ostrel_MTLCreateSystemDefaultDevice() { return ErzeugeGeraet(); }

id GeraetName(id, SEL) { return Autorelease(foundation::NeuerText(u"Ostrel CPU")); }
id NeueSchlange(id, SEL) { return NeuesObjekt("_MTLCPUSchlange"); }

void SetzeFehler(id* fehler, std::u16string_view bereich, std::int64_t code, std::u16string_view text) {
  if (fehler) *fehler = foundation::NeuerFehler(bereich, code, text);
}

// The compiler: the presenter's program compiles, every other text is an error in the
// compiler's words, because this device runs no other.
id NeueBibliothek(id, SEL, id quelle, id, id* fehler) {
  if (fehler) *fehler = nullptr;
  const char* text = quelle ? Sende<const char*>(quelle, "UTF8String") : nullptr;
  if (!text) {
    SetzeFehler(fehler, u"MTLLibraryErrorDomain", 3, u"program_source: error: kein Programmtext");
    return nullptr;
  }
  // Compares fingerprints rather than text, so a changed comment or indentation still matches,
  // while any other edit gives a different hash. When the presenter's program changes,
  // DarstellerProgramm must change with it, and so must the stages that imitate it.
  if (Fingerabdruck(text) != DarstellerProgramm) {
    SetzeFehler(fehler, u"MTLLibraryErrorDomain", 3,
                u"program_source:1:1: error: unbekanntes Programm; das CPU-Gerät führt nur das Programm des "
                u"Darstellers aus (Stufen „ecke“ und „pixel“)");
    return nullptr;
  }
  return NeuesObjekt("_MTLCPUBibliothek");
}
id NeueFunktion(id, SEL, id name) {
  const std::u16string n = foundation::TextVon(name);
  // An unknown name gives null without an error object. The two names accepted here are the ones
  // NeuePipeline compares against.
  if (n != u"ecke" && n != u"pixel") return nullptr;
  id f = NeuesObjekt("_MTLCPUFunktion");
  ZustandNeu<Funktion>(f).name = n == u"ecke" ? "ecke" : "pixel";
  return f;
}
id FunktionName(id self, SEL) {
  const std::string& n = ZustandNeu<Funktion>(self).name;
  // Widening char by char is correct only because the stored names are plain ASCII.
  return Autorelease(foundation::NeuerText(std::u16string(n.begin(), n.end())));
}

id PBInit(id self, SEL) {
  // The list exists from init on, so colorAttachments can return it directly; the descriptor's
  // destructor releases it.
  ZustandNeu<PipelineBeschreibung>(self).liste = NeuesObjekt("MTLRenderPipelineColorAttachmentDescriptorArray");
  return self;
}
void PBEcke(id self, SEL, id f) {
  auto& z = ZustandNeu<PipelineBeschreibung>(self);
  id alt = z.ecke;
  // The new function is retained before the old one is released. In the other order, setting the
  // same function again could free it when this descriptor holds the last reference.
  z.ecke = f ? Behalte(f) : nullptr;
  Gib(alt);
}
void PBPixel(id self, SEL, id f) {
  auto& z = ZustandNeu<PipelineBeschreibung>(self);
  id alt = z.pixel;
  z.pixel = f ? Behalte(f) : nullptr;
  Gib(alt);
}
id PBListe(id self, SEL) { return ZustandNeu<PipelineBeschreibung>(self).liste; }
id ListeBei(id self, SEL, std::uint64_t i) {
  auto& z = ZustandNeu<AnhangListe>(self);
  // Indexes 0 to 7 are valid; 8 and above give null. The returned attachment still belongs to the
  // list, so callers must not release it.
  if (i >= z.anhaenge.size()) return nullptr;
  if (!z.anhaenge[i]) z.anhaenge[i] = NeuesObjekt("MTLRenderPipelineColorAttachmentDescriptor");
  return z.anhaenge[i];
}
Mischung& M(id self) { return ZustandNeu<Anhang>(self).m; }
void AFormat(id self, SEL, std::uint64_t f) { M(self).format = f; }
std::uint64_t AFormatLies(id self, SEL) { return M(self).format; }
void AMischen(id self, SEL, BOOL b) { M(self).an = b; }
BOOL AMischenLies(id self, SEL) { return M(self).an; }
void AQuelleRgb(id self, SEL, std::uint64_t f) { M(self).quelleRgb = f; }
void AZielRgb(id self, SEL, std::uint64_t f) { M(self).zielRgb = f; }
void AQuelleAlpha(id self, SEL, std::uint64_t f) { M(self).quelleAlpha = f; }
void AZielAlpha(id self, SEL, std::uint64_t f) { M(self).zielAlpha = f; }

id NeuePipeline(id, SEL, id beschreibung, id* fehler) {
  if (fehler) *fehler = nullptr;
  auto& b = ZustandNeu<PipelineBeschreibung>(beschreibung);
  // A missing function yields an empty name, so the one comparison below catches absent stages as
  // well as swapped ones.
  auto name = [](id f) { return f ? ZustandNeu<Funktion>(f).name : std::string(); };
  if (name(b.ecke) != "ecke" || name(b.pixel) != "pixel") {
    SetzeFehler(fehler, u"MTLRenderPipelineErrorDomain", 1, u"Die Pipeline braucht die Stufen „ecke“ und „pixel“.");
    return nullptr;
  }
  // Calls the method body directly, without a message, hence the null selector. If the caller
  // never touched attachment 0 it is created here with format 0, and the format check then refuses
  // it.
  const Mischung m = M(ListeBei(b.liste, nullptr, 0));
  if (m.format != FormatBgra8) {
    SetzeFehler(fehler, u"MTLRenderPipelineErrorDomain", 1, u"Farbanhang 0 braucht das Format BGRA8Unorm.");
    return nullptr;
  }
  id p = NeuesObjekt("_MTLCPUPipeline");
  // The pipeline keeps a copy, so changing or releasing the descriptor later does not affect it.
  ZustandNeu<Pipeline>(p).m = m;
  return p;
}

// A class method, so `self` is the class. The mipmapped flag is ignored, and sizes are taken
// unchecked because NeueTexturMit tests them. The result is autoreleased, unlike the objects from
// the device's new… methods.
id TBNeu(id self, SEL, std::uint64_t format, std::uint64_t breite, std::uint64_t hoehe, BOOL) {
  id d = Autorelease(Sende<id>(Sende<id>(self, "alloc"), "init"));
  auto& z = ZustandNeu<TexturBeschreibung>(d);
  z.format = format, z.breite = breite, z.hoehe = hoehe;
  return d;
}
void TBNutzung(id self, SEL, std::uint64_t n) { ZustandNeu<TexturBeschreibung>(self).nutzung = n; }
std::uint64_t TBNutzungLies(id self, SEL) { return ZustandNeu<TexturBeschreibung>(self).nutzung; }
void TBSpeicher(id self, SEL, std::uint64_t s) { ZustandNeu<TexturBeschreibung>(self).speicher = s; }

id NeueTexturMit(id, SEL, id beschreibung) {
  if (!beschreibung) return nullptr;
  const auto& b = ZustandNeu<TexturBeschreibung>(beschreibung);
  const int bpp = BytesJePixel(b.format);
  // BytesJePixel gives 0 for a format the device does not keep, so this one test covers format,
  // size and storage mode.
  if (!bpp || b.breite < 1 || b.hoehe < 1 || b.breite > GroessteSeite || b.hoehe > GroessteSeite || b.speicher > 2) {
    std::fprintf(stderr, "Metal: Textur %llu × %llu im Format %llu wird nicht angelegt\n",
                 static_cast<unsigned long long>(b.breite), static_cast<unsigned long long>(b.hoehe),
                 static_cast<unsigned long long>(b.format));
    return nullptr;
  }
  auto d = std::make_shared<TexturDaten>();
  d->format = b.format, d->nutzung = b.nutzung, d->bpp = bpp;
  d->breite = static_cast<std::int32_t>(b.breite), d->hoehe = static_cast<std::int32_t>(b.hoehe);
  // Rows are packed without padding: 100 × 50 pixels of R8 take 5000 bytes, the same size in BGRA8
  // takes 20000.
  d->bytes.assign(b.breite * b.hoehe * static_cast<std::uint64_t>(bpp), 0);
  // True because the bytes were just zeroed. It lets FuehreAus copy whole rows in the first
  // matching draw instead of blending pixel by pixel.
  d->null = true;
  return NeueTextur(std::move(d));
}

// Passed by value from the caller, so the order and width of the six fields must match the
// MTLRegion encoding in BaueGeraet.
struct Region {
  std::uint64_t x, y, z, breite, hoehe, tiefe;
};
// Copies the rows of a region between the texture and the caller's bytes (`hinein`: into
// the texture). A region outside the texture is refused as Metal's validation would.
void KopiereRegion(id textur, const Region& r, std::uint64_t stufe, std::uint8_t* bytes, std::uint64_t zeile,
                   bool hinein) {
  auto* t = Zustand<Textur>(textur);
  if (!t || !bytes || stufe != 0 || r.z != 0 || r.tiefe != 1) return;
  auto& d = *t->daten;
  const auto bpp = static_cast<std::uint64_t>(d.bpp);
  // A region may touch the edge: in a texture 10 wide, x = 2 with width 8 passes and width 9 is
  // refused. The caller's row stride must hold at least one row of the region.
  if (r.x + r.breite > static_cast<std::uint64_t>(d.breite) || r.y + r.hoehe > static_cast<std::uint64_t>(d.hoehe) ||
      r.breite * bpp > zeile) {
    std::fprintf(stderr, "Metal: Region ausserhalb der Textur\n");
    return;
  }
  // The write has to be noted, since FuehrePassAus refreshes a copy of this texture only from the
  // listed rectangles; an unlisted write would leave the copy stale.
  if (hinein && r.breite && r.hoehe)
    Vermerke(d, static_cast<std::int32_t>(r.x), static_cast<std::int32_t>(r.y), static_cast<std::int32_t>(r.x + r.breite),
             static_cast<std::int32_t>(r.y + r.hoehe));
  for (std::uint64_t y = 0; y < r.hoehe; ++y) {
    // With width 10, four bytes per pixel and a region at (2, 3), the first row starts at byte (3
    // × 10 + 2) × 4 = 128.
    std::uint8_t* innen = &d.bytes[((r.y + y) * static_cast<std::uint64_t>(d.breite) + r.x) * bpp];
    std::uint8_t* aussen = bytes + y * zeile;
    if (hinein) {
      std::memcpy(innen, aussen, r.breite * bpp);
      // Left true, the flag would make a later source-over draw treat the target as transparent
      // and overwrite the uploaded pixels.
      d.null = false;
    }
    else std::memcpy(aussen, innen, r.breite * bpp);
  }
}
void Ersetze(id self, SEL, Region r, std::uint64_t stufe, const void* bytes, std::uint64_t zeile) {
  // The const_cast is sound because with `hinein` true the caller's bytes are only read.
  KopiereRegion(self, r, stufe, static_cast<std::uint8_t*>(const_cast<void*>(bytes)), zeile, true);
}
void Hole(id self, SEL, void* bytes, std::uint64_t zeile, Region r, std::uint64_t stufe) {
  KopiereRegion(self, r, stufe, static_cast<std::uint8_t*>(bytes), zeile, false);
}
std::uint64_t TBreite(id self, SEL) { return static_cast<std::uint64_t>(Zustand<Textur>(self)->daten->breite); }
std::uint64_t THoehe(id self, SEL) { return static_cast<std::uint64_t>(Zustand<Textur>(self)->daten->hoehe); }
std::uint64_t TFormat(id self, SEL) { return Zustand<Textur>(self)->daten->format; }
std::uint64_t TNutzung(id self, SEL) { return Zustand<Textur>(self)->daten->nutzung; }

}  // namespace

id NeueTextur(TexturPtr daten) {
  id t = NeuesObjekt("_MTLCPUTextur");
  ZustandNeu<Textur>(t).daten = std::move(daten);
  return t;
}
const Mischung* MischungVon(id pipeline) {
  // The class is compared before the state is touched, because the state is then read as a
  // Pipeline. The returned pointer lives only as long as the pipeline object.
  if (!pipeline || ostrel_object_getClass(pipeline) != Klasse("_MTLCPUPipeline")) return nullptr;
  return &ZustandNeu<Pipeline>(pipeline).m;
}
TexturPtr TexturVon(id textur) {
  if (!textur || ostrel_object_getClass(textur) != Klasse("_MTLCPUTextur")) return nullptr;
  auto* t = Zustand<Textur>(textur);
  // Returns shared ownership, so the pixels stay valid after the texture object is released.
  return t ? t->daten : nullptr;
}

std::int64_t LebendeTexturen() { return lebend.load(); }

const std::uint8_t* TexturBytes(id textur, std::int32_t& breite, std::int32_t& hoehe, std::uint64_t& format) {
  if (!textur || ostrel_object_getClass(textur) != Klasse("_MTLCPUTextur")) return nullptr;
  auto d = TexturVon(textur);
  if (!d) return nullptr;
  breite = d->breite, hoehe = d->hoehe, format = d->format;
  // A borrowed pointer: it holds only while something else keeps the texture alive. On the null
  // returns above, the output parameters stay untouched.
  return d->bytes.data();
}

void BaueGeraet() {
  // The encodings must agree with the C++ signatures: "@@:@@^@" means an object result, self and
  // selector, two objects and a pointer to an object, as NeueBibliothek takes them.
  Class g = NeueKlasse("_MTLCPUGeraet", "NSObject", true);
  Methode(g, "name", &GeraetName, "@@:");
  Methode(g, "newCommandQueue", &NeueSchlange, "@@:");
  Methode(g, "newLibraryWithSource:options:error:", &NeueBibliothek, "@@:@@^@");
  Methode(g, "newRenderPipelineStateWithDescriptor:error:", &NeuePipeline, "@@:@^@");
  Methode(g, "newTextureWithDescriptor:", &NeueTexturMit, "@@:@");
  Fertig(g);

  Class b = NeueKlasse("_MTLCPUBibliothek", "NSObject", true);
  Methode(b, "newFunctionWithName:", &NeueFunktion, "@@:@");
  Fertig(b);
  Class f = NeueKlasse("_MTLCPUFunktion", "NSObject", true);
  Methode(f, "name", &FunktionName, "@@:");
  Fertig(f);

  Class a = NeueKlasse("MTLRenderPipelineColorAttachmentDescriptor", "NSObject", true);
  Methode(a, "setPixelFormat:", &AFormat, "v@:Q");
  Methode(a, "pixelFormat", &AFormatLies, "Q@:");
  Methode(a, "setBlendingEnabled:", &AMischen, "v@:B");
  Methode(a, "isBlendingEnabled", &AMischenLies, "B@:");
  Methode(a, "setSourceRGBBlendFactor:", &AQuelleRgb, "v@:Q");
  Methode(a, "setDestinationRGBBlendFactor:", &AZielRgb, "v@:Q");
  Methode(a, "setSourceAlphaBlendFactor:", &AQuelleAlpha, "v@:Q");
  Methode(a, "setDestinationAlphaBlendFactor:", &AZielAlpha, "v@:Q");
  Fertig(a);
  Class l = NeueKlasse("MTLRenderPipelineColorAttachmentDescriptorArray", "NSObject", true);
  Methode(l, "objectAtIndexedSubscript:", &ListeBei, "@@:Q");
  Fertig(l);
  Class p = NeueKlasse("MTLRenderPipelineDescriptor", "NSObject", true);
  Methode(p, "init", &PBInit, "@@:");
  Methode(p, "setVertexFunction:", &PBEcke, "v@:@");
  Methode(p, "setFragmentFunction:", &PBPixel, "v@:@");
  Methode(p, "colorAttachments", &PBListe, "@@:");
  Fertig(p);
  // Has no methods: callers only pass the pipeline along, and MischungVon reads its state.
  Fertig(NeueKlasse("_MTLCPUPipeline", "NSObject", true));

  Class d = NeueKlasse("MTLTextureDescriptor", "NSObject", true);
  // The trailing true registers this on the class itself, not on its instances.
  Methode(d, "texture2DDescriptorWithPixelFormat:width:height:mipmapped:", &TBNeu, "@@:QQQB", true);
  Methode(d, "setUsage:", &TBNutzung, "v@:Q");
  Methode(d, "usage", &TBNutzungLies, "Q@:");
  Methode(d, "setStorageMode:", &TBSpeicher, "v@:Q");
  Fertig(d);
  Class t = NeueKlasse("_MTLCPUTextur", "NSObject", true);
  const char* region = "{MTLRegion={MTLOrigin=QQQ}{MTLSize=QQQ}}";
  Methode(t, "replaceRegion:mipmapLevel:withBytes:bytesPerRow:", &Ersetze,
          (std::string("v@:") + region + "Q^vQ").c_str());
  Methode(t, "getBytes:bytesPerRow:fromRegion:mipmapLevel:", &Hole, (std::string("v@:^vQ") + region + "Q").c_str());
  Methode(t, "width", &TBreite, "Q@:");
  Methode(t, "height", &THoehe, "Q@:");
  Methode(t, "pixelFormat", &TFormat, "Q@:");
  Methode(t, "usage", &TNutzung, "Q@:");
  Fertig(t);
}

}  // namespace ostrel::plattform::metal

namespace ostrel::plattform {

void RegistriereMetal() {
  static std::once_flag einmal;
  // Repeated calls do nothing, and a concurrent caller waits until the first has finished. The
  // symbol is registered last, so whoever finds it through the loader finds the classes already
  // built.
  std::call_once(einmal, [] {
    RegistriereFoundation();
    metal::BaueGeraet();
    metal::BaueBefehle();
    metal::BaueSchicht();
    Lader::Registriere(PfadMetal, "MTLCreateSystemDefaultDevice",
                       reinterpret_cast<void*>(&metal::ostrel_MTLCreateSystemDefaultDevice));
  });
}

}  // namespace ostrel::plattform
