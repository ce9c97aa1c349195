#pragma once
// The lossy half of the JPEG XL decoder: VarDCT frames (transforms, dequantisation
// matrices, coefficients), XYB to output colour, patches, noise, the restoration
// filters and upsampling. One .cpp per stage; this header joins them.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "imaging/jpegxl/jxl_bitstrom_intern.h"
#include "imaging/jpegxl/jxl_entropie_intern.h"
#include "imaging/jpegxl/jxl_kopf_intern.h"
#include "imaging/jpegxl/jxl_modular_intern.h"
#include "imaging/jpegxl/jxl_rahmenkopf_intern.h"

namespace ostrel::imaging {

using JpegXlEbene = std::vector<float>;

// The pages of a picture's large buffers: asked for as huge pages before they are first
// touched (a 12 MP photo's planes fault in 2 MB at a time instead of 4 kB: about a fifth
// of its decode was the kernel's page faults), and a plane's front given back once it is
// never read again.
class JpegXlSeiten {
 public:
  JpegXlSeiten() = delete;
  // Room for n values, reserved (not touched) and advised as huge pages.
  template <class T>
  static void Reserviere(std::vector<T>& v, std::size_t n) {
    v.reserve(n);
    Gross(v.data(), n * sizeof(T));
  }
  static void Gross(void* daten, std::size_t bytes) noexcept;
  // Hands the whole pages from where the last call stopped (`frei`, an address) to `bytes`
  // from the plane's start back to the system, once a megabyte has gathered; they
  // read as zeros afterwards, so only for a plane never read there again that no one
  // else holds.
  static void GibZurueck(void* ebene, std::size_t bytes, std::uintptr_t& frei) noexcept;
};

// The edge rule of every filter here: reflect until inside (-1 reads 0, n reads n - 1).
inline std::int64_t Spiegel(std::int64_t a, std::int64_t n) {
  while (a < 0 || a >= n) a = a < 0 ? -a - 1 : 2 * n - a - 1;
  return a;
}

// A saved frame that later frames blend onto or copy patches from.
struct JpegXlReferenz {
  std::int32_t Breite = 0, Hoehe = 0;
  std::vector<std::shared_ptr<const JpegXlEbene>> Farbe;
  std::vector<std::shared_ptr<const JpegXlEbene>> Zusatz;
  bool VorFarbtransformation = false;
  bool operator==(const JpegXlReferenz&) const = default;
};

using Matrix3 = std::array<double, 9>;
using Vektor3 = std::array<double, 3>;

class JpegXlFarbe {
 public:
  JpegXlFarbe() = delete;
  static void XybNachLinear(std::vector<JpegXlEbene>& ebenen, std::size_t anzahl, const JpegXlImageInfo& info);
  static void LinearSrgbNachZiel(std::vector<JpegXlEbene>& ebenen, std::size_t anzahl, const JpegXlFarbkodierung& k);
  // The matrix LinearSrgbNachZiel applies, none where the encoding is sRGB's.
  static std::optional<Matrix3> ZielMatrix(const JpegXlFarbkodierung& k);
  static std::vector<JpegXlEbene> LinearSrgbNachIcc(const std::vector<JpegXlEbene>& ebenen, std::size_t anzahl,
                                                    std::span<const std::uint8_t> profil, std::int32_t farbkanaele);
  static std::array<float, 3> Leuchtdichte(const JpegXlFarbkodierung& k);
  static float Kodiere(const JpegXlFarbkodierung& k, float wert, float zielhelligkeit);
  // Kodiere over a whole plane, the transfer chosen once.
  static void KodiereEbene(const JpegXlFarbkodierung& k, float* werte, std::size_t n, float zielhelligkeit);
  static float MitVorzeichen(float (*f)(float), float wert);
  static float Pq(float wert);
  static float Hlg(float wert);
  class SrgbKodierer {
   public:
    // The curve of the built-in source profile (a gamma of 563/256), so that its
    // forward transform gives back the linear value handed in.
    static double Kodiere(double wert);
  };
  // The output sample of an encoded colour value: what the frame loop's quantisation
  // makes of it (0 for NaN and below, the maximum from 1 on, else rounded half up).
  static std::int32_t Stufe(float wert, float hoechst) noexcept {
    if (!(wert > 0)) return 0;
    if (wert >= 1) return static_cast<std::int32_t>(hoechst);
    return static_cast<std::int32_t>(wert * hoechst + 0.5f);
  }
  // Stufe(Kodiere(x)) of a linear value x without a power per sample: that step
  // function rises with x, so it is the number of thresholds at or below x, each the
  // least float giving its sample, found by bisection over the floats in [0, 4) and
  // checked sample by sample on a window around it. Values outside [0, 4) are
  // computed as they are.
  class Stufentabelle {
   public:
    // None where a check fails (the caller then computes every sample).
    static std::optional<Stufentabelle> Baue(const JpegXlFarbkodierung& k, float zielhelligkeit, std::int32_t bits);
    std::int32_t Wert(float linear) const noexcept {
      std::uint32_t b;
      std::memcpy(&b, &linear, 4);
      if (b >= kBisBits) return Direkt(linear);  // negative (-0 too), from 4 on, NaN
      std::int32_t s = start_[b >> kVerschiebung];
      while (s < hoechst_ && linear >= schwelle_[static_cast<std::size_t>(s)]) ++s;
      return s;
    }
    std::int32_t Direkt(float linear) const noexcept { return Stufe(Kodiere(k_, linear, ziel_), static_cast<float>(hoechst_)); }
    // Wert of n values, eight at a time in AVX2 lanes where the processor has them.
    void Werte(const float* linear, std::size_t n, std::int32_t* aus) const noexcept;

