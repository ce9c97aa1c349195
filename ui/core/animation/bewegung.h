#pragma once
// The inherited reduced-motion flag. A window's connection sets it on its root from the
// host's appearance; the animator does not read it; controls with motion of their own
// (the indeterminate progress bar) and the visual states ask GetReduziert and move less.

#include "base/typ.h"
#include "ui/core/ostrel_object.h"

namespace ostrel::ui {

class Bewegung {
 public:
  static const Typ& KlassenTyp();

  // Attached, inherited down the element tree, false by default; a change marks the
  // element's arrangement invalid.
  static OstrelProperty<bool>* const ReduziertProperty;

  static bool GetReduziert(const OstrelObject* element);
  static void SetReduziert(OstrelObject* element, bool wert);

  Bewegung() = delete;
};

}  // namespace ostrel::ui
