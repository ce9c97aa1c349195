// The two stages of the presenter's program on the CPU, as a GPU runs them: the vertex
// stage makes the rectangle's four corners, the rasteriser covers the pixel centres
// inside it (left and top edges in, right and bottom out), the fragment stage samples
// with filtering weights of 8 fractional bits (so a texel centre reads exactly that
// texel) and the blend unit mixes into the target in float and stores rounded to 8 bits.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/platform/metal/metal_intern.h"

namespace ostrel::plattform::metal {

namespace {

struct Farbe {
  float r = 0, g = 0, b = 0, a = 0;
};

// A texel as the shader reads it: BGRA8 gives its four channels, R8 and RG8 give zero for
// the missing ones and one for alpha.
Farbe Texel(const TexturDaten& t, std::int32_t x, std::int32_t y) {
  const std::uint8_t* p = &t.bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.breite) + x) * t.bpp];
  constexpr float n = 1.0f / 255.0f;
  switch (t.format) {
    case FormatBgra8: return {p[2] * n, p[1] * n, p[0] * n, p[3] * n};
    case FormatRg8: return {p[0] * n, p[1] * n, 0, 1};
    default: return {p[0] * n, 0, 0, 1};
  }
}

Farbe Zwischen(const Farbe& a, const Farbe& b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// Clamp to edge; the weight is quantised to 1/256 like the filtering hardware does.
Farbe Linear(const TexturDaten& t, float u, float v) {
  auto achse = [](float k, std::int32_t n, std::int32_t& i0, std::int32_t& i1, float& f) {
    const float s = k * static_cast<float>(n) - 0.5f;
    float g = std::floor(s);
    float q = std::round((s - g) * 256.0f) / 256.0f;
    if (q >= 1.0f) g += 1.0f, q = 0.0f;
    const auto i = static_cast<std::int64_t>(std::clamp(g, -2.0f, static_cast<float>(n) + 1.0f));
    i0 = static_cast<std::int32_t>(std::clamp<std::int64_t>(i, 0, n - 1));
    i1 = static_cast<std::int32_t>(std::clamp<std::int64_t>(i + 1, 0, n - 1));
    f = q;
  };
  std::int32_t x0, x1, y0, y1;
  float fx, fy;
  achse(std::isfinite(u) ? u : 0.0f, t.breite, x0, x1, fx);
  achse(std::isfinite(v) ? v : 0.0f, t.hoehe, y0, y1, fy);
  const Farbe oben = fx == 0 ? Texel(t, x0, y0) : Zwischen(Texel(t, x0, y0), Texel(t, x1, y0), fx);
  const Farbe unten = fx == 0 ? Texel(t, x0, y1) : Zwischen(Texel(t, x0, y1), Texel(t, x1, y1), fx);
  return fy == 0 ? oben : Zwischen(oben, unten, fy);
}

Farbe Naechster(const TexturDaten& t, float u, float v) {
  auto achse = [](float k, std::int32_t n) {
    const float s = std::isfinite(k) ? std::floor(k * static_cast<float>(n)) : 0.0f;
    return static_cast<std::int32_t>(std::clamp(s, 0.0f, static_cast<float>(n - 1)));
  };
  return Texel(t, achse(u, t.breite), achse(v, t.hoehe));
}

// The fragment stage "pixel": opacity on premultiplied colour, or NV12 by the fixed-point
// BT.709 rule.
Farbe Pixel(const Zeichnung& z, float u, float v) {
  const float deckkraft = z.pixel[8];
  if (z.pixel[9] < 0.5f) {
    const Farbe c = Linear(*z.textur0, u, v);
    return {c.r * deckkraft, c.g * deckkraft, c.b * deckkraft, c.a * deckkraft};
  }
  const float y = Linear(*z.textur0, u, v).r * 255.0f;
  const Farbe uv = Naechster(*z.textur1, u, v);
  const float d = uv.r * 255.0f - 128.0f, e = uv.g * 255.0f - 128.0f;
  const float c = 298.0f * (y - 16.0f);
  auto k = [](float x) { return std::clamp(x / 65280.0f, 0.0f, 1.0f); };
  return {k(c + 459.0f * e) * deckkraft, k(c - 55.0f * d - 136.0f * e) * deckkraft, k(c + 541.0f * d) * deckkraft,
          deckkraft};
}

float Faktor(std::uint64_t f, const Farbe& q, const Farbe& z, float qk, float zk) {
  switch (f) {
    case 0: return 0;
    case 1: return 1;
    case 2: return qk;
    case 3: return 1 - qk;
    case 4: return q.a;
    case 5: return 1 - q.a;
    case 6: return zk;
    case 7: return 1 - zk;
    case 8: return z.a;
    case 9: return 1 - z.a;
    default: return 1;
  }
}

std::uint8_t Speichere(float x) {
  return static_cast<std::uint8_t>(std::floor(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f));
}

// The fragment at (u, v) blended into the BGRA8 pixel p.
void Mische(std::uint8_t* p, const Zeichnung& z, float u, float v) {
  const auto& m = z.mischung;
  Farbe s = Pixel(z, u, v);
  if (m.an) {
    constexpr float n = 1.0f / 255.0f;
    const Farbe d{p[2] * n, p[1] * n, p[0] * n, p[3] * n};
    auto kanal = [&](float sk, float dk) {
      return sk * Faktor(m.quelleRgb, s, d, sk, dk) + dk * Faktor(m.zielRgb, s, d, sk, dk);
    };
    const float a = s.a * Faktor(m.quelleAlpha, s, d, s.a, d.a) + d.a * Faktor(m.zielAlpha, s, d, s.a, d.a);
    s = {kanal(s.r, d.r), kanal(s.g, d.g), kanal(s.b, d.b), a};
  }
  p[0] = Speichere(s.b);
  p[1] = Speichere(s.g);
  p[2] = Speichere(s.r);
  p[3] = Speichere(s.a);
}

void ZeichnePixel(std::uint32_t& ziel, const Zeichnung& z, double tx, double ty) {
  const float* q = z.ecke.data() + 4;
  Mische(reinterpret_cast<std::uint8_t*>(&ziel), z, q[0] + (q[2] - q[0]) * static_cast<float>(tx),
         q[1] + (q[3] - q[1]) * static_cast<float>(ty));
}

// Whether the draw maps each covered pixel centre onto one texel centre of a BGRA8
// texture at opacity 1: whole-pixel corners, one texel per pixel, no mirroring.
bool Deckungsgleich(const TexturDaten& ziel, const Zeichnung& z, double ax, double bx, double ay, double by) {
  const TexturDaten& t = *z.textur0;
  const float* q = z.ecke.data() + 4;
  if (t.format != FormatBgra8 || z.pixel[8] != 1.0f || z.pixel[9] >= 0.5f || ziel.format != FormatBgra8) return false;
  if (ax != std::floor(ax) || ay != std::floor(ay) || bx <= ax || by <= ay) return false;
  const double u0 = double(q[0]) * t.breite, u1 = double(q[2]) * t.breite;
  const double v0 = double(q[1]) * t.hoehe, v1 = double(q[3]) * t.hoehe;
  if (u0 != std::floor(u0) || v0 != std::floor(v0) || u1 - u0 != bx - ax || v1 - v0 != by - ay) return false;
  // Every texel read lies inside the texture (the clamp never acts).
  return u0 >= 0 && v0 >= 0 && u1 <= t.breite && v1 <= t.hoehe;
}

}  // namespace

