// The HEVC header readers: their edge cases and messages on byte-built input, and every
// kept field of x265's parameter sets and intra slice headers against ffmpeg's trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/hevc/hevc_kopf.h"
#include "tests/imaging/hevc/bitschreiber_intern.h"
#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging {
namespace {

using Bytes = std::vector<std::uint8_t>;

using testspur::MeldungVon;
using hevctest::BitSchreiber;

// A minimal SPS: one sub-layer, the given chroma format and size, CTB 16 and min CB 8.
Bytes Sps(std::uint32_t chroma, std::uint32_t breite, std::uint32_t hoehe, bool sao = true) {
  BitSchreiber w;
  w.Bits(0, 4).Bits(0, 3).Bit(1);
  // Zeros throughout, so Nal has to insert emulation prevention bytes and the parser must remove
  // them before any later field can be right.
  w.Bits(0, 32).Bits(0, 32).Bits(0, 24).Bits(0, 8);  // profile_tier_level: 88 + 8 bits
  w.Ue(0).Ue(chroma);
  // separate_colour_plane_flag is present only for chroma format 3.
  if (chroma == 3) w.Bit(0);
  w.Ue(breite).Ue(hoehe).Bit(0);
  w.Ue(0).Ue(0).Ue(4);        // bit depths, log2_max_poc_lsb - 4
  w.Bit(1).Ue(0).Ue(0).Ue(0);  // sub-layer ordering
  // Minimum coding block 3 + 0, CTB 3 + 1, minimum transform 2 + 0, maximum transform 2 + 2, then
  // hierarchy depths of 0 for inter and 1 for intra. GrenzfaelleUndMeldungen expects these values.
  w.Ue(0).Ue(1).Ue(0).Ue(2).Ue(0).Ue(1);
  // Scaling lists, AMP and PCM are off; only SAO can be chosen, and it decides whether a slice
  // header carries SAO flags.
  w.Bit(0).Bit(0).Bit(sao).Bit(0);
  // Set 0 has no flag for prediction from another set, so its counts of negative and positive
  // pictures follow at once.
  w.Ue(1).Ue(0).Ue(0);  // one short-term set without pictures
  w.Bit(0);                            // long_term_ref_pics_present_flag
  // Temporal motion prediction off, strong smoothing on. The tests read the second flag back; as
  // it comes late, a field misread before it tends to show here.
  w.Bit(0).Bit(1);
  w.Bit(1);
  return w.Nal(33);
}

// override_ and deblockingAus have an effect only together with deblockingKontrolle, since Pps
// writes them only then.
struct PpsWahl {
  bool deblockingKontrolle = false, override_ = false, deblockingAus = false, uebersSlices = true;
  bool cuQp = false;
};

Bytes Pps(const PpsWahl& p) {
  BitSchreiber w;
  w.Ue(0).Ue(0).Bit(0).Bit(0).Bits(0, 3).Bit(0).Bit(0);
  // Two reference counts, then the initial QP as a difference from 26: -2 gives the InitQp of 24
  // on which the slice tests build.
  w.Ue(0).Ue(0).Se(-2);
  w.Bit(0).Bit(0).Bit(p.cuQp);
  // The depth is present only when cu_qp_delta is enabled; without it the parser has to leave
  // DiffCuQpDeltaDepth at 0.
  if (p.cuQp) w.Ue(1);
  // Chroma QP offsets of 1 and -1 differ so that swapping Cb and Cr would be noticed. The six
  // flags after them are off, tiles and entropy coding sync among them.
  w.Se(1).Se(-1).Bit(0).Bit(0).Bit(0).Bit(0).Bit(0).Bit(0);
  w.Bit(p.uebersSlices);
  w.Bit(p.deblockingKontrolle);
  if (p.deblockingKontrolle) {
    w.Bit(p.override_).Bit(p.deblockingAus);
    // The beta and tc offsets follow only while deblocking is on.
    if (!p.deblockingAus) w.Se(0).Se(0);
  }
  w.Bit(0).Bit(0).Ue(0).Bit(0);
  w.Bit(1);
  return w.Nal(34);
}

TEST(HevcConfiguration, FelderUndMeldungen) {
  // The fixed part of an hvcC record is 23 bytes. The low two bits of byte 21 hold the NAL length
  // size less one, and byte 22 holds the number of arrays.
  Bytes kopf(23, 0);
  kopf[21] = 0xFE;  // lengthSizeMinusOne 2
  const HevcConfiguration leer = HevcConfiguration::Parse(kopf);
  EXPECT_EQ(leer.NalLengthSize, 3);
  EXPECT_TRUE(leer.VideoParameterSets.empty() && leer.SequenceParameterSets.empty() &&
              leer.PictureParameterSets.empty());

  Bytes voll = kopf;
  voll[22] = 3;
  // The low six bits of the first byte are the NAL type: 0xA1 & 0x3F = 33, an SPS. A 16-bit unit
  // count follows, then a 16-bit length before each unit, here 3 for 42 01 07.
  voll.insert(voll.end(), {0xA1, 0, 1, 0, 3, 0x42, 1, 7});        // SPS array
  // Type 39 with two units of 2 and 3 bytes. They are not kept, but their lengths must be followed
  // exactly, or the PPS array behind them would not be found.
  voll.insert(voll.end(), {0x27, 0, 2, 0, 2, 0x4E, 1, 0, 1, 9});  // SEI: read past
  voll.insert(voll.end(), {0x22, 0, 1, 0, 2, 0x44, 1, 0xEE});     // PPS, then trailing bytes
  const HevcConfiguration c = HevcConfiguration::Parse(voll);
  EXPECT_EQ(c.SequenceParameterSets, (std::vector<Bytes>{{0x42, 1, 7}}));
  EXPECT_EQ(c.PictureParameterSets, (std::vector<Bytes>{{0x44, 1}}));
  EXPECT_TRUE(c.VideoParameterSets.empty());

  struct Fall {
    Bytes daten;
    const char* meldung;
  };
  // Builds a record that announces one array, so that rest is read as that array and can break off
  // at a chosen place.
  auto mit = [&](std::initializer_list<std::uint8_t> rest) {
    Bytes b = kopf;
    b[22] = 1;
    b.insert(b.end(), rest);
    return b;
  };
  const std::vector<Fall> faelle = {
      {Bytes(22, 0), "UngueltigeDaten: hvcC: zu kurz."},
      {mit({0x21, 0}), "UngueltigeDaten: hvcC: NAL-Array-Kopf abgeschnitten."},
      {mit({0x21, 0, 1, 0}), "UngueltigeDaten: hvcC: NAL-Laenge abgeschnitten."},
      {mit({0x21, 0, 1, 0, 3, 0x42, 1}), "UngueltigeDaten: hvcC: NAL-Einheit abgeschnitten."},
      {mit({0x27, 0, 1, 0, 9, 1}), "UngueltigeDaten: hvcC: NAL-Einheit abgeschnitten."},  // SEI lengths still count
  };
  // The cases break off in the order in which the record is read: fixed part, array header, unit
  // length, unit data.
  for (const Fall& f : faelle) EXPECT_EQ(MeldungVon([&] { HevcConfiguration::Parse(f.daten); }), f.meldung);
}

TEST(HevcNal, EmulationUndBitleser) {
  struct Fall {
    Bytes ein, aus;
    std::vector<std::int32_t> entfernt;
  };
  const std::vector<Fall> faelle = {
      {{0, 0, 3, 1}, {0, 0, 1}, {2}},
      {{0, 0, 3, 4}, {0, 0, 3, 4}, {}},
      {{0, 0, 3}, {0, 0, 3}, {}},
      {{0, 0, 3, 0, 0, 3, 1}, {0, 0, 0, 0, 1}, {2, 5}},
  };
  // A 3 after two zeros goes only if a byte of at most 3 follows; before a 4, or as the last byte,
  // it stays. Positions count in the input: the second removal in the last case is at 5, though
  // only four bytes have been output by then.
  for (const Fall& f : faelle) {
    const auto r = HevcNal::RemoveEmulationPrevention(f.ein);
    EXPECT_EQ(r.Bytes, f.aus);
    EXPECT_EQ(r.RemovedPositions, f.entfernt);
  }
  // The codes take 1 + 3 + 3 + 5 = 12 of the 16 bits, and the last one crosses the byte boundary.
  const Bytes codes = {0b10100110, 0b01000000};  // 1, 010, 011, 00100
  HevcBitReader r(&codes);
  EXPECT_EQ(r.ReadUe(), 0u);
  EXPECT_EQ(r.ReadUe(), 1u);
  EXPECT_EQ(r.ReadUe(), 2u);
  EXPECT_EQ(r.ReadUe(), 3u);
  BitSchreiber sw;
  // Signed codes share the unsigned ones: 1, 2, 3, 4 stand for 1, -1, 2, -2.
  sw.Ue(1).Ue(2).Ue(3).Ue(4);
  const Bytes seNal = sw.Nal(0);
  // Nal puts a two-byte header in front, which the bit reader would otherwise take for codes.
  const Bytes se(seNal.begin() + 2, seNal.end());
  HevcBitReader s(&se);
  for (int erwartet : {1, -1, 2, -2}) EXPECT_EQ(s.ReadSe(), erwartet);
  // Forty zero bits are a longer prefix than a 32-bit code can have, so the range check must stop
  // the reader before the data run out.
  const Bytes null5(5, 0);
  HevcBitReader z(&null5);
  EXPECT_EQ(MeldungVon([&] { z.ReadUe(); }), "UngueltigeDaten: HEVC-Bitleser: ue(v) ausser Reichweite.");
  HevcBitReader b(&codes);
  // A count of 33 is refused as such, although 33 bits would also exceed the data; the message
  // shows which check comes first.
  EXPECT_EQ(MeldungVon([&] { b.ReadBits(33); }), "UngueltigeDaten: HEVC-Bitleser: ungueltige Bitzahl.");
  // One bit more than the two bytes hold.
  EXPECT_EQ(MeldungVon([&] { b.ReadBits(17); }), "UngueltigeDaten: HEVC-Bitleser: ueber das Ende hinaus gelesen.");
  EXPECT_EQ(b.ReadBits(0), 0u);
  // rfind with start 0 tests only the beginning of the message, so the wording after the class
  // name is left open.
  EXPECT_EQ(MeldungVon([] { HevcBitReader x(nullptr); }).rfind("NullArgumentFehler", 0), 0u);
}

TEST(HevcParameterSets, GrenzfaelleUndMeldungen) {
  const auto s1 = HevcSequenceParameterSet::Parse(Sps(1, 64, 48));
  EXPECT_EQ(s1.ChromaFormatIdc, 1);
  EXPECT_FALSE(s1.SeparateColourPlane);
  EXPECT_EQ(s1.PicWidthInLumaSamples, 64);
  EXPECT_EQ(s1.Log2MinCbSize, 3);
  EXPECT_EQ(s1.Log2CtbSize, 4);
  EXPECT_EQ(s1.Log2MaxTbSize, 4);
  EXPECT_EQ(s1.MaxTransformHierarchyDepthIntra, 1);
  EXPECT_TRUE(s1.StrongIntraSmoothingEnabled);
  // Format 3 has one more flag before the size. If it were not read, the width and everything
  // after it would be off by a bit.
  const auto s3 = HevcSequenceParameterSet::Parse(Sps(3, 64, 48));
  EXPECT_EQ(s3.ChromaFormatIdc, 3);  // reads separate_colour_plane_flag, then the same fields
  EXPECT_EQ(s3.PicWidthInLumaSamples, 64);
  EXPECT_TRUE(s3.StrongIntraSmoothingEnabled);

  // With no deblocking control in the PPS, both flags must come out false by default.
  const auto ohne = HevcPictureParameterSet::Parse(Pps({}));
  EXPECT_FALSE(ohne.DeblockingOverrideEnabled);
  EXPECT_FALSE(ohne.DeblockingDisabled);
  EXPECT_EQ(ohne.DiffCuQpDeltaDepth, 0);
  // 26 - 2, from the difference that Pps writes.
  EXPECT_EQ(ohne.InitQp, 24);
  EXPECT_EQ(ohne.CbQpOffset, 1);
  EXPECT_EQ(ohne.CrQpOffset, -1);
  PpsWahl mitQp;
  mitQp.cuQp = true;
  EXPECT_EQ(HevcPictureParameterSet::Parse(Pps(mitQp)).DiffCuQpDeltaDepth, 1);

  struct Fall {
    std::function<void()> lauf;
    const char* meldung;
  };
  const Bytes kurz = {0x42, 1};
  Bytes abgeschnitten = Sps(1, 64, 48);
  // Header and first byte take three bytes and the profile data at least twelve more, so the cut
  // falls inside the profile data and the reader runs out of bits there.
  abgeschnitten.resize(12);
  const std::vector<Fall> faelle = {
      {[&] { HevcSequenceParameterSet::Parse(kurz); }, "UngueltigeDaten: SPS: zu kurz."},
      {[&] { HevcPictureParameterSet::Parse(kurz); }, "UngueltigeDaten: PPS: zu kurz."},
      {[&] { HevcSliceHeader::Parse(kurz, &s1, &ohne); }, "UngueltigeDaten: Slice: zu kurz."},
      {[&] { HevcSequenceParameterSet::Parse(abgeschnitten); },
       "UngueltigeDaten: HEVC-Bitleser: ueber das Ende hinaus gelesen."},
      {[&] { HevcSliceHeader::Parse(Bytes{0x28, 1, 0x80}, &s1, &ohne); },
       "UngueltigeDaten: HEVC-Bitleser: ueber das Ende hinaus gelesen."},
  };
  for (const Fall& f : faelle) EXPECT_EQ(MeldungVon(f.lauf), f.meldung);
  // 0x28 is NAL type 20, an IDR slice. A null parameter set has to be reported as such, not as a
  // fault in the slice data.
  EXPECT_EQ(MeldungVon([&] { HevcSliceHeader::Parse(Bytes{0x28, 1, 0}, nullptr, &ohne); }).rfind("NullArgumentFehler", 0), 0u);
  EXPECT_EQ(MeldungVon([&] { HevcSliceHeader::Parse(Bytes{0x28, 1, 0}, &s1, nullptr); }).rfind("NullArgumentFehler", 0), 0u);
  EXPECT_EQ(HevcSliceHeader::CeilLog2(1), 0);
  // Rounds up: 12 lies between 8 and 16 and needs 4 bits, while the exact power 16 needs 4 and not
  // 5. The 64 x 48 picture of these tests has 4 x 3 = 12 CTBs.
  EXPECT_EQ(HevcSliceHeader::CeilLog2(12), 4);
  EXPECT_EQ(HevcSliceHeader::CeilLog2(16), 4);
}

TEST(HevcSliceHeader, Kopfarten) {
  const auto sps = HevcSequenceParameterSet::Parse(Sps(1, 64, 48));
  PpsWahl wahl;
  // With the override enabled each slice header carries an override flag. If it is 0, the slice
  // takes over the disabled deblocking of the PPS, which is the last true in the expected headers;
  // the third case overrides it and switches deblocking back on.
  wahl.deblockingKontrolle = wahl.override_ = wahl.deblockingAus = true;
  const auto pps = HevcPictureParameterSet::Parse(Pps(wahl));
  struct Fall {
    const char* name;
    std::uint8_t typ;
    std::function<void(BitSchreiber&)> kopf;
    HevcSliceHeader erwartet;
  };
  // An IDR slice: first segment, no_output flag, PPS id, slice_type 2, SAO 1/0, qp delta 3.
  const std::vector<Fall> faelle = {
      {"IDR ueberspringt Bildfolge und Bezugssatz", 19,
       [](BitSchreiber& w) { w.Bit(1).Bit(0).Ue(0).Ue(2).Bit(1).Bit(0).Se(3).Bit(0).Bit(1); },
       {2, true, true, false, 27, 2, {}, 0, 0, true}},
      {"CRA liest POC und Bezugssatz", 21,
       [](BitSchreiber& w) { w.Bit(1).Bit(0).Ue(0).Ue(2).Bits(5, 8).Bit(1).Bit(0).Bit(0).Se(0).Bit(0).Bit(1); },
       {2, true, false, false, 24, 3, {}, 0, 0, true}},
      {"Ueberschriebenes Deblocking liest loop_filter_across", 19,
       [](BitSchreiber& w) { w.Bit(1).Bit(0).Ue(0).Ue(2).Bit(0).Bit(0).Se(0).Bit(1).Bit(0).Se(0).Se(0).Bit(1).Bit(1); },
       {2, true, false, false, 24, 2, {}}},
      {"Ende auf der Bytegrenze liest ein ganzes Byte", 19,
       [](BitSchreiber& w) { w.Bit(1).Bit(0).Ue(0).Ue(2).Bit(0).Bit(0).Se(-4).Bit(0); w.Bits(0x80, 8); },
       {2, true, false, false, 20, 3, {}, 0, 0, true}},
  };
  for (const Fall& f : faelle) {
    BitSchreiber w;
    f.kopf(w);
    // The NAL type steers the parse: 21 carries the picture order count and a reference set, 19
    // has neither. Slice QPs are 24 plus the delta, so 27 for 3 and 20 for -4.
    const HevcSliceHeader h = HevcSliceHeader::Parse(w.Nal(f.typ), &sps, &pps);
    // The whole header is compared, including the byte offset of the slice data. The CRA case uses
    // 20 bits, which round up to 3 bytes; the first case uses 15 and ends at 2.
    EXPECT_EQ(h, f.erwartet) << f.name << ": " << h.ToString();
    EXPECT_TRUE(h.IsIntra());
  }
}

// The trace fields of one NAL unit under the name of their section, to be paired by index with the
// units from AnnexB.
struct Abschnitt {
  std::string Name;
  std::vector<testspur::Feld> Felder;
};

// One section per NAL unit of the trace, in stream order.
std::vector<Abschnitt> NachEinheiten(const std::vector<testspur::Feld>& spur) {
  std::vector<Abschnitt> liste;
  for (const auto& f : spur) {
    // This is the first field of a NAL header, so it opens a new section. Fields before the first
    // such one belong to no unit and are dropped.
    if (f.Name == "forbidden_zero_bit") liste.push_back({f.Abschnitt, {}});
    if (!liste.empty()) liste.back().Felder.push_back(f);
  }
  return liste;
}

// Splits at the start code 00 00 01. Bytes before the first one are ignored, and the returned
// units begin with their NAL header.
std::vector<Bytes> AnnexB(const Bytes& d) {
  std::vector<Bytes> einheiten;
  // npos means that no start code has been found yet.
  std::size_t anfang = std::string::npos;
  for (std::size_t i = 0; i + 3 <= d.size(); ++i) {
    if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) {
      if (anfang != std::string::npos) {
        std::size_t ende = i;
        while (ende > anfang && d[ende - 1] == 0) --ende;
        // Zeros before a start code are left out of the unit. In 00 00 00 01 the code is found at
        // the second zero, and the first would otherwise hang on to the preceding unit.
        einheiten.emplace_back(d.begin() + anfang, d.begin() + ende);
      }
      anfang = i + 3;
      // With the loop's own step this moves three bytes on, past the start code.
      i += 2;
    }
  }
  // The last unit has no start code after it and runs to the end of the data, without trimming.
  if (anfang != std::string::npos) einheiten.emplace_back(d.begin() + anfang, d.end());
  return einheiten;
}

