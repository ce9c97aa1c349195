#pragma once
// What a host window offers for the clipboard: plain text, and on some hosts further
// formats. The toolkit reaches the clipboard only through these, wrapped by the
// clipboard history (ui/input/zwischenablageverlauf.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::ui {

class IZwischenablage {
 public:
  virtual ~IZwischenablage() = default;
  virtual std::optional<std::u16string> LeseText() = 0;
  // True when the text was placed on the clipboard.
  virtual bool SchreibeText(std::u16string text) = 0;
  // A text that must not be remembered or shown anywhere but where it is pasted (a
  // password field's selection). Hosts that can mark it concealed for clipboard
  // managers override this; the default writes it as plain text.
  virtual bool SchreibeVertraulich(std::u16string text) { return SchreibeText(std::move(text)); }
};

class IZwischenablageFormate {
 public:
  virtual ~IZwischenablageFormate() = default;
  // Absent when the clipboard holds nothing under the format.
  virtual std::optional<std::vector<std::uint8_t>> LeseFormat(const std::u16string& format) = 0;
  // True when the data were placed on the clipboard beside what it holds already.
  virtual bool SchreibeFormat(const std::u16string& format, std::vector<std::uint8_t> daten) = 0;
};

}  // namespace ostrel::ui
