/*
 * Prepares text of several Brahmic scripts for the shared syllable shaper and has the result
 * positioned. A variant number selects the script, the reph rule and the table of split vowels;
 * ShapeTracked replaces each such vowel by its parts, notes where every part came from and passes
 * both lists to FormeSilben. ShapePositionedTracked runs the same path and hands the glyphs to
 * Positioniere.
 */
#include "text/brahmic_shaper_intern.h"

#include "base/fehler.h"
#include "text/motor_speicher_intern.h"

namespace ostrel::text {

namespace {

// The position is the variant number, so the order must match the rows in ZerlegungVon and the
// tests for variant 1.
constexpr Script VariantenSkripte[BrahmicShaper::AnzahlVarianten] = {
    Script::Tamil, Script::Bengali, Script::Malayalam, Script::Telugu, Script::Kannada, Script::Khmer, Script::Myanmar};

constexpr indisch::RephZeichen BengalischesReph{0x09B0, 0x09CD, true};

const std::shared_ptr<const fonts::TrueTypeFont>& Geprueft(const std::shared_ptr<const fonts::TrueTypeFont>& font) {
  if (!font) throw NullArgumentFehler("font");
  return font;
}

// Returns its argument so that the check can stand inside an index expression, before the table is
// read.
int GepruefteVariante(int v) {
  if (v < 0 || v >= BrahmicShaper::AnzahlVarianten) throw ArgumentFehler("Die Variante liegt nicht in 0 bis 6.", "variant");
  return v;
}

}  // namespace

// The base class is built before variante_ and font_, so its arguments use the parameters, not the
// members.
BrahmicShaper::BrahmicShaper(int variant, const std::shared_ptr<const fonts::TrueTypeFont>& font)
    : SilbenFormer(*Geprueft(font), MotorSpeicher::Gsub(font), VariantenSkripte[GepruefteVariante(variant)],
                   Substitutionen, variant == 1 ? &BengalischesReph : nullptr),
      variante_(variant),
      font_(font) {}

BrahmicShaper BrahmicShaper::For(int variant, const std::shared_ptr<const fonts::TrueTypeFont>& font) {
  return BrahmicShaper(variant, font);
}

int BrahmicShaper::VarianteVon(Script script) {
  for (int v = 0; v < AnzahlVarianten; ++v)
    if (VariantenSkripte[v] == script) return v;
  return -1;
}

const BrahmicShaper::Zerlegung& BrahmicShaper::ZerlegungVon(int variant) {
  // Built once, on the first call. The two empty rows leave Khmer and Myanmar text undivided.
  static const Zerlegung karten[AnzahlVarianten] = {
      {{0x0BCA, {0x0BC6, 0x0BBE}}, {0x0BCB, {0x0BC7, 0x0BBE}}, {0x0BCC, {0x0BC6, 0x0BD7}}},
      {{0x09CB, {0x09C7, 0x09BE}}, {0x09CC, {0x09C7, 0x09D7}}},
      {{0x0D4A, {0x0D46, 0x0D3E}}, {0x0D4B, {0x0D47, 0x0D3E}}, {0x0D4C, {0x0D46, 0x0D57}}},
      {{0x0C48, {0x0C46, 0x0C56}}},
      {{0x0CC0, {0x0CBF, 0x0CD5}},
       {0x0CC7, {0x0CC6, 0x0CD5}},
       {0x0CC8, {0x0CC6, 0x0CD6}},
       {0x0CCA, {0x0CC6, 0x0CC2}},
       {0x0CCB, {0x0CC6, 0x0CC2, 0x0CD5}}},
      {},
      {},
  };
  return karten[GepruefteVariante(variant)];
}

std::vector<std::int32_t> BrahmicShaper::ShapeTracked(std::span<const int> codepoints,
                                                      std::vector<std::int32_t>* clusters) {
  const Zerlegung& zerlegung = get_Decomposition();
  std::vector<int> teile;
  std::vector<std::int32_t> quellen;
  teile.reserve(codepoints.size());
  quellen.reserve(codepoints.size());
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const auto it = zerlegung.empty() ? zerlegung.end() : zerlegung.find(codepoints[i]);
    if (it == zerlegung.end()) {
      teile.push_back(codepoints[i]);
      quellen.push_back(static_cast<std::int32_t>(i));
      continue;
    }
    teile.insert(teile.end(), it->second.begin(), it->second.end());
    // Each part keeps the index of its vowel: 0x0B95 0x0BCA becomes 0x0B95 0x0BC6 0x0BBE with
    // sources 0, 1, 1. Both lists must stay equally long.
    quellen.insert(quellen.end(), it->second.size(), static_cast<std::int32_t>(i));
  }
  return FormeSilben(teile, quellen, clusters);
}

std::vector<ShapedGlyph> BrahmicShaper::ShapePositionedTracked(std::span<const int> codepoints,
                                                               std::vector<std::int32_t>* clusters) {
  return indisch::Positioniere(ShapeTracked(codepoints, clusters), font_, Positionierung, VariantenSkripte[variante_]);
}

}  // namespace ostrel::text
