#pragma once
// A stand-in for the input manager's half of a drag: targets are regions of the x axis,
// each drag event pair is written to a log, and each target answers with the effect it
// was given (or a chosen one, or an error).
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ui/core/framework_element.h"
#include "ui/input/zieh_vorgang.h"

namespace ostrel::ui::test {

// Elements of the tree are not part of these tests: eight elements outside any tree
// and outside shared ownership stand in for them, for the whole process (a drag asks its
// source only whether it is shared-owned).
inline UIElement* Element(int i) {
  static FrameworkElement* const platz = new FrameworkElement[8];
  return &platz[i];
}

struct ZiehBegleiter final : IZiehBegleiter {
  int beendet = 0, cursor = 0, abbild = 0;
  std::thread::id beendetAuf;
  std::vector<std::string> log;
  // Target at x: element x / 100 when that is listed, else none.
  std::map<int, std::string> ziele;
  // Effect an element's handlers choose, when set; otherwise they keep the given one.
  std::map<std::string, DragDropEffects> wahl;
  std::function<void(const std::string&)> wirft;
  graphics::Point abbildBei;

  std::string Name(UIElement* e) const {
    for (const auto& [i, n] : ziele)
      if (Element(i) == e) return n;
    return "?";
  }
  void ZiehenBeendet(ZiehVorgang&) override {
    ++beendet;
    beendetAuf = std::this_thread::get_id();
  }
  void AktualisiereCursor() override { ++cursor; }
  UIElement* ZielBei(ZiehVorgang&, double x, double) override {
    const auto it = ziele.find(static_cast<int>(x) / 100);
    return it == ziele.end() ? nullptr : Element(it->first);
  }
  DragDropEffects Melde(ZiehVorgang&, UIElement* ziel, Ziehereignis e, DragDropEffects effekt) override {
    static const char* namen[] = {"Betreten", "Ueber", "Verlassen", "Ablegen"};
    const std::string eintrag = std::string(namen[static_cast<int>(e)]) + " " + Name(ziel);
    log.push_back(eintrag);
    if (wirft) wirft(eintrag);
    const auto w = wahl.find(Name(ziel));
    return w == wahl.end() ? effekt : w->second;
  }
  void BewegeAbbild(ZiehVorgang&, double x, double y) override { abbildBei = {x, y}; }
  void SchliesseAbbild(ZiehVorgang&) override { ++abbild; }
};

}  // namespace ostrel::ui::test
