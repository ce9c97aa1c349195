/*
 * Calculates and decides for the macOS host without touching a window itself. The geometry
 * functions turn positions between AppKit's upward and the toolkit's downward y axis and replace
 * numbers that are not finite with 0, so one bad value cannot spread through a result. The text
 * functions return cuts that do not split a surrogate pair. Only MacFensterrolle keeps state, the
 * last role it reported, and it reaches the window through the callbacks it is given.
 */
#include "ui/hosts/macos/mac_regeln.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "base/runden.h"
#include "base/text.h"
#include "ui/hosts/macos/mac_menue.h"

namespace ostrel::ui::macos {

graphics::Color MacDarstellung::Akzent(double r, double g, double b) {
  if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b)) return StandardAkzent;
  // Clamped before the conversion, so the cast to eight bits cannot wrap: 1.2 gives 255 and -0.1
  // gives 0.
  auto byte = [](double v) {
    return static_cast<std::uint8_t>(RundeHalbGerade(std::clamp(v, 0.0, 1.0) * 255.0));
  };
  return {255, byte(r), byte(g), byte(b)};
}

double MacGeometrie::Endlich(double x) noexcept { return std::isfinite(x) ? x : 0.0; }

// The content's top edge lies at fy + inhalt, measured from below. With a screen of 900, fy 100
// and content 600 high, y is 900 - 700 = 200.
graphics::Point MacGeometrie::LageAusRahmen(double fx, double fy, double inhalt, double schirm) {
  fx = Endlich(fx), fy = Endlich(fy), inhalt = Endlich(inhalt), schirm = Endlich(schirm);
  return {fx, schirm - (fy + inhalt)};
}

// The way back: from the content's top-left to the frame's top-left in AppKit coordinates. On a
// screen of 900 with y 200, frame 628 and content 600, the title bar is 28 and the frame's top
// lies at 900 - 200 + 28 = 728.
graphics::Point MacGeometrie::RahmenObenLinks(double x, double y, double rahmen, double inhalt, double schirm) {
  x = Endlich(x), y = Endlich(y), rahmen = Endlich(rahmen), inhalt = Endlich(inhalt), schirm = Endlich(schirm);
  double titelleiste = std::max(0.0, rahmen - inhalt);
  return {x, schirm - y + titelleiste};
}

// An AppKit rectangle starts at its lower edge, so the caret's height is subtracted as well: fy
// 100, content 600, cy 50 and height 20 give 630. Width and height are at least 1, so the
// rectangle is never empty.
MacRechteck MacGeometrie::CaretAufBildschirm(double fx, double fy, double inhalt, double cx, double cy, double cb,
                                             double ch) {
  fx = Endlich(fx), fy = Endlich(fy), inhalt = Endlich(inhalt);
  cx = Endlich(cx), cy = Endlich(cy), cb = Endlich(cb), ch = Endlich(ch);
  double h = std::max(1.0, ch), b = std::max(1.0, cb);
  return {fx + cx, fy + inhalt - (cy + h), b, h};
}

void MacRegeln::PruefeHauptthread() {
  if (!ObjC::HauptThread()) throw UngueltigeOperation("AppKit läuft nur auf dem Hauptthread des Prozesses.");
}

bool MacRegeln::KuerzelSelbst(std::uint64_t flags, std::u16string_view zeichen, bool erster) {
  if (!erster || !(flags & (MaskeControl | MaskeCommand))) return false;
  std::u16string k = KleinInvariant(zeichen);
  // Other flag bits, such as Caps Lock, are dropped, as they would spoil the exact comparison with
  // the menu entry.
  std::uint64_t umschalter = flags & (MaskeShift | MaskeControl | MaskeOption | MaskeCommand);
  for (const auto& e : MacTaskleistenplan::Anwendungsmenue(u""))
    if (!e.Taste.empty() && e.Taste == k && e.Umschalter == umschalter) return false;
  return true;
}

std::u16string MacRegeln::KuerzeText(std::u16string_view text, std::int32_t hoechstens) {
  std::size_t most = static_cast<std::size_t>(std::max(0, hoechstens));
  if (text.size() <= most) return std::u16string(text);
  std::size_t schnitt = most;
  // A high surrogate as the last kept unit would have lost its partner: one letter plus an emoji,
  // cut to 2 units, keeps only the letter.
  if (schnitt > 0 && text[schnitt - 1] >= 0xD800 && text[schnitt - 1] <= 0xDBFF) --schnitt;
  return std::u16string(text.substr(0, schnitt));
}

std::int32_t MacRegeln::KuerzeUtf8(const char16_t* z, std::int32_t anzahl, std::int32_t most) {
  if (anzahl <= 0 || !z) return 0;
  // A unit needs at most 3 bytes, and a pair needs 4 for two units, so this text surely fits. The
  // 64-bit product cannot overflow.
  if (static_cast<std::int64_t>(most) >= 3 * static_cast<std::int64_t>(anzahl)) return anzahl;
  std::int64_t summe = 0;
  std::int32_t i = 0;
  while (i < anzahl) {
    char16_t u = z[i];
    int bytes, einheiten = 1;
    // A lone surrogate counts as 3 bytes. For "a€" and an emoji the sizes are 1, 3 and 4; with 7
    // bytes allowed the loop stops before the emoji and returns 2.
    if (u < 0x80) bytes = 1;
    else if (u < 0x800) bytes = 2;
    else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < anzahl && z[i + 1] >= 0xDC00 && z[i + 1] <= 0xDFFF)
      bytes = 4, einheiten = 2;
    else bytes = 3;
    if (summe + bytes > most) break;
    summe += bytes;
    i += einheiten;
  }
  return i;
}

void MacFensterrolle::Gleiche(bool dialog, const std::function<void(std::u16string_view)>& unterrolle,
                              const std::function<void(bool)>& modal) {
  // The role starts as false, so a first tree that is no dialog sends nothing either.
  if (dialog == dialog_) return;
  dialog_ = dialog;
  unterrolle(dialog ? u"AXDialog" : u"AXStandardWindow");
  modal(dialog);
}

}  // namespace ostrel::ui::macos
