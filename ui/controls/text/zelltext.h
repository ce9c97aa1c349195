#pragma once
// Zelltext: the light text element of the many small, often rewritten cells (calendar
// days, week numbers, month names, the parts of a date field). Owners push characters;
// the cell keeps them in a buffer of its own written only from the first difference,
// so the same text again changes nothing. Simple left-to-right text bypasses the
// formatter: glyphs from the font's character map, advances added up, one reused glyph
// run. Anything else (other characters, missing glyphs, right to left) is formatted.
// Shortens with a trailing "…", aligns horizontally and centres vertically.
//
// DataGridRow and DataGridColumnHeader hold only their registrations, so that the
// theme's styles have a target; the column header is a button with content.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/glyphen.h"
#include "text/text_abschnitt.h"
#include "text/text_layout.h"
#include "ui/controls/button_base.h"
#include "ui/controls/control.h"
#include "ui/controls/text/text_element.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class Zelltext : public FrameworkElement {
  OSTREL_KLASSE(Zelltext, FrameworkElement)

 public:
  static constexpr std::int32_t HoechsteLaenge = 4096;
  static constexpr char16_t Auslassung = u'\u2026';

  // Links to Ende; Blocksatz is refused.
  static OstrelProperty<text::TextAusrichtung>* const TextAlignmentProperty;

  Zelltext();

  // Tab, line and paragraph breaks become spaces (CR LF one space); beyond 4,096 units
  // the text is cut, never inside a surrogate pair.
  void SetzeText(const char16_t* zeichen, std::int32_t anzahl);
  void SetzeText(std::u16string_view text) { SetzeText(text.data(), static_cast<std::int32_t>(text.size())); }
  const std::u16string& get_Text() const;
  std::uint64_t get_Version() const noexcept { return version_; }

  // Prepares glyphs or layout for the current font and text; false without a font.
  bool Bereite();
  bool get_Schnell() const noexcept { return schnell_; }
  bool get_Gekuerzt() const noexcept { return gekuerzt_; }
  std::int32_t get_Behalten() const noexcept { return behalten_; }
  double get_Textbreite() const noexcept { return textbreite_; }
  double get_Zeilenhoehe() const noexcept { return zeilenhoehe_; }
  // The run the fast path draws (tests compare it).
  const std::shared_ptr<graphics::GlyphRun>& get_Lauf() const noexcept { return lauf_; }

  // Simple: drawn without the formatter when the font has the glyph.
  static bool IstEinfach(char16_t c) noexcept;

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  void OnRender(DrawingContext& kontext) override;
  bool get_BleibtUngespiegelt() const override { return true; }
  void SchreibrichtungGeaendert() override;

 private:
  friend class TextElement;
  bool SetzeSchnell(double skala);
  void Kuerze(double w);
  void KuerzeSchnell(double w);
  void KuerzeVoll(double w);
  double Auslassungsbreite();
  text::TextLayout Formatiere(std::u16string_view text) const;

  std::vector<char16_t> puffer_;
  std::int32_t laenge_ = 0;
  std::uint64_t version_ = 0;
  mutable std::optional<std::u16string> text_;

  text::SchriftPtr schrift_;
  double groesse_ = 0;
  SchriftbibliothekPtr bibliothek_;
  std::int64_t vorbereitet_ = -1;
  bool schriftGueltig_ = false;  // dropped by every text-property change
  text::SchriftPtr gewaehlt_;

  double grundlinie_ = 0, zeilenhoehe_ = 0;
  bool schnell_ = false;
  std::vector<std::uint32_t> glyphen_;
  std::vector<graphics::Point> positionen_;
  std::shared_ptr<graphics::GlyphRun> lauf_;
  double breite_ = 0, textbreite_ = 0;
  std::uint32_t auslassungGlyphe_ = 0;
  double auslassungGlyphBreite_ = 0;
  std::optional<text::TextLayout> layout_;

  graphics::Size flaeche_{};  // the last arranged size
  double letzteBreite_ = std::numeric_limits<double>::quiet_NaN();
  bool gekuerzt_ = false;
  std::int32_t behalten_ = 0;
  double behaltenBreite_ = 0;
  std::optional<text::TextLayout> kurzLayout_;
  std::optional<text::TextLayout> auslassungLayout_;
};

enum class ListSortDirection : std::uint8_t { Ascending = 0, Descending = 1 };
std::string_view NameVon(ListSortDirection r) noexcept;

class DataGridRow : public Control {
  OSTREL_KLASSE(DataGridRow, Control)

 public:
  static const OstrelPropertyKey<bool>* const IsSelectedPropertyKey;
  static const OstrelPropertyKey<std::int32_t>* const AlternationIndexPropertyKey;
  DataGridRow();
};

// A button, so that a template shows its title through the content presenter and
// draws its pressed look from IsPressed; not a tab stop, as the grid keeps the focus.
class DataGridColumnHeader : public ButtonBase {
  OSTREL_KLASSE(DataGridColumnHeader, ButtonBase)

 public:
  static const OstrelPropertyKey<std::optional<ListSortDirection>>* const SortDirectionPropertyKey;
  DataGridColumnHeader();
};

}  // namespace ostrel::ui