   private:
    static constexpr std::uint32_t kBisBits = 0x40800000;  // 4.0f
    static constexpr int kVerschiebung = 16;  // a start entry per 65,536 floats
    JpegXlFarbkodierung k_;
    float ziel_ = 255;
    std::int32_t hoechst_ = 255;
    std::vector<float> schwelle_;       // [s]: the least x giving sample s + 1 (4 where none below 4 does)
    std::vector<std::int32_t> start_;   // the sample of the least float of each bucket
  };
  static Matrix3 RgbNachXyz(const std::array<std::pair<float, float>, 3>& primaer, double wx, double wy);
  static Matrix3 Bradford(double sx, double sy, double tx, double ty);
  static Matrix3 Invertiere(const Matrix3& m);
  static Matrix3 Mal(const Matrix3& a, const Matrix3& b);
  static Vektor3 Mal(const Matrix3& a, const Vektor3& v);
};

class JpegXlAcStrategy {
 public:
  JpegXlAcStrategy() = delete;
  struct Art {
    std::int32_t Cx, Cy, Eimer, Matrix;
  };
  static const Art& Von(std::int32_t strategie);
  static constexpr std::int32_t OrderSize = 393984;
  static std::int32_t OrderOffset(std::int32_t eimer, std::int32_t kanal);
  static std::vector<std::int32_t> NaturalOrder(std::int32_t strategie);
};

class JpegXlDct {
 public:
  JpegXlDct() = delete;
  static void TransformToPixels(std::int32_t strategie, const float* koeff, std::size_t anzahl, float* aus,
                                std::size_t versatz, std::size_t schritt);
  static void LowestFrequenciesFromDc(std::int32_t strategie, const JpegXlEbene& lf, std::size_t index,
                                      std::size_t schritt, float* koeff, std::size_t anzahl);
  static bool IsTransposed(std::int32_t strategie);
  static const float* Matrix(std::int32_t n);
  static void Idct2D(const float* koeff, std::size_t anzahl, std::int32_t zeilen, std::int32_t spalten,
                     bool transponiert, float* aus, std::size_t versatz, std::size_t schritt);
  static void ForwardScaled(const float* quelle, std::int32_t n, float* ziel, std::size_t laenge);
  static float Mittelungsfaktor(std::int32_t i, std::int32_t n);
  static void Identitaet(const float* c, std::size_t anzahl, float* aus, std::size_t versatz, std::size_t schritt);
  static void Dct2(const float* c, std::size_t anzahl, float* aus, std::size_t versatz, std::size_t schritt);
  static void Dct2Stufe(float* block, std::int32_t n);
  static void Dct4(const float* c, std::size_t anzahl, float* aus, std::size_t versatz, std::size_t schritt);
  static void Dct4X8(const float* c, std::size_t anzahl, float* aus, std::size_t versatz, std::size_t schritt);
  static void Dct8X4(const float* c, std::size_t anzahl, float* aus, std::size_t versatz, std::size_t schritt);
  static void Afv(std::int32_t variante, const float* c, std::size_t anzahl, float* aus, std::size_t versatz,
                  std::size_t schritt);
};

class JpegXlQuantMatrices {
 public:
  // (width, height, kind) -> three sample arrays X, Y, B.
  using RohRueckruf = std::function<std::array<std::vector<std::int32_t>, 3>(std::int32_t, std::int32_t, std::int32_t)>;
  struct Kodierung {
    std::array<std::vector<float>, 3> Parameter, Baender, Baender4x4, Multiplikatoren;
    std::array<std::vector<std::int32_t>, 3> Rohtabelle;
    std::int32_t Modus = 6;
    float Nenner = 1;
    bool IstVorgabe = false;  // the kind's default: its multipliers come from Vorgegeben
  };
  std::array<std::array<std::vector<float>, 3>, 17> Tabellen;