int BytesJePixel(std::uint64_t format) {
  switch (format) {
    case FormatBgra8: return 4;
    case FormatRg8: return 2;
    case FormatR8: return 1;
    default: return 0;
  }
}

void Vermerke(TexturDaten& t, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  constexpr std::size_t Gemerkt = 32;  // a few frames of a window's rectangles
  t.geschrieben.push_back({++t.stand, x0, y0, x1, y1});
  if (t.geschrieben.size() > Gemerkt) {
    t.vergessenBis = t.geschrieben.front().stand;
    t.geschrieben.erase(t.geschrieben.begin());
  }
  t.kopieVon.reset();
}

void Loesche(TexturDaten& ziel, const std::array<double, 4>& farbe, bool ueberschrieben) {
  Vermerke(ziel, 0, 0, ziel.breite, ziel.hoehe);
  const std::uint8_t r = Speichere(static_cast<float>(farbe[0])), g = Speichere(static_cast<float>(farbe[1])),
                     b = Speichere(static_cast<float>(farbe[2])), a = Speichere(static_cast<float>(farbe[3]));
  std::array<std::uint8_t, 4> px{};
  switch (ziel.format) {
    case FormatBgra8: px = {b, g, r, a}; break;
    case FormatRg8: px = {r, g, 0, 0}; break;
    default: px = {r, 0, 0, 0}; break;
  }
  ziel.null = std::all_of(px.begin(), px.begin() + ziel.bpp, [](std::uint8_t v) { return v == 0; });
  if (ziel.null) {
    // A draw that writes every byte over a cleared target follows: the bytes it replaces
    // need not be zeroed first (a window's frame is a clear and one such copy).
    if (!ueberschrieben) std::fill(ziel.bytes.begin(), ziel.bytes.end(), std::uint8_t{0});
    return;
  }
  // One row, then copies of it.
  const std::size_t zeile = static_cast<std::size_t>(ziel.breite) * static_cast<std::size_t>(ziel.bpp);
  for (std::size_t i = 0; i < zeile; i += static_cast<std::size_t>(ziel.bpp))
    std::copy_n(px.begin(), ziel.bpp, ziel.bytes.begin() + static_cast<std::ptrdiff_t>(i));
  for (std::size_t y = 1; y < static_cast<std::size_t>(ziel.hoehe); ++y)
    std::memcpy(&ziel.bytes[y * zeile], ziel.bytes.data(), zeile);
}

