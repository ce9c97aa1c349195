#pragma once
// The text engine's font object: one face of one font file over the font engine's
// TrueTypeFont. It carries the face's identity and per-em metrics, shapes runs through
// the shaping pipeline with its own cache, and is the drawing model's typeface
// (Schriftbild): outlines, colour bitmaps and colour layers glyph by glyph, in font units
// with y up. Variable faces make static instances, at most 64 cached per face.
//
// Thread use: a Schrift is shared by every thread that lays out or draws text. The
// outline reader is used under the outline lock only; outline slots, colour caches and
// instances are published atomically or under their own locks; shaping takes no lock of
// the Schrift (the pipeline keeps its engines per thread).

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fonts/color_font.h"
#include "fonts/color_font_v1.h"
#include "fonts/glyph_bounds_reader.h"
#include "fonts/truetype_font.h"
#include "fonts/variable_font.h"
#include "graphics/glyphen.h"
#include "graphics/pinsel.h"
#include "text/shaped_glyph.h"

namespace ostrel::text {

class Formungsspeicher;
class Schrift;
using SchriftPtr = std::shared_ptr<const Schrift>;

class Schrift final : public graphics::Schriftbild, public std::enable_shared_from_this<Schrift> {
 public:
  // Axis tag → value in user coordinates, tags in ordinal order.
  using Achsenwerte = fonts::VariableFont::UserCoords;

  static constexpr std::size_t HoechstensInstanzen = 64;
  // Width classes 1 … 9 in percent of normal.
  static constexpr double Breitentabelle[9] = {50, 62.5, 75, 87.5, 100, 112.5, 125, 150, 200};

  // base and axis values come only from Instanz; when either is missing both are ignored.
  explicit Schrift(std::shared_ptr<const fonts::TrueTypeFont> font, SchriftPtr basis = nullptr,
                   std::shared_ptr<const Achsenwerte> achswerte = nullptr);
  ~Schrift() override;
  Schrift(const Schrift&) = delete;
  Schrift& operator=(const Schrift&) = delete;

  // Face number index of a single font (index 0) or of a collection in memory.
  static SchriftPtr Laden(fonts::Schriftdaten data, std::int32_t index);
  static std::int32_t AnzahlInSammlung(std::span<const std::uint8_t> bytes);
  static bool IstSammlung(std::span<const std::uint8_t> bytes) noexcept;
  // The bytes of one table; empty when missing or not wholly inside the font's data.
  static std::span<const std::uint8_t> Tabelle(const fonts::TrueTypeFont& font, std::string_view tag);

  const std::shared_ptr<const fonts::TrueTypeFont>& get_Font() const noexcept { return font_; }
  std::int32_t get_EinheitenJeEm() const noexcept override { return font_->UnitsPerEm(); }
  const std::string& get_Familie() const noexcept { return familie_; }
  const std::string& get_Stil() const noexcept { return stil_; }
  double get_Aufstieg() const noexcept { return aufstieg_; }
  double get_Abstieg() const noexcept { return abstieg_; }
  double get_Zeilenabstand() const noexcept { return zeilenabstand_; }
  std::int32_t get_Gewicht() const noexcept { return gewicht_; }
  std::int32_t get_Breite() const noexcept { return breite_; }
  bool get_Kursiv() const noexcept { return kursiv_; }
  // For an instance, the variable face it was made from; the holder of an instance keeps
  // its base alive.
  SchriftPtr get_Basis() const noexcept { return basis_.lock(); }
  const Achsenwerte& get_Achswerte() const noexcept { return *achswerte_; }

  bool KannZeichnen(std::int32_t codepoint) const;

  // Cached shaping; the result may be the cache's own array (read-only). direction:
  // 0 left-to-right, 1 right-to-left.
  std::shared_ptr<const std::vector<ShapedGlyph>> Forme(std::span<const int> codepoints, std::int32_t direction) const;
  // Shaping without the cache; a shaping error gives one nominal glyph per code point.
  std::vector<ShapedGlyph> FormeNeu(std::span<const int> codepoints, std::int32_t direction) const;
  // The fallback of FormeNeu: one glyph per code point from the character map, its
  // advance, no offsets, clusters 0, 1, 2 … in logical order whatever the direction.
  std::vector<ShapedGlyph> FormeNominal(std::span<const int> codepoints) const;

  bool TryGetGlyphOutline(std::uint32_t glyph, graphics::GeometryPtr& umriss) const override;
  graphics::GeometryPtr LeseUmriss(std::uint32_t glyph) const;
  graphics::GeometryPtr NotdefKasten() const;
  static const graphics::GeometryPtr& LeererUmriss();

