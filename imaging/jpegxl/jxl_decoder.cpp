// JPEG XL decoding: refusals, the frame loop up to the first displayed frame, the
// integer path of plain lossless images and the float path of everything else.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>

#include <string>

#include "base/fehler.h"
#include "imaging/grenzen.h"
#include "imaging/jpegxl/jxl_decoder_intern.h"
#include "imaging/jpegxl/jxl_simd_intern.h"

namespace ostrel::imaging {
namespace {

// Ends decoding with BeschaedigteDaten, the choice here for a stream that contradicts itself, such
// as a channel smaller than the picture. Being noreturn, it lets Decode end in a call to it
// without a return value.
[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten("JPEG XL: " + text); }
// The counterpart of Kaputt for streams that may be well formed but use a feature this decoder
// declines, such as splines or floating point samples.
[[noreturn]] void Nicht(const std::string& text) { throw NichtUnterstuetzt("JPEG XL: " + text); }

using EbenenListe = std::vector<std::shared_ptr<const JpegXlEbene>>;

// Gives the position among the extra channels, not among all samples of a pixel: callers add
// ColourChannels to reach the sample. With several alpha channels the first one counts; -1 means
// there is none.
std::int32_t AlphaIndex(const JpegXlImageInfo& info) {
  for (std::int32_t i = 0; i < info.ExtraChannels(); ++i)
    if (info.ExtraChannelList[i].Type == JpegXlExtraChannelType::Alpha) return i;
  return -1;
}

// Wraps finished, interleaved samples as the decoded image. The element type alone decides which
// list is filled: bytes go to Rgba8, 16-bit values to Samples16, everything else to Samples. The
// values are moved in, so the caller's vector must not be used afterwards.
template <class T>
JpegXlDecodedImage Ergebnis(const JpegXlImageInfo& info, std::int32_t farbe, std::int32_t zusatz,
                            std::vector<T> werte) {
  JpegXlDecodedImage b;
  b.Width = info.Width;
  b.Height = info.Height;
  b.ColourChannels = farbe;
  b.ExtraChannels = zusatz;
  b.BitsPerSample = info.BitsPerSample;
  if constexpr (std::is_same_v<T, std::uint8_t>) b.Rgba8 = std::make_shared<std::vector<std::uint8_t>>(std::move(werte));
  else if constexpr (std::is_same_v<T, std::uint16_t>) b.Samples16 = MacheListe(std::move(werte));
  else b.Samples = MacheListe(std::move(werte));
  b.AlphaChannel = AlphaIndex(info);
  return b;
}

// An extra channel's output sample: the nearest level, ties to even.
std::int32_t ZusatzStufe(float v, float hoechst) {
  // NaN is caught first because std::clamp would hand it through, and converting NaN to an integer
  // is undefined.
  const float v01 = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  // nearbyint follows the current rounding mode, which by default sends ties to the even number:
  // 0.5 with hoechst 1 gives 0, while 0.5 with hoechst 3 is 1.5 and gives 2.
  return static_cast<std::int32_t>(std::nearbyint(v01 * hoechst));
}

}  // namespace

// Decides whether samples are kept as 16-bit values. Beyond 16 bits they would not fit, so such
// images take the 32-bit path whatever the caller asked for.
bool JpegXlSchmal(JpegXlBreite breite, std::int32_t bits) noexcept {
  return breite != JpegXlBreite::Breit && bits <= 16;
}

// A stricter form of JpegXlSchmal: RGBA bytes are derived from 16-bit samples, so a request for
// Rgba8 on an image deeper than 16 bits falls back to 32-bit samples.
bool JpegXlAlsRgba(JpegXlBreite breite, std::int32_t bits) noexcept {
  return breite == JpegXlBreite::Rgba8 && bits <= 16;
}

// Collects interleaved samples chunk by chunk, either as they are or reduced to RGBA bytes. The
// RGBA form is taken only when T is uint16_t, so the 32-bit instance ignores the flag. shift_ is
// what brings a sample down to 8 bits: 2 for 10-bit images, 8 for 16-bit ones, 0 for 8 bits or
// fewer.
template <class T>
JpegXlWerte<T>::JpegXlWerte(const JpegXlImageInfo& info, bool rgba)
    : info_(info), rgba_(std::is_same_v<T, std::uint16_t> && rgba), alpha_(AlphaIndex(info)),
      shift_(std::max(info.BitsPerSample - 8, 0)) {
  // Reserved, not zeroed: every sample is appended once.
  const std::size_t n = static_cast<std::size_t>(info.Width) * static_cast<std::size_t>(info.Height);
  if (rgba_) JpegXlSeiten::Reserviere(rgba8_, n * 4);
  else JpegXlSeiten::Reserviere(s_, n * static_cast<std::size_t>(info.ColourChannels + info.ExtraChannels()));
}

// Appends whole pixels in order. The input must hold the colour samples of a pixel first and then
// its extra channels, spp values in all, because the alpha sample is found by that layout. In RGBA
// form extra channels other than the chosen alpha are dropped.
template <class T>
void JpegXlWerte<T>::Dazu(const T* werte, std::size_t pixel) {
  const std::size_t spp = static_cast<std::size_t>(info_.ColourChannels + info_.ExtraChannels());
  if (!rgba_) {
    s_.insert(s_.end(), werte, werte + pixel * spp);
    return;
  }
  // Each sample's top 8 bits, as the front door made them from the 16-bit samples.
  const std::int32_t shift = shift_;
  // A 10-bit sample of 1023 becomes 1023 >> 2 = 255. The minimum keeps a value above the nominal
  // range from wrapping around in the byte.
  auto acht = [shift](T v) { return static_cast<std::uint8_t>(std::min<std::int32_t>(std::int32_t{v} >> shift, 255)); };
  const std::size_t alt = rgba8_.size();
  rgba8_.resize(alt + pixel * 4);
  std::uint8_t* o = rgba8_.data() + alt;
  // Points at the alpha sample of the first pixel and stays there while werte moves on, which is
  // why it is indexed with i * spp below. Without an alpha channel it is null and the pixels
  // become opaque.
  const T* a = alpha_ >= 0 ? werte + info_.ColourChannels + alpha_ : nullptr;
  if (info_.ColourChannels == 3) {
    for (std::size_t i = 0; i < pixel; ++i, werte += spp, o += 4) {
      o[0] = acht(werte[0]);
      o[1] = acht(werte[1]);
      o[2] = acht(werte[2]);
      o[3] = a ? acht(a[i * spp]) : 255;
    }
  } else {
    // Grey is spread over red, green and blue so that the output keeps four bytes per pixel.
    for (std::size_t i = 0; i < pixel; ++i, werte += spp, o += 4) {
      o[0] = o[1] = o[2] = acht(werte[0]);
      o[3] = a ? acht(a[i * spp]) : 255;
    }
  }
}

// Moves the collected values into the image, so it is to be called once, after the last Dazu.
template <class T>
JpegXlDecodedImage JpegXlWerte<T>::Fertig() {
  if (rgba_) return Ergebnis(info_, info_.ColourChannels, info_.ExtraChannels(), std::move(rgba8_));
  return Ergebnis(info_, info_.ColourChannels, info_.ExtraChannels(), std::move(s_));
}

// The member definitions live in this source file, so the two sample types in use are instantiated
// here for code that sees only the declaration.
template class JpegXlWerte<std::uint16_t>;
template class JpegXlWerte<std::int32_t>;

// Called for the image size and again for the size of each frame as its header is read, before
// planes of that size are made. It checks the number of pixels first and then pixels times
// channels.
void JpegXlRahmenschleife::PruefeGroesse(std::int64_t breite, std::int64_t hoehe, std::int64_t kanaele) {
  // A sound picture over our limits is refused as the limit, not as damage.
  const std::int64_t flaeche = breite * hoehe;
  if (UeberBildpunktgrenze(breite, hoehe)) throw GrenzeUeberschritten::Bildpunkte("JPEG XL", breite, hoehe, Bildpunktgrenze());
  if (flaeche * kanaele > HoechstensWerte) {
    throw GrenzeUeberschritten("JPEG XL: das Bild ist mit " + std::to_string(breite) + "x" + std::to_string(hoehe) +
                               " Bildpunkten und " + std::to_string(kanaele) + " Kanaelen zu gross (hoechstens " +
                               std::to_string(HoechstensWerte) + " Werte).");
  }
}

// Works out the size a frame covers after upsampling. Frames of type 1 hold a picture reduced by 8
// per level, rounded up: at LfLevel 1 a width of 1001 gives (1001 + 7) / 8 = 126. Other frames
// take their crop size, or the size of the image when they have no crop.
std::pair<std::int32_t, std::int32_t> JpegXlRahmenschleife::Rahmengroesse(const JpegXlImageInfo& info,
                                                                          const JpegXlFrameHeader& h) {
  if (h.FrameType == 1) {
    const std::int64_t d = std::int64_t{1} << (3 * h.LfLevel);
    return {static_cast<std::int32_t>((info.Width + d - 1) / d), static_cast<std::int32_t>((info.Height + d - 1) / d)};
  }
  if (h.HaveCrop) return {h.CropWidth, h.CropHeight};
  return {info.Width, info.Height};
}

// Reads the three factors for the lowest frequencies. A set first bit means the defaults;
// otherwise three half floats follow. The call moves the reader on, so it has to be made at its
// place in the global section even where the result is not needed.
std::array<float, 3> JpegXlRahmenschleife::LiesDcQuant(JpegXlBitReader& r) {
  std::array<float, 3> f = {1.0f / 4096, 1.0f / 512, 1.0f / 256};
  if (!r.ReadBool()) {
    for (float& v : f) {
      v = r.ReadF16() * (1.0f / 128);
      // Written as a negated comparison so that NaN is refused along with zero, negative and tiny
      // factors.
      if (!(v >= 1e-8f)) Kaputt("ein Faktor des Gleichanteils ist ungueltig.");
    }
  }
  return f;
}

// Brings a plane with row stride schritt to exactly b by h samples. A plane that already fits is
// returned as it is, shared and not copied; otherwise the rows are packed into a new one.
std::shared_ptr<const JpegXlEbene> JpegXlRahmenschleife::Zuschneiden(std::shared_ptr<const JpegXlEbene> e,
                                                                     std::int64_t schritt, std::int32_t b,
                                                                     std::int32_t h) {
  const std::size_t n = static_cast<std::size_t>(b) * static_cast<std::size_t>(h);
  if (schritt == b && e->size() == n) return e;
  // The last row needs only b samples, not a full stride: with schritt 10, b 8 and h 3 the plane
  // must hold 2 * 10 + 8 = 28 samples.
  if (schritt < b || (h > 0 && static_cast<std::size_t>((h - 1) * schritt + b) > e->size()))
    Kaputt("ein Kanal ist kleiner als das Bild.");
  auto aus = std::make_shared<JpegXlEbene>(n);
  for (std::int32_t y = 0; y < h; ++y)
    std::copy_n(e->data() + y * schritt, b, aus->data() + static_cast<std::size_t>(y) * b);
  return aus;
}

// Decodes the frame of a plain lossless image. If the groups can write the output themselves, the
// finished picture is put into bild and the returned frame has no channel samples to use;
// otherwise bild stays empty and the caller builds the picture from the returned channels with
// BaueBild. Passing a null bild rules out the direct way.
JpegXlModularFrame JpegXlRahmenschleife::LiesModularenRahmen(JpegXlAbschnitte& s, const JpegXlImageInfo& info,
                                                             const JpegXlFrameHeader& h, const JpegXlFrameDimensions& d,
                                                             std::int32_t fw, std::int32_t fh,
                                                             std::optional<JpegXlDecodedImage>* bild,
                                                             JpegXlBreite breite) {
  JpegXlBitReader& global = s.Teil(0);
  // The factors mean nothing for integer samples, but their bits must be consumed for ReadGlobal
  // to start at the right place.
  LiesDcQuant(global);
  JpegXlModularFrame f = JpegXlModularFrame::ReadGlobal(global, info, h, d, fw, fh);
  auto& kanaele = f.GlobalImage.Channels;
  const std::int32_t n = info.ColourChannels + info.ExtraChannels();
  const std::size_t N = static_cast<std::size_t>(fw) * static_cast<std::size_t>(fh);
  // With no global transform but colour transforms (RCTs: pixel by pixel, so the same
  // in each group as over the picture) and every channel of the picture's size filled
  // by the groups of one pass, the groups write the samples themselves: the channels
  // are never made.
  bool direkt = bild && h.NumPasses == 1 && f.GlobalImage.MetaChannels == 0 &&
                kanaele.size() == static_cast<std::size_t>(n) && n >= 1 && (fw > d.GroupDim || fh > d.GroupDim) &&
                static_cast<std::int64_t>(N) * n <= 0x7FFFFFFF;
  // A transform of kind 0 works on three neighbouring channels, so those three must lie within the
  // n that are output. One transform of another kind is enough to rule out the direct way.
  for (const auto& t : f.GlobalImage.Transforms)
    direkt = direkt && t.Kind == 0 && static_cast<std::int64_t>(t.BeginChannel) + 3 <= n;
  for (const auto& k : kanaele)
    direkt = direkt && k.Width == fw && k.Height == fh && k.HShift == 0 && k.VShift == 0 && k.Samples.empty();
  std::vector<std::uint16_t> schmal;
  std::vector<std::int32_t> breit;
  std::vector<std::uint8_t> rgba;
  if (direkt) {
    JpegXlModularFrame::Direkt z;
    z.Anzahl = n;
    // For 8 bits this is 255. The shift is done in 64 bits so that it cannot overflow before the
    // subtraction.
    z.Hoechst = static_cast<std::int32_t>((std::int64_t{1} << info.BitsPerSample) - 1);
    if (JpegXlAlsRgba(breite, info.BitsPerSample)) {
      // Opaque until an alpha channel's group writes its byte.
      JpegXlSeiten::Reserviere(rgba, N * 4);
      rgba.resize(N * 4, 255);
      z.Rgba = rgba.data();
      z.Farben = info.ColourChannels;
      // Here alpha is numbered among all channels of the pixel: the second extra channel of an RGB
      // image is channel 3 + 1 = 4.
      z.Alpha = AlphaIndex(info) >= 0 ? info.ColourChannels + AlphaIndex(info) : -1;
      z.Shift = std::max(info.BitsPerSample - 8, 0);
    } else if (JpegXlSchmal(breite, info.BitsPerSample)) {
      JpegXlSeiten::Reserviere(schmal, N * static_cast<std::size_t>(n));
      schmal.resize(N * static_cast<std::size_t>(n));
      z.Schmal = schmal.data();
    } else {
      JpegXlSeiten::Reserviere(breit, N * static_cast<std::size_t>(n));
      breit.resize(N * static_cast<std::size_t>(n));
      z.Breit = breit.data();
    }
    // The colour transforms move to the target, since the groups now have to apply them before
    // writing. Clearing the list afterwards guarantees that the frame itself no longer carries
    // them, as a moved-from vector need not be empty.
    z.Rct = std::move(f.GlobalImage.Transforms);
    f.GlobalImage.Transforms.clear();
    // The target holds raw pointers into rgba, schmal or breit. Those vectors must keep their size
    // and storage until all groups are read and Finish has run.
    f.Ziel = std::move(z);
  } else if (!kanaele.empty() && kanaele[0].Width == fw && kanaele[0].Height == fh) {
    // Asks for room for all n channels in the first one, so that BaueBild can interleave the
    // picture in place instead of allocating a second buffer.
    kanaele[0].Vorrat = N * static_cast<std::size_t>(n);
  }
  // The sections lie in a fixed order: the global one, dd for the DC groups, one at 1 + dd that is
  // not read for these frames, then the groups pass by pass. With dd = 2 and gg = 5, pass 1, group
  // 3 is section 2 + 2 + 5 + 3 = 12.
  const std::int32_t dd = d.NumDcGroups(), gg = d.NumGroups();
  for (std::int32_t g = 0; g < dd; ++g)
    JpegXlModularFrame::LiesGruppe(f, s.Teil(1 + g), g, 3, 1000, 1 + dd + g, true);
  for (std::int32_t p = 0; p < h.NumPasses; ++p)
    for (std::int32_t g = 0; g < gg; ++g)
      JpegXlModularFrame::ReadAcGroup(f, s.Teil(2 + dd + static_cast<std::size_t>(p) * gg + g), g, p);
  JpegXlModularFrame::Finish(f);
  // The buffer that was given a size shows which form was chosen. Moving it into the image is
  // possible only now that the groups have written their samples.
  if (direkt && !rgba.empty()) bild->emplace(Ergebnis(info, info.ColourChannels, info.ExtraChannels(), std::move(rgba)));
  else if (direkt && !schmal.empty()) bild->emplace(Ergebnis(info, info.ColourChannels, info.ExtraChannels(), std::move(schmal)));
  else if (direkt) bild->emplace(Ergebnis(info, info.ColourChannels, info.ExtraChannels(), std::move(breit)));
  return f;
}

// Turns decoded integer channels into three float planes for the common colour path. With
// ColourTransform 0 the values are scaled by the DC factors into XYB; otherwise they are divided
// by the highest level, so that 255 in an 8-bit image becomes 1.0.
std::vector<JpegXlEbene> JpegXlRahmenschleife::ModularNachGleitwert(const JpegXlModularFrame& f,
                                                                    const JpegXlFrameHeader& h,
                                                                    const JpegXlImageInfo& info,
                                                                    const std::array<float, 3>& faktoren,
                                                                    const JpegXlFrameDimensions& d) {
  const std::size_t n = static_cast<std::size_t>(d.Width) * d.Height;
  const auto& kanaele = f.GlobalImage.Channels;
  const std::int32_t k = static_cast<std::int32_t>(f.ColourChannelCount);
  if (static_cast<std::int32_t>(kanaele.size()) < std::max(k, 1)) Kaputt("es fehlen Kanaele nach dem Dekodieren.");
  auto pruefe = [&](const JpegXlModularChannel& c) {
    if (c.Width != d.Width || c.Height != d.Height) Kaputt("ein Kanal ist kleiner als das Bild.");
  };
  std::vector<JpegXlEbene> ebenen(3, JpegXlEbene(n));
  if (h.ColourTransform != 0) {
    const float s = 1.0f / static_cast<float>((std::int64_t{1} << info.BitsPerSample) - 1);
    for (std::int32_t i = 0; i < 3; ++i) {
      // With a single colour channel, min(i, k - 1) is 0 for each plane, so grey fills all three
      // and later steps can rely on three planes.
      const auto& c = kanaele[std::min(i, k - 1)];
      pruefe(c);
      for (std::size_t j = 0; j < n; ++j) ebenen[i][j] = static_cast<float>(c.Samples[j]) * s;
    }
  } else {
    if (k < 3) Kaputt("es fehlen Kanaele nach dem Dekodieren.");
    for (int i = 0; i < 3; ++i) pruefe(kanaele[i]);
    // The channels are stored as Y, X, B while the planes are ordered X, Y, B. The third channel
    // holds only the difference to Y, so c0 is added back before scaling.
    for (std::size_t j = 0; j < n; ++j) {
      const float c0 = static_cast<float>(kanaele[0].Samples[j]), c1 = static_cast<float>(kanaele[1].Samples[j]),
                  c2 = static_cast<float>(kanaele[2].Samples[j]);
      ebenen[0][j] = c1 * faktoren[0];
      ebenen[1][j] = c0 * faktoren[1];
      ebenen[2][j] = (c0 + c2) * faktoren[2];
    }
  }
  return ebenen;
}

// Decodes one frame to float planes at its full size, still in the frame's own colour space. The
// order is fixed: entropy decoding and loop filters, then patches, upsampling and noise, since
// each step works on the result of the one before. referenzen and lfRahmen must already hold what
// earlier frames left. When the band target is active, the samples have gone there and the
// returned result has only its size.
RahmenErgebnis JpegXlRahmenschleife::DekodiereRahmen(JpegXlAbschnitte& s, const JpegXlImageInfo& info,
                                                     const JpegXlFrameHeader& h, const JpegXlFrameDimensions& d,
                                                     std::int32_t fw, std::int32_t fh,
                                                     std::array<JpegXlReferenz, 4>& referenzen,
                                                     std::array<EbenenListe, 4>& lfRahmen, std::int32_t sichtbar,
                                                     std::int32_t unsichtbar, JpegXlBandziel* band) {
  // Refused before anything is read: spline data would sit in the global section between the
  // patches and the noise, and without parsing it the later reads would start at the wrong bit.
  if (h.Flags & 0x10) Nicht("Kurven (splines) werden nicht dekodiert.");
  JpegXlBitReader& global = s.Teil(0);
  std::optional<JpegXlPatches> flicken;
  std::optional<std::array<float, 8>> rauschen;
  // Patches, noise and DC factors share one reader, and each read starts where the previous one
  // stopped, so these lines must keep their order.
  if (h.Flags & 0x2) flicken = JpegXlPatches::Read(global, d.Width, d.Height, info.ExtraChannels(), referenzen);
  if (h.Flags & 0x1) rauschen = JpegXlNoise::Read(global);
  const std::array<float, 3> faktoren = LiesDcQuant(global);
  const std::int32_t dd = d.NumDcGroups(), gg = d.NumGroups();
  std::vector<JpegXlEbene> ebenen;
  std::size_t schritt = static_cast<std::size_t>(d.Width);
  JpegXlModularFrame f;
  float xFaktor = 0, bFaktor = 1;
  if (h.Encoding == 1) {
    f = JpegXlModularFrame::ReadGlobal(global, info, h, d, fw, fh);
    for (std::int32_t g = 0; g < dd; ++g)
      JpegXlModularFrame::LiesGruppe(f, s.Teil(1 + g), g, 3, 1000, 1 + dd + g, true);
    // Known only after ReadGlobal, because it depends on the transforms found there. Skipped
    // groups leave their samples undecoded, which is acceptable because those samples do not reach
    // the canvas.
    const bool auslassen = GruppenAuslassbar(h, f.GlobalImage);
    for (std::int32_t p = 0; p < h.NumPasses; ++p)
      for (std::int32_t g = 0; g < gg; ++g)
        if (!auslassen || GruppeZeigtSich(info, h, d, g))
          JpegXlModularFrame::ReadAcGroup(f, s.Teil(2 + dd + static_cast<std::size_t>(p) * gg + g), g, p);
    JpegXlModularFrame::Finish(f);
    ebenen = ModularNachGleitwert(f, h, info, faktoren, d);
    const JpegXlLoopFilter& lf = h.LoopFilter;
    if (lf.Gab) JpegXlRestoration::Gaborish(ebenen, d.Width, d.Height, schritt, lf.GabWeights);
    if (lf.EpfIters > 0) {
      // The filter strength is kept per 8x8 block with partial blocks counted, so a width of 17
      // gives 3 columns. All blocks of a modular frame share the one value derived from
      // EpfSigmaForModular.
      const std::size_t sb = static_cast<std::size_t>((d.Width + 7) / 8), sh = static_cast<std::size_t>((d.Height + 7) / 8);
      const std::vector<float> sigma(sb * sh, -1.1715729f / lf.EpfSigmaForModular);
      for (std::int32_t stufe = 0; stufe < 3; ++stufe) {
        // One iteration runs stage 1 alone, two run stages 1 and 2, and three run stages 0, 1 and
        // 2.
        if ((stufe == 0 && lf.EpfIters <= 2) || (stufe == 2 && lf.EpfIters <= 1)) continue;
        JpegXlRestoration::Epf(ebenen, d.Width, d.Height, schritt, sigma, sb, lf, stufe);
      }
    }
  } else {
    const EbenenListe* lf = nullptr;
    if (h.Flags & 0x20) {
      // A type 1 frame of level L is stored in slot L - 1, so slot LfLevel holds the frame one
      // level above this one. The mask keeps the index inside the array until the range check on
      // the next line has been made.
      const auto& eintrag = lfRahmen[static_cast<std::size_t>(h.LfLevel) & 3];
      if (h.LfLevel > 3 || eintrag.empty()) Kaputt("der verlangte DC-Rahmen fehlt.");
      lf = &eintrag;
    }
    // Handed over as a callback so that the VarDCT reader can read the modular part of the global
    // section at the point where it comes in the stream.
    auto modular = [&] { return JpegXlModularFrame::ReadGlobal(global, info, h, d, fw, fh); };
    std::unique_ptr<JpegXlVarDct> v = JpegXlVarDct::ReadGlobal(global, info, h, d, faktoren, modular, lf);
    // Has to come before the pass groups are read, because it installs the callback through which
    // finished rows are taken.
    if (band) band->Beginne(*v);
    for (std::int32_t g = 0; g < dd; ++g) v->ReadDcGroup(s.Teil(1 + g), g);
    // Section 1 + dd holds the global data for the AC groups, so it must be read before the first
    // pass group.
    v->ReadAcGlobal(s.Teil(1 + dd));
    const bool auslassen = GruppenAuslassbar(h, v->ModularRahmen.GlobalImage);
    for (std::int32_t p = 0; p < h.NumPasses; ++p)
      for (std::int32_t g = 0; g < gg; ++g)
        if (!auslassen || GruppeZeigtSich(info, h, d, g))
          v->ReadPassGroup(s.Teil(2 + dd + static_cast<std::size_t>(p) * gg + g), p, g);
    JpegXlModularFrame::Finish(v->ModularRahmen);
    // The rows have already been filtered and turned into samples band by band, so there are no
    // planes to reconstruct. The caller checks Aktiv as well and takes the picture from the band
    // target.
    if (band && band->Aktiv()) {
      RahmenErgebnis leer;
      leer.Breite = fw;
      leer.Hoehe = fh;
      return leer;
    }
    // Reconstruct may return planes with a stride wider than the frame; the loop below packs them,
    // so that the later steps can use d.Width as the stride.
    std::tie(ebenen, schritt) = v->Reconstruct();
    xFaktor = v->BaseCorrelationX;
    bFaktor = v->BaseCorrelationB;
    f = std::move(v->ModularRahmen);
  }
  const std::size_t flaeche = static_cast<std::size_t>(d.Width) * d.Height;
  for (auto& e : ebenen) {
    if (schritt == static_cast<std::size_t>(d.Width) && e.size() == flaeche) continue;
    // The test on schritt rules out rows that would overlap; the second one asks for enough
    // samples up to the end of the last row.
    if (schritt < static_cast<std::size_t>(d.Width) ||
        (d.Height > 0 && (d.Height - 1) * schritt + d.Width > e.size()))
      Kaputt("ein Kanal ist kleiner als das Bild.");
    JpegXlEbene z(flaeche);
    for (std::int32_t y = 0; y < d.Height; ++y)
      std::copy_n(e.data() + y * schritt, d.Width, z.data() + static_cast<std::size_t>(y) * d.Width);
    e = std::move(z);
  }
  const auto& kanaele = f.GlobalImage.Channels;
  std::vector<JpegXlEbene> zusatz;
  std::vector<std::int32_t> zusatzBreite, zusatzHoehe;
  // The extra channels follow the colour channels in the modular image. They are scaled by their
  // own bit depth, which may differ from that of the colours: a 1-bit mask is multiplied by 1, an
  // 8-bit alpha by 1 / 255.
  for (std::int32_t i = 0; i < info.ExtraChannels(); ++i) {
    const std::size_t index = f.ColourChannelCount + static_cast<std::size_t>(i);
    if (index >= kanaele.size()) Kaputt("es fehlen Kanaele nach dem Dekodieren.");
    const JpegXlModularChannel& c = kanaele[index];
    const std::int32_t bits = info.ExtraChannelList[i].BitsPerSample;
    const float sk = 1.0f / static_cast<float>((std::int64_t{1} << std::clamp(bits, 1, 31)) - 1);
    // Sized by the samples actually present and not by the frame, because an extra channel may
    // have its own upsampling factor. Its width and height are kept beside it for the later steps.
    JpegXlEbene eb(c.Samples.size());
    for (std::size_t j = 0; j < c.Samples.size(); ++j) eb[j] = static_cast<float>(c.Samples[j]) * sk;
    zusatz.push_back(std::move(eb));
    zusatzBreite.push_back(c.Width);
    zusatzHoehe.push_back(c.Height);
  }
  // Runs before upsampling, since patches are placed at the coded size of the frame.
  if (flicken) {
    // Patches address extra planes at the frame's stride: only planes of that size take part.
    std::vector<JpegXlEbene> passend;
    std::vector<std::size_t> woher;
    for (std::size_t i = 0; i < zusatz.size(); ++i)
      if (zusatzBreite[i] == d.Width && zusatzHoehe[i] == d.Height) {
        passend.push_back(std::move(zusatz[i]));
        woher.push_back(i);
      } else {
        // Entry 0 of Mischungen belongs to the colours, so extra channel i is found at i + 1. A
        // channel of another size is acceptable as long as no patch changes it.
        for (const auto& fl : flicken->Liste)
          if (fl.Mischungen.at(i + 1).Modus != 0) Nicht("Flicken auf hochgerechneten Zusatzkanaelen werden nicht dekodiert.");
      }
    // With some planes left out, the positions in passend would no longer match the channel
    // numbers that patches use. If none fits, patches are applied to the colours alone.
    if (passend.size() != zusatz.size() && !passend.empty()) Nicht("Flicken auf hochgerechneten Zusatzkanaelen werden nicht dekodiert.");
    JpegXlPatches::Apply(*flicken, ebenen, passend, d.Width, referenzen);
    // Puts the moved planes back where they came from; until then their places in zusatz are
    // empty.
    for (std::size_t j = 0; j < woher.size(); ++j) zusatz[woher[j]] = std::move(passend[j]);
  }
  // Brings the colour planes from d.Width by d.Height to fw by fh. Noise comes afterwards and is
  // added at that full size.
  if (h.Upsampling > 1)
    for (auto& e : ebenen)
      e = JpegXlUpsampling::Upsample(e, d.Width, d.Height, static_cast<std::size_t>(d.Width), h.Upsampling, fw, fh,
                                     info.UpsamplingWeights.get());
  if (rauschen)
    JpegXlNoise::Apply(ebenen, fw, fh, *rauschen, d.GroupDim, static_cast<std::uint32_t>(sichtbar),
                       static_cast<std::uint32_t>(unsichtbar), xFaktor, bFaktor);
  RahmenErgebnis e;
  e.Breite = fw;
  e.Hoehe = fh;
  // Made as writable planes: the direct path to the samples may give their pages back.
  for (auto& eb : ebenen) e.Farbe.push_back(std::shared_ptr<const JpegXlEbene>(std::make_shared<JpegXlEbene>(std::move(eb))));
  for (std::int32_t i = 0; i < info.ExtraChannels(); ++i) {
    // A frame without an entry for this channel counts as not upsampled.
    const std::int32_t faktor = static_cast<std::size_t>(i) < h.EcUpsampling.size() ? h.EcUpsampling[i] : 1;
    const std::int32_t cw = zusatzBreite[i], ch = zusatzHoehe[i];
    if (faktor >= 2) {
      e.Zusatz.push_back(std::make_shared<const JpegXlEbene>(
          JpegXlUpsampling::Upsample(zusatz[i], cw, ch, static_cast<std::size_t>(cw), faktor, fw, fh,
                                     info.UpsamplingWeights.get())));
    } else {
      // The channel may be larger than the frame, in which case Zuschneiden cuts it, but not
      // smaller.
      if (cw < fw || ch < fh) Kaputt("ein Kanal ist kleiner als das Bild.");
      e.Zusatz.push_back(Zuschneiden(std::make_shared<const JpegXlEbene>(std::move(zusatz[i])), cw, fw, fh));
    }
  }
  return e;
}

// Converts a frame from its own colour space to the encoded output colours, returning one plane
// for grey and three for colour. Transform 0 is XYB, 1 is YCbCr, and other values are passed on as
// they are, sharing the planes.
EbenenListe JpegXlRahmenschleife::FarbeNachAusgabe(const RahmenErgebnis& e, const JpegXlFrameHeader& h,
                                                   const JpegXlImageInfo& info) {
  if (h.ColourTransform == 0) {
    const std::size_t n = static_cast<std::size_t>(e.Breite) * e.Hoehe;
    std::vector<JpegXlEbene> kopie;
    // Copied because the conversion works in place, while the frame's own planes may still be
    // stored as a reference from before the colour transform.
    for (const auto& p : e.Farbe) kopie.push_back(*p);
    if (kopie.size() < 3) Kaputt("es fehlen Kanaele nach dem Dekodieren.");
    for (const auto& p : kopie)
      if (p.size() < n) Kaputt("ein Kanal ist kleiner als das Bild.");
    JpegXlFarbe::XybNachLinear(kopie, n, info);
    EbenenListe aus;
    // An embedded ICC profile takes precedence over the colour encoding in the header and decides
    // how many planes come back.
    if (info.IccProfileBytes) {
      for (auto& p : JpegXlFarbe::LinearSrgbNachIcc(kopie, n, *info.IccProfileBytes, info.ColourChannels))
        aus.push_back(std::make_shared<const JpegXlEbene>(std::move(p)));
      if (aus.empty()) Kaputt("es fehlen Kanaele nach dem Dekodieren.");
      return aus;
    }
    const JpegXlFarbkodierung& k = info.ColourEncoding;
    const float ziel = info.IntensityTarget;
    if (info.ColourChannels >= 3) {
      JpegXlFarbe::LinearSrgbNachZiel(kopie, n, k);
      for (std::size_t c = 0; c < 3; ++c) {
        JpegXlFarbe::KodiereEbene(k, kopie[c].data(), n, ziel);
        aus.push_back(std::make_shared<const JpegXlEbene>(std::move(kopie[c])));
      }
      return aus;
    }
    // Grey is the weighted sum of the linear components. The transfer curve is applied after the
    // sum, since luminance weights hold for linear light only.
    const auto [wr, wg, wb] = JpegXlFarbe::Leuchtdichte(k);
    auto grau = std::make_shared<JpegXlEbene>(n);
    for (std::size_t i = 0; i < n; ++i)
      (*grau)[i] = JpegXlFarbe::Kodiere(k, wr * kopie[0][i] + wg * kopie[1][i] + wb * kopie[2][i], ziel);
    return {grau};
  }
  if (h.ColourTransform == 1) {
    const std::size_t n = static_cast<std::size_t>(e.Breite) * e.Hoehe;
    auto r = std::make_shared<JpegXlEbene>(n), g = std::make_shared<JpegXlEbene>(n), b = std::make_shared<JpegXlEbene>(n);
    const JpegXlEbene &cb = *e.Farbe[0], &y = *e.Farbe[1], &cr = *e.Farbe[2];
    for (std::size_t i = 0; i < n; ++i) {
      // Luma is stored around zero, and the offset 0.5019608 is 128 / 255. With cb = cr = 0 and y
      // = 127 / 255 all three components come out as 1.0.
      const float yy = y[i] + 0.5019608f;
      (*r)[i] = yy + 1.402f * cr[i];
      (*g)[i] = yy - 0.344136f * cb[i] - 0.714136f * cr[i];
      (*b)[i] = yy + 1.772f * cb[i];
    }
    if (info.ColourChannels == 1) return {g};
    return {r, g, b};
  }
  // Without a transform, a single colour channel was copied into all three planes, so the first is
  // enough.
  if (info.ColourChannels == 1) return {e.Farbe[0]};
  return e.Farbe;
}

// Combines one canvas sample with one frame sample: 0 replaces, 1 adds, 2 blends by alpha, 3 adds
// weighted by alpha, 4 multiplies. In mode 2, alt 0.2, neu 0.8 and alpha 0.25 give 0.8 * 0.25 +
// 0.2 * 0.75 = 0.35. Clamp limits alpha, and in mode 4 also the new sample, but not the result.
float JpegXlRahmenschleife::MischeWert(const JpegXlBlendInfo& b, float alt, float neu, float alpha) {
  if (b.Clamp) alpha = std::clamp(alpha, 0.0f, 1.0f);
  switch (b.Mode) {
    case 0: return neu;
    case 1: return alt + neu;
    case 2: return neu * alpha + alt * (1 - alpha);
    case 3: return alt + neu * alpha;
    case 4: return alt * (b.Clamp ? std::clamp(neu, 0.0f, 1.0f) : neu);
    default: return neu;
  }
}

// True when the frame has exactly the size and place of the canvas and replaces it in colours and
// extra channels, so that no old sample can remain. It checks the sizes of the extra planes but
// not those of the colour planes; both callers test these themselves.
bool JpegXlRahmenschleife::ErsetztLeinwand(const JpegXlImageInfo& info, const JpegXlFrameHeader& h,
                                           const RahmenErgebnis& e) {
  const std::size_t n = static_cast<std::size_t>(info.Width) * info.Height;
  bool ersetzt = h.Blending.Mode == 0 && h.X0 == 0 && h.Y0 == 0 && e.Breite == info.Width && e.Hoehe == info.Height &&
                 e.Zusatz.size() == static_cast<std::size_t>(info.ExtraChannels());
  for (const auto& b : h.EcBlending) ersetzt = ersetzt && b.Mode == 0;
  for (const auto& p : e.Zusatz) ersetzt = ersetzt && p->size() == n;
  return ersetzt;
}

// Lays a frame over the canvas kept in its blend source and returns the new canvas. ausgabe holds
// the frame's colours after the colour transform, its extra channels come from e. The reference
// itself stays unchanged, since the work is done on copies.
std::pair<EbenenListe, EbenenListe> JpegXlRahmenschleife::Mische(const JpegXlImageInfo& info, const JpegXlFrameHeader& h,
                                                                 const RahmenErgebnis& e, const EbenenListe& ausgabe,
                                                                 const std::array<JpegXlReferenz, 4>& referenzen) {
  const std::int32_t W = info.Width, H = info.Height;
  const std::size_t n = static_cast<std::size_t>(W) * H;
  // A frame that replaces the whole canvas (the usual still image) is the canvas: its
  // planes are shared instead of copied sample by sample onto a fresh one.
  bool ersetzt = ErsetztLeinwand(info, h, e);
  for (const auto& p : ausgabe) ersetzt = ersetzt && p->size() == n;
  if (ersetzt) return {ausgabe, e.Zusatz};
  const JpegXlReferenz& src = referenzen[static_cast<std::size_t>(h.Blending.Source) & 3];
  // A reference saved before its colour transform is in another colour space than the canvas and
  // cannot serve as the old picture.
  const bool nutzbar = !src.Farbe.empty() && !src.VorFarbtransformation && src.Breite == W;
  // A source of the image's width but another height (a reference-only frame) starts
  // that plane from zeros rather than reading or writing past it.
  auto start = [&](const EbenenListe& quelle, std::size_t i) {
    if (nutzbar && i < quelle.size() && quelle[i]->size() == n) return std::make_shared<JpegXlEbene>(*quelle[i]);
    return std::make_shared<JpegXlEbene>(n, 0.0f);
  };
  std::vector<std::shared_ptr<JpegXlEbene>> farbe, zusatz;
  for (std::size_t i = 0; i < ausgabe.size(); ++i) farbe.push_back(start(src.Farbe, i));
  for (std::int32_t i = 0; i < info.ExtraChannels(); ++i) zusatz.push_back(start(src.Zusatz, static_cast<std::size_t>(i)));
  const std::int32_t a = h.Blending.AlphaChannel;
  const bool rahmenAlpha = a >= 0 && static_cast<std::size_t>(a) < e.Zusatz.size();
  const bool leinwandAlpha = a >= 0 && static_cast<std::size_t>(a) < zusatz.size();
  // Walks over the frame and skips what falls outside the canvas. With X0 = -3 the frame's column
  // 3 lands in canvas column 0, and columns 0 to 2 are left out. Canvas samples that the frame
  // does not reach keep the value of the source.
  for (std::int32_t y = 0; y < e.Hoehe; ++y) {
    const std::int64_t cy = static_cast<std::int64_t>(y) + h.Y0;
    if (cy < 0 || cy >= H) continue;
    for (std::int32_t x = 0; x < e.Breite; ++x) {
      const std::int64_t cx = static_cast<std::int64_t>(x) + h.X0;
      if (cx < 0 || cx >= W) continue;
      const std::size_t fi = static_cast<std::size_t>(y) * e.Breite + x;
      const std::size_t ci = static_cast<std::size_t>(cy) * W + static_cast<std::size_t>(cx);
      // Both alpha values are taken before anything is written: the loop over the extra channels
      // below overwrites the canvas alpha of this very pixel. Without a valid alpha channel the
      // frame counts as opaque.
      const float alpha = rahmenAlpha ? (*e.Zusatz[a])[fi] : 1.0f;
      const float altAlpha = leinwandAlpha ? (*zusatz[a])[ci] : 1.0f;
      for (std::size_t l = 0; l < farbe.size(); ++l)
        (*farbe[l])[ci] = MischeWert(h.Blending, (*farbe[l])[ci], (*ausgabe[l])[fi], alpha);
      for (std::size_t l = 0; l < zusatz.size(); ++l) {
        const JpegXlBlendInfo& b = l < h.EcBlending.size() ? h.EcBlending[l] : h.Blending;
        const float neu = l < e.Zusatz.size() ? (*e.Zusatz[l])[fi] : 0.0f;
        // Alpha blended with itself is a coverage, not a mix: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75, whereas MischeWert would return 0.5.
        if (static_cast<std::int32_t>(l) == a && b.Mode == 2) (*zusatz[l])[ci] = alpha + altAlpha * (1 - alpha);
        else (*zusatz[l])[ci] = MischeWert(b, (*zusatz[l])[ci], neu, alpha);
      }
    }
  }
  return {EbenenListe(farbe.begin(), farbe.end()), EbenenListe(zusatz.begin(), zusatz.end())};
}

// Picks the sample type for the finished canvas. RGBA bytes are passed on only in the 16-bit case,
// because they are made from such samples.
JpegXlDecodedImage JpegXlRahmenschleife::Quantisiere(const EbenenListe& farbe, const EbenenListe& zusatz,
                                                     const JpegXlImageInfo& info, bool dither, JpegXlBreite breite) {
  if (JpegXlSchmal(breite, info.BitsPerSample))
    return Quantisiert<std::uint16_t>(farbe, zusatz, info, dither, JpegXlAlsRgba(breite, info.BitsPerSample));
  return Quantisiert<std::int32_t>(farbe, zusatz, info, dither, false);
}

// Turns float planes into integer levels, pixel by pixel with the colours first and then the extra
// channels, which is the layout JpegXlWerte::Dazu expects. Extra channels are scaled to the colour
// bit depth, whatever depth they were coded with.
template <class T>
JpegXlDecodedImage JpegXlRahmenschleife::Quantisiert(const EbenenListe& farbe, const EbenenListe& zusatz,
                                                     const JpegXlImageInfo& info, bool dither, bool rgba) {
  const std::int64_t W = info.Width, H = info.Height;
  const std::int32_t C = info.ColourChannels, E = static_cast<std::int32_t>(zusatz.size());
  const std::int64_t spp = C + E;
  // The total of samples must fit in a signed 32-bit number; a larger image is refused before the
  // result is reserved.
  if (W * H * spp > 0x7FFFFFFF) Kaputt("das Bild ist unbrauchbar gross.");
  const float hoechst = static_cast<float>((std::int64_t{1} << info.BitsPerSample) - 1);
  const std::size_t n = static_cast<std::size_t>(W * H);
  for (const auto& p : farbe) if (p->size() < n) Kaputt("ein Kanal ist kleiner als das Bild.");
  for (const auto& p : zusatz) if (p->size() < n) Kaputt("ein Kanal ist kleiner als das Bild.");
  // A row at a time into the result, so that 8-bit RGBA is made as the rows come.
  JpegXlWerte<T> werte(info, rgba);
  std::vector<T> s(static_cast<std::size_t>(W * spp));
  // The dither formula below is written for 255 levels, so the request is ignored at other bit
  // depths.
  const bool mitDither = dither && info.BitsPerSample == 8;
  if (farbe.empty() && C > 0) Kaputt("es fehlen Kanaele nach dem Dekodieren.");
  std::vector<const float*> ebene(static_cast<std::size_t>(std::max(C, 0)));
  // If there are fewer planes than colour channels, the last plane serves for the missing ones.
  for (std::int32_t c = 0; c < C; ++c) ebene[c] = farbe[std::min<std::size_t>(c, farbe.size() - 1)]->data();
  for (std::int64_t y = 0; y < H; ++y) {
    std::size_t o = 0;
    for (std::int64_t x = 0; x < W; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * W + x);
      for (std::int32_t c = 0; c < C; ++c) {
        const float v = ebene[c][i];
        if (mitDither) {
          // The offset depends on the position alone and repeats every 8 pixels in both
          // directions: x = 9, y = 10 reads entry 2 * 8 + 1 = 17. The same picture therefore gives
          // the same output each time.
          const float t = (kDither[(y % 8) * 8 + (x % 8)] + 0.5f) / 64 - 0.5f;
          const float v01 = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
          s[o++] = static_cast<T>(std::clamp(std::floor(v01 * 255 + 0.5f + t), 0.0f, 255.0f));
        } else {
          s[o++] = static_cast<T>(JpegXlFarbe::Stufe(v, hoechst));
        }
      }
      for (std::int32_t e = 0; e < E; ++e) s[o++] = static_cast<T>(ZusatzStufe((*zusatz[e])[i], hoechst));
    }
    werte.Dazu(s.data(), static_cast<std::size_t>(W));
  }
  return werte.Fertig();
}

