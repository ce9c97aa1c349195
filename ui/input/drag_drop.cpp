/*
 * Checks the arguments and the calling thread, finds the input manager of the source's window and
 * lets it start the drag. Effect bits without a meaning are dropped before they reach the manager.
 */
#include "ui/input/drag_drop.h"

#include "base/fehler.h"
#include "ui/core/ui_element.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/zieh_vorgang.h"

namespace ostrel::ui {

std::shared_ptr<ZiehVorgang> DragDrop::DoDragDrop(UIElement* quelle, std::shared_ptr<DataObject> daten,
                                                  DragDropEffects erlaubt, std::shared_ptr<UIElement> abbild) {
  if (!quelle) throw NullArgumentFehler("quelle");
  if (!daten) throw NullArgumentFehler("daten");
  quelle->PruefeZugriff();
  EingabeVerwaltung* v = EingabeVerwaltung::Von(quelle);
  if (!v) return nullptr;
  return v->BeginneZiehen(quelle, std::move(daten), Bereinigt(erlaubt), std::move(abbild));
}

}  // namespace ostrel::ui
