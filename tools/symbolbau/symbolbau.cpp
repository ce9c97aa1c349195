// Draws the program icon from its vector source (resources/programmsymbol.pfade) with our
// rasteriser and writes it as an ICNS file holding every size macOS asks for:
//
//   ostrel-symbolbau <source> <file.icns>
//
// 16 and 32 pixels go into the ARGB elements ic04 and ic05 (run-length coded planes, as
// macOS stores them), every size as PNG into the elements of its size and density: ic11
// (32, the 16-point size at 2x), ic12 (64), ic07 (128), ic13 (256), ic08 (256), ic14 (512),
// ic09 (512) and ic10 (1024). Each size is drawn from the vector source itself, not scaled
// down from a larger picture, so small sizes stay as sharp as the rasteriser makes them.
// A fault in the source ends the build with a German message naming its line.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/text.h"
#include "graphics/pfadleser.h"
#include "graphics/pinsel.h"
#include "graphics/zeichenkontext.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/graphics/png_schreiben.h"

namespace {

using namespace ostrel::graphics;

struct Quellfehler : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Quelle {
  double Leinwand = 0;
  struct Form {
    BrushPtr Pinsel;
    GeometryPtr Geometrie;
  };
  std::vector<Form> Formen;
};

int Hexziffer(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

Color LiesFarbe(const std::string& text) {
  if (text.size() != 9 || text[0] != '#') throw Quellfehler("„" + text + "“ ist keine Farbe #AARRGGBB.");
  std::uint8_t b[4];
  for (int i = 0; i < 4; ++i) {
    const int hoch = Hexziffer(text[1 + 2 * i]), tief = Hexziffer(text[2 + 2 * i]);
    if (hoch < 0 || tief < 0) throw Quellfehler("„" + text + "“ ist keine Farbe #AARRGGBB.");
    b[i] = static_cast<std::uint8_t>(hoch * 16 + tief);
  }
  return Color{b[0], b[1], b[2], b[3]};
}

double LiesZahl(std::istringstream& woerter, const char* was) {
  std::string wort;
  if (!(woerter >> wort)) throw Quellfehler(std::string("Es fehlt ") + was + ".");
  std::size_t gelesen = 0;
  double wert = 0;
  try {
    wert = std::stod(wort, &gelesen);
  } catch (const std::exception&) {
  }
  if (gelesen != wort.size() || wort.empty())
    throw Quellfehler("„" + wort + "“ ist keine Zahl (" + std::string(was) + ").");
  return wert;
}

std::vector<GradientStop> LiesStopps(std::istringstream& woerter) {
  std::vector<GradientStop> stopps;
  std::string wort;
  while (woerter >> wort) {
    const auto at = wort.find('@');
    if (at == std::string::npos) throw Quellfehler("„" + wort + "“ ist kein Verlaufspunkt #AARRGGBB@Lage.");
    std::istringstream lage(wort.substr(at + 1));
    stopps.push_back({LiesZahl(lage, "die Lage eines Verlaufspunkts"), LiesFarbe(wort.substr(0, at))});
  }
  if (stopps.size() < 2) throw Quellfehler("Ein Verlauf braucht mindestens zwei Punkte.");
  return stopps;
}

BrushPtr LiesPinsel(const std::string& text) {
  std::istringstream woerter(text);
  std::string art;
  woerter >> art;
  if (art == "farbe") {
    std::string farbe, rest;
    woerter >> farbe;
    if (woerter >> rest) throw Quellfehler("Nach der Farbe steht noch „" + rest + "“.");
    return std::make_shared<const SolidColorBrush>(LiesFarbe(farbe));
  }
  if (art == "linear") {
    const double x0 = LiesZahl(woerter, "x0"), y0 = LiesZahl(woerter, "y0");
    const double x1 = LiesZahl(woerter, "x1"), y1 = LiesZahl(woerter, "y1");
    return std::make_shared<const LinearGradientBrush>(LiesStopps(woerter), Point{x0, y0}, Point{x1, y1});
  }
  if (art == "radial") {
    const double x = LiesZahl(woerter, "den Mittelpunkt"), y = LiesZahl(woerter, "den Mittelpunkt");
    const double rx = LiesZahl(woerter, "den Radius"), ry = LiesZahl(woerter, "den Radius");
    return std::make_shared<const RadialGradientBrush>(LiesStopps(woerter), Point{x, y}, Point{x, y}, rx, ry);
  }
  throw Quellfehler("Unbekannter Pinsel „" + art + "“ (farbe, linear oder radial).");
}

Quelle LiesQuelle(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  if (!datei) throw Quellfehler("Die Quelle „" + pfad + "“ lässt sich nicht lesen.");
  Quelle q;
  std::string zeile;
  for (int nummer = 1; std::getline(datei, zeile); ++nummer) {
    try {
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      const auto erstes = zeile.find_first_not_of(" \t");
      if (erstes == std::string::npos || zeile[erstes] == '#') continue;
      if (q.Leinwand == 0) {
        std::istringstream woerter(zeile);
        std::string wort;
        woerter >> wort;
        if (wort != "leinwand") throw Quellfehler("Die erste Angabe muss „leinwand <Seite>“ sein.");
        q.Leinwand = LiesZahl(woerter, "die Seite der Leinwand");
        if (!(q.Leinwand > 0)) throw Quellfehler("Die Leinwand braucht eine Seite über 0.");
        continue;
      }
      const auto trenner = zeile.find(" : ");
      if (trenner == std::string::npos) throw Quellfehler("Es fehlt „ : “ zwischen Pinsel und Pfaddaten.");
      std::string fehler;
      auto geometrie = Pfadleser::Lies(ostrel::Utf8ZuUtf16(zeile.substr(trenner + 3)), fehler);
      if (!geometrie) throw Quellfehler("Pfaddaten: " + fehler);
      q.Formen.push_back({LiesPinsel(zeile.substr(0, trenner)), std::move(geometrie)});
    } catch (const Quellfehler& f) {
      throw Quellfehler(pfad + ", Zeile " + std::to_string(nummer) + ": " + f.what());
    }
  }
  if (q.Formen.empty()) throw Quellfehler("Die Quelle „" + pfad + "“ enthält keine Form.");
  return q;
}

// One size, straight 8-bit RGBA.
std::vector<std::uint8_t> Zeichne(const Quelle& q, std::int32_t seite) {
  DrawingContext dc;
  for (const auto& form : q.Formen) dc.DrawGeometry(form.Pinsel, nullptr, form.Geometrie);
  const auto liste = dc.Close();
  ostrel::raster::PixelFlaeche flaeche(seite, seite);
  ostrel::raster::Rasterisierer().Zeichne(*liste, flaeche, flaeche.get_Gesamt(), seite / q.Leinwand);
  return ostrel::graphics::test::GeradeRgba(flaeche.get_Pixel());
}

void Wort(std::vector<std::uint8_t>& aus, std::uint32_t w) {
  for (int s = 24; s >= 0; s -= 8) aus.push_back(static_cast<std::uint8_t>(w >> s));
}

// One plane in the ICNS run-length code: a control byte below 0x80 copies the next
// control + 1 bytes, one from 0x80 on repeats the next byte control − 125 times (3 to
// 130). Runs shorter than three stay literal.
void Lauflaenge(const std::vector<std::uint8_t>& ebene, std::vector<std::uint8_t>& aus) {
  std::size_t i = 0;
  std::vector<std::uint8_t> woertlich;
  auto leere = [&] {
    for (std::size_t a = 0; a < woertlich.size(); a += 128) {
      const std::size_t n = std::min<std::size_t>(128, woertlich.size() - a);
      aus.push_back(static_cast<std::uint8_t>(n - 1));
      aus.insert(aus.end(), woertlich.begin() + static_cast<std::ptrdiff_t>(a),
                 woertlich.begin() + static_cast<std::ptrdiff_t>(a + n));
    }
    woertlich.clear();
  };
  while (i < ebene.size()) {
    std::size_t lauf = 1;
    while (i + lauf < ebene.size() && lauf < 130 && ebene[i + lauf] == ebene[i]) ++lauf;
    if (lauf >= 3) {
      leere();
      aus.push_back(static_cast<std::uint8_t>(lauf + 125));
      aus.push_back(ebene[i]);
    } else {
      woertlich.insert(woertlich.end(), ebene.begin() + static_cast<std::ptrdiff_t>(i),
                       ebene.begin() + static_cast<std::ptrdiff_t>(i + lauf));
    }
    i += lauf;
  }
  leere();
}

// "ARGB" and the four planes, alpha first, each run-length coded. Readers take data of
// exactly four bytes a pixel as raw interleaved pixels, so a code that happens to come
// out at that length is made again with the first alpha byte as a literal run of its own.
std::vector<std::uint8_t> ArgbElement(const std::vector<std::uint8_t>& rgba, std::size_t pixel) {
  std::vector<std::uint8_t> ebenen[4];
  for (auto& e : ebenen) e.reserve(pixel);
  for (std::size_t i = 0; i < pixel; ++i) {
    ebenen[0].push_back(rgba[4 * i + 3]);
    for (int c = 0; c < 3; ++c) ebenen[1 + c].push_back(rgba[4 * i + static_cast<std::size_t>(c)]);
  }
  std::vector<std::uint8_t> code;
  for (const auto& e : ebenen) Lauflaenge(e, code);
  if (code.size() == 4 * pixel) {
    code.clear();
    code.push_back(0);
    code.push_back(ebenen[0][0]);
    std::vector<std::uint8_t> rest(ebenen[0].begin() + 1, ebenen[0].end());
    Lauflaenge(rest, code);
    for (int e = 1; e < 4; ++e) Lauflaenge(ebenen[e], code);
    if (code.size() == 4 * pixel) throw std::runtime_error("Der ARGB-Code hat die Länge roher Pixel.");
  }
  std::vector<std::uint8_t> daten = {'A', 'R', 'G', 'B'};
  daten.insert(daten.end(), code.begin(), code.end());
  return daten;
}

struct Element {
  const char* Typ;
  std::int32_t Seite;
  bool Argb;
};

// In the order of their sizes, as macOS's own tool writes them.
constexpr Element Elemente[] = {
    {"ic04", 16, true},   {"ic05", 32, true},   {"ic11", 32, false},  {"ic12", 64, false},  {"ic07", 128, false},
    {"ic13", 256, false}, {"ic08", 256, false}, {"ic14", 512, false}, {"ic09", 512, false}, {"ic10", 1024, false},
};

std::vector<std::uint8_t> Icns(const Quelle& q) {
  std::vector<std::uint8_t> datei = {'i', 'c', 'n', 's', 0, 0, 0, 0};
  for (const Element& e : Elemente) {
    const std::vector<std::uint8_t> rgba = Zeichne(q, e.Seite);
    const std::size_t pixel = static_cast<std::size_t>(e.Seite) * static_cast<std::size_t>(e.Seite);
    const std::vector<std::uint8_t> daten =
        e.Argb ? ArgbElement(rgba, pixel) : ostrel::graphics::test::RgbaPng(e.Seite, e.Seite, rgba);
    if (daten.empty()) throw std::runtime_error(std::string("Das PNG für ") + e.Typ + " ließ sich nicht packen.");
    datei.insert(datei.end(), e.Typ, e.Typ + 4);
    Wort(datei, static_cast<std::uint32_t>(daten.size() + 8));
    datei.insert(datei.end(), daten.begin(), daten.end());
  }
  std::vector<std::uint8_t> laenge;
  Wort(laenge, static_cast<std::uint32_t>(datei.size()));
  std::copy(laenge.begin(), laenge.end(), datei.begin() + 4);
  return datei;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Aufruf: ostrel-symbolbau <Quelle> <Datei.icns>\n");
    return 2;
  }
  try {
    const std::vector<std::uint8_t> icns = Icns(LiesQuelle(argv[1]));
    // Written beside the target and moved over it, so a failed run leaves no half file
    // that the next build would take as up to date.
    const std::string ziel = argv[2], neu = ziel + ".neu";
    {
      std::ofstream aus(neu, std::ios::binary | std::ios::trunc);
      aus.write(reinterpret_cast<const char*>(icns.data()), static_cast<std::streamsize>(icns.size()));
      if (!aus.flush()) throw std::runtime_error("„" + neu + "“ ließ sich nicht schreiben.");
    }
    if (std::rename(neu.c_str(), ziel.c_str()) != 0)
      throw std::runtime_error("„" + neu + "“ ließ sich nicht nach „" + ziel + "“ verschieben.");
  } catch (const std::exception& f) {
    std::fprintf(stderr, "ostrel-symbolbau: %s\n", f.what());
    return 1;
  }
  return 0;
}
