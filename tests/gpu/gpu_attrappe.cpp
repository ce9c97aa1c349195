/*
 * Implements the GPU interfaces in plain memory, so that tests can run drawing code without a
 * graphics device and inspect the pixels. GpuAttrappe opens a device, the device creates textures
 * and window targets, and they share its Geraetezustand, which leads to one AttrappenZustand with
 * the log, the counters and the planned failures. Operations first check for disposal, may then
 * fail on request through Pruefe, and are logged once they have succeeded. Gemeinsam supplies the
 * argument checks and the clipping.
 */
#include "tests/gpu/gpu_attrappe.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/fehler.h"
#include "gpu/gemeinsam.h"
#include "gpu/gpu_fehler.h"

namespace ostrel::gpu::test {

namespace {

// Indexed with the numeric value of Schritt, so the order here must follow that enum.
const char* const SchrittNamen[] = {"Oeffnen", "NeueTextur", "NeuesZiel", "Schreibe",
                                    "Groesse", "Beginne",    "Zeichne",   "Zeige"};

// Shared by a device and what it created. Disposing the device sets the flag here, and its
// textures and targets then refuse further use even though they still exist.
struct Geraetezustand {
  std::shared_ptr<AttrappenZustand> gemeinsam;
  bool entsorgt = false;
};

void PruefeGeraet(const Geraetezustand& g) {
  if (g.entsorgt) throw ObjektEntsorgt("IGpuGeraet");
}

std::string Text(const GpuRechteck& r) {
  // Fractions are cut off, not rounded: 2.75 appears as 2 in the log. Tests that need exact
  // rectangles find them in Zeichnungen.
  return "(" + std::to_string(int(r.X)) + ", " + std::to_string(int(r.Y)) + ", " + std::to_string(int(r.Breite)) +
         ", " + std::to_string(int(r.Hoehe)) + ")";
}

class Textur final : public IGpuTextur {
 public:
  Textur(std::shared_ptr<Geraetezustand> g, std::int32_t b, std::int32_t h, GpuFormat f)
      : geraet_(std::move(g)), breite_(b), hoehe_(h), format_(f), nummer_(++geraet_->gemeinsam->Texturnummer) {
    const std::size_t n = std::size_t(b) * std::size_t(h);
    // NV12 stores one byte of luma per pixel and then half as many bytes of chroma: 4 x 2 pixels
    // take 8 + 4 = 12 bytes.
    bytes_.assign(f == GpuFormat::Bgra ? n * 4 : n + n / 2, 0);
    ++geraet_->gemeinsam->OffeneTexturen;
  }
  ~Textur() override { Dispose(); }

  std::int32_t get_Breite() const noexcept override { return breite_; }
  std::int32_t get_Hoehe() const noexcept override { return hoehe_; }
  GpuFormat get_Format() const noexcept override { return format_; }
  int get_Nummer() const noexcept { return nummer_; }

  void Schreibe(std::int32_t x, std::int32_t y, std::int32_t breite, std::int32_t hoehe,
                std::span<const std::uint8_t> daten, std::int64_t zeilenlaenge) override {
    PruefeOffen();
    auto& z = *geraet_->gemeinsam;
    // Counted before the arguments are looked at, so a write that is clipped away entirely still
    // uses up one step of a planned failure.
    z.Pruefe(Schritt::Schreibe);
    std::int64_t erster, zweiter;
    // Clips x, y, breite and hoehe in place; the code below works with the clipped values. If
    // nothing is left, the call ends without a log entry.
    if (!Gemeinsam::Schreibbereich(*this, x, y, breite, hoehe, std::int64_t(daten.size()), zeilenlaenge, erster,
                                   zweiter)) {
      return;
    }
    const std::size_t pixel = format_ == GpuFormat::Bgra ? 4 : 1;
    for (std::int32_t r = 0; r < hoehe; ++r) {
      std::memcpy(&bytes_[(std::size_t(y + r) * breite_ + x) * pixel], &daten[erster + r * zeilenlaenge],
                  std::size_t(breite) * pixel);
    }
    if (format_ == GpuFormat::Nv12) {
      const std::size_t chroma = std::size_t(breite_) * hoehe_;
      for (std::int32_t r = 0; r < hoehe / 2; ++r) {
        // A chroma line covers two pixel lines, so y is halved. x is not, because one U and V pair
        // takes two bytes for two pixels: pixel 10 starts at byte 10, the fifth pair. That needs
        // an even x, which Schreibbereich enforces for NV12.
        std::memcpy(&bytes_[chroma + std::size_t(y / 2 + r) * breite_ + x], &daten[zweiter + r * zeilenlaenge],
                    std::size_t(breite));
      }
    }
    // Records the clipped rectangle, not the one requested.
    z.Hochladungen.push_back({nummer_, x, y, breite, hoehe});
    z.Protokoll.push_back("Schreibe " + std::to_string(nummer_) + " (" + std::to_string(x) + ", " +
                          std::to_string(y) + ", " + std::to_string(breite) + ", " + std::to_string(hoehe) + ")");
  }

