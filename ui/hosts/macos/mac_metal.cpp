/*
 * Draws textured rectangles through Metal by sending Objective-C messages. The device, its
 * textures and its targets share one state block with the queue, the pipeline, the pending command
 * buffer and the open render encoder. A target's frame goes into an off-screen image: Beginne
 * clears it, Zeichne adds rectangles to the open pass, and Zeige copies the image to the layer's
 * drawable and commits. While the device lives, writing or releasing a texture and resizing or
 * releasing a target first submit the pending buffer and wait for it. As that buffer is shared,
 * such a call also submits what other targets have recorded.
 */
#include "ui/hosts/macos/mac_metal.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "base/fehler.h"
#include "gpu/gemeinsam.h"
#include "gpu/gpu.h"
#include "gpu/gpu_fehler.h"
#include "ui/hosts/macos/metal_objc_intern.h"

namespace ostrel::ui::macos {

using gpu::GpuException;
using gpu::GpuFormat;
using metal::Handle;
using metal::MetalObjC;

// Metal's numbers.
namespace {
constexpr std::uint64_t FormatBgra8 = 80, FormatR8 = 10, FormatRg8 = 30;
// 5 is shader read (1) plus render target (4). The off-screen image needs both, because it is
// drawn into and then sampled by Zeige.
constexpr std::uint64_t NutzungLesen = 1, NutzungLesenZiel = 5;
constexpr std::uint64_t SpeicherVerwaltet = 1;
constexpr std::uint64_t LadenLaden = 1, LadenLoeschen = 2, Speichern = 1;
constexpr std::uint64_t FaktorEins = 1, FaktorEinsMinusQuellalpha = 5;
constexpr std::uint64_t DreiecksStreifen = 4;
}  // namespace

// The vertex stage needs no vertex buffer: ids 0 to 3 give the corners (0,0), (1,0), (0,1), (1,1),
// which mix between the rectangle's edges. Werte is four float4, so the float array sent by
// Innen::Zeichne must match it in size and order. The NV12 branch works in video range: luma 16
// gives c = 0 and so black, luma 235 with neutral chroma gives 298 * 219 / 65280, just under 1.
// Opacity scales all four channels, which keeps the colour premultiplied.
const std::string_view MetalGeraet::Programm = R"msl(#include <metal_stdlib>
using namespace metal;

struct Werte {
  float4 ziel;     // target rectangle in device coordinates: left, top, right, bottom
  float4 quelle;   // source rectangle in texture coordinates
  float4 werte;    // opacity, NV12 flag, 0, 0
  float4 reserve;
};

struct Ecke {
  float4 lage [[position]];
  float2 uv;
};

vertex Ecke ecke(uint i [[vertex_id]], constant Werte& w [[buffer(0)]]) {
  float2 e = float2(float(i & 1u), float(i >> 1u));
  Ecke o;
  o.lage = float4(mix(w.ziel.xy, w.ziel.zw, e), 0.0, 1.0);
  o.uv = mix(w.quelle.xy, w.quelle.zw, e);
  return o;
}

fragment float4 pixel(Ecke ein [[stage_in]], constant Werte& w [[buffer(0)]],
                      texture2d<float> t0 [[texture(0)]], texture2d<float> t1 [[texture(1)]]) {
  constexpr sampler linear(filter::linear, address::clamp_to_edge);
  constexpr sampler naechster(filter::nearest, address::clamp_to_edge);
  if (w.werte.y < 0.5) {
    return t0.sample(linear, ein.uv) * w.werte.x;
  }
  float y = t0.sample(linear, ein.uv).r * 255.0;
  float2 cbcr = t1.sample(naechster, ein.uv).rg * 255.0 - 128.0;
  float c = 298.0 * (y - 16.0);
  float3 rgb = float3(c + 459.0 * cbcr.y, c - 55.0 * cbcr.x - 136.0 * cbcr.y, c + 541.0 * cbcr.x) / 65280.0;
  return float4(clamp(rgb, 0.0, 1.0), 1.0) * w.werte.x;
}
)msl";

