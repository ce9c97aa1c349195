#pragma once
// The pure rules the macOS host, its windows and the accessibility bridge share: the
// accent colour, the flip between AppKit's screen coordinates (origin bottom-left, y up)
// and the toolkit's (top-left, y down), the main-thread rule, which shortcuts the toolkit
// takes before the menu bar, and the text cuts for titles and the clipboard.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "graphics/geometrie.h"
#include "ui/hosts/macos/objc.h"

namespace ostrel::ui::macos {

class MacDarstellung {
 public:
  // The system's default accent (#007AFF) stands in for a colour that is not finite.
  static constexpr graphics::Color StandardAkzent{255, 0, 122, 255};
  static graphics::Color Akzent(double rot, double gruen, double blau);
};

class MacGeometrie {
 public:
  static double Endlich(double x) noexcept;
  static graphics::Point LageAusRahmen(double rahmenX, double rahmenY, double inhaltHoehe, double bildschirmHoehe);
  static graphics::Point RahmenObenLinks(double x, double y, double rahmenHoehe, double inhaltHoehe,
                                         double bildschirmHoehe);
  static MacRechteck CaretAufBildschirm(double rahmenX, double rahmenY, double inhaltHoehe, double caretX,
                                        double caretY, double caretBreite, double caretHoehe);
};

class MacRegeln {
 public:
  // Window titles are cut to this many UTF-16 units.
  static constexpr std::int32_t LaengsterTitel = 4096;

  // UngueltigeOperation "AppKit läuft nur auf dem Hauptthread des Prozesses." elsewhere.
  static void PruefeHauptthread();
  // Whether the toolkit takes a key equivalent: every Command or Control shortcut while
  // its view has the focus, except the application menu's own.
  static bool KuerzelSelbst(std::uint64_t flags, std::u16string_view zeichen, bool ansichtIstErsterResponder);
  // At most `hoechstens` units, never half a surrogate pair.
  static std::u16string KuerzeText(std::u16string_view text, std::int32_t hoechstens);
  // How many units to keep so that their UTF-8 form has at most `hoechstensBytes` bytes.
  static std::int32_t KuerzeUtf8(const char16_t* zeichen, std::int32_t anzahl, std::int32_t hoechstensBytes);
};

// A window's accessibility subrole follows the role of its accessibility tree's root: a
// dialog is "AXDialog" and modal, anything else a standard window.
class MacFensterrolle {
 public:
  static constexpr std::array<std::string_view, 2> Selektoren = {"setAccessibilitySubrole:", "setAccessibilityModal:"};

  // `dialog`: the root node's role is Dialog. Sends nothing while the role stays as it was.
  void Gleiche(bool dialog, const std::function<void(std::u16string_view)>& setzeUnterrolle,
               const std::function<void(bool)>& setzeModal);
  // The accessibility tree was removed: the next tree sets the subrole again.
  void Vergiss() noexcept { dialog_ = false; }
  bool get_Dialog() const noexcept { return dialog_; }

 private:
  bool dialog_ = false;
};

}  // namespace ostrel::ui::macos
