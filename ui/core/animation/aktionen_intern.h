#pragma once
// Runs the trigger actions of a style and answers their lookups of named actions.

#include <initializer_list>
#include <span>
#include <string_view>

#include "ui/core/animation/trigger_action.h"

namespace ostrel::ui::Aktionen {

using Liste = std::span<const TriggerActionPtr>;

// Runs every action in order, each with the context. An action's exception is reported
// once; unless a handler marks it handled the first one is raised again after the
// last action ran.
void Fuehre(Liste aktionen, const AktionsKontext& kontext);

// Any container of contiguous action references (a style's sealed lists).
template <class Container>
  requires requires(const Container& c) { Liste(c.begin(), c.end()); }
void Fuehre(const Container& aktionen, const AktionsKontext& kontext) {
  Fuehre(Liste(aktionen.begin(), aktionen.end()), kontext);
}

// Walks the lists in the order given (the event triggers' actions, then the entry
// actions, then the exit actions) for an action whose name equals the query. An empty
// query finds nothing; none of the toolkit's own actions carries a name.
TriggerActionPtr Finde(std::u16string_view anfrage, std::span<const Liste> listen);
inline TriggerActionPtr Finde(std::u16string_view anfrage, std::initializer_list<Liste> listen) {
  return Finde(anfrage, std::span<const Liste>(listen.begin(), listen.size()));
}

}  // namespace ostrel::ui::Aktionen