  static JpegXlQuantMatrices Read(JpegXlBitReader& r, const RohRueckruf& roh);
  // As Read, but a frame of defaults only shares the process's one set.
  static std::shared_ptr<const JpegXlQuantMatrices> ReadGeteilt(JpegXlBitReader& r, const RohRueckruf& roh);
  // Every kind's default multipliers, computed on first use and then only read.
  static const std::shared_ptr<const JpegXlQuantMatrices>& Vorgegeben();
  static Kodierung LiesKodierung(JpegXlBitReader& r, std::int32_t art, const RohRueckruf& roh);
  static std::array<std::vector<float>, 3> LiesF16(JpegXlBitReader& r, std::int32_t anzahl, float faktor);
  static std::array<std::vector<float>, 3> LiesBaender(JpegXlBitReader& r);
  static Kodierung Vorgabe(std::int32_t art);
  static std::array<std::vector<float>, 3> Berechne(const Kodierung& k, std::int32_t art);
  static std::vector<float> Bandwerte(const std::vector<float>& baender);
  static std::vector<float> Gewichte(std::int32_t zeilen, std::int32_t spalten, const std::vector<float>& baender);
  static float Interpolate(const std::vector<float>& werte, float pos, float hoechst);
  static void Dct2Gewichte(float* w, const std::vector<float>& p);
  static void AfvGewichte(float* w, const std::vector<float>& p, const std::vector<float>& g4x8,
                          const std::vector<float>& g4x4);
  static std::pair<std::int32_t, std::int32_t> Groesse(std::int32_t art);  // (rx, ry)
};

class JpegXlRestoration {
 public:
  JpegXlRestoration() = delete;
  static void Gaborish(std::vector<JpegXlEbene>& ebenen, std::int32_t breite, std::int32_t hoehe,
                       std::size_t schritt, const std::array<float, 6>& gewichte);
  static std::vector<float> Sigma(const JpegXlLoopFilter& lf, std::int32_t bx, std::int32_t by,
                                  const std::vector<std::int32_t>& hfMul, const std::vector<std::int32_t>& anfang,
                                  const std::vector<std::uint8_t>& schaerfe, std::int32_t globalScale);
  static void Epf(std::vector<JpegXlEbene>& ebenen, std::int32_t breite, std::int32_t hoehe, std::size_t schritt,
                  const std::vector<float>& sigma, std::size_t sigmaSchritt, const JpegXlLoopFilter& lf,
                  std::int32_t stufe);
  // The filters over planes whose rows arrive from the top (a frame's groups row by
  // row): Weiter(bereit) is told that rows [0, bereit) hold their input (bereit = the
  // height: all of them) and filters, in place, every row whose neighbours below are
  // there; it returns the rows done. Rows above that are never read again. The whole
  // plane functions above are one Weiter over all rows.
  class GaborishZeilen {
   public:
    // A null plane is left alone.
    GaborishZeilen(std::array<float*, 3> ebenen, std::int32_t breite, std::int32_t hoehe, std::size_t schritt,
                   const std::array<float, 6>& gewichte);
    std::int32_t Weiter(std::int32_t bereit);