// A shorter way from XYB planes to samples for a frame that is the whole picture: no canvas is
// made and the values come from a table of levels. It returns nothing if a condition is not met,
// and Decode then goes through FarbeNachAusgabe, Mische and Quantisiere.
std::optional<JpegXlDecodedImage> JpegXlRahmenschleife::XybNachBild(const RahmenErgebnis& e, const JpegXlFrameHeader& h,
                                                                    const JpegXlImageInfo& info, bool dither,
                                                                    JpegXlBreite breite) {
  const std::int64_t W = info.Width, H = info.Height;
  const std::int32_t C = info.ColourChannels, E = info.ExtraChannels();
  const std::int64_t spp = C + E;
  const std::size_t n = static_cast<std::size_t>(W * H);
  if (!JpegXlSimd::An() || h.ColourTransform != 0 || info.IccProfileBytes || dither || (C != 1 && C != 3) ||
      W * H * spp > 0x7FFFFFFF || !ErsetztLeinwand(info, h, e) || e.Farbe.size() < 3)
    return std::nullopt;
  // ErsetztLeinwand has looked at the extra planes only, so the colour planes are checked here
  // before they are read without further tests.
  for (const auto& p : e.Farbe)
    if (p->size() < n) return std::nullopt;
  const JpegXlFarbkodierung& k = info.ColourEncoding;
  const std::optional<JpegXlFarbe::Stufentabelle> stufen =
      JpegXlFarbe::Stufentabelle::Baue(k, info.IntensityTarget, info.BitsPerSample);
  // Not every combination of encoding, intensity and bit depth need have a table; without one the
  // general path takes over.
  if (!stufen) return std::nullopt;
  if (JpegXlSchmal(breite, info.BitsPerSample))
    return XybNachWerten<std::uint16_t>(e, info, *stufen, JpegXlAlsRgba(breite, info.BitsPerSample));
  return XybNachWerten<std::int32_t>(e, info, *stufen, false);
}