  // Colour bitmaps (CBDT/CBLC, sbix): strikes ascending.
  const std::vector<std::int32_t>& get_Stufen() const;
  std::vector<std::int32_t> LiesStufen() const;
  static std::int32_t Stufe(std::span<const std::int32_t> stufen, double groesse);
  bool TryGetFarbbild(std::uint32_t glyph, double pixelJeEm, graphics::Farbbild& bild) const override;
  bool HatFarbbild(std::uint32_t glyph) const;
  std::optional<graphics::Farbbild> BaueFarbbild(std::uint64_t schluessel) const;

  // 0 none, 1 COLR version 0 with CPAL, 2 COLR version 1.
  std::int32_t get_Farbart() const;
  std::vector<graphics::Farbebene> BaueFarbebenen(std::uint32_t glyph) const;
  static graphics::BrushPtr Pinsel(const fonts::ColorV1Fill& fill);
  static graphics::Color Farbe(double r, double g, double b, double a) noexcept;
  static std::uint8_t Byte(double x) noexcept;

  const std::vector<fonts::VariationAxis>& get_Achsen() const;
  std::vector<fonts::VariationAxis> LiesAchsen() const;
  // A static instance at the values (clamped to the axes; defaults and unknown tags left
  // out); this face itself when nothing differs from the defaults or instancing fails.
  // A null map: NullArgumentFehler "achsen".
  SchriftPtr Instanz(const Achsenwerte* achsen) const;
  Achsenwerte AchswerteFuer(std::int32_t gewicht, std::int32_t breite, bool kursiv) const;
  static double BreiteInProzent(std::int32_t breite) noexcept;
  static std::int32_t BreiteAusProzent(double prozent) noexcept;
  // The instance cache's key of canonical values: "wdth=75,wght=700".
  static std::string Instanzschluessel(const Achsenwerte& werte);

  std::size_t AnzahlInstanzen() const;

 protected:
  void SammleFarbebenen(std::uint32_t glyph, std::vector<graphics::Farbebene>& ebenen) const override;

 private:
  struct Umrissplatz {
    graphics::GeometryPtr Umriss;
  };
  using Ebenenliste = std::shared_ptr<const std::vector<graphics::Farbebene>>;

  std::atomic<Umrissplatz*>* Umrissspeicher() const;
  const std::unordered_map<std::int32_t, std::vector<fonts::ColorGlyphLayer>>& Farbschichten0() const;
  Ebenenliste Ebenen(std::uint32_t glyph) const;
  SchriftPtr MitBasis(const SchriftPtr& instanz) const;

  std::shared_ptr<const fonts::TrueTypeFont> font_;
  // Made on the first outline read: registering a face reads only its identity, and the
  // CFF set-up of a large face costs more than all the rest of its parse.
  mutable std::optional<fonts::GlyphBoundsReader> umrissleser_;
  mutable std::mutex umrisssperre_;
  std::unique_ptr<Formungsspeicher> formungsspeicher_;  // its own lock; shared by const calls
  mutable std::atomic<std::atomic<Umrissplatz*>*> umrissspeicher_{nullptr};

  mutable std::shared_mutex farbbildsperre_;
  mutable std::unordered_map<std::uint64_t, std::optional<graphics::Farbbild>> farbbildspeicher_;
  mutable std::once_flag stufenEinmal_;
  mutable std::vector<std::int32_t> stufen_;

  mutable std::shared_mutex ebenensperre_;
  mutable std::unordered_map<std::uint32_t, Ebenenliste> ebenenspeicher_;
  mutable std::once_flag schichtenEinmal_;
  mutable std::unordered_map<std::int32_t, std::vector<fonts::ColorGlyphLayer>> schichten0_;
  mutable std::atomic<std::int32_t> farbart_{-1};

  mutable std::mutex instanzsperre_;
  mutable std::map<std::string, SchriftPtr, std::less<>> instanzspeicher_;
  mutable std::once_flag achsenEinmal_;
  mutable std::vector<fonts::VariationAxis> achsen_;

  std::weak_ptr<const Schrift> basis_;
  SchriftPtr basisHalt_;  // only for instances made outside Instanz's cache
  std::shared_ptr<const Achsenwerte> achswerte_;
  std::string familie_;
  std::string stil_;
  double aufstieg_ = 0;
  double abstieg_ = 0;
  double zeilenabstand_ = 0;
  std::int32_t gewicht_ = 400;
  std::int32_t breite_ = 5;
  bool kursiv_ = false;
};

}  // namespace ostrel::text
