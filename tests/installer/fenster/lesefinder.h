#pragma once
// Targets found as a UI test robot finds them: by role and label through the screen
// reader over the window's accessibility elements, each at its accessibility frame in
// the window's content. What the reader's window does not hold (a question in a window
// of its own, the search field, whose label is its placeholder) comes from the live tree;
// changes are the window's frames.

#include <memory>

#include "tests/installer/fenster/baumfinder.h"
#include "ui/platform/testing/bildschirmleser.h"

namespace ostrel::installer::test {

class Lesefinder final : public IZielfinder {
 public:
  // `baum` answers what the reader cannot and reports the frames; it outlives this.
  Lesefinder(plattform::id nsFenster, Baumfinder& baum);

  std::optional<Rechteck> Finde(Rolle rolle, const std::u16string& beschriftung) override;
  std::vector<std::u16string> Texte() override;
  std::vector<std::u16string> Knoepfe() override;
  bool WarteAufAenderung(int ms) override { return baum_.WarteAufAenderung(ms); }
  std::optional<Balkenstand> Balken() override;
  std::optional<Fokusstand> Fokus() override;

 private:
  const std::vector<plattform::testing::Gelesen>& Gehe();

  plattform::testing::Bildschirmleser leser_;
  Baumfinder& baum_;
};

}  // namespace ostrel::installer::test
