// A small window program of the project: a tree of the toolkit's elements (a bar, panels,
// a circle and a text) bound to a MacHost window on the platform of our own, rendered and
// presented by the window binding, closed after the given seconds (or by the user).
// Without a display it ends with the loader's message that AppKit is not there.
//
//   ostrel-fensterprobe [--sekunden N]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "base/fehler.h"
#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "ui/controls/text/text_block.h"
#include "ui/core/framework_element.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/start/werkzeugkasten.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

// A filled rectangle or circle.
class Form : public FrameworkElement {
  OSTREL_KLASSE(Form, FrameworkElement)

 public:
  graphics::Color farbe{255, 0, 120, 212};
  bool kreis = false;
  void OnRender(DrawingContext& k) override {
    const auto& l = get_Lage();
    auto pinsel = std::make_shared<graphics::SolidColorBrush>(farbe);
    if (kreis)
      k.DrawGeometry(pinsel, nullptr, graphics::PathGeometry::Ellipse(l.Width / 2, l.Height / 2, l.Width / 2 - 2, l.Height / 2 - 2));
    else
      k.DrawRectangle(pinsel, nullptr, {0, 0, l.Width, l.Height});
  }
};

// Places its children at fixed rectangles.
class Tafel : public FrameworkElement {
  OSTREL_KLASSE(Tafel, FrameworkElement)

 public:
  std::vector<Rect> lagen;
  graphics::Size ArrangeOverride(double w, double h) override {
    for (std::int32_t i = 0; i < get_Kinderzahl(); ++i) {
      auto* v = GetVisualChild(i);
      if (!v->get_IstElement() || static_cast<std::size_t>(i) >= lagen.size()) continue;
      const Rect& r = lagen[static_cast<std::size_t>(i)];
      static_cast<UIElement*>(v)->Arrange(r.X, r.Y, r.Width, r.Height);
    }
    return {w, h};
  }
  void OnRender(DrawingContext& k) override {
    k.DrawRectangle(std::make_shared<graphics::SolidColorBrush>(graphics::Color{255, 243, 243, 243}), nullptr,
                    {0, 0, get_Lage().Width, get_Lage().Height});
  }
};

}  // namespace

int main(int argc, char** argv) {
  double sekunden = 3;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--sekunden") == 0) sekunden = std::atof(argv[i + 1]);
  plattform::RegistrierePlattformMitAnzeige();
  try {
    Werkzeugkasten::Installiere();
    macos::MacHost host;
    std::shared_ptr<macos::MacFenster> fenster;
    std::unique_ptr<Fensterbindung> bindung;
    std::vector<Abo> abos;
    auto tafel = std::make_shared<Tafel>();
    auto leiste = std::make_shared<Form>(), links = std::make_shared<Form>(), rechts = std::make_shared<Form>(),
         kreis = std::make_shared<Form>();
    auto text = std::make_shared<TextBlock>();
    links->farbe = graphics::Color{255, 16, 124, 16};
    rechts->farbe = graphics::Color{255, 196, 43, 28};
    kreis->farbe = graphics::Color{255, 200, 90, 20};
    kreis->kreis = true;
    text->set_Text(u"Ostrel Studio – Fensterprobe");
    for (UIElement* e : std::initializer_list<UIElement*>{leiste.get(), links.get(), rechts.get(), kreis.get(), text.get()})
      tafel->AddVisualChild(e);
    tafel->lagen = {{0, 0, 496, 40}, {32, 72, 200, 80}, {264, 72, 120, 80}, {400, 76, 72, 72}, {32, 156, 440, 24}};
    auto ende = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(sekunden));
    host.Starte([&] {
      fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Fensterprobe", 496, 184});
      bindung = std::make_unique<Fensterbindung>(*fenster, tafel);
      abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
        if (std::chrono::steady_clock::now() >= ende) {
          bindung.reset();
          fenster->Dispose();
          return;
        }
        fenster->FordereBildAn();  // keep the beat until the time is up
      }));
      fenster->Zeige();
    });
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