// There is at most one open encoder, and it belongs to puffer, so it has to be ended before that
// buffer is committed. Both outlive the autorelease pool of the call that made them and are
// therefore retained.
struct MetalGeraet::Innen {
  const void* kodiererZiel = nullptr;  // the MetalZiel the open encoder draws into, or none
  Handle geraet = 0, schlange = 0, pipeline = 0;
  Handle puffer = 0, kodierer = 0;  // retained, or 0
  // Textures and targets keep this block alive after the device is disposed, so they ask this flag
  // whether the queue and pipeline can still be used.
  bool entsorgt = false;

  void Pruefe() const {
    if (entsorgt) throw ObjektEntsorgt("MetalGeraet");
  }
  // Creates the command buffer on first use; later calls add to the same one until Abschicken
  // commits it. The queue returns it autoreleased, so without the retain it would go with the
  // caller's pool.
  Handle Bef() {
    if (!puffer) puffer = MetalObjC::S<Handle>(MetalObjC::S<Handle>(schlange, "commandBuffer"), "retain");
    return puffer;
  }
  // Metal wants endEncoding before the encoder is released, before the buffer opens another
  // encoder and before it is committed.
  void BeendeKodierer() {
    if (!kodierer) return;
    MetalObjC::S<void>(kodierer, "endEncoding");
    MetalObjC::S<void>(kodierer, "release");
    kodierer = 0;
    kodiererZiel = nullptr;
  }
  // The open encoder when it already draws into this target and nothing is cleared;
  // otherwise a new render pass on the texture.
  Handle Kodierer(const void* ziel, Handle textur, std::int32_t breite, std::int32_t hoehe, bool loeschen,
                  gpu::GpuFarbe farbe) {
    // A null ziel never matches, so the pass on the drawable gets an encoder of its own, and no
    // target can go on drawing into it by mistake.
    if (kodierer && !loeschen && ziel && ziel == kodiererZiel) return kodierer;
    BeendeKodierer();
    // The class is looked up once it is there: every frame opens at least two passes.
    static std::atomic<Handle> passKlasse{0};
    // Two racing threads would both store the same class, so a double lookup costs time but does
    // no harm.
    if (!passKlasse.load(std::memory_order_acquire))
      passKlasse.store(MetalObjC::Klasse("MTLRenderPassDescriptor"), std::memory_order_release);
    Handle pass = MetalObjC::S<Handle>(passKlasse.load(std::memory_order_acquire), "renderPassDescriptor");
    Handle anhang = MetalObjC::S<Handle>(MetalObjC::S<Handle>(pass, "colorAttachments"), "objectAtIndexedSubscript:", std::uint64_t{0});
    MetalObjC::S<void>(anhang, "setTexture:", textur);
    // Loading keeps what earlier passes drew. If a texture is written in the middle of a frame,
    // the buffer is committed, and the next Zeichne opens a new pass that must still show the
    // rectangles before it.
    MetalObjC::S<void>(anhang, "setLoadAction:", loeschen ? LadenLoeschen : LadenLaden);
    // Without storing, the pass's result could be lost before Zeige samples it or a later pass
    // loads it.
    MetalObjC::S<void>(anhang, "setStoreAction:", Speichern);
    if (loeschen) MetalObjC::S<void>(anhang, "setClearColor:", metal::Klarfarbe{farbe.R, farbe.G, farbe.B, farbe.A});
    Handle k = MetalObjC::S<Handle>(Bef(), "renderCommandEncoderWithDescriptor:", pass);
    if (!k) throw GpuException("Metal: renderCommandEncoderWithDescriptor lehnt ab.");
    kodierer = MetalObjC::S<Handle>(k, "retain");
    MetalObjC::S<void>(kodierer, "setRenderPipelineState:", pipeline);
    MetalObjC::S<void>(kodierer, "setViewport:", metal::Ansichtsfeld{0, 0, double(breite), double(hoehe), 0, 1});
    // Set last, so a refused encoder leaves no target recorded as open.
    kodiererZiel = ziel;
    return kodierer;
  }
  // Records one rectangle into encoder k. The work runs only once Abschicken commits the buffer.
  // When Gemeinsam::Werte returns false, nothing is recorded.
  void Zeichne(Handle k, std::int32_t zielBreite, std::int32_t zielHoehe, Handle ebene1, Handle ebene2,
               std::int32_t texturBreite, std::int32_t texturHoehe, bool nv12, gpu::GpuRechteck quelle,
               gpu::GpuRechteck ziel, float deckkraft) {
    float werte[gpu::Gemeinsam::WerteAnzahl];
    if (!gpu::Gemeinsam::Werte(texturBreite, texturHoehe, zielBreite, zielHoehe, nv12, werte, quelle, ziel, deckkraft))
      return;
    // Metal copies these bytes while the call runs, so the array on the stack may end with this
    // method. Both stages read the same block at index 0 and each needs its own call.
    MetalObjC::S<void>(k, "setVertexBytes:length:atIndex:", static_cast<const void*>(werte),
                       std::uint64_t{sizeof werte}, std::uint64_t{0});
    MetalObjC::S<void>(k, "setFragmentBytes:length:atIndex:", static_cast<const void*>(werte),
                       std::uint64_t{sizeof werte}, std::uint64_t{0});
    MetalObjC::S<void>(k, "setFragmentTexture:atIndex:", ebene1, std::uint64_t{0});
    // A BGRA texture has no second plane. The fragment stage still declares t1, so the first plane
    // fills the slot; the shader does not sample it when the NV12 flag is 0.
    MetalObjC::S<void>(k, "setFragmentTexture:atIndex:", ebene2 ? ebene2 : ebene1, std::uint64_t{1});
    // Four vertices as a strip make the triangles 0-1-2 and 1-2-3, which cover the rectangle.
    MetalObjC::S<void>(k, "drawPrimitives:vertexStart:vertexCount:", DreiecksStreifen, std::uint64_t{0},
                       std::uint64_t{4});
  }
  // Ends the open pass, commits the pending buffer and blocks until the GPU is done. With no
  // pending buffer it returns at once and a given drawable is not presented. A GPU error of the
  // whole buffer surfaces here, so it may concern work recorded by earlier calls.
  void Abschicken(Handle drawable) {
    if (!puffer) return;
    BeendeKodierer();
    // Presentation has to be scheduled before the commit; a committed buffer takes no more
    // commands.
    if (drawable) MetalObjC::S<void>(puffer, "presentDrawable:", drawable);
    MetalObjC::S<void>(puffer, "commit");
    MetalObjC::S<void>(puffer, "waitUntilCompleted");
    const Handle fehler = MetalObjC::S<Handle>(puffer, "error");
    // The text is taken while the buffer is still held, since the buffer owns the error.
    const std::string text = MetalObjC::FehlerText(fehler);
    MetalObjC::S<void>(puffer, "release");
    // Cleared before the throw, so the next call starts a fresh buffer and the same failure is not
    // reported twice.
    puffer = 0;
    if (fehler) throw GpuException("Metal: " + text);
  }
  // The result is owned by the caller, who must release it. The descriptor is autoreleased, so
  // callers need an open pool.
  Handle NeueMetalTextur(std::int32_t breite, std::int32_t hoehe, std::uint64_t format, std::uint64_t nutzung) {
    Handle d = MetalObjC::S<Handle>(MetalObjC::Klasse("MTLTextureDescriptor"),
                                    "texture2DDescriptorWithPixelFormat:width:height:mipmapped:", format,
                                    std::uint64_t(breite), std::uint64_t(hoehe), false);
    MetalObjC::S<void>(d, "setUsage:", nutzung);
    MetalObjC::S<void>(d, "setStorageMode:", SpeicherVerwaltet);
    Handle t = MetalObjC::S<Handle>(geraet, "newTextureWithDescriptor:", d);
    if (!t) throw GpuException("newTextureWithDescriptor lehnt ab.");
    return t;
  }
  // Compiles the program and builds the one pipeline that every pass uses. The function names
  // asked for here must match those in the program text.
  void BauePipeline(std::string_view programm) {
    auto [bibliothek, fehler] =
        MetalObjC::SFehler(geraet, "newLibraryWithSource:options:error:", MetalObjC::Text(programm), 0);
    // The library decides, not the error: a compile with mere warnings can deliver both.
    if (!bibliothek) throw GpuException("MSL übersetzen: " + MetalObjC::FehlerText(fehler));
    Handle ecke = MetalObjC::S<Handle>(bibliothek, "newFunctionWithName:", MetalObjC::Text("ecke"));
    Handle pixel = MetalObjC::S<Handle>(bibliothek, "newFunctionWithName:", MetalObjC::Text("pixel"));
    Handle b =
        MetalObjC::S<Handle>(MetalObjC::S<Handle>(MetalObjC::Klasse("MTLRenderPipelineDescriptor"), "alloc"), "init");
    MetalObjC::S<void>(b, "setVertexFunction:", ecke);
    MetalObjC::S<void>(b, "setFragmentFunction:", pixel);
    Handle a =
        MetalObjC::S<Handle>(MetalObjC::S<Handle>(b, "colorAttachments"), "objectAtIndexedSubscript:", std::uint64_t{0});
    // Must equal the format of each texture a pass draws into. The off-screen image and the layer
    // both use FormatBgra8.
    MetalObjC::S<void>(a, "setPixelFormat:", FormatBgra8);
    MetalObjC::S<void>(a, "setBlendingEnabled:", true);
    // Premultiplied source-over: result = source + target * (1 - source alpha). White at half
    // opacity arrives as 0.5 with alpha 0.5; over a target of 0.2 it gives 0.5 + 0.2 * 0.5 = 0.6.
    MetalObjC::S<void>(a, "setSourceRGBBlendFactor:", FaktorEins);
    MetalObjC::S<void>(a, "setDestinationRGBBlendFactor:", FaktorEinsMinusQuellalpha);
    MetalObjC::S<void>(a, "setSourceAlphaBlendFactor:", FaktorEins);
    MetalObjC::S<void>(a, "setDestinationAlphaBlendFactor:", FaktorEinsMinusQuellalpha);
    auto [zustand, pfehler] = MetalObjC::SFehler(geraet, "newRenderPipelineStateWithDescriptor:error:", b);
    // Released before the check, so the failure path frees them too; the finished pipeline state
    // does not need them.
    for (Handle h : {b, ecke, pixel, bibliothek}) MetalObjC::S<void>(h, "release");
    if (!zustand) throw GpuException("Metal-Pipeline: " + MetalObjC::FehlerText(pfehler));
    pipeline = zustand;
  }
};

