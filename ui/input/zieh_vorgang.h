#pragma once
// One drag: its data, the allowed effects, the current effect and how it ended. A drag
// runs from construction until Ende; an in-window drag may be handed over to the
// system's drag once, after which only the end of the system drag ends it.
//
// The element half of a drag (hit test, the drag events on targets, the drag image in
// the overlay layer) belongs to the window's input manager, which the drag reaches
// through IZiehBegleiter.

#include <cmath>
#include <cstdint>
#include <memory>

#include "graphics/geometrie.h"
#include "ui/input/data_object.h"
#include "ui/input/drag_drop_effects.h"
#include "ui/input/host_ziehen.h"

namespace ostrel::ui {

class UIElement;
class ZiehVorgang;

// The pairs of drag events a target receives, each a tunnelling preview and its
// bubbling twin.
enum class Ziehereignis : std::uint8_t { Betreten, Ueber, Verlassen, Ablegen };

// The input manager's side of a drag.
class IZiehBegleiter {
 public:
  virtual ~IZiehBegleiter() = default;
  // The drag ended: forget it and choose the cursor again.
  virtual void ZiehenBeendet(ZiehVorgang& vorgang) = 0;
  virtual void AktualisiereCursor() = 0;
  // The element that takes drops under the point (root coordinates), or null.
  virtual UIElement* ZielBei(ZiehVorgang& vorgang, double x, double y) = 0;
  // Raises the pair on the target with the given starting effect and returns the effect
  // the handlers left (the bubbling event is skipped when the preview was handled; its
  // choice still counts). Handler errors propagate.
  virtual DragDropEffects Melde(ZiehVorgang& vorgang, UIElement* ziel, Ziehereignis ereignis,
                                DragDropEffects effekt) = 0;
  // The drag image follows the pointer at this point; closing it frees the image.
  virtual void BewegeAbbild(ZiehVorgang& vorgang, double x, double y) = 0;
  virtual void SchliesseAbbild(ZiehVorgang& vorgang) = 0;
};

// Which cursor shows an effect: a drag cursor, or the standard "No" cursor.
enum class Ziehcursor : std::uint8_t { Verschieben = 0, Kopieren = 1, Verknuepfen = 2, Nein = 3 };

class ZiehVorgang : public std::enable_shared_from_this<ZiehVorgang> {
 public:
  // A host drop's pointer id; pointer ids of the input events fit beside it.
  static constexpr std::int64_t HostZeiger = -1;

  ZiehVorgang(IZiehBegleiter* begleiter, UIElement* quelle, std::shared_ptr<DataObject> daten,
              DragDropEffects erlaubt, std::int64_t zeigerId);

  // Null once a source owned through a shared pointer is gone: a source removed from the
  // tree mid-drag may be dropped by its owner at once.
  UIElement* get_Quelle() const noexcept;
  const std::shared_ptr<DataObject>& get_Daten() const noexcept { return daten_; }
  void set_Daten(std::shared_ptr<DataObject> daten) { daten_ = std::move(daten); }
  DragDropEffects get_Erlaubt() const noexcept { return erlaubt_; }
  std::int64_t get_ZeigerId() const noexcept { return zeigerId_; }
  UIElement* get_Ziel() const noexcept { return ziel_; }
  void set_Ziel(UIElement* ziel) noexcept { ziel_ = ziel; }
  DragDropEffects get_Effekt() const noexcept { return effekt_; }
  void set_Effekt(DragDropEffects e) noexcept { effekt_ = Bereinigt(e); }
  DragDropEffects get_Endeffekt() const noexcept { return endeffekt_; }
  graphics::Point get_Position() const noexcept { return position_; }
  ModifierKeys get_Modifikatoren() const noexcept { return modifikatoren_; }
  void SetzeLage(ModifierKeys tasten, double x, double y) noexcept {
    modifikatoren_ = tasten;
    position_ = {x, y};
  }
  bool get_Laeuft() const noexcept { return laeuft_; }
  bool get_Uebergeben() const noexcept { return uebergeben_; }

  // The effect offered before a target chooses, from the modifiers held.
  DragDropEffects Vorgabe() const noexcept { return ui::Vorgabe(modifikatoren_, erlaubt_); }
  // What a target's handlers chose, limited to the allowed effects.
  DragDropEffects Auswahl(DragDropEffects gewaehlt) const noexcept { return Erste(Bereinigt(gewaehlt) & erlaubt_); }
  Ziehcursor get_Zeiger() const noexcept;

  // The pointer moved: a new target gets its enter after the old one got its leave,
  // then the target under the pointer gets its over, whose choice is the effect.
  void Bewege(ModifierKeys tasten, double x, double y);
  // Released: a target whose effect is not None gets the drop (its choice ends the
  // drag), otherwise its leave and the drag ends with None. The drag ends also when a
  // handler fails; the error then propagates.
  void Lasse(ModifierKeys tasten, double x, double y);
  // The target gets its leave; the drag ends with None, also when a handler fails.
  void Abbrechen();

  // Hands the drag over to the system's drag: false unless it runs, was not handed over,
  // the host can drag out, the drag has a source and the data have a system format.
  // The system drag's end comes back through the synchronisation context current now
  // (the UI thread's dispatcher) in a later pass: a failure is reported once (its
  // innermost error) and ends the drag with None, as does a cancellation; otherwise the
  // drag ends with the first allowed effect of the host's answer. A system drag that
  // cannot start is reported the same way and the result is still true.
  bool Uebergib(IHostZiehen* host);

  // Ends the drag once; later calls do nothing.
  void Ende(DragDropEffects effekt);

 private:
  DragDropEffects Melde(UIElement* ziel, Ziehereignis ereignis);

  IZiehBegleiter* begleiter_;
  UIElement* quelle_;
  std::weak_ptr<const void> quelleHalt_;
  bool quelleGeteilt_ = false;
  std::shared_ptr<DataObject> daten_;
  DragDropEffects erlaubt_;
  std::int64_t zeigerId_;
  UIElement* ziel_ = nullptr;
  DragDropEffects effekt_ = DragDropEffects::None;
  DragDropEffects endeffekt_ = DragDropEffects::None;
  graphics::Point position_{std::nan(""), std::nan("")};
  ModifierKeys modifikatoren_ = ModifierKeys::None;
  bool laeuft_ = true;
  bool uebergeben_ = false;
};

// The innermost error of a chain of nested exceptions (std::throw_with_nested).
std::exception_ptr InnersterFehler(std::exception_ptr fehler);

}  // namespace ostrel::ui