using Wert = std::function<std::int64_t(int)>;

// The trace drives the comparison: its fields without an entry in felder are passed over, and an
// entry the trace never mentions goes unchecked. anzahl therefore counts the comparisons actually
// made.
void Vergleiche(const Abschnitt& a, const std::map<std::string, Wert>& felder, const std::string& fall, int& anzahl) {
  for (const auto& f : a.Felder) {
    const auto klammer = f.Name.find('[');
    const std::string name = f.Name.substr(0, klammer);
    // entry_point_offset_minus1[3] gives the index 3, as std::stoi stops at the bracket; a name
    // without brackets gives -1.
    const int index = klammer == std::string::npos ? -1 : std::stoi(f.Name.substr(klammer + 1));
    const auto it = felder.find(name);
    if (it == felder.end()) continue;
    EXPECT_EQ(it->second(index), f.Wert) << fall << ": " << a.Name << " " << f.Name;
    ++anzahl;
  }
}

TEST(HevcOrakel, KoepfeGleichDerSpurVonFfmpeg) {
  std::ifstream liste(std::string(OSTREL_HEVCPROBEN) + "/faelle.txt");
  std::string fall;
  int faelle = 0, intraSlices = 0, craSlices = 0, verglichen = 0;
  while (std::getline(liste, fall)) {
    ++faelle;
    const std::string basis = std::string(OSTREL_HEVCPROBEN) + "/" + fall;
    const auto einheiten = AnnexB(testspur::Datei(basis + ".hevc"));
    const auto abschnitte = NachEinheiten(testspur::Lies(basis + ".spur"));
    // Units and sections are matched by index alone, so one missing on either side would shift all
    // later pairs.
    ASSERT_EQ(einheiten.size(), abschnitte.size()) << fall;
    // These hold the latest sets read and outlive the loop pass, because slices further on are
    // parsed against them. A stream must therefore bring both before its first intra slice.
    HevcSequenceParameterSet sps;
    HevcPictureParameterSet pps;
    for (std::size_t i = 0; i < einheiten.size(); ++i) {
      const Bytes& nal = einheiten[i];
      // The type is in bits 1 to 6 of the first byte: 0x42 >> 1 = 33, an SPS.
      const int typ = (nal[0] >> 1) & 0x3F;
      const Abschnitt& a = abschnitte[i];
      if (typ == 33) {
        sps = HevcSequenceParameterSet::Parse(nal);
        const auto& s = sps;
        // The parser keeps finished values while the trace shows the coded ones, so offsets are
        // taken off again: 10 bits compares as 2, and a CTB of 2^6 over blocks of 2^3 as 3.
        Vergleiche(a, {
            {"sps_video_parameter_set_id", [&](int) { return s.VideoParameterSetId; }},
            {"sps_max_sub_layers_minus1", [&](int) { return s.MaxSubLayersMinus1; }},
            {"sps_seq_parameter_set_id", [&](int) { return s.SeqParameterSetId; }},
            {"chroma_format_idc", [&](int) { return s.ChromaFormatIdc; }},
            {"separate_colour_plane_flag", [&](int) { return s.SeparateColourPlane; }},
            {"pic_width_in_luma_samples", [&](int) { return s.PicWidthInLumaSamples; }},
            {"pic_height_in_luma_samples", [&](int) { return s.PicHeightInLumaSamples; }},
            {"bit_depth_luma_minus8", [&](int) { return s.BitDepthLuma - 8; }},
            {"bit_depth_chroma_minus8", [&](int) { return s.BitDepthChroma - 8; }},
            {"log2_max_pic_order_cnt_lsb_minus4", [&](int) { return s.Log2MaxPocLsb - 4; }},
            {"log2_min_luma_coding_block_size_minus3", [&](int) { return s.Log2MinCbSize - 3; }},
            {"log2_diff_max_min_luma_coding_block_size", [&](int) { return s.Log2CtbSize - s.Log2MinCbSize; }},
            {"log2_min_luma_transform_block_size_minus2", [&](int) { return s.Log2MinTbSize - 2; }},
            {"log2_diff_max_min_luma_transform_block_size", [&](int) { return s.Log2MaxTbSize - s.Log2MinTbSize; }},
            {"max_transform_hierarchy_depth_inter", [&](int) { return s.MaxTransformHierarchyDepthInter; }},
            {"max_transform_hierarchy_depth_intra", [&](int) { return s.MaxTransformHierarchyDepthIntra; }},
            {"scaling_list_enabled_flag", [&](int) { return s.ScalingListEnabled; }},
            {"amp_enabled_flag", [&](int) { return s.AmpEnabled; }},
            {"sample_adaptive_offset_enabled_flag", [&](int) { return s.SampleAdaptiveOffsetEnabled; }},
            {"pcm_enabled_flag", [&](int) { return s.PcmEnabled; }},
            {"num_short_term_ref_pic_sets", [&](int) { return s.NumShortTermRefPicSets; }},
            {"long_term_ref_pics_present_flag", [&](int) { return s.LongTermRefPicsPresent; }},
            {"sps_temporal_mvp_enabled_flag", [&](int) { return s.TemporalMvpEnabled; }},
            {"strong_intra_smoothing_enabled_flag", [&](int) { return s.StrongIntraSmoothingEnabled; }},
        }, fall, verglichen);
      } else if (typ == 34) {
        pps = HevcPictureParameterSet::Parse(nal);
        const auto& p = pps;
        // As with the SPS, InitQp and the merge level are turned back into their coded
        // differences.
        Vergleiche(a, {
            {"pps_pic_parameter_set_id", [&](int) { return p.PicParameterSetId; }},
            {"pps_seq_parameter_set_id", [&](int) { return p.SeqParameterSetId; }},
            {"dependent_slice_segments_enabled_flag", [&](int) { return p.DependentSliceSegmentsEnabled; }},
            {"output_flag_present_flag", [&](int) { return p.OutputFlagPresent; }},
            {"num_extra_slice_header_bits", [&](int) { return p.NumExtraSliceHeaderBits; }},
            {"sign_data_hiding_enabled_flag", [&](int) { return p.SignDataHidingEnabled; }},
            {"cabac_init_present_flag", [&](int) { return p.CabacInitPresent; }},
            {"init_qp_minus26", [&](int) { return p.InitQp - 26; }},
            {"constrained_intra_pred_flag", [&](int) { return p.ConstrainedIntraPred; }},
            {"transform_skip_enabled_flag", [&](int) { return p.TransformSkipEnabled; }},
            {"cu_qp_delta_enabled_flag", [&](int) { return p.CuQpDeltaEnabled; }},
            {"diff_cu_qp_delta_depth", [&](int) { return p.DiffCuQpDeltaDepth; }},
            {"pps_cb_qp_offset", [&](int) { return p.CbQpOffset; }},
            {"pps_cr_qp_offset", [&](int) { return p.CrQpOffset; }},
            {"pps_slice_chroma_qp_offsets_present_flag", [&](int) { return p.SliceChromaQpOffsetsPresent; }},
            {"transquant_bypass_enabled_flag", [&](int) { return p.TransquantBypassEnabled; }},
            {"tiles_enabled_flag", [&](int) { return p.TilesEnabled; }},
            {"entropy_coding_sync_enabled_flag", [&](int) { return p.EntropyCodingSyncEnabled; }},
            {"pps_loop_filter_across_slices_enabled_flag", [&](int) { return p.LoopFilterAcrossSlices; }},
            {"deblocking_filter_override_enabled_flag", [&](int) { return p.DeblockingOverrideEnabled; }},
            {"pps_deblocking_filter_disabled_flag", [&](int) { return p.DeblockingDisabled; }},
            {"log2_parallel_merge_level_minus2", [&](int) { return p.Log2ParallelMergeLevel - 2; }},
            {"slice_segment_header_extension_present_flag", [&](int) { return p.SliceSegmentHeaderExtensionPresent; }},
        }, fall, verglichen);
      } else if (typ <= 31) {
        std::int64_t sliceTyp = -1, ende = 0;
        for (const auto& f : a.Felder) {
          if (f.Name == "slice_type") sliceTyp = f.Wert;
          // Ends up as the bit position just behind the last traced header field, whatever order
          // the fields come in.
          ende = std::max(ende, f.Position + f.Breite);
        }
        if (sliceTyp != 2) continue;  // P and B slices are outside the still subset
        ++intraSlices;
        if (typ == 21) ++craSlices;
        // Parsed only after the slice type is known from the trace.
        const HevcSliceHeader h = HevcSliceHeader::Parse(nal, &sps, &pps);
        Vergleiche(a, {
            {"first_slice_segment_in_pic_flag", [&](int) { return h.FirstSliceSegmentInPic; }},
            {"slice_type", [&](int) { return h.SliceType; }},
            {"slice_sao_luma_flag", [&](int) { return h.SaoLuma; }},
            {"slice_sao_chroma_flag", [&](int) { return h.SaoChroma; }},
            {"slice_qp_delta", [&](int) { return h.SliceQpY - pps.InitQp; }},
            {"num_entry_point_offsets", [&](int) { return static_cast<std::int64_t>(h.EntryPointOffsets.size()); }},
            {"entry_point_offset_minus1", [&](int i) {
               // An index outside the list returns -999, which no coded offset can equal, so a
               // list that is too short fails the comparison instead of being read out of bounds.
               return i >= 0 && i < static_cast<int>(h.EntryPointOffsets.size()) ? h.EntryPointOffsets[i] - 1 : -999;
             }},
        }, fall, verglichen);
        // Trace positions count from the start of the unit, the parsed offset from behind its
        // two-byte NAL header. A header ending at bit 48 means byte 6, and thus offset 4.
        EXPECT_EQ(h.CabacDataByteOffset, ende / 8 - 2) << fall;
      }
    }
  }
  EXPECT_GE(faelle, 9);
  EXPECT_GE(craSlices, 1);
  EXPECT_GE(intraSlices, faelle);
  // Shows that the field names still match those of the trace; if they did not, Vergleiche would
  // pass over the fields silently.
  EXPECT_GT(verglichen, 300);
}

}  // namespace
}  // namespace ostrel::imaging
