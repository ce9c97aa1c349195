// Command queues, command buffers, render pass descriptors and render encoders. An
// encoder records its draws; commit runs the passes in order on the CPU and then
// presents the drawables, so waiting for completion returns at once.

#include <cstring>
#include <vector>

#include "base/text.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/metal/metal_intern.h"

namespace ostrel::plattform::metal {

namespace {

using namespace objc;

struct Durchgang {
  TexturPtr ziel;
  std::uint64_t laden = LadenLaden;
  // Matters only when laden is LadenLoeschen; otherwise the pass does not clear its target.
  std::array<double, 4> farbe{0, 0, 0, 1};
  std::vector<Zeichnung> zeichnungen;
};

struct Puffer : objc::Zustand {
  std::vector<Durchgang> durchgaenge;
  std::vector<id> zeigen;  // retained drawables
  bool abgeschickt = false;
  // The first error recorded, by a draw or by commit. While it is set, the drawables are not
  // presented.
  id fehler = nullptr;  // retained
  ~Puffer() override {
    for (id d : zeigen) Gib(d);
    Gib(fehler);
  }
};

struct Kodierer : objc::Zustand {
  // Keeps the command buffer alive for as long as the encoder may still add draws to it.
  id puffer = nullptr;  // retained
  // An index and not a pointer, because the buffer's vector may move its passes when another
  // encoder is made.
  std::size_t durchgang = 0;
  bool beendet = false;
  Zeichnung jetzt;  // uniforms, textures, viewport and pipeline set so far
  bool mitPipeline = false;
  ~Kodierer() override { Gib(puffer); }
};

struct PassAnhang : objc::Zustand {
  id textur = nullptr;  // retained
  std::uint64_t laden = LadenEgal, speichern = 0;
  std::array<double, 4> farbe{0, 0, 0, 1};
  ~PassAnhang() override { Gib(textur); }
};
struct PassListe : objc::Zustand {
  std::array<id, 8> anhaenge{};
  ~PassListe() override {
    for (id a : anhaenge) Gib(a);
  }
};
struct Pass : objc::Zustand {
  id liste = nullptr;  // owned
  ~Pass() override { Gib(liste); }
};

id NeuesObjekt(const char* klasse) { return Sende<id>(Sende<id>(Klasse(klasse), "alloc"), "init"); }
id Autorelease(id o) { return Sende<id>(o, "autorelease"); }

id NeuerPuffer(id, SEL) { return Autorelease(NeuesObjekt("_MTLCPUBefehlspuffer")); }

id PassNeu(id self, SEL) {
  id p = Autorelease(Sende<id>(Sende<id>(self, "alloc"), "init"));
  // The list comes from alloc and init, so the pass takes over that reference without a further
  // retain.
  ZustandNeu<Pass>(p).liste = NeuesObjekt("MTLRenderPassColorAttachmentDescriptorArray");
  return p;
}
id PassAnhaenge(id self, SEL) { return ZustandNeu<Pass>(self).liste; }
id PassBei(id self, SEL, std::uint64_t i) {
  auto& z = ZustandNeu<PassListe>(self);
  if (i >= z.anhaenge.size()) return nullptr;
  // Attachments are made on first access and then kept, so repeated calls give the same object.
  // The list owns them. An index of 8 or more answers nil.
  if (!z.anhaenge[i]) z.anhaenge[i] = NeuesObjekt("MTLRenderPassColorAttachmentDescriptor");
  return z.anhaenge[i];
}
PassAnhang& A(id self) { return ZustandNeu<PassAnhang>(self); }
void ASetzeTextur(id self, SEL, id t) {
  id alt = A(self).textur;
  // The new texture is retained before the old one is released, so setting the same one twice is
  // harmless.
  A(self).textur = t ? Behalte(t) : nullptr;
  Gib(alt);
}
id ATextur(id self, SEL) { return A(self).textur; }
void ALaden(id self, SEL, std::uint64_t l) { A(self).laden = l; }
void ASpeichern(id self, SEL, std::uint64_t s) { A(self).speichern = s; }
// Four doubles, as the encoding of setClearColor: says, since the struct is passed by value.
struct Klarfarbe {
  double r, g, b, a;
};
void AFarbe(id self, SEL, Klarfarbe f) { A(self).farbe = {f.r, f.g, f.b, f.a}; }

Puffer& P(id self) { return ZustandNeu<Puffer>(self); }

void Fehler(id puffer, std::u16string_view text) {
  auto& p = P(puffer);
  // Keeps the first error and drops later ones, which often only follow from it.
  if (p.fehler) return;
  p.fehler = Behalte(foundation::NeuerFehler(u"MTLCommandBufferErrorDomain", 1, text));
}

// Answers nil when the buffer is already committed, when there is no descriptor, or when its
// attachment 0 has no texture. The other attachments are not read.
id NeuerKodierer(id self, SEL, id pass) {
  auto& p = P(self);
  if (p.abgeschickt || !pass) return nullptr;
  id anhang = PassBei(ZustandNeu<Pass>(pass).liste, nullptr, 0);
  const auto& a = A(anhang);
  TexturPtr ziel = TexturVon(a.textur);
  if (!ziel) return nullptr;
  // The load action and clear colour are copied now, so the descriptor may be changed or reused
  // afterwards. Passes run in the order in which their encoders were made.
  p.durchgaenge.push_back({ziel, a.laden, a.farbe, {}});
  id k = NeuesObjekt("_MTLCPUKodierer");
  auto& z = ZustandNeu<Kodierer>(k);
  z.puffer = Behalte(self);
  z.durchgang = p.durchgaenge.size() - 1;
  // Until setViewport: is sent, draws cover the whole target with a depth range of 0 to 1.
  z.jetzt.feld = {0, 0, static_cast<double>(ziel->breite), static_cast<double>(ziel->hoehe), 0, 1};
  return Autorelease(k);
}

Kodierer& K(id self) { return ZustandNeu<Kodierer>(self); }

void KPipeline(id self, SEL, id pipeline) {
  auto& k = K(self);
  const Mischung* m = MischungVon(pipeline);
  // An object without blending state counts as no pipeline, so a later draw records an error and
  // does not run with the previous state.
  k.mitPipeline = m != nullptr;
  if (m) k.jetzt.mischung = *m;
}
void KFeld(id self, SEL, Ansichtsfeld f) { K(self).jetzt.feld = f; }
// Only index 0 is kept, and a null pointer leaves the old values. The target holds 16 floats, 64
// bytes: 20 bytes set the first five floats and leave the others 0, and anything beyond 64 bytes
// is cut off.
void Uniform(std::array<float, 16>& ziel, const void* bytes, std::uint64_t laenge, std::uint64_t index) {
  if (index != 0 || !bytes) return;
  ziel.fill(0);
  std::memcpy(ziel.data(), bytes, std::min<std::uint64_t>(laenge, sizeof(ziel)));
}
void KEckWerte(id self, SEL, const void* b, std::uint64_t n, std::uint64_t i) { Uniform(K(self).jetzt.ecke, b, n, i); }
void KPixelWerte(id self, SEL, const void* b, std::uint64_t n, std::uint64_t i) { Uniform(K(self).jetzt.pixel, b, n, i); }
void KTextur(id self, SEL, id t, std::uint64_t i) {
  // Only the slots 0 and 1 exist; textures for other indices are ignored.
  if (i == 0) K(self).jetzt.textur0 = TexturVon(t);
  else if (i == 1) K(self).jetzt.textur1 = TexturVon(t);
}
void KZeichne(id self, SEL, std::uint64_t primitiv, std::uint64_t anfang, std::uint64_t anzahl) {
  auto& k = K(self);
  if (k.beendet) return;
  if (!k.mitPipeline) {
    // Recorded at once, but PFehler and PStatus show it only after commit.
    Fehler(k.puffer, u"Gezeichnet ohne Pipeline.");
    return;
  }
  // Each draw gets its own copy of the state, so uniforms, textures or a viewport set later do not
  // change draws already recorded.
  Zeichnung z = k.jetzt;
  z.primitiv = primitiv, z.anfang = anfang, z.anzahl = anzahl;
  P(k.puffer).durchgaenge[k.durchgang].zeichnungen.push_back(std::move(z));
}
void KEnde(id self, SEL) { K(self).beendet = true; }

void Zeige(id self, SEL, id drawable) {
  // The drawable is retained until the command buffer goes. After commit the call does nothing, as
  // the presenting is over.
  if (drawable && !P(self).abgeschickt) P(self).zeigen.push_back(Behalte(drawable));
}

void Abschicken(id self, SEL) {
  auto& p = P(self);
  if (p.abgeschickt) return;
  // A command buffer runs once; this flag makes a second commit do nothing and turns away new
  // encoders and drawables.
  p.abgeschickt = true;
  for (auto& d : p.durchgaenge) {
    // An empty string means success. A failed pass does not stop the ones after it, but its error
    // keeps all drawables from being shown.
    const std::string f = FuehrePassAus(*d.ziel, d.laden == LadenLoeschen, d.farbe, d.zeichnungen);
    if (!f.empty()) Fehler(self, Utf8ZuUtf16(f));
  }
  // Presented only when the work ran.
  if (!p.fehler)
    for (id d : p.zeigen) ZeigeAn(d);
}
void Warte(id, SEL) {}
// Known once the work has run, as on a GPU.
id PFehler(id self, SEL) { return P(self).abgeschickt ? P(self).fehler : nullptr; }
// Before commit the status is 0 even when a draw has already recorded an error.
std::uint64_t PStatus(id self, SEL) {
  auto& p = P(self);
  if (!p.abgeschickt) return 0;
  return p.fehler ? 5 : 4;  // error, completed
}

}  // namespace

void BaueBefehle() {
  // The class names here must match those given to NeuesObjekt above, which looks the classes up
  // by name when an object is made.
  Class s = NeueKlasse("_MTLCPUSchlange", "NSObject", true);
  Methode(s, "commandBuffer", &NeuerPuffer, "@@:");
  Fertig(s);

  Class pa = NeueKlasse("MTLRenderPassColorAttachmentDescriptor", "NSObject", true);
  Methode(pa, "setTexture:", &ASetzeTextur, "v@:@");
  Methode(pa, "texture", &ATextur, "@@:");
  Methode(pa, "setLoadAction:", &ALaden, "v@:Q");
  Methode(pa, "setStoreAction:", &ASpeichern, "v@:Q");
  Methode(pa, "setClearColor:", &AFarbe, "v@:{MTLClearColor=dddd}");
  Fertig(pa);
  Class pl = NeueKlasse("MTLRenderPassColorAttachmentDescriptorArray", "NSObject", true);
  Methode(pl, "objectAtIndexedSubscript:", &PassBei, "@@:Q");
  Fertig(pl);
  Class p = NeueKlasse("MTLRenderPassDescriptor", "NSObject", true);
  Methode(p, "renderPassDescriptor", &PassNeu, "@@:", true);
  Methode(p, "colorAttachments", &PassAnhaenge, "@@:");
  Fertig(p);

  Class b = NeueKlasse("_MTLCPUBefehlspuffer", "NSObject", true);
  Methode(b, "renderCommandEncoderWithDescriptor:", &NeuerKodierer, "@@:@");
  Methode(b, "presentDrawable:", &Zeige, "v@:@");
  Methode(b, "commit", &Abschicken, "v@:");
  Methode(b, "waitUntilCompleted", &Warte, "v@:");
  Methode(b, "error", &PFehler, "@@:");
  Methode(b, "status", &PStatus, "Q@:");
  Fertig(b);

  Class k = NeueKlasse("_MTLCPUKodierer", "NSObject", true);
  Methode(k, "setRenderPipelineState:", &KPipeline, "v@:@");
  // The struct encodings describe arguments passed by value, so their fields must agree in number
  // and type with the C++ structs.
  Methode(k, "setViewport:", &KFeld, "v@:{MTLViewport=dddddd}");
  Methode(k, "setVertexBytes:length:atIndex:", &KEckWerte, "v@:^vQQ");
  Methode(k, "setFragmentBytes:length:atIndex:", &KPixelWerte, "v@:^vQQ");
  Methode(k, "setFragmentTexture:atIndex:", &KTextur, "v@:@Q");
  Methode(k, "drawPrimitives:vertexStart:vertexCount:", &KZeichne, "v@:QQQ");
  Methode(k, "endEncoding", &KEnde, "v@:");
  Fertig(k);
}

}  // namespace ostrel::plattform::metal
