#pragma once
// The page a window run shows, made beside it on the headless host from the same
// arguments and the same home and brought into the same state (the same keys, an
// operation held at the same report): the rendering a window's pixels are compared with,
// and the rectangles a driver clicks when it cannot ask the window itself.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/zusage.h"
#include "installer/oberflaeche/hauptfenster.h"
#include "tests/installer/fenster/treiber.h"
#include "ui/core/dispatcher.h"
#include "ui/core/eingabe_arten.h"
#include "ui/hosts/headless/headless_host.h"

namespace ostrel::installer::test {

class Vorlage {
 public:
  // Loads as the run does and draws the first page that is not the question page.
  explicit Vorlage(const std::vector<std::string>& args);
  ~Vorlage();
  Vorlage(const Vorlage&) = delete;
  Vorlage& operator=(const Vorlage&) = delete;

  // The done page of an operation that ended with this message, laid out and drawn.
  void Ende(const std::string& titel, const std::string& meldung);
  // The same for an operation that ended with `e`; a failure is logged in this home.
  void Ende(const std::string& titel, const setup::Ergebnis& e);
  // The progress page of an operation still running whose last report was `stand`, laid
  // out and drawn; the operation ends (well) when this ends.
  void Laeuft(const std::string& titel, const setup::Fortschritt& stand);
  // The operation Laeuft holds ends with `e`: its done page, laid out and drawn. A failure
  // is logged in this home, as the window's own is.
  void Beende(const setup::Ergebnis& e);
  // The last report of an install of the selection page's choice whose content files have
  // all come but `datei` (a content file's name, its hash): where a bar held there rests.
  setup::Fortschritt OhneDatei(const std::string& datei) const;
  // The key pressed and released in the window, as a keyboard sends it, and drawn.
  void Taste(ui::Key taste);
  // A left click at the middle of the target of this role and label, as the window's
  // host passes a mouse's on, then the pointer leaving the window (as a driver moves it
  // off before it compares), and drawn; false when no such target is shown.
  bool Klicke(Rolle r, const std::u16string& b);
  // The same click at a point of the window (a place without a control: the page then
  // knows the last input came from the pointer, as after a driver's click).
  void KlickeBei(double x, double y);
  // ASCII letters typed as a keyboard sends them: each key down, its character, key up.
  void Tippe(const std::string& text);
  // Tab after Tab until the target of this role and label (or an element inside it) holds
  // the focus; how many it took, none after 40.
  std::optional<int> TabsBis(Rolle r, const std::u16string& b);
  std::optional<Rechteck> Finde(Rolle r, const std::u16string& b);
  std::vector<std::u16string> Texte();
  const std::vector<std::uint32_t>& Pixel() const { return pixel_; }
  // The pixels of the window in front of the main one (a question), drawn, with its size;
  // empty without one.
  std::vector<std::uint32_t> Dialogpixel(int& breite, int& hoehe);
  Hauptfenster& get_Fenster() const noexcept { return *fenster_; }

 private:
  void Zeichne();
  bool Fertig() const;

  std::shared_ptr<ui::Dispatcher> dispatcher_ = ui::Dispatcher::Erzeuge();
  ui::HeadlessHost host_;
  std::shared_ptr<Hauptfenster> fenster_;
  std::vector<std::uint32_t> pixel_;
  std::int64_t zeit_ = 1000;
  Zusage<setup::Ergebnis> laufEnde_;  // completes the operation Laeuft holds open
};

// The name of the largest file in `ordner` (of a source's content files, the host program).
std::string GroessteDatei(const std::string& ordner);

// The pixels of the page these arguments open in this home, drawn on the headless host.
std::vector<std::uint32_t> Vorlagenbild(const std::vector<std::string>& args);

// Waits (at most `frist`) until the window shows exactly `soll`, the pointer off the
// window, re-reading it on each event of the driver's connection; the pixels last read.
// With `dialog`, those of the window's question in front.
std::vector<std::uint32_t> WarteAufBild(Treiber& t, const std::vector<std::uint32_t>& soll,
                                        std::chrono::milliseconds frist = std::chrono::seconds(30),
                                        bool dialog = false);

// Whether the window's pixels `ist` equal `soll`, its page drawn on the headless host,
// both `breite` × `hoehe` (the main window's size unless given). Both are written, as
// "<stamm>.png" and "<stamm>_headless.png"; on a difference also "<stamm>.differenz.png",
// the differing pixels red over the faded headless rendering.
::testing::AssertionResult WieVorlage(const std::string& stamm, const std::vector<std::uint32_t>& ist,
                                      const std::vector<std::uint32_t>& soll,
                                      int breite = static_cast<int>(Hauptfenster::Breite),
                                      int hoehe = static_cast<int>(Hauptfenster::Hoehe));

}  // namespace ostrel::installer::test
