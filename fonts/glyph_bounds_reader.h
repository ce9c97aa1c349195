#pragma once
// The outline and bounding box of one glyph of a font: TrueType glyf outlines (simple and
// composite) and CFF outlines (name-keyed and CID-keyed) through the Type 2 charstring
// core it shares with the CFF2 instancer. Every outline the text engine draws comes from
// here.
//
// Its rules are not the instancer's (cff2_charstring_interpreter.h): this one reads
// CFF 1.0 charstrings with their width operand and seac, nests at most 10 deep, fails a
// glyph on every malformed construct and counts at most 100,000 operations per charstring
// state; the CFF2 one resolves blend, nests 64 deep and tolerates what it can.
//
// A reader is immutable after Create; every request builds its own working state, so
// requests from several threads do not interfere.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/liste.h"
#include "fonts/glyph_outline_sink.h"

namespace ostrel {
class Lesezeiger;
}

namespace ostrel::fonts {

class TrueTypeFont;
struct Type2Stand;

class GlyphBoundsReader {
 public:
  // Depth of composites and of charstring subroutines and accent components.
  static constexpr int HoechsteTiefe = 10;
  // Operations (operators and operands) of one charstring state.
  static constexpr std::int64_t HoechsteOperationen = 100'000;
  // Points of one simple glyf glyph.
  static constexpr std::int32_t HoechstePunkte = 20'000;
  // Component visits of one request: composites repeating composites would otherwise
  // grow the work as fan-out^depth.
  static constexpr std::int64_t HoechsteKomponentenBesuche = 100'000;
  // Font dictionaries of a CID-keyed font.
  static constexpr std::int64_t HoechsteFontDicts = 256;

  struct Bounds {
    std::int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    bool operator==(const Bounds&) const = default;
    std::string ToString() const;
  };

  // One CFF DICT entry: Operator 0..21, or 1200 + the second byte of an escaped operator.
  struct DictEntry {
    std::int32_t Operator = 0;
    Liste<double> Operands;  // compared by identity
    bool operator==(const DictEntry&) const = default;
    std::string ToString() const;
  };

  struct Index {
    std::vector<std::pair<std::int32_t, std::int32_t>> Eintraege;  // (offset, length)
    std::int64_t Ende = 0;
  };

  // Exact bounds of a CFF outline; forwards the segments to the sink when there is one.
  class BoundsAccumulator {
   public:
    explicit BoundsAccumulator(IGlyphOutlineSink* sink) : sink_(sink) {}
    void Point(double x, double y);
    void Cubic(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3);
    IGlyphOutlineSink* Sink() const { return sink_; }
    bool HasPoints() const { return hasPoints_; }
    double MinX() const { return minX_; }
    double MinY() const { return minY_; }
    double MaxX() const { return maxX_; }
    double MaxY() const { return maxY_; }

    // The roots of the derivative of one axis of a cubic that lie strictly inside (0, 1).
    static void IncludeExtrema(double p0, double p1, double p2, double p3, double& lo, double& hi);
    static void AddRoot(double t, double p0, double p1, double p2, double p3, double& lo, double& hi);

   private:
    IGlyphOutlineSink* sink_;
    double minX_ = std::numeric_limits<double>::max(), minY_ = std::numeric_limits<double>::max();
    double maxX_ = -std::numeric_limits<double>::max(), maxY_ = -std::numeric_limits<double>::max();
    bool hasPoints_ = false;
  };

  // A null font fails with NullArgumentFehler("font"). A CFF font whose set-up fails with
  // invalid data gives a reader that finds no glyph.
  static GlyphBoundsReader Create(std::shared_ptr<const TrueTypeFont> font);

  bool TryGetOutline(std::int32_t glyph, IGlyphOutlineSink& sink) const;
  bool TryGetBounds(std::int32_t glyph, Bounds& bounds) const;

  // Per-request state of the glyf path (component visits so far).
  struct Anfrage;

  bool ReadsCff() const { return cff_ != nullptr; }

  // CFF DICT and INDEX reading, shared with the CFF readers' tests.
  static std::vector<DictEntry> ParseDict(const Lesezeiger& z, std::int64_t start, std::int64_t ende);
  static Index ReadIndex(const Lesezeiger& z, std::int64_t position);
  static std::int32_t Bias(std::size_t count);

 private:
  struct Cff;
  // Working state of one charstring run (one glyph, or one component of an accented glyph).
  struct CharStringState;
  struct CffRegeln;

  explicit GlyphBoundsReader(std::shared_ptr<const TrueTypeFont> font) : font_(std::move(font)) {}

  // TrueType.
  bool FeedGlyf(Anfrage& anfrage, std::int32_t glyph, IGlyphOutlineSink& sink, int depth,
                const std::array<double, 6>& m) const;
  std::optional<std::vector<std::pair<double, double>>> GlyphPoints(Anfrage& anfrage, std::int32_t glyph,
                                                                    int depth) const;
  bool TryGetGlyfBounds(std::int32_t glyph, Bounds& bounds) const;

  // CFF.
  static std::shared_ptr<const Cff> CreateCff(const TrueTypeFont& font);
  bool TryGetCffExactBounds(std::int32_t glyph, BoundsAccumulator& acc) const;
  CharStringState NeuerZustand(std::int32_t glyph) const;
  void Interpret(std::int32_t offset, std::int32_t length, BoundsAccumulator& acc, CharStringState& s,
                 int depth) const;
  void Seac(const Type2Stand& s, BoundsAccumulator& acc, int depth) const;

  std::shared_ptr<const TrueTypeFont> font_;
  std::shared_ptr<const Cff> cff_;
};

}  // namespace ostrel::fonts
