#include "tests/installer/fenster/lesefinder.h"

namespace ostrel::installer::test {

Lesefinder::Lesefinder(plattform::id nsFenster, Baumfinder& baum) : leser_(nsFenster), baum_(baum) {}

const std::vector<plattform::testing::Gelesen>& Lesefinder::Gehe() {
  (void)leser_.Folge();
  leser_.LeereProtokoll();  // the transcript would grow with every walk
  return leser_.Gehe();
}

std::optional<Rechteck> Lesefinder::Finde(Rolle rolle, const std::u16string& b) {
  // A question in front takes the input; the reader reads the main window only.
  if (auto r = baum_.Finde(rolle, b); r && r->Dialog) return r;
  if (rolle == Rolle::Feld) return baum_.Finde(rolle, b);
  for (const auto& e : Gehe()) {
    bool passt = false;
    switch (rolle) {
      case Rolle::Knopf: passt = e.Rolle == u"AXButton" && e.Name == b; break;
      // A component's box is labelled "name  (size)": its name names it.
      case Rolle::Kasten: passt = e.Rolle == u"AXCheckBox" && (e.Name == b || e.Name.starts_with(b + u"  (")); break;
      // A tile is an unnamed button: its name's text lies on it.
      case Rolle::Text:
      case Rolle::Karte: passt = e.Rolle == u"AXStaticText" && e.Name == b; break;
      case Rolle::Feld: break;
    }
    if (!passt || e.Rahmen.breite <= 0 || e.Rahmen.hoehe <= 0) continue;
    const auto r = leser_.ImFenster(e.Rahmen);
    return Rechteck{r.x, r.y, r.breite, r.hoehe};
  }
  return std::nullopt;
}

std::vector<std::u16string> Lesefinder::Texte() {
  std::vector<std::u16string> t;
  for (const auto& e : Gehe())
    if (e.Rolle == u"AXStaticText") t.push_back(e.Name);
  // What a question in front says.
  for (auto& s : baum_.FrageTexte()) t.push_back(std::move(s));
  return t;
}

std::vector<std::u16string> Lesefinder::Knoepfe() {
  std::vector<std::u16string> t;
  for (const auto& e : Gehe())
    if (e.Rolle == u"AXButton" && !e.Name.empty()) t.push_back(e.Name);
  return t;
}

std::optional<IZielfinder::Balkenstand> Lesefinder::Balken() {
  for (const auto& e : Gehe())
    if (e.Rolle == u"AXProgressIndicator" && e.HatWert && e.WertIstZahl && e.Maximum)
      return Balkenstand{e.Wert, *e.Maximum};
  return std::nullopt;
}

std::optional<IZielfinder::Fokusstand> Lesefinder::Fokus() {
  for (const auto& e : Gehe())
    if (e.Fokussiert)
      return Fokusstand{e.Rolle, e.Name, e.HatWert && e.WertIstZahl ? std::optional<double>(e.Wert) : std::nullopt};
  return std::nullopt;
}

}  // namespace ostrel::installer::test
