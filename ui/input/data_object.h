#pragma once
// The data of one drag: format names (ordinal, case-sensitive) to values, at most 64
// formats, with typed access to the formats the toolkit and the hosts understand. A data
// object has no lock and no owner thread; the UI thread of the window that drags or
// receives it builds and reads it.

#include <any>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/liste.h"
#include "ui/input/datei.h"

namespace ostrel::ui {

class DataObject {
 public:
  static constexpr std::size_t HoechstensFormate = 64;
  static constexpr const char* ZuVieleFormate = "Höchstens 64 Formate je Datenobjekt.";

  static constexpr std::u16string_view FormatText = u"Text";
  static constexpr std::u16string_view FormatDateiliste = u"FileDrop";
  static constexpr std::u16string_view FormatDateien = u"Ostrel.Dateien";
  static constexpr std::u16string_view FormatAdressen = u"Ostrel.Adressen";
  static constexpr std::u16string_view FormatVersprechen = u"Ostrel.Versprechen";
  static constexpr std::u16string_view FormatHtml = u"text/html";
  static constexpr std::u16string_view FormatEintraege = u"Ostrel.Eintraege";

  DataObject() = default;

  // An empty `wert` removes the format. ArgumentFehler ("format") for an empty name;
  // UngueltigeOperation ZuVieleFormate for a 65th format (replacing or removing never
  // fails on the limit).
  void SetData(std::u16string_view format, std::any wert);
  // The stored value, or an empty any.
  std::any GetData(std::u16string_view format) const;

  void SetText(std::u16string text);
  std::optional<std::u16string> GetText() const;

  // The typed setters copy the sequence at once.
  void SetFiles(std::span<const std::u16string> dateien);
  // The paths under "FileDrop" without drag marker files.
  Liste<std::u16string> GetFiles() const;
  void SetDateien(std::span<const DateiPtr> dateien);
  Liste<DateiPtr> GetDateien() const;
  void SetAdressen(std::span<const std::u16string> adressen);
  Liste<std::u16string> GetAdressen() const;
  // Promised files, or null: no part of this system makes any.
  Liste<DateiversprechenPtr> GetVersprechen() const;

  // The paths of GetFiles, then the paths of GetDateien that are not among them.
  Liste<std::u16string> AlleDateipfade() const;
  // Whether anything can be handed to other applications.
  bool get_HatSystemformat() const;

  std::size_t get_Anzahl() const noexcept { return formate_.size(); }

 private:
  template <class T>
  const T* Lies(std::u16string_view format) const;

  std::vector<std::pair<std::u16string, std::any>> formate_;
};


}  // namespace ostrel::ui
