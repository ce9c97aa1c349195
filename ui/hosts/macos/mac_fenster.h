#pragma once
// The macOS host window: one NSWindow whose content view is an "OstrelAnsicht" with a
// layer and whose delegate is an "OstrelFensterDelegat". Frames go to the GPU connection
// first (a CAMetalLayer over the view's layer); where it does not present, on the CPU:
// the dirty rectangles go into a bitmap context whose image becomes the layer's contents.
// The frame tick comes from the view's display link (a 60 Hz timer where there is none),
// which runs only while a frame is wanted.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/zusage.h"
#include "gpu/gpu_typen.h"
#include "ui/hosts/barrierebaum.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/hosts/gpu_anschluss.h"
#include "ui/hosts/host.h"
#include "ui/hosts/kompositionsfolge.h"
#include "ui/hosts/macos/mac_regeln.h"
#include "ui/hosts/macos/mac_zeiger.h"
#include "ui/hosts/macos/mac_ziehen.h"
#include "ui/hosts/macos/objc_klasse.h"
#include "ui/hosts/macos/objc.h"
#include "ui/hosts/markierter_text.h"
#include "ui/input/texteingabe_zustand.h"

namespace ostrel::ui::macos {

class MacHost;

class MacFenster final : public IHostWindow,
                         public IHostMindestgroesse,
                         public IMenueleiste,
                         public IHostAblage,
                         public IHostCursor,
                         public IHostLage,
                         public IHostRichtung,
                         public IHostTexteingabe,
                         public IHostZiehen,
                         public IHostEingabeverwaltung,
                         public IHostBarriere,
                         public IHostHintergrund {
 public:
  // InvalidOperation "NSWindow ließ sich nicht anlegen." when AppKit gives no window.
  MacFenster(MacHost* host, const FensterOptionen& optionen);
  ~MacFenster() override;

  void Zeige() override;
  void FordereBildAn() override;
  void ZeigeBereiche(std::span<const raster::PixelRechteck> bereiche,
                     std::shared_ptr<const raster::PixelFlaeche> flaeche) override;
  void SetzeTitel(std::u16string titel) override;
  void SetzeGroesse(double breite, double hoehe) override;
  void SetzeZustand(WindowState zustand) override;
  void SetzeBesitzer(IHostWindow* besitzer) override;
  void Aktiviere() override;
  graphics::Size get_Groesse() const override { return groesse_; }
  double get_Skalierung() const override { return skala_; }
  void Dispose() override;

  void SetzeMindestgroesse(double breite, double hoehe) override;
  // "setBackgroundColor:" with the colour in sRGB: AppKit fills the window with it until
  // the first frame arrives.
  void SetzeHintergrund(graphics::Color farbe) override;
  bool get_NimmtMenue() const override { return true; }
  void SetzeMenue(std::shared_ptr<const IMenue> menue) override;
  const IMenue* get_Menue() const noexcept { return menue_.get(); }

  // The general pasteboard's plain text (at most 4 MiB of UTF-8 each way).
  std::optional<std::u16string> LeseText() override;
  bool SchreibeText(std::u16string text) override;
  void SetzeCursor(CursorPtr cursor) override;
  bool get_LageUnterstuetzt() const override { return true; }
  graphics::Point get_Lage() const override;
  void SetzeLage(double x, double y) override;
  void SetzeRichtung(bool rechtsNachLinks) override;
  void SetzeTexteingabe(const TexteingabeZustand& zustand) override;

  // Drags out: the view is the dragging source, the task ends with the effect the drop
  // target chose within the allowed ones (None when cancelled or refused).
  bool get_KannZiehenHinaus() const override { return !ziehtHinaus_ && ansicht_ && !geschlossen_; }
  // NullArgumentFehler "daten"; UngueltigeOperation ZiehtSchon while a drag runs,
  // ZiehenUnmoeglich when the system starts no session; ArgumentFehler for a path that
  // is no file address. Nothing has started when it throws.
  Aufgabe<DragDropEffects> ZieheHinausAsync(std::shared_ptr<DataObject> daten, DragDropEffects erlaubt) override;
  static constexpr const char* ZiehtSchon = "Es wird schon hinaus gezogen.";
  static constexpr const char* ZiehenUnmoeglich = "Das System kann das Ziehen nicht beginnen.";
  // The tree's input manager, whose drag decides the drop answers (the binding's).
  void SetzeEingabeverwaltung(EingabeVerwaltung* verwaltung) override { verwaltung_ = verwaltung; }
  EingabeVerwaltung* get_Eingabeverwaltung() const noexcept { return verwaltung_; }
  bool get_ZiehtHinaus() const noexcept { return ziehtHinaus_; }
  const std::shared_ptr<DataObject>& get_Ziehdaten() const noexcept { return ziehdaten_; }

  // The view as a drop target of the accepted types (once, by the constructor).
  void MeldeZiehtypenAn();
  // The seven dragging methods of the view class.
  static std::vector<ObjCMethode> ZiehMethoden();
  // Drops, where info is AppKit's dragging information: the answered operation, the drop's
  // outcome, the dragged data (a drag of this process's own window: its DataObject
  // itself), the pointer in the view, the modifiers held now.
  NSDragOperation Darueber(Handle info, bool mitDaten);
  bool LegeAb(Handle info);
  void Verlassen();
  std::shared_ptr<DataObject> LiesZiehdaten(Handle info);
  graphics::Point ZiehLage(Handle info) const;
  ModifierKeys Umschalter() const;
  // The drag source: the operations offered, and the end of the system's drag.
  NSDragOperation QuellMaske() const;
  void ZiehenBeendet(NSDragOperation operation);
  // A drop reads at most this many pasteboard items and bytes per string.
  static constexpr std::uint64_t HoechstensEintraege = 10000;
  static constexpr std::int32_t HoechstensZiehBytes = 65536;

  // The accessibility tree: the window posts each of its event batches through the
  // bridge; absent, the window's elements are dropped and the dialog role forgotten.
  void SetzeBarriere(std::shared_ptr<Barrierebaum> baum) override;
  const std::shared_ptr<Barrierebaum>& get_Barriere() const noexcept { return barriere_; }
  void MeldeBarriere(const BarriereStandPtr& stand, std::span<const BarriereEreignis> ereignisse);
  // The window's accessibility subrole and modality from the snapshot's root.
  void SetzeFensterrolle(const BarriereKnoten& wurzel);
  struct Inhaltslage {
    double Links = 0, Unten = 0;  // the content rectangle's corner on screen
    double ClientHoehe = 0;       // the window's client height in points
    double Hoehe = 0;             // the content rectangle's height
  };
  Inhaltslage InhaltAufBildschirm() const;
  // Node id to element, filled and emptied only by the bridge.
  std::unordered_map<std::int32_t, Handle>& Elemente() noexcept { return elemente_; }

  Handle get_NSWindow() const noexcept { return fenster_; }
  Handle get_Ansicht() const noexcept { return ansicht_; }
  bool get_Geschlossen() const noexcept { return geschlossen_; }
  // The Metal layer for the GPU connection, made and added over the view's layer on first
  // use; empty when none can be made.
  gpu::GpuFenster MetallFenster();
  bool get_GpuZeigt() const noexcept { return gpu_.get_HatZusammensetzer(); }

  // Entered from AppKit through the window classes.
  bool SollSchliessen();
  void Geschlossen();
  void GroesseGeaendert();
  void SkalierungGeaendert();
  void ZustandGeaendert(WindowState zustand);
  void Schluessel(bool wurde);
  void Takt();
  void LageGeaendert();
  void ZeigerAktualisieren();
  // The text-input client (NSTextInputClient of the view).
  bool HatMarkierung();
  NSRange MarkierterBereich();
  NSRange AusgewaehlterBereich();
  void Markiere(Handle text, NSRange auswahl);
  void Entmarkiere();
  void FuegeEin(Handle text);
  MacRechteck CaretAufBildschirm();
  // Input (the view's event methods).
  void Maus(Handle ereignis);
  void Rad(Handle ereignis);
  void Taste(Handle ereignis, bool runter);
  bool KuerzelSelbst(Handle ereignis);
  void Umschalttaste(Handle ereignis);
  // The event's position in the view: device-independent units from its top-left corner.
  graphics::Point LageIm(Handle ereignis) const;
  // The current state: FullScreen 3 with the full-screen style bit, Maximized 2 when
  // zoomed, else Normal 0.
  WindowState AktuellerZustand() const;

 private:
  void PruefeThread() const;
  void LegeBildtaktAn();
  void Melde(FensterAenderungsArt art);
  void Gib(const EingabeEreignis& e);

  MacHost* host_;
  std::thread::id besitzer_;
  Handle fenster_ = 0, ansicht_ = 0, delegat_ = 0, ebene_ = 0;
  Handle takt_ = 0;  // display link or timer, retained
  bool anzeigeTakt_ = false;
  // The CPU path's two bitmap contexts, used by turns.
  struct Kontext {
    Handle kontext = 0;
    std::int32_t breite = 0, hoehe = 0;
    bool ganz = false;  // new: filled whole on its next frame
    std::vector<raster::PixelRechteck> zuletzt;  // the rectangles of its last frame
  };
  void LeereKontexte();
  // The rectangles, clipped to the surface, named to `ebene` for the window's next put.
  void NenneBereiche(Handle ebene, std::span<const raster::PixelRechteck> bereiche, const raster::PixelFlaeche& flaeche);
  Kontext kontexte_[2];
  int naechster_ = 0;
  Handle raum_ = 0;
  Handle metallSchicht_ = 0;  // retained, only while the GPU presents
  std::int32_t gpuBreite_ = 0, gpuHoehe_ = 0;  // the size of the GPU's last frame, 0 before one
  GpuAnschluss gpu_;
  graphics::Size groesse_;
  double skala_ = 1;
  bool zeigerDrin_ = false;
  bool gezeigt_ = false, geschlossen_ = false, bildGewuenscht_ = false;
  WindowState gewuenschterZustand_ = WindowState::Normal, gemeldeterZustand_ = WindowState::Normal;
  std::shared_ptr<const IMenue> menue_;
  MacZeiger zeiger_;
  CursorPtr cursor_;
  Handle letzterZeiger_ = 0;
  std::optional<graphics::Point> gemeldeteLage_;
  Kompositionsfolge folge_;
  MarkierterText markiert_{folge_};
  TexteingabeZustand texteingabe_;
  bool eingabeMethode_ = true;
  std::set<std::uint16_t> unterdrueckt_;  // key downs an input method took
  // The drag out, while it runs.
  EingabeVerwaltung* verwaltung_ = nullptr;
  bool ziehtHinaus_ = false;
  std::shared_ptr<DataObject> ziehdaten_;
  std::optional<Zusage<DragDropEffects>> ziehende_;
  DragDropEffects ziehErlaubt_ = DragDropEffects::None;
  // Accessibility.
  std::shared_ptr<Barrierebaum> barriere_;
  Abo barriereAbo_;
  MacFensterrolle rolle_;
  std::unordered_map<std::int32_t, Handle> elemente_;
};

}  // namespace ostrel::ui::macos