// Keeps the work buffers for one chunk of up to kStueck pixels, so that they are allocated once
// and used again for each chunk.
template <class T>
JpegXlXybZeilen<T>::JpegXlXybZeilen(const JpegXlImageInfo& info, const JpegXlFarbe::Stufentabelle& stufen, bool rgba)
    : info_(info),
      stufen_(stufen),
      leuchte_(JpegXlFarbe::Leuchtdichte(info.ColourEncoding)),
      hoechst_(static_cast<float>((std::int64_t{1} << info.BitsPerSample) - 1)),
      stueck_(3, JpegXlEbene(kStueck)),
      werte_(3, std::vector<std::int32_t>(kStueck)),
      verschraenkt_(kStueck * static_cast<std::size_t>(info.ColourChannels + info.ExtraChannels())),
      s_(info, rgba) {}

// Converts m neighbouring pixels and appends them to the result; m must not exceed kStueck, the
// size of the buffers. The pointers in quelle already stand at the first pixel, whereas the extra
// planes are given whole and read from index ab. Chunks must come in picture order because they
// are simply appended.
template <class T>
void JpegXlXybZeilen<T>::Stueck(const std::array<const float*, 3>& quelle, std::size_t m, const EbenenListe& zusatz,
                                std::size_t ab) {
  // Through the same colour steps as FarbeNachAusgabe.
  const std::int32_t C = info_.ColourChannels, E = info_.ExtraChannels();
  const auto [wr, wg, wb] = leuchte_;
  // The colour steps work in place, so they get a copy and the source planes stay as they are.
  for (std::size_t c = 0; c < 3; ++c) std::copy_n(quelle[c], m, stueck_[c].data());
  JpegXlFarbe::XybNachLinear(stueck_, m, info_);
  if (C == 3) JpegXlFarbe::LinearSrgbNachZiel(stueck_, m, info_.ColourEncoding);
  float *R = stueck_[0].data(), *G = stueck_[1].data(), *B = stueck_[2].data();
  // The grey value takes the place of red, so the loop over C channels below finds it in the first
  // buffer.
  if (C == 1)
    for (std::size_t j = 0; j < m; ++j) R[j] = wr * R[j] + wg * G[j] + wb * B[j];
  for (std::int32_t c = 0; c < C; ++c) stufen_.Werte(stueck_[c].data(), m, werte_[c].data());
  T* z = verschraenkt_.data();
  for (std::size_t j = 0; j < m; ++j) {
    for (std::int32_t c = 0; c < C; ++c) *z++ = static_cast<T>(werte_[c][j]);
    for (std::int32_t x = 0; x < E; ++x) *z++ = static_cast<T>(ZusatzStufe((*zusatz[x])[ab + j], hoechst_));
  }
  s_.Dazu(verschraenkt_.data(), m);
}

