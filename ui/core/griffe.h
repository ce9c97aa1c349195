#pragma once
// Handles of the classes that element properties refer to but that other parts of the
// toolkit own (styles, themes). Until their owners exist they are empty classes
// compared by identity; the owners replace these definitions. Cursors are complete
// (cursor.h).

#include <memory>

#include "base/typ.h"
#include "ui/core/cursor.h"

namespace ostrel::ui {

class Style {
  OSTREL_WURZELKLASSE(Style)
 public:
  virtual ~Style() = default;
};

class Theme {
  OSTREL_WURZELKLASSE(Theme)
 public:
  virtual ~Theme() = default;
};

using StylePtr = std::shared_ptr<const Style>;
using ThemePtr = std::shared_ptr<const Theme>;
// "object" properties (DataContext, Tag, Gestenerkenner): any shared value, by identity.
using Objekt = std::shared_ptr<const void>;

}  // namespace ostrel::ui
