#pragma once
// The contracts between the toolkit and a host. A host owns the UI thread and creates
// native windows; a native window reports changes and frame ticks and takes frames and
// requests. Abilities that not every window has are separate small interfaces that a
// caller tests for with dynamic_cast and skips when absent.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/ereignis.h"
#include "graphics/geometrie.h"
#include "raster/pixel_flaeche.h"
#include "ui/core/cursor.h"
#include "ui/core/eingabe_ereignis.h"
#include "ui/hosts/barrierebaum.h"
#include "ui/input/host_ziehen.h"
#include "ui/input/menuequelle.h"
#include "ui/input/texteingabe_zustand.h"
#include "ui/input/zwischenablage.h"
#include "ui/hosts/plattform_merkmale.h"

namespace ostrel::ui {

// A window's state; a value outside these four, cast from a number, is ignored.
enum class WindowState : std::uint8_t { Normal = 0, Minimized = 1, Maximized = 2, FullScreen = 3 };

enum class HostArt : std::uint8_t { Windows = 0, Linux = 1, MacOS = 2, Browser = 3, Android = 4, IOS = 5, Headless = 6 };
std::string_view NameVon(HostArt art);

// What the toolkit asks for when a window is created.
struct FensterOptionen {
  std::u16string Titel;
  double Breite = 800;
  double Hoehe = 600;
  bool ImTaskleiste = true;
  bool UeberAllen = false;
  bool OhneRahmen = false;
  bool OhneAktivierung = false;

  // NaN or infinite gives the default; the rest is clamped to 1 … 100000.
  static double Begrenze(double wert, double vorgabe) noexcept;
  graphics::Size get_BegrenzteGroesse() const noexcept { return {Begrenze(Breite, 800), Begrenze(Hoehe, 600)}; }

  friend bool operator==(const FensterOptionen& a, const FensterOptionen& b) noexcept {
    return a.Titel == b.Titel && graphics::ZahlGleich(a.Breite, b.Breite) && graphics::ZahlGleich(a.Hoehe, b.Hoehe) &&
           a.ImTaskleiste == b.ImTaskleiste && a.UeberAllen == b.UeberAllen && a.OhneRahmen == b.OhneRahmen &&
           a.OhneAktivierung == b.OhneAktivierung;
  }
  std::string ToString() const;
};

enum class FensterAenderungsArt : std::uint8_t {
  Groesse, Skalierung, Aktiviert, Deaktiviert, Minimiert, Wiederhergestellt, Maximiert, Geschlossen,
  Einzuege, Verborgen, Sichtbar, Speicherknapp, Vollbild, Lage, InhaltVerloren,
};
std::string_view NameVon(FensterAenderungsArt art);

// What a window reports: every change carries the current size and scale.
struct FensterAenderung {
  FensterAenderungsArt Art = FensterAenderungsArt::Groesse;
  graphics::Size Groesse;
  double Skalierung = 1;

  friend bool operator==(const FensterAenderung& a, const FensterAenderung& b) noexcept {
    return a.Art == b.Art && a.Groesse == b.Groesse && graphics::ZahlGleich(a.Skalierung, b.Skalierung);
  }
  std::string ToString() const;
};

struct SystemDarstellung {
  graphics::Color Akzent;
  bool Dunkel = false;
  bool HoherKontrast = false;
  std::u16string Systemschrift;
  std::optional<Systemfarben> Kontrastfarben;
  bool BewegungReduziert = false;

  friend bool operator==(const SystemDarstellung&, const SystemDarstellung&) = default;
  std::string ToString() const;
};

// Safe-area and keyboard insets, each (left, top, right, bottom).
struct Einzuege {
  double Werte[8] = {};
  friend bool operator==(const Einzuege& a, const Einzuege& b) noexcept {
    for (int i = 0; i < 8; ++i)
      if (!graphics::ZahlGleich(a.Werte[i], b.Werte[i])) return false;
    return true;
  }
};

struct Fenstereinzuege {
  // No inset negative or NaN, left + right within the width, top + bottom within the
  // height, no side above 100000.
  static Einzuege Begrenzt(const Einzuege& roh, double breite, double hoehe) noexcept;
};

struct SchliessenArgs {
  bool Cancel = false;
};

// One native window. Disposing closes it and raises Geaendert with Geschlossen once.
class IHostWindow {
 public:
  virtual ~IHostWindow() = default;

  Ereignis<const EingabeEreignis&> Eingabe;
  Ereignis<const FensterAenderung&> Geaendert;
  Ereignis<std::int64_t> BildTakt;
  Ereignis<SchliessenArgs&> SchliessenAngefragt;

