#pragma once
// A stand-in for a window's input manager: a root element with a frame-tick list,
// reached through the tree's seams. Elements below the root get it as their input
// manager; every other tree has none. The input manager's own seams are switched off
// while the stand-in lives (a binary that links ui/input has them installed), since
// they would take the stand-in for a real input manager.

#include <cstdint>
#include <memory>
#include <utility>

#include "tests/ui/core/baum/elemente.h"
#include "ui/core/nahtstellen.h"
#include "ui/input/takt_liste.h"

namespace ostrel::ui::test {

class Fenster {
 public:
  Fenster() : wurzel(Neu()), takte(*wurzel) {
    aktuell_ = this;
    std::swap(nachAushaengen_, Nahtstellen::NachAushaengen);
    std::swap(verliert_, Nahtstellen::TeilbaumVerliertEingabe);
    std::swap(gibFokusAb_, Nahtstellen::GibFokusAb);
    std::swap(cursor_, Nahtstellen::AktualisiereCursor);
    std::swap(fokussiere_, Nahtstellen::Fokussiere);
    std::swap(fang_, Nahtstellen::Fang);
    Nahtstellen::EingabeVon = [](const Visual& v) -> EingabeVerwaltung* {
      const Visual* w = &v;
      while (w->get_VisualParent()) w = w->get_VisualParent();
      return aktuell_ && w == aktuell_->wurzel.get() ? aktuell_->Verwaltung() : nullptr;
    };
    Nahtstellen::MeldeAnimation = [](EingabeVerwaltung* v, std::shared_ptr<ITaktTeilnehmer> t) {
      Von(v).takte.MeldeAnimation(std::move(t));
    };
    Nahtstellen::EntferneTaktTeilnehmer = [](EingabeVerwaltung* v, const std::shared_ptr<ITaktTeilnehmer>& t) {
      Von(v).takte.EntferneTaktTeilnehmer(t);
    };
    Nahtstellen::TaktTeilnehmerZahl = [](EingabeVerwaltung* v) { return Von(v).takte.get_Anzahl(); };
  }
  ~Fenster() {
    aktuell_ = nullptr;
    Nahtstellen::EingabeVon = nullptr;
    Nahtstellen::MeldeAnimation = nullptr;
    Nahtstellen::EntferneTaktTeilnehmer = nullptr;
    Nahtstellen::TaktTeilnehmerZahl = nullptr;
    std::swap(nachAushaengen_, Nahtstellen::NachAushaengen);
    std::swap(verliert_, Nahtstellen::TeilbaumVerliertEingabe);
    std::swap(gibFokusAb_, Nahtstellen::GibFokusAb);
    std::swap(cursor_, Nahtstellen::AktualisiereCursor);
    std::swap(fokussiere_, Nahtstellen::Fokussiere);
    std::swap(fang_, Nahtstellen::Fang);
  }
  Fenster(const Fenster&) = delete;
  Fenster& operator=(const Fenster&) = delete;

  // Only ever compared and handed back to the seams above.
  EingabeVerwaltung* Verwaltung() { return reinterpret_cast<EingabeVerwaltung*>(this); }
  bool Takt(std::int64_t zeit) { return takte.Takt(zeit); }

  std::shared_ptr<Element> wurzel;
  Taktliste takte;

 private:
  static Fenster& Von(EingabeVerwaltung* v) { return *reinterpret_cast<Fenster*>(v); }
  static inline Fenster* aktuell_ = nullptr;
  decltype(Nahtstellen::NachAushaengen) nachAushaengen_ = nullptr;
  decltype(Nahtstellen::TeilbaumVerliertEingabe) verliert_ = nullptr;
  decltype(Nahtstellen::GibFokusAb) gibFokusAb_ = nullptr;
  decltype(Nahtstellen::AktualisiereCursor) cursor_ = nullptr;
  decltype(Nahtstellen::Fokussiere) fokussiere_ = nullptr;
  decltype(Nahtstellen::Fang) fang_ = nullptr;
};

}  // namespace ostrel::ui::test