namespace {

// Where a draw lands: the rectangle's corners in target pixels and the covered pixel
// centres [x0, x1) × [y0, y1), clipped to the viewport and the target.
struct Lage {
  double ax = 0, bx = 0, ay = 0, by = 0;
  std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool leer = true;  // nothing covered
};

// Empty text and the place when the draw can run; otherwise why it cannot.
std::string Pruefe(const TexturDaten& ziel, const Zeichnung& z, Lage& l) {
  if (z.primitiv != DreiecksStreifen || z.anfang != 0 || z.anzahl != 4)
    return "Das Programm zeichnet einen Dreiecksstreifen aus vier Ecken.";
  if (!z.textur0 || !z.textur1) return "Dem Pixelschritt fehlt eine Textur.";
  if (ziel.format != FormatBgra8 || z.mischung.format != FormatBgra8)
    return "Das Renderziel und die Pipeline brauchen das Format BGRA8Unorm.";
  if (!(ziel.nutzung & NutzungZiel)) return "Die Textur ist kein Renderziel.";
  // Vertex stage: corner e = (i & 1, i >> 1) between the rectangle's two corners.
  const float* werte = z.ecke.data();
  const auto& f = z.feld;
  l.ax = (werte[0] + 1.0) * 0.5 * f.breite + f.x, l.bx = (werte[2] + 1.0) * 0.5 * f.breite + f.x;
  l.ay = (1.0 - werte[1]) * 0.5 * f.hoehe + f.y, l.by = (1.0 - werte[3]) * 0.5 * f.hoehe + f.y;
  l.leer = true;
  if (!std::isfinite(l.ax) || !std::isfinite(l.bx) || !std::isfinite(l.ay) || !std::isfinite(l.by) || l.ax == l.bx ||
      l.ay == l.by)
    return {};
  const double links = std::max({std::min(l.ax, l.bx), f.x, 0.0});
  const double rechts = std::min({std::max(l.ax, l.bx), f.x + f.breite, static_cast<double>(ziel.breite)});
  const double oben = std::max({std::min(l.ay, l.by), f.y, 0.0});
  const double unten = std::min({std::max(l.ay, l.by), f.y + f.hoehe, static_cast<double>(ziel.hoehe)});
  if (links >= rechts || oben >= unten) return {};
  l.x0 = static_cast<std::int32_t>(std::ceil(links - 0.5)), l.x1 = static_cast<std::int32_t>(std::ceil(rechts - 0.5));
  l.y0 = static_cast<std::int32_t>(std::ceil(oben - 0.5)), l.y1 = static_cast<std::int32_t>(std::ceil(unten - 0.5));
  l.leer = false;
  return {};
}

bool QuelleUeber(const Mischung& m) {
  return m.an && m.quelleRgb == 1 && m.zielRgb == 5 && m.quelleAlpha == 1 && m.zielAlpha == 5;
}

}  // namespace

