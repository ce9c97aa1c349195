#include "base/graphem.h"

#include "base/unicode.h"

namespace ostrel::unicode {

bool Graphemgrenzen::Beginnt(char32_t c) {
  using G = Graphemklasse;
  const G k = GraphemklasseVon(c);
  const bool pikto = IstErweitertesPiktogramm(c);
  const Konjunktionsklasse inCb = KonjunktionsklasseVon(c);
  const int vorher = vorige_;

  bool grenze = true;
  if (vorher < 0) {
    grenze = true;  // GB1
  } else {
    const G v = static_cast<G>(vorher);
    if (v == G::CR && k == G::LF) grenze = false;  // GB3
    else if (v == G::CR || v == G::LF || v == G::Control) grenze = true;  // GB4
    else if (k == G::CR || k == G::LF || k == G::Control) grenze = true;  // GB5
    else if (v == G::L && (k == G::L || k == G::V || k == G::LV || k == G::LVT)) grenze = false;  // GB6
    else if ((v == G::LV || v == G::V) && (k == G::V || k == G::T)) grenze = false;  // GB7
    else if ((v == G::LVT || v == G::T) && k == G::T) grenze = false;  // GB8
    else if (k == G::Extend || k == G::ZWJ || k == G::SpacingMark) grenze = false;  // GB9, GB9a
    else if (v == G::Prepend) grenze = false;  // GB9b
    else if (konjunktion_ == 2 && inCb == Konjunktionsklasse::Consonant) grenze = false;  // GB9c
    else if (zwjNachPiktogramm_ && pikto) grenze = false;  // GB11
    else if (v == G::Regional_Indicator && k == G::Regional_Indicator && riUngerade_) grenze = false;  // GB12, GB13
  }

  // Context for the next code point.
  zwjNachPiktogramm_ = k == G::ZWJ && piktogramm_;
  if (pikto) piktogramm_ = true;
  else if (k != G::Extend) piktogramm_ = false;
  riUngerade_ = k == G::Regional_Indicator && !(riUngerade_ && vorher == static_cast<int>(G::Regional_Indicator));
  if (inCb == Konjunktionsklasse::Consonant) konjunktion_ = 1;
  else if (konjunktion_ != 0 && inCb == Konjunktionsklasse::Linker) konjunktion_ = 2;
  else if (inCb != Konjunktionsklasse::Extend) konjunktion_ = 0;
  vorige_ = static_cast<int>(k);
  return grenze;
}

void Graphemanfaenge(std::span<const char32_t> text, std::span<bool> anfaenge) {
  Graphemgrenzen g;
  for (std::size_t i = 0; i < text.size(); ++i) anfaenge[i] = g.Beginnt(text[i]);
}

std::size_t GraphemEnde(std::span<const char32_t> text, std::size_t von) {
  if (von >= text.size()) return text.size();
  // Clusters never reach back over a boundary, so starting fresh at `von` is exact:
  // every rule's context lies inside the cluster that begins there.
  Graphemgrenzen g;
  g.Beginnt(text[von]);
  std::size_t i = von + 1;
  while (i < text.size() && !g.Beginnt(text[i])) ++i;
  return i;
}

}  // namespace ostrel::unicode