template <class T>
JpegXlDecodedImage JpegXlXybZeilen<T>::Fertig() {
  return s_.Fertig();
}

// Runs the frame's planes through JpegXlXybZeilen as one long row, which works because they are
// packed without gaps between rows.
template <class T>
JpegXlDecodedImage JpegXlRahmenschleife::XybNachWerten(const RahmenErgebnis& e, const JpegXlImageInfo& info,
                                                       const JpegXlFarbe::Stufentabelle& stufen, bool rgba) {
  const std::size_t n = static_cast<std::size_t>(info.Width) * static_cast<std::size_t>(info.Height);
  JpegXlXybZeilen<T> zeilen(info, stufen, rgba);
  constexpr std::size_t kStueck = JpegXlXybZeilen<T>::kStueck;
  // The shown frame's own planes (no reference slot or canvas shares them) are read once,
  // in order, here: their pages go back as the samples are made.
  bool allein = true;
  for (std::size_t c = 0; c < 3; ++c) allein = allein && e.Farbe[c].use_count() == 1;
  // Remembers for each plane how far its pages have been given back, so that later calls continue
  // from there.
  std::array<std::uintptr_t, 3> frei{};
  for (std::size_t a = 0; a < n; a += kStueck) {
    const std::size_t m = std::min(kStueck, n - a);
    zeilen.Stueck({e.Farbe[0]->data() + a, e.Farbe[1]->data() + a, e.Farbe[2]->data() + a}, m, e.Zusatz, a);
    // The byte count runs from the start of the plane to the end of what has been read, not just
    // over the last chunk. Shared planes are left alone, as another owner still needs their
    // contents.
    if (allein)
      for (std::size_t c = 0; c < 3; ++c)
        JpegXlSeiten::GibZurueck(const_cast<float*>(e.Farbe[c]->data()), (a + m) * sizeof(float), frei[c]);
  }
  return zeilen.Fertig();
}