namespace {

using Innen = MetalGeraet::Innen;

// A texture of one plane (BGRA) or two (NV12: luma, then interleaved chroma at half size). It
// shares the device's state, so it can still be released after the device is disposed.
class MetalTextur final : public gpu::IGpuTextur {
 public:
  MetalTextur(std::shared_ptr<Innen> geraet, std::int32_t breite, std::int32_t hoehe, GpuFormat format, bool eigen)
      : geraet_(std::move(geraet)), breite_(breite), hoehe_(hoehe), format_(format), eigen_(eigen) {}
  ~MetalTextur() override {
    // Dispose may submit pending work and throw its GPU error, which must not leave a destructor.
    try {
      Dispose();
    } catch (...) {
    }
  }
  std::int32_t get_Breite() const noexcept override { return breite_; }
  std::int32_t get_Hoehe() const noexcept override { return hoehe_; }
  GpuFormat get_Format() const noexcept override { return format_; }

  void Schreibe(std::int32_t x, std::int32_t y, std::int32_t breite, std::int32_t hoehe,
                std::span<const std::uint8_t> daten, std::int64_t zeilenlaenge) override {
    geraet_->Pruefe();
    std::int64_t erster = 0, zweiter = 0;
    // Supplies the byte offsets into daten where each plane's data begins. On false nothing is
    // written and the pending work stays pending.
    if (!gpu::Gemeinsam::Schreibbereich(*this, x, y, breite, hoehe, std::int64_t(daten.size()), zeilenlaenge, erster,
                                        zweiter))
      return;
    MetalObjC::Pool pool;
    // Nothing may still read the texture while it is written.
    geraet_->Abschicken(0);
    const auto zeile = static_cast<std::uint64_t>(zeilenlaenge);
    if (format_ == GpuFormat::Bgra) {
      MetalObjC::SErsetze(ebene1_,
                          {std::uint64_t(x), std::uint64_t(y), 0, std::uint64_t(breite), std::uint64_t(hoehe), 1},
                          daten.data() + erster, zeile);
    } else {
      MetalObjC::SErsetze(ebene1_,
                          {std::uint64_t(x), std::uint64_t(y), 0, std::uint64_t(breite), std::uint64_t(hoehe), 1},
                          daten.data() + erster, zeile);
      // Chroma has half the size, but two bytes per texel, so the row length stays the same. A
      // luma area of 160x90 at (64,32) becomes 80x45 at (32,16), and its 80 texels again take 160
      // bytes per row.
      MetalObjC::SErsetze(ebene2_, {std::uint64_t(x / 2), std::uint64_t(y / 2), 0, std::uint64_t(breite / 2),
                                    std::uint64_t(hoehe / 2), 1},
                          daten.data() + zweiter, zeile);
    }
  }
  void Dispose() override {
    // A texture with eigen_ false only borrows its handle and must not release it. The zeroed
    // handle makes a second call do nothing.
    if (!eigen_ || !ebene1_) return;
    MetalObjC::Pool pool;
    // Pending commands may still use the planes. A disposed device has already submitted its work
    // and no longer has a queue.
    if (!geraet_->entsorgt) geraet_->Abschicken(0);
    MetalObjC::S<void>(ebene1_, "release");
    if (ebene2_) MetalObjC::S<void>(ebene2_, "release");
    ebene1_ = ebene2_ = 0;
  }

