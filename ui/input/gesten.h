#pragma once
// Gesture tracking, one tracker per window root: taps, double taps and swipes on any
// element, and manipulations (pan, zoom, rotate, with inertia) of elements that opt in
// through their ManipulationMode. The tracker sees the window's pointer events through
// class handlers on the root: the tunnelling previews reach the root before any
// element, the bubbling release after all of them. It captures the fingers of a
// running manipulation and coasts on frame ticks after a fast release.
//
// Scroll viewers are asked through IFingerSchieber (ui/input/finger_schieber.h), so
// this library never sees the layout library that builds them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/typ.h"
#include "graphics/geometrie.h"
#include "ui/core/ereignis_args.h"
#include "ui/core/takt_teilnehmer.h"
#include "ui/core/ui_element.h"

namespace ostrel::ui {

class EingabeVerwaltung;

class Gesten {
 public:
  static const Typ& KlassenTyp();

  static constexpr std::int32_t AnzahlKontakte = 16;
  static constexpr std::int32_t HoechsteSchritte = 1024;
  // Claims, taps and swipes: a contact has moved when it went more than this far.
  static constexpr double Schwelle = 8;
  static constexpr double DoppeltippAbstand = 16;
  static constexpr std::int64_t DoppeltippZeit = 500;
  // A touch or pen contact held this long is no tap.
  static constexpr std::int64_t Haltezeit = 500;
  // A finger resting this long before lifting has no velocity.
  static constexpr std::int64_t Ruhezeit = 100;
  static constexpr double HoechsteGeschwindigkeit = 20000;
  static constexpr double HoechsteWinkelgeschwindigkeit = 36000;
  static constexpr double HoechsteAusdehnung = 50;
  // Inertia runs while one velocity is at least this fast.
  static constexpr double KleinsteGeschwindigkeit = 20;
  static constexpr double KleinsteWinkelgeschwindigkeit = 5;
  static constexpr double KleinsteAusdehnung = 0.02;
  static constexpr double WischGeschwindigkeit = 500;
  static constexpr double StandardVerzoegerung = 4;
  static constexpr double KleinsteVerzoegerung = 0.1;
  static constexpr double GroessteVerzoegerung = 100;
  static constexpr double KleinsteSkala = 0.000001;
  static constexpr double GroessteSkala = 1000000;
  // The longest inertia step (s) and the ticks without elapsed time that end inertia.
  static constexpr double GroessterSchritt = 0.1;
  static constexpr std::int32_t Leertakte = 16;

  // One pointer from press to release; all zero when free.
  struct Kontakt {
    UIElement* Element = nullptr;
    std::int64_t Druckzeit = 0;
    std::int64_t Messzeit = 0;
    double MaxWeg = 0;  // squared
    std::uint32_t ZeigerId = 0;
    ui::ZeigerArt ZeigerArt = ui::ZeigerArt::Maus;
    bool Aktiv = false;
    bool InManipulation = false;
    graphics::Point Start;
    graphics::Point Position;
    graphics::Point Geschwindigkeit;
    friend bool operator==(const Kontakt&, const Kontakt&) = default;
    std::string ToString() const;
  };

  class Verfolgung;

  // Stored on the window root at the local level.
  static OstrelProperty<std::shared_ptr<Verfolgung>>* const GestenverfolgungProperty;

  // The root's tracker, made on first use.
  static Verfolgung& Hole(UIElement& wurzel);
  // The root's tracker, or null.
  static Verfolgung* Von(const UIElement& wurzel);
  // Whether the tracker of the element's window runs a started manipulation, not
  // coasting, of this element with this pointer.
  static bool Manipuliert(const UIElement& element, std::uint32_t zeiger);
  static void FangVerloren(UIElement& element, PointerEventArgs& e);
  // The class handlers, once per process; the window root calls it when it is made.
  static void Registriere();
};

class Gesten::Verfolgung final : public ITaktTeilnehmer, public std::enable_shared_from_this<Verfolgung> {
 public:
  explicit Verfolgung(UIElement& wurzel);
  ~Verfolgung() override;
  Verfolgung(const Verfolgung&) = delete;
  Verfolgung& operator=(const Verfolgung&) = delete;

  void Gedrueckt(PointerEventArgs& e);
  void Bewegt(PointerEventArgs& e);
  void Losgelassen(PointerEventArgs& e);
  void Abgeschlossen(PointerEventArgs& e);
  // Inertia, while it runs.
  bool Takt(std::int64_t zeit) override;
  bool HaeltFinger(const UIElement& element, std::uint32_t zeiger) const noexcept;
  void FangVerloren(const UIElement& element, std::uint32_t zeiger);
  // The pointer's contact ended (a cancel, or a release that reached no element):
  // a contact still held ends here.
  void Beendet(std::uint32_t zeiger);
  // Ends the manipulation (or forgets the candidate) and raises ManipulationCompleted
  // when it had started.
  void Abschluss(bool traegheit);

  UIElement& get_Wurzel() const noexcept;
  const Kontakt& get_Kontakt(std::int32_t i) const;
  // The element manipulated, or the candidate; null when idle.
  UIElement* get_Ziel() const noexcept;
  ManipulationModes get_Modi() const noexcept;
  std::int32_t get_Fingerzahl() const noexcept;
  bool get_Gestartet() const noexcept;
  bool get_Traegheit() const noexcept;
  const ManipulationWerte& get_Kumuliert() const noexcept;
  const ManipulationGeschwindigkeiten& get_Geschwindigkeiten() const noexcept;
  double get_Verzoegerung() const noexcept;
  std::string ToString() const { return "Gesten.Verfolgung"; }

  struct Innen;

 private:
  std::unique_ptr<Innen> i_;
};

}  // namespace ostrel::ui