JpegXlBandziel::JpegXlBandziel(const JpegXlImageInfo& info, bool schmal, bool rgba)
    : info_(info), schmal_(schmal), rgba_(rgba) {}

// Returns a target only for frames whose output rows can be made as soon as they are decoded,
// otherwise null. A target does not yet mean the band path is used: Beginne makes the final
// decision once the frame's global data is known.
std::unique_ptr<JpegXlBandziel> JpegXlBandziel::Fuer(const JpegXlImageInfo& info, const JpegXlFrameHeader& h,
                                                     std::int32_t fw, std::int32_t fh, bool dither,
                                                     JpegXlBreite breite) {
  const std::int32_t C = info.ColourChannels;
  // What XybNachBild asks, known from the headers, and a frame whose planes nothing
  // else reads: one pass, no patches, noise or upsampling, no extra channels.
  if (!JpegXlSimd::An() || h.Encoding != 0 || h.ColourTransform != 0 || info.IccProfileBytes || dither ||
      (C != 1 && C != 3) || info.ExtraChannels() != 0 || (h.Flags & (0x1 | 0x2 | 0x10)) || h.Upsampling != 1 ||
      h.NumPasses != 1 || h.Blending.Mode != 0 || h.X0 != 0 || h.Y0 != 0 || fw != info.Width || fh != info.Height ||
      static_cast<std::int64_t>(info.Width) * info.Height * C > 0x7FFFFFFF)
    return nullptr;
  // There are no extra channels at this point, but a blend entry of another mode still sends the
  // frame down the general path.
  for (const auto& b : h.EcBlending)
    if (b.Mode != 0) return nullptr;
  return std::unique_ptr<JpegXlBandziel>(
      new JpegXlBandziel(info, JpegXlSchmal(breite, info.BitsPerSample), JpegXlAlsRgba(breite, info.BitsPerSample)));
}