  // New Metal textures have no defined content, so zeros are written. The factors are widened
  // before multiplying, so large sizes do not overflow 32 bits. The rows are packed without
  // padding.
  static void Leere(Handle textur, std::int32_t breite, std::int32_t hoehe, int bytesJePixel) {
    const std::vector<std::uint8_t> null(std::size_t(breite) * std::size_t(bytesJePixel) * std::size_t(hoehe), 0);
    MetalObjC::SErsetze(textur, {0, 0, 0, std::uint64_t(breite), std::uint64_t(hoehe), 1}, null.data(),
                        std::uint64_t(breite) * std::uint64_t(bytesJePixel));
  }

  std::shared_ptr<Innen> geraet_;
  Handle ebene1_ = 0, ebene2_ = 0;
  std::int32_t breite_, hoehe_;
  GpuFormat format_;
  bool eigen_;
};

}  // namespace

// Owns its off-screen image and one reference to the layer. Drawing goes to the image, so the
// content survives between frames although the layer hands out changing drawables.
class MetalZiel final : public gpu::IGpuZiel {
 public:
  // Takes over a reference that the caller has already retained; Dispose gives it back.
  MetalZiel(std::shared_ptr<Innen> geraet, Handle schicht) : geraet_(std::move(geraet)), schicht_(schicht) {}
  ~MetalZiel() override {
    try {
      Dispose();
    } catch (...) {
    }
  }

