#pragma once
// The only way a toolkit window reaches its host: Oeffne turns the window's properties
// into window options, asks the host for a native window and binds the window's tree to
// it; afterwards the connection turns the native window's reports into six plain events
// and offers the few calls the window makes on the native window. UI thread, except
// that the events may be subscribed from any thread.

#include <memory>
#include <optional>
#include <string>

#include "base/ereignis.h"
#include "graphics/geometrie.h"
#include "ui/core/flow_direction.h"
#include "ui/core/ui_element.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/hosts/host.h"

namespace ostrel::ui {

enum class WindowStyle : std::uint8_t { None = 0, SingleBorderWindow = 1, ThreeDBorderWindow = 2, ToolWindow = 3 };

// What a toolkit window offers the connection: the controls' `Window`
// (ui/controls/fenster) implements it and is the content of the window root.
class IFensterQuelle {
 public:
  virtual ~IFensterQuelle() = default;
  virtual std::u16string get_Title() const = 0;
  virtual bool get_ShowInTaskbar() const = 0;
  virtual bool get_Topmost() const = 0;
  virtual WindowStyle get_WindowStyle() const = 0;
  virtual bool get_ShowActivated() const = 0;
  // The wanted client size in units.
  virtual graphics::Size get_Wunschgroesse() const = 0;
  // The element the window root holds (the window itself).
  virtual std::shared_ptr<UIElement> get_Element() = 0;
};


class FensterVerbindung {
 public:
  // The window's options; a failure after the native window was made disposes it.
  static std::unique_ptr<FensterVerbindung> Oeffne(IOstrelHost& host, IFensterQuelle& fenster);
  static FensterOptionen Optionen(const IFensterQuelle& fenster);

  FensterVerbindung(std::shared_ptr<IHostWindow> nativ, IFensterQuelle& fenster);
  ~FensterVerbindung();
  FensterVerbindung(const FensterVerbindung&) = delete;
  FensterVerbindung& operator=(const FensterVerbindung&) = delete;

  Ereignis<double, double> GroesseGeaendert;
  Ereignis<WindowState> ZustandGeaendert;
  Ereignis<bool> AktivGeaendert;
  Ereignis<SchliessenArgs&> SchliessenAngefragt;
  Ereignis<> Geschlossen;
  Ereignis<double, double> LageGeaendert;

  IHostWindow& get_Fenster() const noexcept { return *nativ_; }
  Fensterbindung& get_Bindung() const noexcept { return *bindung_; }

  std::optional<graphics::Point> get_Lage() const;
  std::optional<graphics::Size> get_Groesse() const;
  void SetzeLage(double x, double y);
  void SetzeBesitzer(const FensterVerbindung* besitzer);
  void SetzeRichtung(FlowDirection richtung);
  // The colour the first frame shows where the content draws nothing: the window
  // element's solid background over the renderer's clear colour, the clear colour alone
  // for any other background. A window that can show it natively (`IHostHintergrund`) is
  // given it when the connection is made and whenever the window's theme may have changed
  // its background (`SetzeDunkel`), so the window never shows another colour first.
  static graphics::Color Grundfarbe(const UIElement& element);
  void SetzeDunkel(bool dunkel);
  // The window root takes the appearance's reduced motion (inherited by the whole tree),
  // now and at every change the host reports, until the window closes.
  void FolgeDarstellung(IHostDarstellung& host);

 private:
  void BeiAenderung(const FensterAenderung& a);
  void BeiGeschlossen();
  void UebernimmDarstellung(const SystemDarstellung& s);
  void UebernimmGrundfarbe();

  std::shared_ptr<IHostWindow> nativ_;
  std::unique_ptr<Fensterbindung> bindung_;
  Abo aenderung_, anfrage_, geschlossen_, darstellung_;
};

}  // namespace ostrel::ui