// Decides whether this frame goes band by band and, if so, hooks Weiter into the decoder. If it
// returns early, aktiv_ is not set by this call, and the frame is decoded to whole planes as
// usual.
void JpegXlBandziel::Beginne(JpegXlVarDct& v) {
  if (!v.Ist444() || !v.Gruppenweise) return;
  // Made only here, so a frame that does not go band by band builds it once, later.
  stufen_ = JpegXlFarbe::Stufentabelle::Baue(info_.ColourEncoding, info_.IntensityTarget, info_.BitsPerSample);
  if (!stufen_) return;
  aktiv_ = true;
  if (schmal_) schmaleZeilen_.emplace(info_, *stufen_, rgba_);
  else breiteZeilen_.emplace(info_, *stufen_);
  const JpegXlVarDct* quelle = &v;
  // The callback keeps bare pointers to this object and to the decoder, so both must stay alive
  // and in place while groups are being read. Decode holds the target and DekodiereRahmen the
  // decoder for that time.
  v.Bandweise = [this, quelle](const std::array<float*, 3>& ebenen, std::size_t schritt, std::int32_t bereit) {
    Weiter(*quelle, ebenen, schritt, bereit);
  };
}

// Called with the number of rows decoded so far. The filter chain is built at the first call and
// then says up to which row the filters are done; only rows up to there are turned into samples,
// because the filters need rows below the ones they finish.
void JpegXlBandziel::Weiter(const JpegXlVarDct& v, const std::array<float*, 3>& ebenen, std::size_t schritt,
                            std::int32_t bereit) {
  if (!kette_) {
    // The LF groups are read by now: each block's filter strength is known.
    const JpegXlLoopFilter& lf = v.Rahmenkopf.LoopFilter;
    std::vector<float> sigma;
    // Without the edge-preserving filter no strengths are needed and the list stays empty.
    if (lf.EpfIters > 0)
      sigma = JpegXlRestoration::Sigma(lf, v.BloeckeX, v.BloeckeY, v.HfMul, v.Anfangsblock, v.Schaerfe, v.GlobalScale);
    kette_ = std::make_unique<JpegXlRestoration::Kette>(ebenen, info_.Width, info_.Height, schritt, lf,
                                                        std::move(sigma), static_cast<std::size_t>(v.BloeckeX));
  }
  const std::int32_t bis = kette_->Weiter(bereit);
  if (schmal_) Zeilen(*schmaleZeilen_, ebenen, schritt, bis);
  else Zeilen(*breiteZeilen_, ebenen, schritt, bis);
}

// Converts the rows from fertig_ up to bis and remembers the position for the next call. If bis
// has not advanced, no row is converted.
template <class T>
void JpegXlBandziel::Zeilen(JpegXlXybZeilen<T>& z, const std::array<float*, 3>& ebenen, std::size_t schritt,
                            std::int32_t bis) {
  const std::size_t W = static_cast<std::size_t>(info_.Width);
  constexpr std::size_t kStueck = JpegXlXybZeilen<T>::kStueck;
  static const EbenenListe keine;
  for (; fertig_ < bis; ++fertig_) {
    // Rows are schritt samples apart but only W of them belong to the picture, so the chunks start
    // anew in each row and do not run on into the next.
    const std::size_t zeile = static_cast<std::size_t>(fertig_) * schritt;
    // An empty list with offset 0 is enough here, because Fuer accepts only images without extra
    // channels.
    for (std::size_t a = 0; a < W; a += kStueck)
      z.Stueck({ebenen[0] + zeile + a, ebenen[1] + zeile + a, ebenen[2] + zeile + a}, std::min(kStueck, W - a), keine,
               0);
  }
  // No filter reads the rows made into samples again.
  for (std::size_t c = 0; c < 3; ++c)
    JpegXlSeiten::GibZurueck(ebenen[c], static_cast<std::size_t>(fertig_) * schritt * sizeof(float), frei_[c]);
}

// Rows that were not delivered would leave the picture too short, so a missing row is treated as
// damage and not returned as an incomplete image.
JpegXlDecodedImage JpegXlBandziel::Fertig() {
  if (fertig_ != info_.Height) Kaputt("es fehlen Zeilen nach dem Dekodieren.");
  return schmal_ ? schmaleZeilen_->Fertig() : breiteZeilen_->Fertig();
}