  // Expects a checked size, an open pool and an old image that is already released, because bild_
  // is simply overwritten.
  void LegeAn(std::int32_t breite, std::int32_t hoehe) {
    bild_ = geraet_->NeueMetalTextur(breite, hoehe, FormatBgra8, NutzungLesenZiel);
    breite_ = breite, hoehe_ = hoehe;
    sicht_.reset();
    // Cleared when the work is committed.
    geraet_->Kodierer(this, bild_, breite, hoehe, true, {0, 0, 0, 0});
    // Keeps the drawable as large as the image, so that Zeige copies pixel for pixel.
    if (schicht_) MetalObjC::S<void>(schicht_, "setDrawableSize:", metal::Groesse{double(breite), double(hoehe)});
  }

  void Groesse(std::int32_t breite, std::int32_t hoehe) override {
    geraet_->Pruefe();
    gpu::Gemeinsam::PruefeGroesse(breite, hoehe, gpu::Gemeinsam::HoechsteKante, GpuFormat::Bgra);
    if (breite == breite_ && hoehe == hoehe_) return;
    MetalObjC::Pool pool;
    // Recorded passes may still draw into the old image, so they run before it is released.
    geraet_->Abschicken(0);
    if (bild_) MetalObjC::S<void>(bild_, "release");
    // Creating the new image can throw. The zero keeps a later Dispose from releasing the old
    // handle again.
    bild_ = 0;
    LegeAn(breite, hoehe);
  }
  void Beginne(gpu::GpuFarbe farbe) override {
    geraet_->Pruefe();
    MetalObjC::Pool pool;
    // Clearing is the load action of a pass, so a new pass begins even if this target's encoder is
    // open.
    geraet_->Kodierer(this, bild_, breite_, hoehe_, true, farbe);
  }
  void Zeichne(gpu::IGpuTextur& textur, gpu::GpuRechteck quelle, gpu::GpuRechteck ziel, float deckkraft) override {
    geraet_->Pruefe();
    // The plane handles exist only in MetalTextur, so a texture of another implementation is
    // refused before anything is recorded.
    auto* t = dynamic_cast<MetalTextur*>(&textur);
    if (!t) throw ArgumentFehler("Die Textur gehört nicht zu einem Metal-Gerät.", "textur");
    MetalObjC::Pool pool;
    Handle k = geraet_->Kodierer(this, bild_, breite_, hoehe_, false, {});
    geraet_->Zeichne(k, breite_, hoehe_, t->ebene1_, t->ebene2_, t->get_Breite(), t->get_Hoehe(),
                     t->get_Format() == GpuFormat::Nv12, quelle, ziel, deckkraft);
  }
  void Zeige() override {
    geraet_->Pruefe();
    MetalObjC::Pool pool;
    if (!schicht_) {
      // Makes sure there is a buffer; otherwise Abschicken would return without a commit when
      // nothing was drawn.
      geraet_->Bef();
      geraet_->Abschicken(0);
      return;
    }
    // The layer has a limited number of drawables: this call can wait for one and can still come
    // back empty.
    Handle drawable = MetalObjC::S<Handle>(schicht_, "nextDrawable");
    if (!drawable) {
      geraet_->Abschicken(0);  // the frame's work runs, nothing is shown
      return;
    }
    Handle ziel = MetalObjC::S<Handle>(drawable, "texture");
    if (!sicht_) {
      sicht_ = std::make_unique<MetalTextur>(geraet_, breite_, hoehe_, GpuFormat::Bgra, false);
      sicht_->ebene1_ = bild_;
    }
    // Ends the image's pass and opens the drawable's in the same buffer, so the image is complete
    // before it is sampled.
    Handle k = geraet_->Kodierer(nullptr, ziel, breite_, hoehe_, true, {0, 0, 0, 0});
    const gpu::GpuRechteck alles{0, 0, float(breite_), float(hoehe_)};
    // Blending stays on, but over the cleared target it adds nothing: source + 0 * (1 - alpha)
    // leaves the image's pixels unchanged, alpha included.
    geraet_->Zeichne(k, breite_, hoehe_, bild_, 0, breite_, hoehe_, false, alles, alles, 1);
    geraet_->Abschicken(drawable);
  }
  void Dispose() override {
    if (!bild_ && !schicht_) return;
    MetalObjC::Pool pool;
    if (!geraet_->entsorgt) geraet_->Abschicken(0);
    // Kodierer recognises a target by its address. A later target could get the same address and
    // must not be taken for this one.
    if (geraet_->kodiererZiel == this) geraet_->kodiererZiel = nullptr;
    sicht_.reset();
    if (bild_) MetalObjC::S<void>(bild_, "release");
    if (schicht_) MetalObjC::S<void>(schicht_, "release");
    bild_ = schicht_ = 0;
  }