  void Dispose() override {
    // Makes a second call harmless: the destructor calls Dispose again after an explicit one, and
    // the counter must drop once per texture.
    if (entsorgt_) return;
    entsorgt_ = true;
    --geraet_->gemeinsam->OffeneTexturen;
  }

  // Public because Ziel::Zeichne checks the texture too. The device is tested first, so after its
  // disposal the error names the device rather than the texture.
  void PruefeOffen() const {
    PruefeGeraet(*geraet_);
    if (entsorgt_) throw ObjektEntsorgt("IGpuTextur");
  }

  // Straight from the stored planes: premultiplied BGRA, or NV12 converted as the
  // backends' fragment stage does (BT.709 limited range in 8-bit fixed point).
  void Lies(std::int32_t px, std::int32_t py, float aus[4]) const {
    // Positions outside the texture read the nearest edge pixel.
    px = std::clamp(px, 0, breite_ - 1);
    py = std::clamp(py, 0, hoehe_ - 1);
    if (format_ == GpuFormat::Bgra) {
      const std::uint8_t* p = &bytes_[(std::size_t(py) * breite_ + px) * 4];
      // Memory holds B, G, R, A, while aus is filled as R, G, B, A.
      aus[0] = p[2] / 255.0f, aus[1] = p[1] / 255.0f, aus[2] = p[0] / 255.0f, aus[3] = p[3] / 255.0f;
      return;
    }
    // Clearing the lowest bit finds the U byte of the pair: pixels 4 and 5 both use byte 4, with V
    // right behind it.
    const std::size_t chroma = std::size_t(breite_) * hoehe_ + std::size_t(py / 2) * breite_ + (px & ~1);
    // Scaled by 256, so kanal divides by 255 * 256 = 65280. Luma 16 gives 0 and luma 235 gives 298
    // * 219 = 65262, practically 1, when the chroma bytes are a neutral 128.
    const int c = 298 * (bytes_[std::size_t(py) * breite_ + px] - 16);
    const int d = bytes_[chroma] - 128, e = bytes_[chroma + 1] - 128;
    auto kanal = [](int v) { return std::clamp(v / 65280.0f, 0.0f, 1.0f); };
    aus[0] = kanal(c + 459 * e), aus[1] = kanal(c - 55 * d - 136 * e), aus[2] = kanal(c + 541 * d), aus[3] = 1;
  }

 private:
  // Has to be declared before nummer_: the constructor moves its parameter in here and then draws
  // the number through this member.
  std::shared_ptr<Geraetezustand> geraet_;
  std::int32_t breite_, hoehe_;
  GpuFormat format_;
  int nummer_;
  std::vector<std::uint8_t> bytes_;
  bool entsorgt_ = false;
};

class Ziel final : public IGpuZiel {
 public:
  Ziel(std::shared_ptr<Geraetezustand> g, std::int32_t b, std::int32_t h)
      : geraet_(std::move(g)), breite_(b), hoehe_(h), bild_(std::size_t(b) * h) {
    ++geraet_->gemeinsam->OffeneZiele;
  }
  ~Ziel() override { Dispose(); }

  void Groesse(std::int32_t breite, std::int32_t hoehe) override {
    PruefeOffen();
    geraet_->gemeinsam->Pruefe(Schritt::Groesse);
    // An unchanged size keeps the picture and leaves no log entry, though it has already counted
    // as a step.
    if (breite == breite_ && hoehe == hoehe_) return;
    // Throws before the members change, so a refused size leaves the target usable at its old one.
    // An accepted one clears the picture.
    Gemeinsam::PruefeGroesse(breite, hoehe, Gemeinsam::HoechsteKante, GpuFormat::Bgra);
    breite_ = breite, hoehe_ = hoehe;
    bild_.assign(std::size_t(breite) * hoehe, 0);
    geraet_->gemeinsam->Protokoll.push_back("Groesse " + std::to_string(breite) + " " + std::to_string(hoehe));
  }