// Interleaves the integer channels of a lossless frame in one of three ways: in chunks for narrow
// output, in place if the first channel has the room, or into a new buffer. The channels are used
// up on the first two ways. On all three, values are limited to the range of the bit depth, since
// integer prediction and transforms can overshoot it.
JpegXlDecodedImage JpegXlRahmenschleife::BaueBild(JpegXlModularImage&& bild, const JpegXlImageInfo& info,
                                                  JpegXlBreite breite) {
  const std::int32_t C = info.ColourChannels, E = info.ExtraChannels(), n = C + E;
  const std::int64_t W = info.Width, H = info.Height;
  if (static_cast<std::int32_t>(bild.Channels.size()) < n) Kaputt("es fehlen Kanaele nach dem Dekodieren.");
  if (W * H * n > 0x7FFFFFFF) Kaputt("das Bild ist unbrauchbar gross.");
  const std::int32_t hoechst = static_cast<std::int32_t>((std::int64_t{1} << info.BitsPerSample) - 1);
  const std::size_t N = static_cast<std::size_t>(W * H);
  // Both memory-saving ways index the channels by pixel number, so each one must have exactly the
  // size of the picture.
  bool gleich = n >= 1;
  for (std::int32_t i = 0; i < n && gleich; ++i)
    gleich = bild.Channels[i].Width == W && bild.Channels[i].Height == H && bild.Channels[i].Samples.size() == N;
  if (gleich && JpegXlSchmal(breite, info.BitsPerSample)) {
    // 16-bit samples made in pixel order, the channels' pages given back as they are
    // read (the channels are ours and read once): the peak is the channels alone.
    JpegXlWerte<std::uint16_t> s(info, JpegXlAlsRgba(breite, info.BitsPerSample));
    // With 5000 pixels the chunks hold 2048, 2048 and 904 pixels.
    constexpr std::size_t kStueck = 2048;
    std::vector<std::uint16_t> verschraenkt(kStueck * static_cast<std::size_t>(n));
    std::vector<std::uintptr_t> frei(static_cast<std::size_t>(n));
    for (std::size_t a = 0; a < N; a += kStueck) {
      const std::size_t m = std::min(kStueck, N - a);
      std::uint16_t* z = verschraenkt.data();
      for (std::size_t p = a; p < a + m; ++p)
        for (std::int32_t i = 0; i < n; ++i)
          *z++ = static_cast<std::uint16_t>(std::clamp(bild.Channels[i].Samples[p], 0, hoechst));
      s.Dazu(verschraenkt.data(), m);
      for (std::int32_t i = 0; i < n; ++i)
        JpegXlSeiten::GibZurueck(bild.Channels[i].Samples.data(), (a + m) * sizeof(std::int32_t), frei[i]);
    }
    return s.Fertig();
  }
  // The room was asked for through Vorrat in LiesModularenRahmen. Testing the capacity makes sure
  // that the resize below does not allocate a second large buffer.
  if (gleich && bild.Channels[0].Samples.capacity() >= N * static_cast<std::size_t>(n)) {
    // Interleaved in the first channel's own room, from the last pixel down: pixel p
    // goes to p * n onwards, which only holds first-channel values already taken.
    std::vector<std::int32_t> s = std::move(bild.Channels[0].Samples);
    s.resize(N * static_cast<std::size_t>(n));
    std::vector<const std::int32_t*> quelle(static_cast<std::size_t>(n));
    for (std::int32_t i = 1; i < n; ++i) quelle[i] = bild.Channels[i].Samples.data();
    std::vector<std::int32_t> werte(static_cast<std::size_t>(n));
    for (std::size_t p = N; p-- > 0;) {
      // The whole pixel is gathered before anything is written, because source and target overlap
      // at pixel 0. With n = 3, pixel 1 is read from s[1] and written to s[3] to s[5], which
      // leaves s[0] untouched for the last step.
      werte[0] = s[p];
      for (std::int32_t i = 1; i < n; ++i) werte[i] = quelle[i][p];
      for (std::int32_t i = 0; i < n; ++i) s[p * n + i] = std::clamp(werte[i], 0, hoechst);
    }
    return Ergebnis(info, C, E, std::move(s));
  }
  // The general way also takes channels larger than the picture and copies only the part that is
  // needed, going through Zeile to find the rows.
  std::vector<std::int32_t> s(static_cast<std::size_t>(W * H * n));
  for (std::int32_t i = 0; i < n; ++i) {
    const JpegXlModularChannel& k = bild.Channels[i];
    if (k.Width < W || k.Height < H) Kaputt("ein Kanal ist kleiner als das Bild.");
    for (std::int64_t y = 0; y < H; ++y) {
      const std::int32_t* z = k.Zeile(static_cast<std::int32_t>(y));
      std::int32_t* ziel = s.data() + static_cast<std::size_t>(y * W * n + i);
      for (std::int64_t x = 0; x < W; ++x) ziel[x * n] = std::clamp(z[x], 0, hoechst);
    }
  }
  return Ergebnis(info, C, E, std::move(s));
}

// Tells from the header alone whether a frame hides everything before it. Unlike ErsetztLeinwand
// it lets the frame reach beyond the canvas: with a canvas 100 wide, X0 = -10 and fw = 120 cover
// it, as -10 + 120 = 110. Patches rule it out because they bring in earlier references.
bool JpegXlRahmenschleife::DecktLeinwand(const JpegXlImageInfo& info, const JpegXlFrameHeader& h, std::int32_t fw,
                                         std::int32_t fh) {
  if (h.FrameType != 0 && h.FrameType != 3) return false;
  if (h.Blending.Mode != 0 || (h.Flags & 0x2)) return false;
  for (const auto& b : h.EcBlending)
    if (b.Mode != 0) return false;
  return h.X0 <= 0 && h.Y0 <= 0 && static_cast<std::int64_t>(h.X0) + fw >= info.Width &&
         static_cast<std::int64_t>(h.Y0) + fh >= info.Height;
}

// Says whether groups outside the canvas may stay undecoded. Only frames drawn on the canvas
// qualify; frames of other types are used as a whole by later frames.
bool JpegXlRahmenschleife::GruppenAuslassbar(const JpegXlFrameHeader& h, const JpegXlModularImage& global) {
  if (h.FrameType != 0 && h.FrameType != 3) return false;
  // Kept whole before its colour transform, the frame is read again beyond the canvas.
  const bool referenzierbar = !h.IsLast && (h.Duration == 0 || h.SaveAsReference != 0);
  if (referenzierbar && h.SaveBeforeColourTransform) return false;
  // A global transform other than an RCT (pixel by pixel) carries samples across groups.
  for (const auto& t : global.Transforms)
    if (t.Kind != 0) return false;
  return true;
}

// Tests whether group g, placed on the canvas and widened by a margin, touches the picture. With
// X0 = -300, a group size of 256 and no upsampling, the first column ends at -44, so it counts as
// visible only if the margin is larger than 44.
bool JpegXlRahmenschleife::GruppeZeigtSich(const JpegXlImageInfo& info, const JpegXlFrameHeader& h,
                                           const JpegXlFrameDimensions& d, std::int32_t g) {
  // Without a column count the position cannot be computed, and the group is decoded to be on the
  // safe side.
  if (d.GroupsX <= 0) return true;
  const std::int64_t u = std::max(h.Upsampling, 1), dim = d.GroupDim;
  const std::int64_t gx = static_cast<std::int64_t>(g % d.GroupsX) * dim, gy = static_cast<std::int64_t>(g / d.GroupsX) * dim;
  // Widened by what the filters and the upsampling read around a sample (a few samples
  // at the frame's own scale), generously.
  const std::int64_t rand = kGruppenrand * u;
  const std::int64_t x0 = h.X0 + gx * u - rand, x1 = h.X0 + (gx + dim) * u + rand;
  const std::int64_t y0 = h.Y0 + gy * u - rand, y1 = h.Y0 + (gy + dim) * u + rand;
  return x0 < info.Width && x1 > 0 && y0 < info.Height && y1 > 0;
}

// With a canvas 100 wide, a frame at X0 = 100 or one of width 20 at X0 = -20 has no pixel in
// common with it.
bool JpegXlRahmenschleife::GanzDraussen(const JpegXlImageInfo& info, const JpegXlFrameHeader& h, std::int32_t fw,
                                        std::int32_t fh) {
  return h.X0 >= info.Width || h.Y0 >= info.Height || static_cast<std::int64_t>(h.X0) + fw <= 0 ||
         static_cast<std::int64_t>(h.Y0) + fh <= 0;
}

// Finds the frame from which decoding must start: the last one that covers the canvas, provided no
// later frame reads a reference slot that was not written from that frame on. It returns 0,
// meaning that nothing can be skipped, as soon as this is in doubt.
std::size_t JpegXlRahmenschleife::ErsterNoetigerRahmen(
    std::size_t anzahl, const std::function<const JpegXlFrameHeader&(std::size_t)>& kopf,
    const std::function<bool(std::size_t)>& deckt) {
  if (anzahl < 2) return 0;
  std::size_t j = anzahl - 1;
  while (j > 0 && !deckt(j)) --j;
  if (j == 0) return 0;
  // The frames after the covering one may read only references written from it on.
  std::array<bool, 4> frisch{};
  for (std::size_t k = j; k < anzahl; ++k) {
    const JpegXlFrameHeader& h = kopf(k);
    if (k > j) {
      // Patches can refer to any of the four slots, so the flag alone counts as reading all of
      // them. Otherwise the slots read are the blend sources of the colours and the extra
      // channels.
      std::array<bool, 4> liest{};
      if (h.Flags & 0x2) liest.fill(true);
      if (h.FrameType == 0 || h.FrameType == 3) {
        liest[static_cast<std::size_t>(h.Blending.Source) & 3] = true;
        for (const auto& b : h.EcBlending) liest[static_cast<std::size_t>(b.Source) & 3] = true;
      }
      for (std::size_t s = 0; s < 4; ++s)
        if (liest[s] && !frisch[s]) return 0;
    }
    // The same condition under which Decode fills a slot; the two must stay in step. It is set
    // after the frame's own reads are checked, since a frame cannot read what it writes itself.
    if (h.FrameType != 1 && !h.IsLast && (h.Duration == 0 || h.SaveAsReference != 0))
      frisch[static_cast<std::size_t>(h.SaveAsReference) & 3] = true;
  }
  return j;
}

