#pragma once
// The keyboard-driven date and time entry of the pickers: a value shown through a
// pattern, one cell per part, changed one part at a time by digits, letters, arrow
// keys, the wheel or a click on a part. Literal parts and weekday names are shown but
// never edited; the value always stays within Minimum … Maximum, and every change is
// announced once through WertGeaendert.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/datetime.h"
#include "ui/controls/border.h"
#include "ui/controls/control.h"
#include "ui/controls/dates/kalenderformat.h"
#include "ui/controls/dates/segmente.h"
#include "ui/core/ereignis_args.h"
#include "ui/core/ressourcen_schluessel.h"

namespace ostrel::ui {

class Zelltext;
class Panel;
class Segmentfeld;

// The cell of one part: a border around its text.
class Segmentzelle : public Border {
  OSTREL_KLASSE(Segmentzelle, Border)

 public:
  Segmentzelle(std::int32_t index, Segmentart art);

  // Null once the field has dropped the cell.
  Segmentfeld* get_Feld() const noexcept { return feld_; }
  std::int32_t get_Index() const noexcept { return index_; }
  Segmentart get_Art() const noexcept { return art_; }
  const std::shared_ptr<Zelltext>& get_Text() const noexcept { return text_; }
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

 private:
  friend class Segmentfeld;
  Segmentfeld* feld_ = nullptr;
  std::int32_t index_;
  Segmentart art_;
  std::shared_ptr<Zelltext> text_;
  graphics::BrushPtr vordergrund_;  // the brush it last received
};

class Segmentfeld : public Control {
  OSTREL_KLASSE(Segmentfeld, Control)

 public:
  static constexpr std::int32_t HoechsteTeile = Segmente::HoechsteTeile;
  static constexpr std::size_t Textpuffer = 192;
  static constexpr std::int32_t HoechsteVerschachtelung = 8;
  static constexpr std::u16string_view Platzhalter = u"--";

  using Pinselschluessel = std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>;
  // The brushes the cells take from the field's resources: "Theme.SegmentAuswahlFlaeche"
  // and "Theme.SegmentAuswahlText" for the active part while the field has focus,
  // "Theme.SegmentPlatzhalterText" for the "--" of an empty field; disabled text is the
  // text block's "Fluent.TextAus".
  static const Pinselschluessel& AuswahlFlaecheSchluessel();
  static const Pinselschluessel& AuswahlTextSchluessel();
  static const Pinselschluessel& PlatzhalterTextSchluessel();

  Segmentfeld();
  ~Segmentfeld() override;

  // ----- state an owner sets; each setter does the rebuild its state needs
  const DateTime& get_Wert() const noexcept { return wert_; }
  // Clamped into Minimum … Maximum; announced when the ticks change (or Leer was set).
  void set_Wert(const DateTime& wert);
  const std::optional<std::u16string>& get_Muster() const noexcept { return muster_; }
  void set_Muster(std::optional<std::u16string> muster);
  const std::shared_ptr<const Kalenderformat>& get_Kalenderformat() const noexcept { return format_; }
  void set_Kalenderformat(std::shared_ptr<const Kalenderformat> format);
  // The own format, else the current one.
  const Kalenderformat& get_WirksamesFormat() const;
  const DateTime& get_Minimum() const noexcept { return minimum_; }
  const DateTime& get_Maximum() const noexcept { return maximum_; }
  // ArgumentFehler "Das Minimum darf nicht nach dem Maximum liegen." when the bounds
  // would cross; the value is clamped into the new range.
  void set_Minimum(const DateTime& minimum);
  void set_Maximum(const DateTime& maximum);
  bool get_Leer() const noexcept { return leer_; }
  void set_Leer(bool leer);
  bool get_Gesperrt() const noexcept { return gesperrt_; }
  void set_Gesperrt(bool gesperrt) noexcept { gesperrt_ = gesperrt; }
  void set_WertGeaendert(std::function<void(Segmentfeld&)> rueckruf) { wertGeaendert_ = std::move(rueckruf); }

