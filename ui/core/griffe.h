#pragma once
// Handles of the classes that element properties refer to but that other parts of the
// toolkit own (cursors, styles, themes). Until their owners exist they are empty
// classes compared by identity; the owners replace these definitions.

#include <memory>

#include "base/typ.h"

namespace ostrel::ui {

class Cursor {
  OSTREL_WURZELKLASSE(Cursor)
 public:
  virtual ~Cursor() = default;
};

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

using CursorPtr = std::shared_ptr<const Cursor>;
using StylePtr = std::shared_ptr<const Style>;
using ThemePtr = std::shared_ptr<const Theme>;
// "object" properties (DataContext, Tag, Gestenerkenner): any shared value, by identity.
using Objekt = std::shared_ptr<const void>;

}  // namespace ostrel::ui
