// The modular side of a frame: the global image across its groups.
#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_modular_intern.h"

namespace ostrel::imaging {
namespace {

// Rounds the quotient up for non-negative a, so 1000 over 256 gives 1255 / 256 = 4. The sum is
// formed in 64 bits, where adding d - 1 can't overflow for 32-bit sizes.
std::int32_t AufDurch(std::int64_t a, std::int64_t d) { return static_cast<std::int32_t>((a + d - 1) / d); }

}  // namespace

// Counts up to the smallest k with 2^k >= n, so 8 gives 3, 5 also gives 3, and anything up to 1
// gives 0.
std::int32_t JpegXlModularFrame::Log2(std::int64_t n) {
  std::int32_t k = 0;
  while ((std::int64_t{1} << k) < n) ++k;
  return k;
}

// Comes before the group readers: it reads the optional shared tree with its histograms, lays out
// the channel list and decodes the part of the image held in the global stream. LiesGruppe later
// fills the larger channels, and Finish undoes the global transforms.
JpegXlModularFrame JpegXlModularFrame::ReadGlobal(JpegXlBitReader& r, const JpegXlImageInfo& info,
                                                  const JpegXlFrameHeader& h, const JpegXlFrameDimensions& d,
                                                  std::int32_t breite, std::int32_t hoehe) {
  JpegXlModularFrame f;
  f.Dimensions = d;
  f.Header = h;
  // Colour is in the modular image only when Encoding is 1. A grey picture needs one channel, but
  // only with ColourTransform 2; otherwise three are laid out.
  const std::uint32_t nc = h.Encoding != 1 ? 0 : (info.ColourChannels == 1 && h.ColourTransform == 2) ? 1 : 3;
  const std::uint32_t ne = static_cast<std::uint32_t>(info.ExtraChannels());
  f.ColourChannelCount = nc;
  if (r.ReadBool()) {
    // The node limit grows with the sample count and stops at 1 << 22. A 256x256 frame with three
    // channels gets 1024 + 196608 / 16 = 13312. The product starts in 64 bits so that large frames
    // don't overflow.
    const std::int64_t grenze = std::min<std::int64_t>(
        1024 + static_cast<std::int64_t>(d.Width) * d.Height * (nc + ne) / 16, 1 << 22);
    auto baum = std::make_shared<JpegXlTree>(JpegXlModularTree::Decode(r, grenze));
    // In a tree whose inner nodes each have two children, the leaves number (size + 1) / 2, and
    // each needs a context: 7 nodes give 4.
    f.GlobalCode = JpegXlEntropy::ReadHistograms(r, static_cast<std::int32_t>((baum->size() + 1) / 2), false);
    f.GlobalTree = std::move(baum);
  }
  JpegXlModularImage& b = f.GlobalImage;
  b.Width = d.Width;
  b.Height = d.Height;
  b.BitDepth = info.BitsPerSample;
  for (std::uint32_t i = 0; i < nc; ++i) {
    // Subsampling shifts apply only to a three-channel layout; a single grey channel keeps full
    // size.
    const std::int32_t hs = nc == 3 ? h.HShift[i] : 0, vs = nc == 3 ? h.VShift[i] : 0;
    b.Channels.push_back(JpegXlModularChannel::Spaeter(AufDurch(d.Width, std::int64_t{1} << hs),
                                                       AufDurch(d.Height, std::int64_t{1} << vs), hs, vs));
  }
  for (std::uint32_t i = 0; i < ne; ++i) {
    // Extra channels are sized from breite and hoehe divided by their own factor, not from the
    // frame's already reduced Width and Height.
    const std::int32_t u = i < h.EcUpsampling.size() ? h.EcUpsampling[i] : 1;
    // The shift is relative to the frame's own upsampling: factor 4 in a frame with Upsampling 2
    // gives 2 - 1 = 1. A channel finer than the frame would come out negative and is held at 0.
    const std::int32_t shift = std::max(0, Log2(u) - Log2(h.Upsampling));
    b.Channels.push_back(JpegXlModularChannel::Spaeter(AufDurch(breite, u), AufDurch(hoehe, u), shift, shift));
  }
  JpegXlModularOptions o;
  // The same bound appears in LiesGruppe, which starts at the first channel wider or higher than
  // GroupDim. The two must agree, or channels would be read twice or not at all.
  o.MaxChannelSize = d.GroupDim;
  const JpegXlModularGroupHeader kopf = JpegXlModularDecoder::Decode(r, b, 0, o, f.GlobalTree.get(), f.GlobalCode);
  // Kept because groups that use the global tree, and Finish, undo their transforms with this
  // header.
  f.GlobalWeightedHeader = kopf.WeightedHeader;
  return f;
}

// Maps a group's square of side f at x0, y0 into the channel's own coordinates and clips it at the
// channel's edge. With x0 = 256, f = 256, a shift of 1 and a channel 200 wide, it starts at 128
// and is 72 wide. Negative shifts count as 0.
JpegXlModularFrame::Rechteck JpegXlModularFrame::Ausschnitt(const JpegXlModularChannel& k, std::int32_t x0,
                                                            std::int32_t y0, std::int32_t f) {
  const std::int32_t hs = std::max(0, k.HShift), vs = std::max(0, k.VShift);
  const std::int32_t x = x0 >> hs, y = y0 >> vs;
  if (x >= k.Width || y >= k.Height) return {x, y, 0, 0};
  return {x, y, std::min(k.Width - x, f >> hs), std::min(k.Height - y, f >> vs)};
}

// Decodes one group into a small image of its own, undoes the group's transforms there, and then
// copies each channel to its place in the global image or straight to Ziel. sMin and sMax choose
// the channels by shift; strom is the stream number handed to the decoder.
void JpegXlModularFrame::LiesGruppe(JpegXlModularFrame& f, JpegXlBitReader& r, std::int32_t k, std::int32_t sMin,
                                    std::int32_t sMax, std::int32_t strom, bool dc) {
  const JpegXlFrameDimensions& d = f.Dimensions;
  // A DC group spans eight times the side of an ordinary one: with GroupDim 256 it covers 2048
  // pixels. Groups are numbered row by row, so k = 5 with four to a row lies in column 1, row 1.
  const std::int32_t groesse = dc ? 8 * d.GroupDim : d.GroupDim;
  const std::int32_t jeZeile = dc ? d.DcGroupsX : d.GroupsX;
  const std::int32_t x0 = (k % jeZeile) * groesse, y0 = (k / jeZeile) * groesse;
  JpegXlModularImage gruppe;
  gruppe.Width = std::min(d.Width - x0, groesse);
  gruppe.Height = std::min(d.Height - y0, groesse);
  gruppe.BitDepth = f.GlobalImage.BitDepth;
  struct Bezug { std::size_t kanal; Rechteck r; };
  std::vector<Bezug> bezuege;
  auto& kanaele = f.GlobalImage.Channels;
  std::size_t i = static_cast<std::size_t>(std::max(0, f.GlobalImage.MetaChannels));
  // Leading channels that fit into GroupDim belong to the global stream and are passed over. From
  // the first larger one on, later channels count as group data even if they are small.
  for (; i < kanaele.size(); ++i)
    if (kanaele[i].Width > d.GroupDim || kanaele[i].Height > d.GroupDim) break;
  for (; i < kanaele.size(); ++i) {
    const auto& c = kanaele[i];
    const std::int32_t s = std::min(c.HShift, c.VShift);
    if (s < sMin || s > sMax) continue;
    const Rechteck re = Ausschnitt(c, x0, y0, groesse);
    if (re.Leer()) continue;
    gruppe.Channels.emplace_back(re.Breite, re.Hoehe, c.HShift, c.VShift);
    // Skipped channels make positions in the group differ from those in the global image, so the
    // global index is stored with the rectangle.
    bezuege.push_back({i, re});
  }
  // With no channel in this shift range nothing is read, not even a group header.
  if (gruppe.Channels.empty()) return;
  JpegXlModularOptions o;
  const JpegXlModularGroupHeader kopf =
      JpegXlModularDecoder::Decode(r, gruppe, strom, o, f.GlobalTree.get(), f.GlobalCode);
  JpegXlModularTransforms::UndoAll(gruppe, kopf.UseGlobalTree ? f.GlobalWeightedHeader : kopf.WeightedHeader);
  if (f.Ziel && !f.Ziel->Rct.empty()) {
    // The picture's colour transforms, pixel by pixel: a group holding all the channels
    // in their order undoes them as the whole picture would.
    bool alle = bezuege.size() == gruppe.Channels.size() && bezuege.size() == static_cast<std::size_t>(f.Ziel->Anzahl);
    // The colour transforms address channels by position, so position j in the group must be
    // global channel j.
    for (std::size_t j = 0; j < bezuege.size() && alle; ++j) alle = bezuege[j].kanal == j;
    if (!alle) throw BeschaedigteDaten("JPEG XL: eine Gruppe haelt nicht alle Kanaele.");
    // Transforms are undone in reverse, the last one in the list first.
    for (auto t = f.Ziel->Rct.rbegin(); t != f.Ziel->Rct.rend(); ++t) JpegXlModularTransforms::InvRct(gruppe, *t);
  }
  for (std::size_t j = 0; j < bezuege.size() && j < gruppe.Channels.size(); ++j) {
    const auto& quelle = gruppe.Channels[j];
    auto& ziel = kanaele[bezuege[j].kanal];
    const Rechteck& re = bezuege[j].r;
    // Channels below Anzahl bypass the global image, so their sample buffers are not made here;
    // ziel serves only for its width as the row stride.
    if (f.Ziel && bezuege[j].kanal < static_cast<std::size_t>(f.Ziel->Anzahl)) {
      SchreibeDirekt(*f.Ziel, bezuege[j].kanal, quelle, re, ziel.Width);
      continue;
    }
    // These channels were set up through Spaeter, so Mache has to come before the first row is
    // written.
    ziel.Mache();
    const std::int32_t zeilen = std::min(re.Hoehe, quelle.Height);
    const std::int32_t spalten = std::min(quelle.Width, re.Breite);
    for (std::int32_t y = 0; y < zeilen; ++y)
      std::copy_n(quelle.Zeile(y), spalten, ziel.Zeile(re.Y0 + y) + re.X0);
  }
}

void JpegXlModularFrame::ReadDcGroup(JpegXlModularFrame& f, JpegXlBitReader& r, std::int32_t g) {
  // Takes the channels with a shift of 3 or more; 1000 merely stands for no upper limit. With two
  // DC groups, g = 1 reads stream 1 + 2 + 1 = 4.
  LiesGruppe(f, r, g, 3, 1000, 1 + f.Dimensions.NumDcGroups() + g, true);
}

void JpegXlModularFrame::ReadAcGroup(JpegXlModularFrame& f, JpegXlBitReader& r, std::int32_t g, std::int32_t pass) {
  // The bracket returns the highest shift first, whereas LiesGruppe expects the lowest first.
  // Swapping them would usually select no channel.
  const auto [hoechste, kleinste] = f.Header.DownsamplingBracket(pass);
  const std::int32_t dd = f.Dimensions.NumDcGroups();
  // Stream numbers run through all groups of one pass before the next. With one DC group and four
  // groups, pass 1 and g = 2 give 1 + 3 + 17 + 4 + 2 = 27.
  LiesGruppe(f, r, g, kleinste, hoechste, 1 + 3 * dd + 17 + pass * f.Dimensions.NumGroups() + g, false);
}

// Writes one channel's rectangle into interleaved output, clamped to 0..Hoechst. Rgba takes
// precedence, then Schmal with 16 bits, and otherwise Breit with 32. breite is the row length in
// pixels, with no padding between rows.
void JpegXlModularFrame::SchreibeDirekt(const Direkt& z, std::size_t kanal, const JpegXlModularChannel& quelle,
                                        const Rechteck& re, std::int32_t breite) {
  const std::int32_t zeilen = std::min(re.Hoehe, quelle.Height), spalten = std::min(quelle.Width, re.Breite);
  const std::size_t n = static_cast<std::size_t>(z.Anzahl);
  if (z.Rgba) {
    // A channel of colour goes to its byte (grey to all three), the alpha channel to the
    // fourth; other extra channels have no place in RGBA.
    const bool grau = z.Farben == 1 && kanal == 0;
    const std::int32_t k = static_cast<std::int32_t>(kanal);
    if (!grau && k != z.Alpha && k >= z.Farben) return;
    // Alpha goes to byte 3 whatever its channel index, so in a grey picture with alpha channel 1
    // nothing lands in byte 1 by mistake.
    const std::size_t byte = k == z.Alpha ? 3 : kanal;
    // The shift brings samples down to eight bits: with Hoechst 4095 and Shift 4, 5000 is clamped
    // to 4095 and becomes 255.
    const std::int32_t shift = z.Shift;
    for (std::int32_t y = 0; y < zeilen; ++y) {
      const std::int32_t* q = quelle.Zeile(y);
      std::uint8_t* o = z.Rgba + (static_cast<std::size_t>(re.Y0 + y) * static_cast<std::size_t>(breite) +
                                  static_cast<std::size_t>(re.X0)) * 4;
      if (grau) {
        for (std::int32_t x = 0; x < spalten; ++x, o += 4)
          o[0] = o[1] = o[2] = static_cast<std::uint8_t>(std::min(std::clamp(q[x], 0, z.Hoechst) >> shift, 255));
      } else {
        o += byte;
        for (std::int32_t x = 0; x < spalten; ++x, o += 4)
          *o = static_cast<std::uint8_t>(std::min(std::clamp(q[x], 0, z.Hoechst) >> shift, 255));
      }
    }
    return;
  }
  for (std::int32_t y = 0; y < zeilen; ++y) {
    const std::int32_t* q = quelle.Zeile(y);
    // Index of the first sample: with breite 100, row 2, column 5, three channels and kanal 1 it
    // is 205 * 3 + 1 = 616. From there each pixel is n values further on.
    const std::size_t a = (static_cast<std::size_t>(re.Y0 + y) * static_cast<std::size_t>(breite) +
                           static_cast<std::size_t>(re.X0)) * n + kanal;
    if (z.Schmal) {
      std::uint16_t* o = z.Schmal + a;
      for (std::int32_t x = 0; x < spalten; ++x, o += n) *o = static_cast<std::uint16_t>(std::clamp(q[x], 0, z.Hoechst));
    } else {
      std::int32_t* o = z.Breit + a;
      for (std::int32_t x = 0; x < spalten; ++x, o += n) *o = std::clamp(q[x], 0, z.Hoechst);
    }
  }
}

// Belongs after the last group, because the global transforms need complete channels. Channels
// that no group wrote get their buffers first; those sent to Ziel are left without.
void JpegXlModularFrame::Finish(JpegXlModularFrame& f) {
  for (std::size_t i = 0; i < f.GlobalImage.Channels.size(); ++i)
    if (!f.Ziel || i >= static_cast<std::size_t>(f.Ziel->Anzahl)) f.GlobalImage.Channels[i].Mache();
  JpegXlModularTransforms::UndoAll(f.GlobalImage, f.GlobalWeightedHeader);
}

// Decodes a separate image whose channel sizes the caller gives, using the frame's global tree and
// code. f.GlobalImage stays untouched. ReadGlobal must have run before if the stream refers to the
// global tree.
JpegXlModularImage JpegXlModularFrame::DecodeStandalone(JpegXlModularFrame& f, JpegXlBitReader& r,
                                                        const std::vector<Kanalmass>& kanaele, std::int32_t strom,
                                                        std::int32_t tiefe) {
  JpegXlModularImage b;
  if (!kanaele.empty()) {
    // The first channel sets the image size; with an empty list the size is left as constructed.
    b.Width = kanaele[0].Breite;
    b.Height = kanaele[0].Hoehe;
  }
  b.BitDepth = tiefe;
  for (const auto& k : kanaele) b.Channels.emplace_back(k.Breite, k.Hoehe, k.HShift, k.VShift);
  JpegXlModularOptions o;
  const JpegXlModularGroupHeader kopf = JpegXlModularDecoder::Decode(r, b, strom, o, f.GlobalTree.get(), f.GlobalCode);
  JpegXlModularTransforms::UndoAll(b, kopf.WeightedHeader);
  return b;
}

}  // namespace ostrel::imaging
