#pragma once
// What a style trigger does when it becomes active or inactive, and the record it is
// handed. The style state keeps the lists and builds the record; an action may look up
// the style's other named actions through it.

#include <functional>
#include <memory>
#include <string_view>

namespace ostrel::ui {

class FrameworkElement;
class OstrelObject;
class TriggerAction;

using TriggerActionPtr = std::shared_ptr<TriggerAction>;

struct AktionsKontext {
  // The element the style applies to.
  FrameworkElement* Element = nullptr;
  // Always absent for style triggers.
  OstrelObject* Zweites = nullptr;
  // A named action of the style, or null; bound to the style's lookup.
  std::function<TriggerActionPtr(std::u16string_view anfrage)> Suche;
};

class TriggerAction {
 public:
  virtual ~TriggerAction() = default;
  virtual void Fuehre(const AktionsKontext& kontext) = 0;
  // The name a lookup finds the action by; unnamed actions are never found.
  virtual std::u16string_view get_Name() const noexcept { return {}; }
};

// Starts a storyboard; declared for the trigger lists, built by none of the toolkit's
// styles (storyboards themselves are only a hook of the animator).
class BeginStoryboard;

}  // namespace ostrel::ui