 private:
  std::shared_ptr<Innen> geraet_;
  Handle schicht_ = 0, bild_ = 0;
  std::unique_ptr<MetalTextur> sicht_;
  std::int32_t breite_ = 0, hoehe_ = 0;
};

MetalGeraet::MetalGeraet() : innen_(std::make_shared<Innen>()) {}
MetalGeraet::~MetalGeraet() {
  try {
    Dispose();
  } catch (...) {
  }
}

std::unique_ptr<MetalGeraet> MetalGeraet::Oeffne() { return Oeffne(Programm); }

// Builds the device step by step: load the libraries, create the device, the queue, then the
// pipeline. Missing libraries or a missing device give null, later failures throw.
std::unique_ptr<MetalGeraet> MetalGeraet::Oeffne(std::string_view programm) {
  if (!MetalObjC::Lade()) return nullptr;
  MetalObjC::Pool pool;
  std::unique_ptr<MetalGeraet> g(new MetalGeraet());
  auto& i = *g->innen_;
  i.geraet = MetalObjC::ErzeugeGeraet();
  if (!i.geraet) {
    // With no device there is nothing to release, so the destructor's Dispose returns at once.
    i.entsorgt = true;
    return nullptr;
  }
  try {
    i.schlange = MetalObjC::S<Handle>(i.geraet, "newCommandQueue");
    if (!i.schlange) throw GpuException("Metal: newCommandQueue lehnt ab.");
    i.BauePipeline(programm);
  } catch (...) {
    // Releases what was created so far; handles still at 0 are skipped.
    g->Dispose();
    throw;
  }
  return g;
}

