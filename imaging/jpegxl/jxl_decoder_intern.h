#pragma once
// The steps of JpegXlDecoder::Decode: the frame loop's helpers, the float path of a
// frame and the conversion of planes into the result.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/jpegxl/jxl_modular_intern.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"
#include "imaging/jpegxl_decoder.h"

namespace ostrel::imaging {

struct RahmenErgebnis {
  std::int32_t Breite = 0, Hoehe = 0;
  std::vector<std::shared_ptr<const JpegXlEbene>> Farbe;   // three planes
  std::vector<std::shared_ptr<const JpegXlEbene>> Zusatz;  // one per extra channel, 0..1
};

// A frame's sections: one reader each, or one reader for every part.
class JpegXlAbschnitte {
 public:
  std::vector<JpegXlBitReader> Leser;
  JpegXlBitReader& Teil(std::size_t i) { return Leser.size() == 1 ? Leser[0] : Leser.at(i); }
};

// A decode's samples of type T (32 or 16 bits, clamped to the picture's depth), appended
// in pixel order a piece at a time: kept as they are or, for 16 bits and `rgba`, made into
// 8-bit RGBA as they come (JpegXlBreite::Rgba8), so the samples are never held whole.
template <class T>
class JpegXlWerte {
 public:
  JpegXlWerte(const JpegXlImageInfo& info, bool rgba);
  // `pixel` pixels of every channel, interleaved.
  void Dazu(const T* werte, std::size_t pixel);
  JpegXlDecodedImage Fertig();

 private:
  const JpegXlImageInfo& info_;
  bool rgba_;
  std::int32_t alpha_, shift_;
  std::vector<T> s_;
  std::vector<std::uint8_t> rgba8_;
};

// Whether a decode asked for `breite` keeps a picture of `bits` in 16-bit samples, and
// whether it makes them into 8-bit RGBA.
bool JpegXlSchmal(JpegXlBreite breite, std::int32_t bits) noexcept;
bool JpegXlAlsRgba(JpegXlBreite breite, std::int32_t bits) noexcept;

// The colour steps of a shown XYB frame straight into its samples of type T, pixels
// appended in order a piece at a time (JpegXlFarbe::Stufentabelle gives each sample).
template <class T>
class JpegXlXybZeilen {
 public:
  // stufen is read until Fertig.
  JpegXlXybZeilen(const JpegXlImageInfo& info, const JpegXlFarbe::Stufentabelle& stufen, bool rgba = false);
  static constexpr std::size_t kStueck = 2048;
  // m <= kStueck pixels: three planes' values from quelle on, and each extra plane's
  // from index `ab` on.
  void Stueck(const std::array<const float*, 3>& quelle, std::size_t m,
              const std::vector<std::shared_ptr<const JpegXlEbene>>& zusatz, std::size_t ab);
  JpegXlDecodedImage Fertig();

 private:
  const JpegXlImageInfo& info_;
  const JpegXlFarbe::Stufentabelle& stufen_;
  std::array<float, 3> leuchte_;
  float hoechst_;
  std::vector<JpegXlEbene> stueck_;
  std::vector<std::vector<std::int32_t>> werte_;
  std::vector<T> verschraenkt_;
  JpegXlWerte<T> s_;
};

// A shown XYB frame that replaces the canvas made into its samples band by band behind
// its groups (JpegXlVarDct::Bandweise): the restoration filters follow the rows of
// groups, the colour steps the filters, and the planes' pages go back behind them, so
// the frame never holds whole planes. Where that cannot be (more passes, patches,
// noise, upsampling, extra channels, an ICC profile, dither, chroma subsampling), the
// frame loop takes the steps one by one.
class JpegXlBandziel {
 public:
  static std::unique_ptr<JpegXlBandziel> Fuer(const JpegXlImageInfo& info, const JpegXlFrameHeader& h,
                                              std::int32_t fw, std::int32_t fh, bool dither, JpegXlBreite breite);
  // Hands the frame to v when it fits (its global section and LF groups not yet read).
  void Beginne(JpegXlVarDct& v);
  bool Aktiv() const noexcept { return aktiv_; }
  // After the pass groups: the samples.
  JpegXlDecodedImage Fertig();

