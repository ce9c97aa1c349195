#pragma once
// A host window with none of the abilities, as far as a binding can tell: it counts
// frame requests and presentations and keeps nothing.

#include <memory>
#include <span>
#include <string>

#include "ui/hosts/host.h"

namespace ostrel::ui::test {

class NacktesFenster : public IHostWindow {
 public:
  int anforderungen = 0, gezeigt = 0;
  void Zeige() override {}
  void FordereBildAn() override { ++anforderungen; }
  void ZeigeBereiche(std::span<const raster::PixelRechteck>, std::shared_ptr<const raster::PixelFlaeche>) override {
    ++gezeigt;
  }
  void SetzeTitel(std::u16string) override {}
  void SetzeGroesse(double, double) override {}
  void SetzeZustand(WindowState) override {}
  void SetzeBesitzer(IHostWindow*) override {}
  void Aktiviere() override {}
  graphics::Size get_Groesse() const override { return {40, 30}; }
  double get_Skalierung() const override { return 2; }
  void Dispose() override {}
};

}  // namespace ostrel::ui::test