  void Beginne(GpuFarbe farbe) override {
    PruefeOffen();
    geraet_->gemeinsam->Pruefe(Schritt::Beginne);
    auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // The colour is stored as given, without multiplying it by alpha. 0.5 becomes lround(127.5) =
    // 128.
    std::fill(bild_.begin(), bild_.end(), byte(farbe.A) << 24 | byte(farbe.R) << 16 | byte(farbe.G) << 8 | byte(farbe.B));
    geraet_->gemeinsam->Protokoll.push_back("Beginne");
  }

  void Zeichne(IGpuTextur& textur, GpuRechteck quelle, GpuRechteck ziel, float deckkraft) override {
    PruefeOffen();
    // The pixels are read through Textur, so another implementation of IGpuTextur is refused.
    auto* t = dynamic_cast<Textur*>(&textur);
    if (!t) throw ArgumentFehler("Die Textur gehört nicht zu diesem Gerät.", "textur");
    t->PruefeOffen();
    auto& z = *geraet_->gemeinsam;
    z.Pruefe(Schritt::Zeichne);
    float werte[Gemeinsam::WerteAnzahl];
    // Serves here for its refusal of empty or invalid rectangles and for the limited opacity in
    // slot 8; the corner values go unused, since sampling below works from the rectangles.
    if (!Gemeinsam::Werte(t->get_Breite(), t->get_Hoehe(), breite_, hoehe_, t->get_Format() == GpuFormat::Nv12,
                          werte, quelle, ziel, deckkraft)) {
      return;
    }
    // Nearest sampling at pixel centres, premultiplied source-over, clipped to the image.
    const float a = werte[8];
    // A pixel belongs to the rectangle if its centre lies at or after the left edge and before the
    // right one. X = 10.5 with width 2 gives ceil(10) = 10 to ceil(12) = 12, so pixels 10 and 11.
    // Rectangles that share an edge therefore neither overlap nor leave a gap.
    const int x0 = std::max(0, int(std::ceil(ziel.X - 0.5f))), x1 = std::min(breite_, int(std::ceil(ziel.X + ziel.Breite - 0.5f)));
    const int y0 = std::max(0, int(std::ceil(ziel.Y - 0.5f))), y1 = std::min(hoehe_, int(std::ceil(ziel.Y + ziel.Hoehe - 0.5f)));
    for (int py = y0; py < y1; ++py) {
      const float v = quelle.Y + (py + 0.5f - ziel.Y) / ziel.Hoehe * quelle.Hoehe;
      for (int px = x0; px < x1; ++px) {
        const float u = quelle.X + (px + 0.5f - ziel.X) / ziel.Breite * quelle.Breite;
        float q[4];
        t->Lies(int(std::floor(u)), int(std::floor(v)), q);
        std::uint32_t& d = bild_[std::size_t(py) * breite_ + px];
        // Share of the old pixel that stays visible. The source colours already contain their
        // alpha, so kanal multiplies them by the opacity alone: opaque white at 0.5 over black
        // gives 0.5, stored as 128.
        const float rest = 1 - q[3] * a;
        auto kanal = [&](int schiebung, float quellwert) {
          const float alt = float((d >> schiebung) & 0xFF) / 255.0f;
          return std::uint32_t(std::lround(std::clamp(quellwert * a + alt * rest, 0.0f, 1.0f) * 255)) << schiebung;
        };
        // The lambda reads the old pixel through d, so the four channels are combined before the
        // one assignment.
        d = kanal(24, q[3]) | kanal(16, q[0]) | kanal(8, q[1]) | kanal(0, q[2]);
      }
    }
    // Keeps the rectangles and opacity as passed in, before clipping and limiting.
    z.Zeichnungen.push_back({t->get_Nummer(), quelle, ziel, deckkraft});
    z.Protokoll.push_back("Zeichne " + std::to_string(t->get_Nummer()) + " " + Text(quelle) + " " + Text(ziel));
  }

  void Zeige() override {
    PruefeOffen();
    auto& z = *geraet_->gemeinsam;
    z.Pruefe(Schritt::Zeige);
    // A copy, so later drawing does not alter what tests see as shown. The target keeps its own
    // picture as well.
    z.Gezeigt = bild_;
    z.GezeigtBreite = breite_, z.GezeigtHoehe = hoehe_;
    ++z.Gezeigte;
    z.Protokoll.push_back("Zeige");
  }

  void Dispose() override {
    if (entsorgt_) return;
    entsorgt_ = true;
    --geraet_->gemeinsam->OffeneZiele;
  }

