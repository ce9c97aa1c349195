#pragma once
// Loaded and Unloaded: an element attached under a window's tree (or a root that gets
// an input manager) waits in the manager's pending list; the layout manager raises
// Loaded for the pending elements after layout, parent before child; an element
// detached after it was loaded hears Unloaded over its subtree. Nothing is queued
// before the first Loaded or Unloaded handler exists anywhere.

#include <cstdint>
#include <unordered_set>

namespace ostrel::ui {

class Visual;
class UIElement;
class EingabeVerwaltung;
template <class TArgs>
class RoutedEvent;
class RoutedEventArgs;

struct Lebenszyklus {
  // Fills the tree's attach and detach seams.
  static void SetzeNahtstellen();

  static void NachEinhaengen(Visual& kind);
  static void NachBinden(UIElement& wurzel);
  static void NachAushaengen(Visual& kind, EingabeVerwaltung& verwaltung);
  static void LadeAusstehende(UIElement& wurzel);
  // Raises the event on every FrameworkElement of the subtree, parent first; handler
  // errors are reported once, the first unhandled one is raised after all.
  static void Melde(Visual& element, const RoutedEvent<RoutedEventArgs>* ereignis);
  static bool HatVorfahrIn(const Visual& element, const std::unordered_set<const UIElement*>& menge);
};

}  // namespace ostrel::ui
