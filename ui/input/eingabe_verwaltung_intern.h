#pragma once
// The state of an input manager, shared by its pointer part (eingabe_verwaltung.cpp)
// and its focus and keyboard part (fokus.cpp).

#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include "ui/core/ereignis_args.h"
#include "ui/core/ui_element.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/overlay_ebene.h"
#include "ui/input/takt_liste.h"
#include "ui/input/zwischenargs_intern.h"
#include "ui/input/zieh_vorgang.h"

namespace ostrel::ui {

struct EingabeVerwaltung::Innen final : IZiehBegleiter {
  explicit Innen(EingabeVerwaltung& v) : v(v), wurzel(*v.wurzel_), takt(*v.wurzel_) {}

  EingabeVerwaltung& v;
  UIElement& wurzel;

  std::array<ZeigerPlatz, AnzahlPlaetze> plaetze{};
  CursorPtr cursor = Cursors::Arrow();

  UIElement* fokus = nullptr;
  std::uint64_t generation = 0;
  bool perTastatur = false;
  TexteingabeZustand texteingabe;

  Taktliste takt;
  std::shared_ptr<ZiehVorgang> ziehen;
  std::shared_ptr<ZiehVorgang> hostAblage;
  // The in-window drag's image entry in the overlay layer.
  std::shared_ptr<OverlayEintrag> abbild;
  DragDropEffects letzterEffekt = DragDropEffects::None;

  std::shared_ptr<std::vector<UIElement*>> laden;
  std::unordered_set<const UIElement*> ladenMenge;

  std::vector<std::shared_ptr<ISystemansicht>> ansichten;
  IHostZiehen* ziehdienst = nullptr;
  std::shared_ptr<IZwischenablage> ablage;

  Ereignis<const TexteingabeZustand&> texteingabeGeaendert;
  Ereignis<const CursorPtr&> cursorGeaendert;

  // Pools: pointer arguments and element chains are lent in stack order, so nested
  // raises use their own objects and the steady state allocates nothing.
  std::vector<std::unique_ptr<PointerEventArgs>> zeigerArgs;
  std::size_t zeigerFrei = 0;
  std::vector<std::vector<UIElement*>> ketten;
  std::size_t kettenFrei = 0;
  PointerWheelEventArgs radArgs{UIElement::PointerWheelChangedEvent};
  KeyEventArgs tastenArgs{UIElement::KeyDownEvent};
  TextInputEventArgs textArgs{UIElement::TextInputEvent};
  TextCompositionEventArgs kompArgs{UIElement::TextCompositionEvent};
  RoutedEventArgs gotArgs{UIElement::GotFocusEvent};
  RoutedEventArgs lostArgs{UIElement::LostFocusEvent};
  // Work lists of tab and focus collection.
  std::vector<Visual*> gang;
  std::vector<TabStopp> stopps;
  std::vector<UIElement*> fokusListe;

  // ----- helpers (eingabe_verwaltung.cpp)
  PointerEventArgs& LeiheZeiger(const RoutedEvent<>* ereignis);
  void GibZeigerZurueck() noexcept { --zeigerFrei; }
  std::vector<UIElement*>& LeiheKette();
  void GibKetteZurueck() noexcept { --kettenFrei; }

  ZeigerPlatz* Finde(std::uint32_t zeiger) noexcept;
  std::int32_t IndexVon(const ZeigerPlatz& p) const noexcept {
    return static_cast<std::int32_t>(&p - plaetze.data());
  }
  UIElement* Treffer(double x, double y, ZeigerArt art);
  UIElement* TrefferGeschuetzt(double x, double y, ZeigerArt art, Fehler& f);
  bool Verarbeite(const EingabeEreignis& e);
  bool VerarbeiteZeiger(const EingabeEreignis& e);
  bool VerarbeiteZiehen(const EingabeEreignis& e);
  bool VerarbeiteAblage(const EingabeEreignis& e);
  void Raeume(ZeigerPlatz& p, Fehler& f);
  void WechsleUeber(ZeigerPlatz& p, UIElement* neu, Fehler& f);
  void VerliereFang(ZeigerPlatz& p, Fehler& f);
  void MeldeZeiger(UIElement& ziel, const RoutedEvent<>* ereignis, const ZeigerPlatz& p, Fehler& f);
  bool ZweiStufen(UIElement& ziel, const RoutedEvent<>* vorschau, const RoutedEvent<>* blase,
                  const EingabeEreignis& e, Fehler& f);
  bool ImBaum(const Visual* v) const noexcept;

  // ----- focus and keyboard (fokus.cpp)
  bool WechsleFokus(UIElement* neu, Fehler& f);
  void SetzeTexteingabe(const TexteingabeZustand& z);
  void SammleTabStopps();
  void SammleFokussierbare(UIElement& behaelter);
  bool VerarbeiteTaste(const EingabeEreignis& e);
  bool VerarbeiteText(const EingabeEreignis& e);
  bool VerarbeiteKomposition(const EingabeEreignis& e);
  bool VerarbeiteZurueck(const EingabeEreignis& e);

  // ----- IZiehBegleiter
  void ZiehenBeendet(ZiehVorgang& vorgang) override { v.ZiehenBeendet(vorgang); }
  void AktualisiereCursor() override { v.AktualisiereCursor(); }
  UIElement* ZielBei(ZiehVorgang& vorgang, double x, double y) override;
  DragDropEffects Melde(ZiehVorgang& vorgang, UIElement* ziel, Ziehereignis ereignis, DragDropEffects effekt) override;
  void BewegeAbbild(ZiehVorgang& vorgang, double x, double y) override;
  void SchliesseAbbild(ZiehVorgang& vorgang) override;
};

// Whether v is the ancestor or lies below it, following VisualParent at most 1024 times.
bool LiegtIn(const Visual* v, const Visual* vorfahr) noexcept;
// The nearest UIElement at or above v.
UIElement* ElementAb(Visual* v) noexcept;

}  // namespace ostrel::ui
