// A small window program of the project: a MacHost window on the platform of our own,
// showing a frame of panels and lines, closed after the given seconds (or by the user).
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
#include "base/text.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/platform/appkit/appkit.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

std::shared_ptr<raster::PixelFlaeche> Bild(int b, int h, int schritt) {
  auto f = std::make_shared<raster::PixelFlaeche>(b, h);
  auto* p = f->get_Pixel().data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < b; ++x) {
      std::uint32_t farbe = 0xFFF3F3F3u;
      if (y < 40) farbe = 0xFF0078D4u;
      else if (x >= 32 && x < 232 && y >= 72 && y < 152) farbe = 0xFF107C10u;
      else if (x >= 264 && x < 464 && y >= 72 && y < 152) farbe = 0xFFC42B1Cu;
      else if ((x + y + schritt) % 24 == 0) farbe = 0xFF303030u;
      p[y * b + x] = farbe;
    }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  double sekunden = 3;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--sekunden") == 0) sekunden = std::atof(argv[i + 1]);
  plattform::RegistrierePlattformMitAnzeige();
  try {
    macos::MacHost host;
    std::shared_ptr<macos::MacFenster> fenster;
    std::vector<Abo> abos;
    auto ende = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(sekunden));
    int schritt = 0;
    host.Starte([&] {
      fenster = host.ErzeugeMacFenster(FensterOptionen{u"Ostrel Fensterprobe", 496, 184});
      abos.push_back(fenster->BildTakt.Abonniere([&](std::int64_t) {
        if (std::chrono::steady_clock::now() >= ende) {
          fenster->Dispose();
          return;
        }
        auto f = Bild(496, 184, schritt++ / 6);
        const raster::PixelRechteck alles[] = {f->get_Gesamt()};
        fenster->ZeigeBereiche(alles, f);
        fenster->FordereBildAn();
      }));
      fenster->Zeige();
    });
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