void MetalGeraet::MeldeAn() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    gpu::Gpu::Registriere(gpu::GpuSchnittstelle::Metal, []() -> std::unique_ptr<gpu::IGpuGeraet> { return Oeffne(); });
  });
}

std::unique_ptr<gpu::IGpuTextur> MetalGeraet::NeueTextur(std::int32_t breite, std::int32_t hoehe, GpuFormat format) {
  auto& i = *innen_;
  i.Pruefe();
  gpu::Gemeinsam::PruefeGroesse(breite, hoehe, gpu::Gemeinsam::HoechsteKante, format);
  MetalObjC::Pool pool;
  // The object exists before its planes, so if the second plane is refused, its destructor
  // releases the first.
  auto t = std::make_unique<MetalTextur>(innen_, breite, hoehe, format, true);
  if (format == GpuFormat::Bgra) {
    t->ebene1_ = i.NeueMetalTextur(breite, hoehe, FormatBgra8, NutzungLesen);
    MetalTextur::Leere(t->ebene1_, breite, hoehe, 4);
  } else {
    t->ebene1_ = i.NeueMetalTextur(breite, hoehe, FormatR8, NutzungLesen);
    t->ebene2_ = i.NeueMetalTextur(breite / 2, hoehe / 2, FormatRg8, NutzungLesen);
    MetalTextur::Leere(t->ebene1_, breite, hoehe, 1);
    MetalTextur::Leere(t->ebene2_, breite / 2, hoehe / 2, 2);
  }
  return t;
}

std::unique_ptr<gpu::IGpuZiel> MetalGeraet::NeuesFensterziel(const gpu::GpuFenster& fenster, std::int32_t breite,
                                                             std::int32_t hoehe) {
  auto& i = *innen_;
  i.Pruefe();
  if (fenster.Fenster == 0) throw GpuException("Metal braucht eine CAMetalLayer.");
  gpu::Gemeinsam::PruefeGroesse(breite, hoehe, gpu::Gemeinsam::HoechsteKante, GpuFormat::Bgra);
  MetalObjC::Pool pool;
  const auto schicht = static_cast<Handle>(fenster.Fenster);
  auto z = std::make_unique<MetalZiel>(innen_, MetalObjC::S<Handle>(schicht, "retain"));
  MetalObjC::S<void>(schicht, "setDevice:", i.geraet);
  MetalObjC::S<void>(schicht, "setPixelFormat:", FormatBgra8);
  // The drawable is only drawn into, never sampled; the copy reads the off-screen image instead.
  MetalObjC::S<void>(schicht, "setFramebufferOnly:", true);
  z->LegeAn(breite, hoehe);
  return z;
}

void MetalGeraet::Dispose() {
  auto& i = *innen_;
  if (i.entsorgt) return;
  // Set before any work, so a repeated call returns at once. Textures and targets see it through
  // the shared state and then skip submitting when they release their own handles.
  i.entsorgt = true;
  MetalObjC::Pool pool;
  try {
    i.Abschicken(0);
  } catch (...) {
    // Releasing goes on; the failed frame was reported by the call that made it.
  }
  // In reverse order of creation, the device last.
  for (Handle* h : {&i.pipeline, &i.schlange, &i.geraet}) {
    if (*h) MetalObjC::S<void>(*h, "release");
    *h = 0;
  }
}

}  // namespace ostrel::ui::macos