  virtual void Zeige() = 0;
  virtual void FordereBildAn() = 0;
  // Presents these rectangles of the surface (the renderer's, which it keeps drawing
  // into). NullArgumentFehler "flaeche" for a null surface.
  virtual void ZeigeBereiche(std::span<const raster::PixelRechteck> bereiche,
                             std::shared_ptr<const raster::PixelFlaeche> flaeche) = 0;
  virtual void SetzeTitel(std::u16string titel) = 0;
  virtual void SetzeGroesse(double breite, double hoehe) = 0;
  virtual void SetzeZustand(WindowState zustand) = 0;
  virtual void SetzeBesitzer(IHostWindow* besitzer) = 0;
  virtual void Aktiviere() = 0;
  virtual graphics::Size get_Groesse() const = 0;
  virtual double get_Skalierung() const = 0;
  virtual void Dispose() = 0;

  // Set by the window while a modal dialog of it is open (after its own owner-thread
  // check) and cleared when the dialog ends; meanwhile the host window drops all input.
  void set_EingabeGesperrt(bool gesperrt) noexcept { eingabeGesperrt_ = gesperrt; }
  bool get_EingabeGesperrt() const noexcept { return eingabeGesperrt_; }

 private:
  bool eingabeGesperrt_ = false;
};

// A window that shows the accessibility tree of its root to the platform: it listens to
// the tree's change events and lets go of the previous tree.
class IHostBarriere {
 public:
  virtual ~IHostBarriere() = default;
  virtual void SetzeBarriere(std::shared_ptr<Barrierebaum> baum) = 0;
};

// A window that can take a menu (the macOS window always, the headless window while its
// menu switch is on); null removes it.
class IMenueleiste {
 public:
  virtual ~IMenueleiste() = default;
  virtual bool get_NimmtMenue() const = 0;
  virtual void SetzeMenue(std::shared_ptr<const IMenue> menue) = 0;
};

// Where the input method composes and which on-screen keyboard to show.
class IHostTexteingabe {
 public:
  virtual ~IHostTexteingabe() = default;
  virtual void SetzeTexteingabe(const TexteingabeZustand& zustand) = 0;
};

class IHostCursor {
 public:
  virtual ~IHostCursor() = default;
  // NullArgumentFehler "cursor" for null.
  virtual void SetzeCursor(CursorPtr cursor) = 0;
};

class IHostLage {
 public:
  virtual ~IHostLage() = default;
  virtual bool get_LageUnterstuetzt() const = 0;
  virtual graphics::Point get_Lage() const = 0;
  virtual void SetzeLage(double x, double y) = 0;
};

class IHostMindestgroesse {
 public:
  virtual ~IHostMindestgroesse() = default;
  virtual void SetzeMindestgroesse(double breite, double hoehe) = 0;
};

class IHostRichtung {
 public:
  virtual ~IHostRichtung() = default;
  virtual void SetzeRichtung(bool rechtsNachLinks) = 0;
};

// The clipboard ability is the toolkit's clipboard interface itself, so the history can
// wrap what a host window offers (ui/input/zwischenablage.h).
using IHostAblage = IZwischenablage;

class IHostDunklerRahmen {
 public:
  virtual ~IHostDunklerRahmen() = default;
  virtual void SetzeDunkel(bool dunkel) = 0;
};

// A window whose native ground, shown before the first frame and wherever the system
// uncovers it ahead of the next one, takes the colour of the window's content.
class IHostHintergrund {
 public:
  virtual ~IHostHintergrund() = default;
  virtual void SetzeHintergrund(graphics::Color farbe) = 0;
};

class IHostEinzuege {
 public:
  virtual ~IHostEinzuege() = default;
  virtual Einzuege get_Einzuege() const = 0;
};

class IHostZurueck {
 public:
  virtual ~IHostZurueck() = default;
  virtual void ZurueckUnbehandelt() = 0;
};

// A window that shows its own window menu (no host window does yet): the toolkit hands
// it how to build the menu's entries, null detaches.
class IHostSystemmenue {
 public:
  virtual ~IHostSystemmenue() = default;
  virtual void SetzeSystemmenue(std::function<std::shared_ptr<const IMenue>()> baue) = 0;
};

// A host that reports the system's appearance: the one read last, and each re-read that
// differs. The connection of every window follows it (reduced motion on its root).
class IHostDarstellung {
 public:
  virtual ~IHostDarstellung() = default;
  virtual SystemDarstellung get_SystemDarstellung() = 0;
  Ereignis<const SystemDarstellung&> DarstellungGewechselt;
};

// The host of an application run.
class IOstrelHost {
 public:
  virtual ~IOstrelHost() = default;
  // The window is not shown yet.
  virtual std::shared_ptr<IHostWindow> ErzeugeFenster(const FensterOptionen& optionen) = 0;
  // Takes over the calling thread, runs `anwendungsStart` once and returns when the run ends.
  virtual void Starte(std::function<void()> anwendungsStart) = 0;
};

}  // namespace ostrel::ui