   private:
    std::array<float*, 3> p_;
    std::int32_t breite_, hoehe_;
    std::size_t schritt_;
    std::array<float, 6> gewichte_;
    std::array<std::vector<float>, 3> vorige_, aktuelle_;
    std::int32_t y_ = 0;
  };
  class EpfZeilen {
   public:
    // sigma and lf are read until the last Weiter.
    EpfZeilen(std::array<float*, 3> ebenen, std::int32_t breite, std::int32_t hoehe, std::size_t schritt,
              const std::vector<float>& sigma, std::size_t sigmaSchritt, const JpegXlLoopFilter& lf,
              std::int32_t stufe);
    std::int32_t Weiter(std::int32_t bereit);

   private:
    std::array<float*, 3> p_;
    std::int32_t breite_, hoehe_;
    std::size_t schritt_;
    const std::vector<float>& sigma_;
    std::size_t sigmaSchritt_;
    const JpegXlLoopFilter& lf_;
    std::int32_t stufe_;
    std::vector<float> ring_, neu_;
    std::int32_t y_ = 0;
  };
  // Gaborish and the edge-preserving filter's passes as the loop filter asks, one behind
  // the other over arriving rows (each pass as far as the one before lets it).
  class Kette {
   public:
    Kette(std::array<float*, 3> ebenen, std::int32_t breite, std::int32_t hoehe, std::size_t schritt,
          const JpegXlLoopFilter& lf, std::vector<float> sigma, std::size_t sigmaSchritt);
    Kette(const Kette&) = delete;
    Kette& operator=(const Kette&) = delete;
    std::int32_t Weiter(std::int32_t bereit);

   private:
    std::vector<float> sigma_;
    std::optional<GaborishZeilen> gaborish_;
    std::vector<std::unique_ptr<EpfZeilen>> epf_;
  };
};

class JpegXlUpsampling {
 public:
  JpegXlUpsampling() = delete;
  static JpegXlEbene Upsample(const JpegXlEbene& quelle, std::int32_t breite, std::int32_t hoehe, std::size_t schritt,
                              std::int32_t faktor, std::int32_t ausBreite, std::int32_t ausHoehe,
                              const std::array<std::vector<float>, 3>* gewichte);
  static std::vector<float> BaueKern(const float* gewichte, std::int32_t faktor);
};

class JpegXlPatches {
 public:
  struct Quelle {
    std::int32_t Ref = 0, X0 = 0, Y0 = 0, W = 0, H = 0;
    bool operator==(const Quelle&) const = default;
  };
  struct Mischung {
    std::int32_t Modus = 0, Deckkraft = 0;
    bool Begrenzen = false;
    bool operator==(const Mischung&) const = default;
  };
  struct Flicken {
    Quelle Q;
    std::int32_t X = 0, Y = 0;
    std::vector<Mischung> Mischungen;
    bool operator==(const Flicken&) const = default;
  };
  std::vector<Flicken> Liste;