 private:
  JpegXlBandziel(const JpegXlImageInfo& info, bool schmal, bool rgba);
  void Weiter(const JpegXlVarDct& v, const std::array<float*, 3>& ebenen, std::size_t schritt, std::int32_t bereit);
  template <class T>
  void Zeilen(JpegXlXybZeilen<T>& z, const std::array<float*, 3>& ebenen, std::size_t schritt, std::int32_t bis);
  const JpegXlImageInfo& info_;
  std::optional<JpegXlFarbe::Stufentabelle> stufen_;
  bool schmal_, rgba_, aktiv_ = false;
  std::optional<JpegXlXybZeilen<std::uint16_t>> schmaleZeilen_;
  std::optional<JpegXlXybZeilen<std::int32_t>> breiteZeilen_;
  std::unique_ptr<JpegXlRestoration::Kette> kette_;
  std::int32_t fertig_ = 0;
  std::array<std::uintptr_t, 3> frei_{};
};

class JpegXlRahmenschleife {
 public:
  JpegXlRahmenschleife() = delete;
  static std::pair<std::int32_t, std::int32_t> Rahmengroesse(const JpegXlImageInfo& info, const JpegXlFrameHeader& h);
  static RahmenErgebnis DekodiereRahmen(JpegXlAbschnitte& s, const JpegXlImageInfo& info, const JpegXlFrameHeader& h,
                                        const JpegXlFrameDimensions& d, std::int32_t fw, std::int32_t fh,
                                        std::array<JpegXlReferenz, 4>& referenzen,
                                        std::array<std::vector<std::shared_ptr<const JpegXlEbene>>, 4>& lfRahmen,
                                        std::int32_t sichtbar, std::int32_t unsichtbar,
                                        JpegXlBandziel* band = nullptr);
  // The first and only frame of a plain lossless picture (its own colour space, nothing
  // to filter or blend). With `bild`, where the groups can write the samples themselves
  // (see JpegXlModularFrame::Direkt), they do, *bild is the picture and the frame's
  // channels stay unmade; else the caller makes the picture with BaueBild.
  static JpegXlModularFrame LiesModularenRahmen(JpegXlAbschnitte& s, const JpegXlImageInfo& info,
                                                const JpegXlFrameHeader& h, const JpegXlFrameDimensions& d,
                                                std::int32_t fw, std::int32_t fh,
                                                std::optional<JpegXlDecodedImage>* bild = nullptr,
                                                JpegXlBreite breite = JpegXlBreite::Breit);
  static std::array<float, 3> LiesDcQuant(JpegXlBitReader& r);
  static std::shared_ptr<const JpegXlEbene> Zuschneiden(std::shared_ptr<const JpegXlEbene> ebene, std::int64_t schritt,
                                                        std::int32_t breite, std::int32_t hoehe);
  static std::vector<JpegXlEbene> ModularNachGleitwert(const JpegXlModularFrame& f, const JpegXlFrameHeader& h,
                                                       const JpegXlImageInfo& info, const std::array<float, 3>& faktoren,
                                                       const JpegXlFrameDimensions& d);
  static std::vector<std::shared_ptr<const JpegXlEbene>> FarbeNachAusgabe(const RahmenErgebnis& e,
                                                                         const JpegXlFrameHeader& h,
                                                                         const JpegXlImageInfo& info);
  static std::pair<std::vector<std::shared_ptr<const JpegXlEbene>>, std::vector<std::shared_ptr<const JpegXlEbene>>>
  Mische(const JpegXlImageInfo& info, const JpegXlFrameHeader& h, const RahmenErgebnis& e,
         const std::vector<std::shared_ptr<const JpegXlEbene>>& ausgabe, const std::array<JpegXlReferenz, 4>& referenzen);
  static float MischeWert(const JpegXlBlendInfo& b, float alt, float neu, float alpha);
  // Whether Mische hands the frame's planes on as the canvas (replace everywhere, the
  // frame covering the canvas exactly), given output planes of the frame's size.
  static bool ErsetztLeinwand(const JpegXlImageInfo& info, const JpegXlFrameHeader& h, const RahmenErgebnis& e);
  // Quantisiere(FarbeNachAusgabe(e)) of a shown XYB frame that replaces the canvas, in
  // one pass without output planes and without a power per sample
  // (JpegXlFarbe::Stufentabelle); none where it does not apply, and then the caller
  // takes the steps one by one.
  static std::optional<JpegXlDecodedImage> XybNachBild(const RahmenErgebnis& e, const JpegXlFrameHeader& h,
                                                       const JpegXlImageInfo& info, bool dither,
                                                       JpegXlBreite breite = JpegXlBreite::Breit);
  static JpegXlDecodedImage Quantisiere(const std::vector<std::shared_ptr<const JpegXlEbene>>& farbe,
                                        const std::vector<std::shared_ptr<const JpegXlEbene>>& zusatz,
                                        const JpegXlImageInfo& info, bool dither,
                                        JpegXlBreite breite = JpegXlBreite::Breit);
  // Whether a frame replaces every canvas sample on its own (no blending, no patches).
  static bool DecktLeinwand(const JpegXlImageInfo& info, const JpegXlFrameHeader& h, std::int32_t fw, std::int32_t fh);
  // Whether the pass groups of a canvas frame that cannot show may be left unread: its
  // samples beyond the canvas are read by nothing later, and no global transform but
  // RCTs (global: the frame's modular global image) joins groups.
  static bool GruppenAuslassbar(const JpegXlFrameHeader& h, const JpegXlModularImage& global);
  // Whether pass group g of a frame, widened by kGruppenrand samples of the frame's own
  // scale on every side, meets the canvas (where not, GruppenAuslassbar leaves it unread:
  // its samples stay 0, none of them can show).
  static bool GruppeZeigtSich(const JpegXlImageInfo& info, const JpegXlFrameHeader& h, const JpegXlFrameDimensions& d,
                              std::int32_t g);
  static constexpr std::int64_t kGruppenrand = 64;
  static bool GanzDraussen(const JpegXlImageInfo& info, const JpegXlFrameHeader& h, std::int32_t fw, std::int32_t fh);
  // The first of `anzahl` frames (the last one shown) whose decoding can change the
  // picture; LF frames before it are still needed.
  static std::size_t ErsterNoetigerRahmen(std::size_t anzahl,
                                          const std::function<const JpegXlFrameHeader&(std::size_t)>& kopf,
                                          const std::function<bool(std::size_t)>& deckt);
  // The steps of XybNachBild and Quantisiere into samples of type T (32 or 16 bits).
  template <class T>
  static JpegXlDecodedImage XybNachWerten(const RahmenErgebnis& e, const JpegXlImageInfo& info,
                                          const JpegXlFarbe::Stufentabelle& stufen, bool rgba);
  template <class T>
  static JpegXlDecodedImage Quantisiert(const std::vector<std::shared_ptr<const JpegXlEbene>>& farbe,
                                        const std::vector<std::shared_ptr<const JpegXlEbene>>& zusatz,
                                        const JpegXlImageInfo& info, bool dither, bool rgba);
  static JpegXlDecodedImage BaueBild(JpegXlModularImage&& bild, const JpegXlImageInfo& info,
                                     JpegXlBreite breite = JpegXlBreite::Breit);
  // Most samples of all channels of one picture or frame.
  static constexpr std::int64_t HoechstensWerte = 256'000'000;
  // Refuses what no decode of this size could afford, before anything is allocated.
  static void PruefeGroesse(std::int64_t breite, std::int64_t hoehe, std::int64_t kanaele);

  static constexpr std::uint8_t kDither[64] = {
      0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4,  36, 14, 46,
      6,  38, 60, 28, 52, 20, 62, 30, 54, 22, 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27,
      49, 17, 57, 25, 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};
};

}  // namespace ostrel::imaging