// Decodes up to the first displayed frame and returns it. The first loop only reads headers and
// tables of contents, except that a plain lossless image is finished there at once. The second
// decodes the frames that can matter, keeps references and DC frames, and leaves as soon as a
// picture is to be shown.
JpegXlDecodedImage JpegXlDecoder::Decode(Bytes data, bool dither, JpegXlBreite breite) {
  using S = JpegXlRahmenschleife;
  // A bare codestream is read where it lies; only a container's parts are joined.
  std::vector<std::uint8_t> codestream;
  // The readers work on this view and not on copies, so codestream or the caller's data must
  // outlive them.
  std::span<const std::uint8_t> cs = data;
  if (!JpegXlContainer::IsBareCodestream(data)) {
    codestream = JpegXlContainer::ExtractCodestream(data);
    cs = codestream;
  }
  auto [info, leser] = JpegXlImageHeader::ReadHeaders(cs);
  if (info.ExponentBitsPerSample > 0) Nicht("Gleitkomma-Abtastwerte werden nicht dekodiert.");
  if (info.BitsPerSample < 1 || info.BitsPerSample > 24)
    Nicht(std::to_string(info.BitsPerSample) + " Bit je Abtastwert werden nicht dekodiert.");
  if (info.HasPreview) Nicht("eine Vorschau wird nicht dekodiert.");
  for (const auto& e : info.ExtraChannelList)
    if (e.DimensionShift != 0) Nicht("verkleinerte Zusatzkanaele werden nicht dekodiert.");
  S::PruefeGroesse(info.Width, info.Height, info.TotalChannels());

  // Every header and table of contents up to the shown frame comes first: which frames
  // can show is known from them alone, so a frame the picture cannot show costs nothing.
  struct Vorschau {
    JpegXlFrameHeader Kopf;
    std::int32_t Breite, Hoehe;
    JpegXlFrameDimensions Masse;
    JpegXlAbschnitte Abschnitte;
  };
  std::vector<Vorschau> rahmen;
  std::int64_t start = 0;
  // The bound limits how many headers a stream can make the decoder read before anything is shown.
  for (std::int32_t f = 0; f < 4096; ++f) {
    const JpegXlFrameHeader kopf = JpegXlFrameReader::Read(leser, info);
    const auto [fw, fh] = S::Rahmengroesse(info, kopf);
    S::PruefeGroesse(fw, fh, info.TotalChannels());
    const JpegXlFrameDimensions d = JpegXlFrameDimensions::From(fw, fh, kopf);
    // A frame with one group and one pass has a single section. Otherwise there are two global
    // ones, the DC groups, and the groups once per pass: 2 DC groups, 5 groups and 2 passes give 2
    // + 2 + 10 = 14.
    const std::int64_t anzahl = (d.NumGroups() == 1 && kopf.NumPasses == 1)
                                    ? 1
                                    : 2 + static_cast<std::int64_t>(d.NumDcGroups()) +
                                          static_cast<std::int64_t>(d.NumGroups()) * kopf.NumPasses;
    if (anzahl > 65536) Kaputt(std::to_string(anzahl) + " Verzeichniseintraege sind unbrauchbar.");
    const JpegXlToc toc = JpegXlFrameReader::ReadToc(leser, static_cast<std::int32_t>(anzahl));
    // The reader counts bits from the start of its own view, so the place where that view begins
    // is added to get an offset into the codestream.
    const std::int64_t basis = start + leser.Position() / 8;
    std::int64_t rahmenEnde = basis;
    JpegXlAbschnitte abschnitte;
    for (std::size_t i = 0; i < toc.Offsets.size(); ++i) {
      const std::int64_t s = basis + toc.Offsets[i], e = s + toc.Sizes[i];
      if (s < 0 || e > static_cast<std::int64_t>(cs.size()) || e < s)
        Kaputt("ein Abschnitt liegt ausserhalb des Codestreams.");
      abschnitte.Leser.emplace_back(cs.subspan(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s)));
      // Sections need not be stored in ascending order, so the end of the frame is the furthest
      // end and not that of the last entry.
      rahmenEnde = std::max(rahmenEnde, e);
    }
    bool ecGleich = true;
    for (std::int32_t u : kopf.EcUpsampling) ecGleich = ecGleich && u == 1;
    bool bitsGleich = true;
    for (const auto& e : info.ExtraChannelList) bitsGleich = bitsGleich && e.BitsPerSample == info.BitsPerSample;
    // The integer path is taken if nothing between the decoded channels and the output could
    // change a sample: no colour transform, filter, upsampling or flag, the full image size, and
    // extra channels of the same depth as the colours. It returns samples without going through
    // floats, and dithering does not apply.
    if (f == 0 && kopf.IsLast && kopf.FrameType == 0 && kopf.Encoding == 1 && kopf.ColourTransform == 2 &&
        kopf.Upsampling == 1 && ecGleich && kopf.Flags == 0 && fw == info.Width && fh == info.Height &&
        kopf.X0 == 0 && kopf.Y0 == 0 && !kopf.LoopFilter.Gab && kopf.LoopFilter.EpfIters == 0 && bitsGleich) {
      std::optional<JpegXlDecodedImage> bild;
      JpegXlModularFrame rahmen = S::LiesModularenRahmen(abschnitte, info, kopf, d, fw, fh, &bild, breite);
      // An image that the groups wrote directly has no channel samples left for BaueBild, so it
      // must be taken first.
      if (bild) return std::move(*bild);
      return S::BaueBild(std::move(rahmen.GlobalImage), info, breite);
    }
    const bool gezeigt =
        (kopf.FrameType == 0 || kopf.FrameType == 3) && (kopf.IsLast || (info.HasAnimation && kopf.Duration != 0));
    rahmen.push_back({kopf, fw, fh, d, std::move(abschnitte)});
    // Later frames cannot change the picture returned, so their headers are not read.
    if (gezeigt || kopf.IsLast) break;
    start = rahmenEnde;
    // The next frame begins right after the furthest section, and its reader starts again at bit 0
    // of the new view.
    leser = JpegXlBitReader(cs.subspan(static_cast<std::size_t>(start)));
  }
  const std::size_t ab = S::ErsterNoetigerRahmen(rahmen.size(), [&](std::size_t i) -> const JpegXlFrameHeader& {
    return rahmen[i].Kopf;
  }, [&, &info = info](std::size_t i) {  // clang before 16 captures no structured binding by default
    return S::DecktLeinwand(info, rahmen[i].Kopf, rahmen[i].Breite, rahmen[i].Hoehe);
  });

  std::array<JpegXlReferenz, 4> referenzen;
  std::array<EbenenListe, 4> lfRahmen;
  EbenenListe leinwandFarbe, leinwandZusatz;
  bool leinwand = false;
  std::int32_t sichtbar = 0, unsichtbar = 0;
  for (std::size_t f = 0; f < rahmen.size(); ++f) {
    Vorschau& v = rahmen[f];
    const JpegXlFrameHeader& kopf = v.Kopf;
    // Counted before frames are skipped, so that the numbers handed to the noise generator are the
    // same whether or not earlier frames were decoded.
    if (kopf.FrameType == 1 || kopf.FrameType == 2 || (!kopf.IsLast && kopf.Duration == 0)) ++unsichtbar;
    else ++sichtbar;
    // Covered in full by a later frame that replaces the canvas and reads no reference
    // these frames could have left: nothing of them can show.
    if (f < ab && kopf.FrameType != 1) continue;
    const bool leinwandRahmen = kopf.FrameType == 0 || kopf.FrameType == 3;
    const bool referenzierbar = !kopf.IsLast && (kopf.Duration == 0 || kopf.SaveAsReference != 0);
    RahmenErgebnis ergebnis;
    EbenenListe ausgabe;
    if (leinwandRahmen && S::GanzDraussen(info, kopf, v.Breite, v.Hoehe)) {
      // Wholly outside the canvas: the canvas is its blend source as it is, whatever the
      // frame holds (such a frame is partial, so never kept before its colour transform).
      ausgabe.assign(info.ColourChannels == 1 ? 1 : 3, std::make_shared<const JpegXlEbene>());
    } else {
      const bool zeigt = leinwandRahmen && (kopf.IsLast || (info.HasAnimation && kopf.Duration != 0));
      const std::unique_ptr<JpegXlBandziel> band =
          zeigt ? JpegXlBandziel::Fuer(info, kopf, v.Breite, v.Hoehe, dither, breite) : nullptr;
      ergebnis = S::DekodiereRahmen(v.Abschnitte, info, kopf, v.Masse, v.Breite, v.Hoehe, referenzen, lfRahmen, sichtbar,
                                    unsichtbar, band.get());
      // The rows are already finished samples; ergebnis has no planes here and must not go through
      // the steps below.
      if (band && band->Aktiv()) return band->Fertig();
      if (kopf.FrameType == 1) {
        // Level L goes to slot L - 1, where a frame that names LfLevel L - 1 looks for it. Such a
        // frame is not drawn and needs no colour conversion.
        lfRahmen[static_cast<std::size_t>(kopf.LfLevel - 1) & 3] = ergebnis.Farbe;
        continue;
      }
      // Tried for the frame to be shown, because the canvas is then not needed again. An empty
      // result means that the general way below has to do the work.
      if (leinwandRahmen && (kopf.IsLast || (info.HasAnimation && kopf.Duration != 0)))
        if (auto bild = S::XybNachBild(ergebnis, kopf, info, dither, breite)) return std::move(*bild);
      ausgabe = S::FarbeNachAusgabe(ergebnis, kopf, info);
    }
    JpegXlReferenz& slot = referenzen[static_cast<std::size_t>(kopf.SaveAsReference) & 3];
    // Keeps the planes as decoded and marks them with true, so that Mische does not take them for
    // a canvas.
    if (referenzierbar && kopf.SaveBeforeColourTransform)
      slot = {ergebnis.Breite, ergebnis.Hoehe, ergebnis.Farbe, ergebnis.Zusatz, true};
    if (leinwandRahmen) {
      std::tie(leinwandFarbe, leinwandZusatz) = S::Mische(info, kopf, ergebnis, ausgabe, referenzen);
      leinwand = true;
      // The canvas after blending is what later frames see. The slot shares its planes with
      // leinwandFarbe and leinwandZusatz; that works because Mische writes to fresh copies.
      if (referenzierbar && !kopf.SaveBeforeColourTransform)
        slot = {info.Width, info.Height, leinwandFarbe, leinwandZusatz, false};
      if (kopf.IsLast || (info.HasAnimation && kopf.Duration != 0))
        return S::Quantisiere(leinwandFarbe, leinwandZusatz, info, dither, breite);
    } else if (kopf.FrameType == 2 && referenzierbar && !kopf.SaveBeforeColourTransform) {
      slot = {ergebnis.Breite, ergebnis.Hoehe, ausgabe, ergebnis.Zusatz, false};
    }
  }
  // Reached if the list ended without a frame marked as shown: the canvas as it stands is then the
  // picture. If nothing was ever drawn on it, the stream is refused.
  if (leinwand) return S::Quantisiere(leinwandFarbe, leinwandZusatz, info, dither, breite);
  Kaputt("kein angezeigter Rahmen.");
}

}  // namespace ostrel::imaging