bool UeberschreibtGanz(const TexturDaten& ziel, const Zeichnung& z) {
  Lage l;
  if (!Pruefe(ziel, z, l).empty() || l.leer || z.textur0.get() == &ziel) return false;
  if (l.x0 != 0 || l.y0 != 0 || l.x1 != ziel.breite || l.y1 != ziel.hoehe) return false;
  return Deckungsgleich(ziel, z, l.ax, l.bx, l.ay, l.by) && (QuelleUeber(z.mischung) || !z.mischung.an);
}

std::string FuehrePassAus(TexturDaten& ziel, bool loeschen, const std::array<double, 4>& farbe,
                          const std::vector<Zeichnung>& zeichnungen) {
  const bool transparent = farbe[0] == 0 && farbe[1] == 0 && farbe[2] == 0 && farbe[3] == 0;
  const bool ganz = !zeichnungen.empty() && UeberschreibtGanz(ziel, zeichnungen.front());
  // The whole of a texture of the same size, once it is cleared: afterwards the target
  // holds exactly the source's bytes.
  const TexturDaten* quelle = ganz ? zeichnungen.front().textur0.get() : nullptr;
  const bool kopie = loeschen && transparent && zeichnungen.size() == 1 && quelle && quelle->breite == ziel.breite &&
                     quelle->hoehe == ziel.hoehe && quelle->bpp == ziel.bpp;
  if (kopie && ziel.kopieVon.lock().get() == quelle && quelle->vergessenBis <= ziel.kopieStand) {
    const auto zeile = static_cast<std::size_t>(ziel.breite) * 4;
    std::vector<TexturDaten::Schreiben> neu;
    for (const auto& s : quelle->geschrieben)
      if (s.stand > ziel.kopieStand) neu.push_back(s);
    for (const auto& s : neu) {
      Vermerke(ziel, s.x0, s.y0, s.x1, s.y1);
      for (std::int32_t y = s.y0; y < s.y1; ++y)
        std::memcpy(&ziel.bytes[static_cast<std::size_t>(y) * zeile + static_cast<std::size_t>(s.x0) * 4],
                    &quelle->bytes[static_cast<std::size_t>(y) * zeile + static_cast<std::size_t>(s.x0) * 4],
                    static_cast<std::size_t>(s.x1 - s.x0) * 4);
    }
    ziel.null = quelle->null;
  } else {
    if (loeschen) Loesche(ziel, farbe, ganz);
    for (const auto& z : zeichnungen)
      if (std::string f = FuehreAus(ziel, z); !f.empty()) return f;
  }
  if (kopie) {
    ziel.kopieVon = zeichnungen.front().textur0;
    ziel.kopieStand = quelle->stand;
  }
  return {};
}

