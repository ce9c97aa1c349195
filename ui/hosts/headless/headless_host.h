#pragma once
// The window-less host: no event loop. It prepares the thread's dispatcher, runs the
// start callback, then drains the dispatcher for at most 1000 passes and returns. Its
// windows keep in memory what was asked of them and raise changes as a native window
// would, but never raise input or frame ticks by themselves.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/zusage.h"
#include "ui/hosts/host.h"
#include "ui/hosts/tastaturplan.h"
#include "ui/input/tray_icon.h"

namespace ostrel::ui {

class HeadlessHost;

class HeadlessFenster final : public IHostWindow,
                              public IHostLage,
                              public IHostTexteingabe,
                              public IHostCursor,
                              public IHostMindestgroesse,
                              public IHostRichtung,
                              public IHostAblage,
                              public IHostDunklerRahmen,
                              public IHostEinzuege,
                              public IHostZurueck,
                              public IHostZiehen,
                              public IHostBarriere,
                              public IMenueleiste,
                              public IZwischenablageFormate,
                              public std::enable_shared_from_this<HeadlessFenster> {
 public:
  HeadlessFenster(HeadlessHost& host, graphics::Size groesse, bool groesseFest);

  // IHostWindow
  void Zeige() override { gezeigt_ = true; }
  void FordereBildAn() override;
  // Remembers the surface and appends the rectangles.
  void ZeigeBereiche(std::span<const raster::PixelRechteck> bereiche,
                     std::shared_ptr<const raster::PixelFlaeche> flaeche) override;
  void SetzeTitel(std::u16string titel) override { titel_ = std::move(titel); }
  void SetzeGroesse(double breite, double hoehe) override;
  void SetzeZustand(WindowState zustand) override;
  void SetzeBesitzer(IHostWindow* besitzer) override { besitzer_ = besitzer; }
  void Aktiviere() override;
  graphics::Size get_Groesse() const override { return groesse_; }
  double get_Skalierung() const override { return 1; }
  void Dispose() override;

  // Abilities
  void SetzeTexteingabe(const TexteingabeZustand& zustand) override;
  void SetzeCursor(CursorPtr cursor) override;
  bool get_LageUnterstuetzt() const override { return LageUnterstuetzt; }
  graphics::Point get_Lage() const override { return lage_; }
  void SetzeLage(double x, double y) override;
  void SetzeMindestgroesse(double breite, double hoehe) override;
  void SetzeRichtung(bool rechtsNachLinks) override { rechtsNachLinks_ = rechtsNachLinks; }
  std::optional<std::u16string> LeseText() override;
  bool SchreibeText(std::u16string text) override;
  void SetzeDunkel(bool dunkel) override { dunkel_ = dunkel; }
  Einzuege get_Einzuege() const override { return Fenstereinzuege::Begrenzt(einzuege_, groesse_.Width, groesse_.Height); }
  void ZurueckUnbehandelt() override;
  bool get_KannZiehenHinaus() const override { return ZiehenHinaus; }
  // UngueltigeOperation ZiehenUnmoeglich while ZiehenVerweigert is on; otherwise the
  // request is kept and the task waits until a driver completes it (a pending earlier
  // one is cancelled).
  Aufgabe<DragDropEffects> ZieheHinausAsync(std::shared_ptr<DataObject> daten, DragDropEffects erlaubt) override;
  void SetzeBarriere(std::shared_ptr<Barrierebaum> baum) override;
  bool get_NimmtMenue() const override { return MenueUnterstuetzt; }
  void SetzeMenue(std::shared_ptr<const IMenue> menue) override {
    menue_ = std::move(menue);
    ++anzahlMenue_;
  }
  std::optional<std::vector<std::uint8_t>> LeseFormat(const std::u16string& format) override;
  bool SchreibeFormat(const std::u16string& format, std::vector<std::uint8_t> daten) override;

  static constexpr const char* ZiehenUnmoeglich = "Das System kann das Ziehen nicht beginnen.";

  // Driving the window from outside (tests and drivers): input and frame ticks are
  // raised only here, never by the host itself. A disposed window raises nothing.
  void SendeEingabe(const EingabeEreignis& ereignis);
  // Raises the frame tick when a frame was requested since the last one; false otherwise.
  bool Takte(std::int64_t zeit);
  bool FrageSchliessen();
  void Verschiebe(double x, double y);
  void SetzeEinzuege(const Einzuege& roh);
  void Melde(FensterAenderungsArt art);
  // Ends the pending system drag, from any thread once it was requested; false when
  // none is pending.
  bool BeendeZiehen(DragDropEffects effekt);
  bool ScheitereZiehen(std::exception_ptr fehler);
  bool BrichZiehenAb();

  // What was asked of the window.
  const std::u16string& get_Titel() const { return titel_; }
  WindowState get_Zustand() const { return zustand_; }
  bool get_Gezeigt() const { return gezeigt_; }
  bool get_Aktiv() const { return aktiv_; }
  bool get_Entsorgt() const { return entsorgt_; }
  bool get_BildAngefordert() const { return bildAngefordert_; }
  bool get_RechtsNachLinks() const { return rechtsNachLinks_; }
  bool get_Dunkel() const { return dunkel_; }
  IHostWindow* get_Besitzer() const { return besitzer_; }
  int get_AnzahlSetzeLage() const { return anzahlSetzeLage_; }
  int get_AnzahlBildanforderungen() const { return anzahlBild_; }
  int get_AnzahlZurueck() const { return anzahlZurueck_; }
  int get_AnzahlZiehen() const { return anzahlZiehen_; }
  // Every rectangle handed to ZeigeBereiche, in order, and the last surface.
  const std::vector<raster::PixelRechteck>& get_GezeigteBereiche() const { return gezeigteBereiche_; }
  const std::shared_ptr<const raster::PixelFlaeche>& get_GezeigteFlaeche() const { return gezeigteFlaeche_; }
  int get_AnzahlZeigeBereiche() const { return anzahlZeigeBereiche_; }
  const std::shared_ptr<const IMenue>& get_Menue() const { return menue_; }
  int get_AnzahlSetzeMenue() const { return anzahlMenue_; }
  const std::shared_ptr<Barrierebaum>& get_Barriere() const { return barriere_; }
  // Every accessibility event the window received from its tree, in order.
  const std::vector<BarriereEreignis>& get_Barriereereignisse() const { return barriereereignisse_; }
  // Every batch as it arrived, with the snapshot it belongs to.
  struct Barrierestapel {
    BarriereStandPtr Stand;
    std::vector<BarriereEreignis> Ereignisse;
  };
  const std::vector<Barrierestapel>& get_Barrierestapel() const { return barrierestapel_; }
  int get_AnzahlTexteingabe() const { return anzahlTexteingabe_; }
  int get_AnzahlCursor() const { return anzahlCursor_; }
  const CursorPtr& get_Cursor() const { return cursor_; }
  const std::optional<TexteingabeZustand>& get_Texteingabe() const { return texteingabe_; }
  // The last drag-out request: data and allowed effects.
  const std::shared_ptr<DataObject>& get_LetzteZiehdaten() const { return letzteZiehdaten_; }
  DragDropEffects get_LetzteZieheffekte() const { return letzteZieheffekte_; }

  // Switches of the headless window.
  bool LageUnterstuetzt = true;
  bool AblageGesperrt = false;
  bool ZiehenHinaus = true;
  bool ZiehenVerweigert = false;
  bool MenueUnterstuetzt = false;
  // Height of the simulated on-screen keyboard in units; 0: none.
  double Tastaturhoehe = 0;
  FensterOptionen Optionen;

 private:
  HeadlessHost* host_;
  graphics::Size groesse_;
  bool groesseFest_;
  graphics::Size mindestgroesse_;
  graphics::Point lage_;
  std::u16string titel_;
  WindowState zustand_ = WindowState::Normal;
  bool gezeigt_ = false, aktiv_ = false, entsorgt_ = false, bildAngefordert_ = false;
  bool rechtsNachLinks_ = false, dunkel_ = false;
  IHostWindow* besitzer_ = nullptr;
  std::optional<std::u16string> ablage_;
  Einzuege einzuege_;
  std::map<std::u16string, std::vector<std::uint8_t>> ablageformate_;
  int anzahlSetzeLage_ = 0, anzahlBild_ = 0, anzahlZurueck_ = 0, anzahlZiehen_ = 0;
  Tastaturplan tastaturplan_;
  std::shared_ptr<const IMenue> menue_;
  int anzahlMenue_ = 0;
  std::shared_ptr<Barrierebaum> barriere_;
  Abo barriereAbo_;
  std::vector<BarriereEreignis> barriereereignisse_;
  std::vector<Barrierestapel> barrierestapel_;
  std::vector<raster::PixelRechteck> gezeigteBereiche_;
  std::shared_ptr<const raster::PixelFlaeche> gezeigteFlaeche_;
  int anzahlZeigeBereiche_ = 0;
  int anzahlTexteingabe_ = 0, anzahlCursor_ = 0;
  CursorPtr cursor_ = Cursors::Arrow();
  std::optional<TexteingabeZustand> texteingabe_;
  std::shared_ptr<DataObject> letzteZiehdaten_;
  DragDropEffects letzteZieheffekte_ = DragDropEffects::None;
  std::optional<Zusage<DragDropEffects>> ziehen_;
};

// The tray service installed while the headless host runs: it keeps the icons it was
// asked to show, each once, and shows nothing.
class HeadlessTaskleiste final : public ITaskleistendienst {
 public:
  // NullArgumentFehler "symbol" for a null icon.
  void Zeige(TrayIcon* icon) override;
  void Entferne(TrayIcon* icon) override;
  const std::vector<TrayIcon*>& get_Symbole() const noexcept { return symbole_; }