  // ----- parts and cells
  const std::u16string& get_WirksamesMuster() const noexcept { return wirksam_; }
  std::int32_t get_TeilAnzahl() const noexcept { return anzahl_; }
  const Segmentteil& Teil(std::int32_t index) const { return teile_.at(static_cast<std::size_t>(index)); }
  std::int32_t get_Aktiv() const noexcept { return aktiv_; }
  std::int32_t get_ZellenAnzahl() const noexcept { return zellenAnzahl_; }
  std::shared_ptr<Segmentzelle> Zelle(std::int32_t index) const;

  // ----- what the accessibility peers and owners use
  std::u16string TextVon(std::int32_t index) const;
  // 1-based position among the editable parts (0 for another part) and their number.
  std::pair<std::int32_t, std::int32_t> Position(std::int32_t index) const;
  std::int32_t Zahl(std::int32_t index) const;
  // The part's range; years also within the years of Minimum and Maximum.
  std::pair<std::int32_t, std::int32_t> Bereich(std::int32_t index) const;
  void SetzeSegment(std::int32_t index, std::int32_t zahl);
  void SetzeSegmentText(std::int32_t index, std::u16string_view text);
  void Aktiviere(std::int32_t index);
  std::int32_t Naechster(std::int32_t index, std::int32_t schritt) const;

  // ----- the class handlers' entries
  static void Taste(Segmentfeld& f, KeyEventArgs& e);
  static void Zeichen(Segmentfeld& f, TextInputEventArgs& e);
  static void ZeigerGedrueckt(Segmentfeld& f, PointerEventArgs& e);
  static void RadGedreht(Segmentfeld& f, PointerWheelEventArgs& e);
  static void FokusGeaendert(Segmentfeld& f, RoutedEventArgs& e);

  ControlTemplatePtr get_StandardVorlage() const override;
  void OnApplyTemplate() override;
  void OnThemeChanged(const Theme* alt, const Theme* neu) override;

 private:
  void BaueTeile();
  void BaueZellen();
  std::int32_t Schreibe(std::int32_t index, std::span<char16_t> ziel) const;
  void Zeige();
  void Faerbe();
  void Aenderung(const DateTime& neu);
  void MeldeWert();
  void SchliessePuffer();
  void SetzeAktiv(std::int32_t index);
  void Ziffer(std::int32_t ziffer);
  bool Buchstabe(char16_t c);
  void SucheMonat(char16_t c);
  void WaehleTageszeit(char16_t c);
  void WeiterNach(std::int32_t index, Segmentart art);
  void Uebernimm(std::int32_t jahr);
  void Drehe(std::int32_t schritt);
  void Rand(bool maximum);
  void FormatGeaendert();
  bool HatFokus() const;

  DateTime wert_;
  std::optional<std::u16string> muster_;
  std::shared_ptr<const Kalenderformat> format_;
  DateTime minimum_;
  DateTime maximum_ = DateTime::MaxValue();
  bool leer_ = false;
  bool gesperrt_ = false;
  std::function<void(Segmentfeld&)> wertGeaendert_;
  std::u16string wirksam_;
  std::array<Segmentteil, HoechsteTeile> teile_{};
  std::int32_t anzahl_ = 0;
  std::array<std::shared_ptr<Segmentzelle>, HoechsteTeile> zellen_{};
  std::int32_t zellenAnzahl_ = 0;
  std::int32_t aktiv_ = -1;
  std::int32_t ziffernWert_ = 0;
  std::int32_t ziffern_ = 0;
  std::array<char16_t, HoechsteTeile> buchstaben_{};
  std::int32_t buchstabenAnzahl_ = 0;
  std::int32_t tiefe_ = 0;
  std::shared_ptr<Panel> panel_;
  std::shared_ptr<Segmentfeld*> anker_;  // the weak target of the format change
  Abmeldung aktivAbo_;
};

}  // namespace ostrel::ui