  static JpegXlPatches Read(JpegXlBitReader& r, std::int32_t breite, std::int32_t hoehe, std::int32_t zusatz,
                            const std::array<JpegXlReferenz, 4>& referenzen);
  static void Apply(const JpegXlPatches& p, std::vector<JpegXlEbene>& farbe, std::vector<JpegXlEbene>& zusatz,
                    std::int32_t breite, const std::array<JpegXlReferenz, 4>& referenzen);
  static void Mische(const Mischung& m, std::vector<JpegXlEbene*>& ziel, std::size_t zi,
                     const std::vector<const JpegXlEbene*>& quelle, std::size_t qi,
                     const std::vector<JpegXlEbene>& rahmenZusatz, const JpegXlReferenz& ref);
};

class JpegXlNoise {
 public:
  JpegXlNoise() = delete;
  static std::array<float, 8> Read(JpegXlBitReader& r);
  static void Apply(std::vector<JpegXlEbene>& farbe, std::int32_t breite, std::int32_t hoehe,
                    const std::array<float, 8>& param, std::int32_t gruppe, std::uint32_t saat1, std::uint32_t saat2,
                    float xFaktor, float bFaktor);
  static float Staerke(const std::array<float, 8>& param, float intensitaet);
  static float BitsNachFloat(const std::array<std::uint64_t, 8>& stapel, std::int32_t k);
  class Xorshift128Plus {
   public:
    Xorshift128Plus(std::uint32_t s1, std::uint32_t s2, std::uint32_t s3, std::uint32_t s4);
    void Fill(std::array<std::uint64_t, 8>& stapel);
    static std::uint64_t SplitMix64(std::uint64_t z);

   private:
    std::array<std::uint64_t, 8> s0_{}, s1_{};
  };
  // One row of a group's random plane: floor(breite / 16) + 1 batches drawn.
  static void FuelleZeile(Xorshift128Plus& rng, float* zeile, std::int32_t breite);
};

class JpegXlVarDct {
 public:
  JpegXlImageInfo Bildinfo;
  JpegXlFrameHeader Rahmenkopf;
  JpegXlFrameDimensions Abmessungen;
  JpegXlModularFrame ModularRahmen;
  std::array<float, 3> DcQuant = {1.0f / 4096, 1.0f / 512, 1.0f / 256};
  std::array<std::vector<std::int32_t>, 3> DcSchwellen;
  std::vector<std::int32_t> QfSchwellen;
  std::vector<std::uint8_t> BlockKontextTabelle;
  std::vector<std::int32_t> Strategie, Anfangsblock, HfMul;
  std::vector<std::uint8_t> Schaerfe, DcKontext;
  std::vector<std::int8_t> XAusY, BAusY;
  std::array<JpegXlEbene, 3> DcEbenen;
  std::array<std::int32_t, 3> DcBreiten{};
  // With one pass a group's coefficients are transformed as soon as the group is read,
  // so they are held for one group at a time (KoeffX0/KoeffY0 its first sample, KoeffSchritt
  // its row); with several passes each adds to the last, so they span the frame.
  std::array<std::vector<std::int32_t>, 3> Koeffizienten;
  std::array<std::int32_t, 3> KoeffBreiten{}, KoeffHoehen{};
  std::array<std::int32_t, 3> KoeffSchritt{}, KoeffX0{}, KoeffY0{};
  bool Gruppenweise = false;
  // Set before the pass groups are read (one pass only): the planes are then made
  // untouched (only rows written cost memory) and stay here, and after each row of
  // groups this is told the planes, their row length and how many rows are final, so the
  // rows behind can be filtered and made into samples (and their pages given back)
  // while the groups below are read. Reconstruct is then not called.
  std::function<void(const std::array<float*, 3>& ebenen, std::size_t schritt, std::int32_t bereit)> Bandweise;
  std::shared_ptr<const JpegXlQuantMatrices> Matrizen;
  std::vector<std::vector<std::int32_t>> Reihenfolgen;
  std::vector<std::shared_ptr<const JpegXlAnsCode>> Histogramme;
  std::int32_t GlobalScale = 1, QuantLf = 1;
  std::int32_t AnzahlBlockKontexte = 15, AnzahlDcKontexte = 1;
  float ColourFactor = 84, BaseCorrelationX = 0, BaseCorrelationB = 1;
  std::int32_t XFactorLf = 0, BFactorLf = 0;
  std::int32_t BloeckeX = 0, BloeckeY = 0, KachelnX = 0;
  std::int32_t AnzahlHistogramme = 1;
  bool DcAusRahmen = false;