 private:
  void PruefeOffen() const {
    PruefeGeraet(*geraet_);
    if (entsorgt_) throw ObjektEntsorgt("IGpuZiel");
  }

  std::shared_ptr<Geraetezustand> geraet_;
  std::int32_t breite_, hoehe_;
  std::vector<std::uint32_t> bild_;
  bool entsorgt_ = false;
};

class Geraet final : public IGpuGeraet {
 public:
  // Each device gets its own Geraetezustand, so disposing one leaves another device of the same
  // GpuAttrappe working, while log and counters are common to both.
  explicit Geraet(std::shared_ptr<AttrappenZustand> z) : zustand_(std::make_shared<Geraetezustand>()) {
    zustand_->gemeinsam = std::move(z);
    ++zustand_->gemeinsam->OffeneGeraete;
  }
  ~Geraet() override { Dispose(); }

  std::unique_ptr<IGpuTextur> NeueTextur(std::int32_t breite, std::int32_t hoehe, GpuFormat format) override {
    PruefeGeraet(*zustand_);
    // Checked before the planned failure is counted, so a refused size does not use up a step.
    Gemeinsam::PruefeGroesse(breite, hoehe, Gemeinsam::HoechsteKante, format);
    zustand_->gemeinsam->Pruefe(Schritt::NeueTextur);
    auto t = std::make_unique<Textur>(zustand_, breite, hoehe, format);
    zustand_->gemeinsam->Protokoll.push_back("NeueTextur " + std::to_string(t->get_Nummer()) + " " +
                                             std::to_string(breite) + " " + std::to_string(hoehe));
    return t;
  }

  std::unique_ptr<IGpuZiel> NeuesFensterziel(const GpuFenster& fenster, std::int32_t breite,
                                             std::int32_t hoehe) override {
    PruefeGeraet(*zustand_);
    // Accepts a Metal layer with a non-zero handle and nothing else; the handle is not used
    // further.
    if (fenster.get_Wirklich() != GpuFensterArt::MetalSchicht || fenster.Fenster == 0) {
      throw GpuException("Die Fensterfläche ist keine Metal-Schicht.");
    }
    Gemeinsam::PruefeGroesse(breite, hoehe, Gemeinsam::HoechsteKante, GpuFormat::Bgra);
    zustand_->gemeinsam->Pruefe(Schritt::NeuesZiel);
    zustand_->gemeinsam->Protokoll.push_back("NeuesFensterziel " + std::to_string(breite) + " " +
                                             std::to_string(hoehe));
    return std::make_unique<Ziel>(zustand_, breite, hoehe);
  }

  void Dispose() override {
    if (zustand_->entsorgt) return;
    // Textures and targets still alive stay in their counters until they are disposed themselves,
    // so a test can spot those left over.
    zustand_->entsorgt = true;
    --zustand_->gemeinsam->OffeneGeraete;
    zustand_->gemeinsam->Protokoll.push_back("Geraet entsorgt");
  }

 private:
  std::shared_ptr<Geraetezustand> zustand_;
};

}  // namespace

void AttrappenZustand::Pruefe(Schritt schritt) {
  // A reference, so the countdown carries over between calls. 0 means no failure is planned and 3
  // lets two calls pass and fails the third. It then rests at 0, and later calls succeed again.
  int& rest = ScheitertNach[int(schritt)];
  if (rest > 0 && --rest == 0) {
    Protokoll.push_back(std::string("Fehler bei ") + SchrittNamen[int(schritt)]);
    throw GpuException(std::string("Die Attrappe scheitert wie verlangt (") + SchrittNamen[int(schritt)] + ").");
  }
}

GpuAttrappe::GpuAttrappe() : zustand_(std::make_shared<AttrappenZustand>()) {}

GpuAttrappe::~GpuAttrappe() {
  // The registered function holds this, so it has to be withdrawn before the object goes away.
  for (auto s : registriert_) Gpu::Registriere(s, nullptr);
}

std::unique_ptr<IGpuGeraet> GpuAttrappe::Oeffne() {
  zustand_->Pruefe(Schritt::Oeffnen);
  zustand_->Protokoll.push_back("Oeffne");
  // The device shares ownership of the state and may outlive this object.
  return std::make_unique<Geraet>(zustand_);
}

void GpuAttrappe::Registriere(GpuSchnittstelle schnittstelle) {
  Gpu::Registriere(schnittstelle, [this] { return Oeffne(); });
  registriert_.push_back(schnittstelle);
}

}  // namespace ostrel::gpu::test
