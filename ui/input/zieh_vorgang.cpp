/*
 * Runs a drag as a small state machine. Bewege tracks the target and its effect; Lasse, Abbrechen
 * and the end of a system drag all lead to Ende, which acts only while laeuft_ is set. Events
 * reach a target through the private Melde, which limits the answer to the allowed effects.
 * Uebergib detaches the drag from its target and starts a coroutine that waits for the host's
 * result.
 */
#include "ui/input/zieh_vorgang.h"

#include "base/fehler.h"
#include "ui/core/signal_args.h"
#include "ui/core/ui_element.h"

namespace ostrel::ui {

namespace {

// Waits for the system drag; the await captures the context current when the drag was
// handed over, so the end runs there.
Aufgabe<void> WarteAufSystem(std::shared_ptr<ZiehVorgang> vorgang, Aufgabe<DragDropEffects> system) {
  // Stays None when the await throws, so a cancellation and a failure both end the drag without an
  // effect.
  DragDropEffects ergebnis = DragDropEffects::None;
  std::exception_ptr fehler;
  try {
    ergebnis = vorgang->Auswahl(co_await std::move(system));
  } catch (const Abgebrochen&) {
  } catch (...) {
    fehler = std::current_exception();
  }
  if (fehler) {
    try {
      SignalArgs::MeldeAusnahme(InnersterFehler(fehler));
    } catch (...) {
      // The report itself may throw; the drag must still end before that error travels on.
      vorgang->Ende(ergebnis);
      throw;
    }
  }
  vorgang->Ende(ergebnis);
}

}  // namespace

// Rethrows each level to look inside it. For A wrapping B wrapping C, two passes step inwards and
// the third returns C.
std::exception_ptr InnersterFehler(std::exception_ptr fehler) {
  // A chain is short, but a hostile one must not loop: 1024 levels are plenty.
  for (int tiefe = 0; fehler && tiefe < 1024; ++tiefe) {
    try {
      std::rethrow_exception(fehler);
    } catch (const std::nested_exception& n) {
      // A nested exception thrown while no other was being handled wraps nothing and is itself the
      // innermost.
      if (!n.nested_ptr()) return fehler;
      fehler = n.nested_ptr();
    } catch (...) {
      return fehler;
    }
  }
  return fehler;
}

ZiehVorgang::ZiehVorgang(IZiehBegleiter* begleiter, UIElement* quelle, std::shared_ptr<DataObject> daten,
                         DragDropEffects erlaubt, std::int64_t zeigerId)
    : begleiter_(begleiter), quelle_(quelle), daten_(std::move(daten)), erlaubt_(Bereinigt(erlaubt)), zeigerId_(zeigerId) {
  if (!daten_) throw NullArgumentFehler("daten");
  if (quelle_) {
    // The weak pointer is empty for a source that no shared pointer owns. The flag records which
    // case applied at the start, so get_Quelle can tell such a source from one that has since been
    // destroyed.
    quelleHalt_ = quelle_->weak_from_this();
    quelleGeteilt_ = !quelleHalt_.expired();
  }
}

UIElement* ZiehVorgang::get_Quelle() const noexcept {
  return quelleGeteilt_ && quelleHalt_.expired() ? nullptr : quelle_;
}

Ziehcursor ZiehVorgang::get_Zeiger() const noexcept {
  switch (effekt_) {
    case DragDropEffects::Move: return Ziehcursor::Verschieben;
    case DragDropEffects::Copy: return Ziehcursor::Kopieren;
    case DragDropEffects::Link: return Ziehcursor::Verknuepfen;
    default: return Ziehcursor::Nein;
  }
}

DragDropEffects ZiehVorgang::Melde(UIElement* ziel, Ziehereignis ereignis) {
  if (!begleiter_) return DragDropEffects::None;
  return Auswahl(begleiter_->Melde(*this, ziel, ereignis, Vorgabe()));
}

void ZiehVorgang::Bewege(ModifierKeys tasten, double x, double y) {
  if (!laeuft_) return;
  SetzeLage(tasten, x, y);
  if (!begleiter_) return;
  begleiter_->BewegeAbbild(*this, x + 2, y + 2);
  UIElement* neu = begleiter_->ZielBei(*this, x, y);
  if (neu != ziel_) {
    UIElement* alt = ziel_;
    // Set before the events go out: handlers already see the new target, and if one throws, the
    // next move does not repeat the leave.
    ziel_ = neu;
    if (alt) Melde(alt, Ziehereignis::Verlassen);
    if (neu) Melde(neu, Ziehereignis::Betreten);
  }
  // Reads ziel_ again because a leave or enter handler may have ended the drag, which clears it;
  // then no over is sent.
  effekt_ = ziel_ ? Melde(ziel_, Ziehereignis::Ueber) : DragDropEffects::None;
  begleiter_->AktualisiereCursor();
}

void ZiehVorgang::Lasse(ModifierKeys tasten, double x, double y) {
  if (!laeuft_) return;
  DragDropEffects ende = DragDropEffects::None;
  try {
    // Moving first lets the drop reach the target under the release point. At an unchanged
    // position the effect of the last move stands.
    if (!(position_ == graphics::Point{x, y})) Bewege(tasten, x, y);
    if (ziel_) {
      if (effekt_ != DragDropEffects::None)
        ende = Melde(ziel_, Ziehereignis::Ablegen);
      else
        Melde(ziel_, Ziehereignis::Verlassen);
    }
  } catch (...) {
    Ende(DragDropEffects::None);
    throw;
  }
  Ende(ende);
}

void ZiehVorgang::Abbrechen() {
  if (!laeuft_) return;
  try {
    if (ziel_) Melde(ziel_, Ziehereignis::Verlassen);
  } catch (...) {
    Ende(DragDropEffects::None);
    throw;
  }
  Ende(DragDropEffects::None);
}

bool ZiehVorgang::Uebergib(IHostZiehen* host) {
  if (!laeuft_ || uebergeben_ || !host || !host->get_KannZiehenHinaus() || !get_Quelle() || !daten_->get_HatSystemformat())
    return false;
  // Keeps the drag alive through the handlers below and then inside the coroutine.
  auto selbst = shared_from_this();
  UIElement* alt = ziel_;
  ziel_ = nullptr;
  effekt_ = DragDropEffects::None;
  // Set before the leave is raised, so a handler that calls Uebergib again gets false.
  uebergeben_ = true;
  if (begleiter_) {
    if (alt) Melde(alt, Ziehereignis::Verlassen);
    begleiter_->SchliesseAbbild(*this);
    begleiter_->AktualisiereCursor();
  }
  Aufgabe<DragDropEffects> system;
  try {
    system = host->ZieheHinausAsync(daten_, erlaubt_);
  } catch (...) {
    SignalArgs::MeldeAusnahme(InnersterFehler(std::current_exception()));
    // No coroutine will run to end the drag, so it ends here.
    Ende(DragDropEffects::None);
    return true;
  }
  // Only a handler of the report itself can fail here, after the drag has ended; there
  // is no caller left to receive that.
  StarteFrei(WarteAufSystem(selbst, std::move(system)), [](std::exception_ptr) {});
  return true;
}

void ZiehVorgang::Ende(DragDropEffects effekt) {
  if (!laeuft_) return;
  // Cleared before the callbacks, so a call to Ende from within them returns at once.
  laeuft_ = false;
  effekt_ = DragDropEffects::None;
  endeffekt_ = Bereinigt(effekt);
  ziel_ = nullptr;
  if (begleiter_) {
    begleiter_->SchliesseAbbild(*this);
    begleiter_->ZiehenBeendet(*this);
  }
}

}  // namespace ostrel::ui
