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
#include <vector>

#include "gpu/gpu_typen.h"
#include "ui/hosts/gpu_anschluss.h"
#include "ui/hosts/host.h"
#include "ui/hosts/kompositionsfolge.h"
#include "ui/hosts/macos/mac_zeiger.h"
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
                         public IHostTexteingabe {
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
  void SetzeZustand(int zustand) override;
  void SetzeBesitzer(IHostWindow* besitzer) override;
  void Aktiviere() override;
  graphics::Size get_Groesse() const override { return groesse_; }
  double get_Skalierung() const override { return skala_; }
  void Dispose() override;

  void SetzeMindestgroesse(double breite, double hoehe) override;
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
  void ZustandGeaendert(int zustand);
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
  int AktuellerZustand() const;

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
  Kontext kontexte_[2];
  int naechster_ = 0;
  Handle raum_ = 0;
  Handle metallSchicht_ = 0;  // retained, only while the GPU presents
  GpuAnschluss gpu_;
  graphics::Size groesse_;
  double skala_ = 1;
  bool zeigerDrin_ = false;
  bool gezeigt_ = false, geschlossen_ = false, bildGewuenscht_ = false;
  int gewuenschterZustand_ = 0, gemeldeterZustand_ = 0;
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
};

}  // namespace ostrel::ui::macos