 private:
  std::vector<TrayIcon*> symbole_;
};

class HeadlessHost final : public IOstrelHost, public IHostDarstellung {
 public:
  // A drain ends after this many passes even when work remains.
  static constexpr int HoechstensDurchlaeufe = 1000;

  HeadlessHost();

  std::shared_ptr<IHostWindow> ErzeugeFenster(const FensterOptionen& optionen) override {
    return ErzeugeHeadlessFenster(optionen);
  }
  std::shared_ptr<HeadlessFenster> ErzeugeHeadlessFenster(const FensterOptionen& optionen);
  void Starte(std::function<void()> anwendungsStart) override;

  const SystemDarstellung& get_Darstellung() const { return darstellung_; }
  // The fixed appearance; it never changes.
  SystemDarstellung get_SystemDarstellung() override { return darstellung_; }
  const std::vector<std::shared_ptr<HeadlessFenster>>& get_Fenster() const { return fenster_; }
  HeadlessTaskleiste& get_Taskleiste() noexcept { return taskleiste_; }

  // For drivers: every window gets this size and ignores minimum sizes.
  std::optional<graphics::Size> FesteGroesse;
  std::function<void(HeadlessFenster&)> FensterErzeugt;

 private:
  friend class HeadlessFenster;
  SystemDarstellung darstellung_;
  std::vector<std::shared_ptr<HeadlessFenster>> fenster_;
  HeadlessTaskleiste taskleiste_;
};

}  // namespace ostrel::ui