  bool Ist444() const noexcept;
  float DcFaktorX() const noexcept { return BaseCorrelationX + static_cast<float>(XFactorLf) / ColourFactor; }
  float DcFaktorB() const noexcept { return BaseCorrelationB + static_cast<float>(BFactorLf) / ColourFactor; }

  static std::unique_ptr<JpegXlVarDct> ReadGlobal(JpegXlBitReader& r, const JpegXlImageInfo& info,
                                                  const JpegXlFrameHeader& h, const JpegXlFrameDimensions& d,
                                                  const std::array<float, 3>& dcQuant,
                                                  const std::function<JpegXlModularFrame()>& modularGlobal,
                                                  const std::vector<std::shared_ptr<const JpegXlEbene>>* lfEbenen);
  void ReadDcGroup(JpegXlBitReader& r, std::int32_t index);
  void ReadAcGlobal(JpegXlBitReader& r);
  void ReadPassGroup(JpegXlBitReader& r, std::int32_t pass, std::int32_t gruppe);
  std::pair<std::vector<JpegXlEbene>, std::size_t> Reconstruct();
  // Coefficients held for the whole frame, as several passes need (and LiesBlock alone).
  void KoeffizientenUeberDenRahmen();

  static std::vector<std::int32_t> LiesReihenfolgen(JpegXlBitReader& r, std::uint32_t benutzt);
  std::int32_t BlockKontext(std::int32_t dcKontext, std::int32_t hfMul, std::int32_t eimer, std::int32_t kanal) const;
  void LiesBlock(JpegXlBitReader& r, JpegXlAnsReader& ans, std::int32_t strategie, std::int32_t kanal,
                 std::int32_t bx, std::int32_t by, std::int32_t fx, std::int32_t fy, std::vector<std::int32_t>& nz,
                 std::int32_t nzBreite, std::int32_t nzHoehe, std::int32_t dcKontext, std::int32_t hfMul,
                 std::int32_t histVersatz, const std::vector<std::int32_t>& reihenfolge, std::int32_t verschiebung);
  static std::int32_t Pruefe(std::int64_t kontext, const JpegXlAnsCode& code);

  JpegXlVarDct(const JpegXlImageInfo& info, const JpegXlFrameHeader& h, const JpegXlFrameDimensions& d);

 private:
  void LiesAcMetadaten(JpegXlBitReader& r, std::int32_t index, std::int32_t x0, std::int32_t y0, std::int32_t w,
                       std::int32_t h);
  void GlaetteGleichanteil();
  void BereiteEbenen();
  void RekonstruiereBloecke(std::int32_t bx0, std::int32_t by0, std::int32_t bx1, std::int32_t by1);
  struct Frei {
    void operator()(float* p) const noexcept { std::free(p); }
  };
  std::vector<JpegXlEbene> ebenen_;
  std::array<std::unique_ptr<float[], Frei>, 3> roh_;  // Bandweise's planes
  std::array<float*, 3> ziel_{};                        // the planes being written
  std::array<std::vector<float>, 3> kratz_;
  std::vector<JpegXlEbene> HochrechnenChroma(std::vector<JpegXlEbene>& ebenen) const;
};

}  // namespace ostrel::imaging