std::string FuehreAus(TexturDaten& ziel, const Zeichnung& z) {
  Lage l;
  if (std::string f = Pruefe(ziel, z, l); !f.empty()) return f;
  if (l.leer) return {};
  Vermerke(ziel, l.x0, l.y0, l.x1, l.y1);
  const double ax = l.ax, bx = l.bx, ay = l.ay, by = l.by;
  const std::int32_t x0 = l.x0, x1 = l.x1, y0 = l.y0, y1 = l.y1;
  const float* q = z.ecke.data() + 4;
  const auto& m = z.mischung;
  if (Deckungsgleich(ziel, z, ax, bx, ay, by)) {
    // Texel centres on pixel centres at opacity 1: the filter reads each texel as it is,
    // and source-over leaves the source where the destination is transparent or the
    // source opaque; only the other pixels take the float path below.
    const auto dx = static_cast<std::int64_t>(std::lround(q[0] * z.textur0->breite - ax));
    const auto dy = static_cast<std::int64_t>(std::lround(q[1] * z.textur0->hoehe - ay));
    const bool quelleUeber = QuelleUeber(m);
    const bool leer = ziel.null;
    ziel.null = false;
    if (leer && (quelleUeber || !m.an)) {
      // Over a transparent target source-over leaves the source: whole rows at once.
      for (std::int32_t y = y0; y < y1; ++y)
        std::memcpy(&ziel.bytes[(static_cast<std::size_t>(y) * static_cast<std::size_t>(ziel.breite) + x0) * 4],
                    &z.textur0->bytes[(static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(z.textur0->breite) +
                                       static_cast<std::size_t>(x0 + dx)) * 4],
                    static_cast<std::size_t>(x1 - x0) * 4);
      return {};
    }
    for (std::int32_t y = y0; y < y1; ++y) {
      const auto* s = reinterpret_cast<const std::uint32_t*>(z.textur0->bytes.data()) +
                      (y + dy) * z.textur0->breite + dx;
      auto* d = reinterpret_cast<std::uint32_t*>(ziel.bytes.data()) + static_cast<std::int64_t>(y) * ziel.breite;
      for (std::int32_t x = x0; x < x1; ++x) {
        const std::uint32_t sp = s[x], dp = d[x];
        if (!m.an || dp == 0 || (sp >> 24) == 0xFF) {
          d[x] = sp;
          continue;
        }
        if (quelleUeber && sp == 0) continue;  // adds zero, keeps the destination
        ZeichnePixel(d[x], z, (x + 0.5 - ax) / (bx - ax), (y + 0.5 - ay) / (by - ay));
      }
    }
    return {};
  }
  ziel.null = false;
  for (std::int32_t y = y0; y < y1; ++y) {
    const float ty = static_cast<float>((y + 0.5 - ay) / (by - ay));
    const float v = q[1] + (q[3] - q[1]) * ty;
    std::uint8_t* zeile = &ziel.bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(ziel.breite) * 4];
    for (std::int32_t x = x0; x < x1; ++x) {
      Mische(zeile + static_cast<std::size_t>(x) * 4, z, q[0] + (q[2] - q[0]) * static_cast<float>((x + 0.5 - ax) / (bx - ax)), v);
    }
  }
  return {};
}

std::uint64_t Fingerabdruck(std::string_view quelle) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto nimm = [&](unsigned char c) {
    h ^= c;
    h *= 0x100000001b3ull;
  };
  bool luecke = false, begonnen = false;
  for (std::size_t i = 0; i < quelle.size(); ++i) {
    const char c = quelle[i];
    if (c == '/' && i + 1 < quelle.size() && quelle[i + 1] == '/') {
      while (i < quelle.size() && quelle[i] != '\n') ++i;
      luecke = true;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      luecke = true;
      continue;
    }
    if (luecke && begonnen) nimm(' ');
    luecke = false;
    begonnen = true;
    nimm(static_cast<unsigned char>(c));
  }
  return h;
}

}  // namespace ostrel::plattform::metal
