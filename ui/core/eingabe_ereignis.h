#pragma once
// One raw input event from a window host, as the input manager receives it. Built only
// through the factories, which correct what a host may send out of range (pressure,
// wheel deltas, over-long composition texts, characters that are no Unicode scalar
// value), so the manager and the elements never see such values.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/geometrie.h"
#include "ui/core/eingabe_arten.h"

namespace ostrel::ui {

class DataObject;  // the data of a drag; owned by the drag-and-drop layer
using DataObjectPtr = std::shared_ptr<const DataObject>;

class EingabeEreignis {
 public:
  // The longest composition text, in UTF-16 units.
  static constexpr std::size_t HoechstensKompositionstext = 4096;
  static constexpr double GroessterRadwert = 100;

  EingabeEreignis() = default;

  static EingabeEreignis Zeiger(EingabeArt art, std::uint32_t zeigerId, ZeigerArt zeigerArt, ZeigerTasten tasten,
                                ZeigerTasten geaenderteTaste, ModifierKeys modifikatoren, std::int64_t zeit,
                                double x, double y, float druck);
  static EingabeEreignis Rad(std::uint32_t zeigerId, ModifierKeys modifikatoren, std::int64_t zeit, double x,
                             double y, double radX, double radY);
  static EingabeEreignis Taste(bool gedrueckt, Key taste, ModifierKeys modifikatoren, bool wiederholung,
                               std::int64_t zeit, std::int32_t scancode);
  // A value that is no Unicode scalar value (a lone surrogate, a negative value or one
  // above U+10FFFF) is stored as U+FFFD.
  static EingabeEreignis Text(std::int32_t zeichen, ModifierKeys modifikatoren, std::int64_t zeit);
  // The system back action (a back button or gesture).
  static EingabeEreignis Zurueck(std::int64_t zeit);
  static EingabeEreignis Komposition(EingabeArt art, std::u16string_view text, std::int32_t cursor,
                                     std::int64_t zeit);
  static EingabeEreignis Ablage(EingabeArt art, DataObjectPtr daten, DragDropEffects erlaubt,
                                ModifierKeys modifikatoren, std::int64_t zeit, double x, double y);

  // NaN and infinities give 0, the rest is clamped to -100 … 100.
  static double Begrenze(double delta) noexcept;
  // The scalar value itself, or U+FFFD.
  static std::int32_t Skalarwert(std::int32_t zeichen) noexcept;

  EingabeArt get_Art() const noexcept { return art_; }
  std::int64_t get_Zeit() const noexcept { return zeit_; }
  std::uint32_t get_ZeigerId() const noexcept { return zeigerId_; }
  ZeigerArt get_ZeigerArt() const noexcept { return zeigerArt_; }
  const graphics::Point& get_Position() const noexcept { return position_; }
  ZeigerTasten get_Tasten() const noexcept { return tasten_; }
  ZeigerTasten get_GeaenderteTaste() const noexcept { return geaendert_; }
  float get_Druck() const noexcept { return druck_; }
  double get_RadX() const noexcept { return radX_; }
  double get_RadY() const noexcept { return radY_; }
  Key get_Key() const noexcept { return key_; }
  ModifierKeys get_Modifikatoren() const noexcept { return modifikatoren_; }
  bool get_Wiederholung() const noexcept { return wiederholung_; }
  std::int32_t get_Scancode() const noexcept { return scancode_; }
  std::int32_t get_Zeichen() const noexcept { return zeichen_; }
  const std::u16string& get_KompositionsText() const noexcept { return text_; }
  std::int32_t get_KompositionsCursor() const noexcept { return cursor_; }
  const DataObjectPtr& get_Daten() const noexcept { return daten_; }
  DragDropEffects get_Erlaubt() const noexcept { return erlaubt_; }
  // The pointer kinds come first in EingabeArt.
  bool get_IstZeiger() const noexcept { return art_ <= EingabeArt::ZeigerAbgebrochen; }

  // NaN equals NaN; the data object compares by identity.
  friend bool operator==(const EingabeEreignis& a, const EingabeEreignis& b) noexcept;
  bool Equals(const EingabeEreignis& b) const noexcept { return *this == b; }
  std::size_t GetHashCode() const noexcept;
  std::string ToString() const;
  // The members of the printable form, "Art = …, …, IstZeiger = …".
  void PrintMembers(std::string& aus) const;

 private:
  EingabeArt art_ = EingabeArt::ZeigerGedrueckt;
  std::int64_t zeit_ = 0;
  std::uint32_t zeigerId_ = 0;
  ZeigerArt zeigerArt_ = ZeigerArt::Maus;
  graphics::Point position_;
  ZeigerTasten tasten_ = ZeigerTasten::Keine;
  ZeigerTasten geaendert_ = ZeigerTasten::Keine;
  float druck_ = 0;
  double radX_ = 0;
  double radY_ = 0;
  Key key_ = Key::None;
  ModifierKeys modifikatoren_ = ModifierKeys::None;
  bool wiederholung_ = false;
  std::int32_t scancode_ = 0;
  std::int32_t zeichen_ = 0;
  std::u16string text_;
  std::int32_t cursor_ = 0;
  DataObjectPtr daten_;
  DragDropEffects erlaubt_ = DragDropEffects::None;
};

}  // namespace ostrel::ui
