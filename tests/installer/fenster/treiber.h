#pragma once
// What a user does with the installer's window, for tests: on the driver's own X
// connection it finds the window by its title (_NET_WM_NAME), moves the pointer, clicks
// and types through XTest, reads the window's pixels back (XGetImage) and writes them as
// PNG. Where a target lies comes from a finder, so how targets are found (the live tree,
// a page laid out on the headless host, the screen reader's tree) can change without
// touching the walks. Every wait is bounded.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrel::testen {
class XFehlerFang;
}

namespace ostrel::installer::test {

// A rectangle in the window's own pixels.
struct Rechteck {
  double X = 0, Y = 0, Breite = 0, Hoehe = 0;
  // In the window's topmost dialog (a question) rather than the window itself.
  bool Dialog = false;
};

enum class Rolle { Knopf, Kasten, Text, Feld, Karte };

class IZielfinder {
 public:
  virtual ~IZielfinder() = default;
  // The first target of this role whose label is exactly `beschriftung`.
  virtual std::optional<Rechteck> Finde(Rolle rolle, const std::u16string& beschriftung) = 0;
  // Every text the window shows now, in tree order.
  virtual std::vector<std::u16string> Texte() = 0;
  // The labels of the buttons now shown, in tree order.
  virtual std::vector<std::u16string> Knoepfe() = 0;
  // Blocks until something in the window may have changed (a frame), at most `ms`;
  // whether something did.
  virtual bool WarteAufAenderung(int ms) = 0;
  // The progress bar shown now, as the screen reader reads it; none when no bar is
  // shown or this finder cannot read one.
  struct Balkenstand {
    double Wert = 0, Maximum = 0;
  };
  virtual std::optional<Balkenstand> Balken() { return std::nullopt; }
  // The element that holds the keyboard's focus, as the screen reader reads it: its
  // accessibility role ("AXButton"), name and numeric value (a check box's 0 or 1); none
  // when nothing holds it or this finder cannot tell. Two are the same element when role
  // and name agree.
  struct Fokusstand {
    Fokusstand(std::u16string rolle, std::u16string name, std::optional<double> wert = std::nullopt)
        : Rolle(std::move(rolle)), Name(std::move(name)), Wert(wert) {}
    std::u16string Rolle, Name;
    std::optional<double> Wert;
    bool operator==(const Fokusstand& o) const { return Rolle == o.Rolle && Name == o.Name; }
  };
  virtual std::optional<Fokusstand> Fokus() { return std::nullopt; }
};

class Treiber {
 public:
  // Opens its own connection to DISPLAY; get_Bereit() false when none.
  Treiber();
  ~Treiber();
  Treiber(const Treiber&) = delete;
  Treiber& operator=(const Treiber&) = delete;
  bool get_Bereit() const noexcept { return anzeige_ != nullptr; }

  // Waits (at most `frist`) for a mapped top-level window titled `titel`; 0 when none.
  unsigned long WarteAufFenster(const std::string& titel, std::chrono::milliseconds frist);
  unsigned long get_Fenster() const noexcept { return fenster_; }

  // Moves to the middle of `r`, presses and releases the left button. `dazwischen` runs
  // after the move and after the press: the host reads which buttons are held when it
  // takes the event, so a release sent with the press would overtake it (a person's
  // click lasts a moment, too). Without one the driver waits up to 100 ms for an event.
  void Klicke(const Rechteck& r, const std::function<void()>& dazwischen = {});
  void Bewege(double x, double y, bool dialog = false);
  // The pointer to the screen's far corner, off the window (no hover left behind).
  void ZeigerWeg();
  // Types ASCII letters, digits, "-", "." and blanks.
  void Tippe(const std::string& text);
  // A key by its X keysym name ("Tab", "space", "Return").
  void Taste(const std::string& name);
  // Waits for the next event on the driver's connection, at most `ms`.
  void WarteAufEreignis(int ms);
  // Asks the window to close as a window manager does (WM_DELETE_WINDOW), once.
  void Schliesse();
  bool get_Geschlossen() const noexcept { return geschlossen_; }

  // The window's pixels (0xAARRGGBB, opaque), width × height.
  std::vector<std::uint32_t> Pixel(int& breite, int& hoehe, bool dialog = false);
  // Writes the window's pixels to `pfad`; returns the pixels. With `dialog`, those of
  // the dialog window in front (the same title), when one is open.
  std::vector<std::uint32_t> Bild(const std::string& pfad, bool dialog = false);

 private:
  void* anzeige_ = nullptr;  // Display*
  std::unique_ptr<testen::XFehlerFang> fang_;  // its errors
  unsigned long fenster_ = 0;
  std::string titel_;
  bool geschlossen_ = false;
};

// The mapped top-level window titled `titel` (_NET_WM_NAME) on this X connection (a
// Display*), 0 when none: what a driver of its own X code looks for, too.
unsigned long FensterMitTitel(void* anzeige, const std::string& titel);

// Waits until `bedingung` holds, re-checking on each change the finder reports; false
// after `frist`.
bool Bis(IZielfinder& finder, const std::function<bool()>& bedingung,
         std::chrono::milliseconds frist = std::chrono::seconds(60));

// Waits until the window has drawn what changed: no frame for 150 ms (3 s at most).
void WarteAufRuhe(IZielfinder& finder);

// Whether `texte` holds `text` exactly, or (with `teil`) a text containing it.
bool Zeigt(const std::vector<std::u16string>& texte, const std::u16string& text, bool teil = false);

}  // namespace ostrel::installer::test
