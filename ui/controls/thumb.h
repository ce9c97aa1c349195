#pragma once
// The draggable part of range controls and splitters: a primary-button press that
// gets the pointer's capture starts a drag, moves report the total change since the
// press (window-root coordinates), and release, loss of capture or CancelDrag end it
// with exactly one DragCompleted.

#include <cstdint>
#include <memory>

#include "ui/controls/control.h"

namespace ostrel::ui {

class ZiehArgs : public RoutedEventArgs {
  OSTREL_KLASSE(ZiehArgs, RoutedEventArgs)

 public:
  using RoutedEventArgs::RoutedEventArgs;
  double AenderungX = 0;
  double AenderungY = 0;
  // DragCompleted only: the drag ended without a release.
  bool Abgebrochen = false;
};

class Thumb : public Control {
  OSTREL_KLASSE(Thumb, Control)

 public:
  static RoutedEvent<ZiehArgs>* const DragStartedEvent;
  static RoutedEvent<ZiehArgs>* const DragDeltaEvent;
  static RoutedEvent<ZiehArgs>* const DragCompletedEvent;
  static const OstrelPropertyKey<bool>* const IsDraggingPropertyKey;
  static const OstrelProperty<bool>* const IsDraggingProperty;

  Thumb();

  bool get_IsDragging() const { return GetValue(IsDraggingProperty); }
  // Ends a running drag as cancelled; nothing when none runs.
  void CancelDrag();
  ControlTemplatePtr get_StandardVorlage() const override;

  // The class handlers and the common end of every drag.
  static void Gedrueckt(Thumb& t, PointerEventArgs& e);
  static void Bewegt(Thumb& t, PointerEventArgs& e);
  static void Losgelassen(Thumb& t, PointerEventArgs& e);
  static void FangVerloren(Thumb& t, PointerEventArgs& e);
  void Beende(bool abgebrochen, double x, double y);

  bool get_Zieht() const noexcept { return zieht_; }
  std::uint32_t get_Zeiger() const noexcept { return zeiger_; }

 private:
  bool zieht_ = false;
  std::uint32_t zeiger_ = 0;
  double startX_ = 0;
  double startY_ = 0;
  // Reused by every DragDelta of this thumb: a drag step allocates nothing.
  std::unique_ptr<ZiehArgs> delta_;
};

}  // namespace ostrel::ui
