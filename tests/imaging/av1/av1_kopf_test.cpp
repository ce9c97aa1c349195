// The AV1 header readers: their edge cases on byte-built input, and every field of
// aomenc's streams against ffmpeg's header trace (film grain included).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/av1/av1_kopf.h"
#include "tests/imaging/spur_intern.h"

namespace ostrel::imaging {
namespace {

using Bytes = std::vector<std::uint8_t>;

using testspur::MeldungVon;

TEST(Av1BitReader, GrenzfaelleDerLeser) {
  {
    // The first four bytes hold 32 zero bits, and the first 1 sits at bit 32. That many leading
    // zeros give the saturated value 2^32 - 1, and the expected position of 32 shows that the 1
    // itself is left unread.
    const Bytes null4 = {0, 0, 0, 0, 0x80};
    Av1BitReader r(null4);
    EXPECT_EQ(r.ReadUvlc(), 4294967295u);
    EXPECT_EQ(r.Position(), 32);
  }
  {
    const Bytes b = {0xFF};
    Av1BitReader r(b);
    // With n = 1 the only possible value is 0, so no bit is needed. n = 0 and a zero-width read
    // behave the same way, which is why the position is still 0 after all three calls.
    EXPECT_EQ(r.ReadNonSymmetric(1), 0u);
    EXPECT_EQ(r.ReadNonSymmetric(0), 0u);
    EXPECT_EQ(r.Read(0), 0u);
    EXPECT_EQ(r.Position(), 0);
    // MeldungVon yields the error's type and message as one string. A width of 33 is refused as a
    // request in itself, whereas the 9 below is a valid width that only fails because the buffer
    // holds 8 bits.
    EXPECT_EQ(MeldungVon([&] { r.Read(33); }), "UngueltigeDaten: AV1: 33 Bits sind keine gueltige Leseanforderung.");
    EXPECT_EQ(MeldungVon([&] { r.Read(9); }), "UngueltigeDaten: AV1: Lesen ueber das Ende des Bitstroms hinaus.");
    EXPECT_EQ(r.Position(), 0);  // a refused read consumes nothing
    // Ones throughout read as -1 in two's complement. After this read fewer than five bits remain,
    // so Skip(5) runs past the end; a negative skip is refused with the same message rather than
    // moving the position backwards.
    EXPECT_EQ(r.ReadSigned(4), -1);
    EXPECT_EQ(MeldungVon([&] { r.Skip(5); }), "UngueltigeDaten: AV1: Ueberspringen ueber das Ende des Bitstroms hinaus.");
    EXPECT_EQ(MeldungVon([&] { r.Skip(-1); }), "UngueltigeDaten: AV1: Ueberspringen ueber das Ende des Bitstroms hinaus.");
  }
  {
    // ns(5): w = 3, m = 3; v = 0b10 = 2 < 3 gives 2; v = 0b11 reads one more bit.
    const Bytes b = {0b10111000};
    // The first call takes two bits (10) and the second takes three (11, then the extra 1), so the
    // second result also depends on the first call having consumed exactly two.
    Av1BitReader r(b);
    EXPECT_EQ(r.ReadNonSymmetric(5), 2u);
    EXPECT_EQ(r.ReadNonSymmetric(5), 4u);  // 2*3 - 3 + 1
  }
}

TEST(Av1Obu, WalkUndLeb128) {
  struct Fall {
    const char* name;
    Bytes daten;
    // An empty list stands for input whose first unit is malformed: the walk ends there without
    // raising an error.
    std::vector<Av1ObuInfo> erwartet;
  };
  // The header byte is forbidden bit, four type bits, extension flag, size flag, reserved bit.
  // 0x0E is thus type 1 with extension and size; its extension byte 010 11 000 gives temporal id 2
  // and spatial id 3, and after the size byte the payload starts at offset 3. In the nine-byte
  // leb128 case the second unit is refused because a size may take at most eight bytes, yet the
  // delimiter before it is kept. Type 9 has no enumerator but is still listed.
  const std::vector<Fall> faelle = {
      {"ohne Groessenfeld nimmt den Rest", {0x30, 1, 2, 3}, {{Av1ObuType::Frame, 0, 0, 1, 3}}},
      {"mit Erweiterung", {0x0E, 0b01011000, 1, 9}, {{Av1ObuType::SequenceHeader, 2, 3, 3, 1}}},
      {"Erweiterung fehlt", {0x0E}, {}},
      {"verbotenes Bit", {0x80, 0}, {}},
      {"Groesse zu gross", {0x0A, 5, 1}, {}},
      {"neun Bytes leb128", {0x12, 0x00, 0x0A, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00},
       {{Av1ObuType::TemporalDelimiter, 0, 0, 2, 0}}},
      {"unbenannter Typ", {0x4A, 0}, {{static_cast<Av1ObuType>(9), 0, 0, 2, 0}}},
  };
  for (const Fall& f : faelle) EXPECT_EQ(Av1Obu::Enumerate(f.daten), f.erwartet) << f.name;

  // Each pair 0x12 0x00 is a complete, empty temporal delimiter. 4097 of them yield 4096 entries,
  // so the walk has an upper limit and drops the surplus without an error.
  Bytes viele;
  for (int i = 0; i < 4097; ++i) viele.insert(viele.end(), {0x12, 0x00});
  EXPECT_EQ(Av1Obu::Enumerate(viele).size(), 4096u);

  // The delimiter fills bytes 0 and 1, the sequence header's type and size bytes are 2 and 3, so
  // its payload offset is 4, counted from the start of the whole buffer and not from the unit.
  const Bytes zwei = {0x12, 0x00, 0x0A, 0x01, 0x55};
  ASSERT_TRUE(Av1Obu::TryFind(zwei, Av1ObuType::SequenceHeader));
  EXPECT_EQ(Av1Obu::TryFind(zwei, Av1ObuType::SequenceHeader)->PayloadOffset, 4);
  EXPECT_FALSE(Av1Obu::TryFind(zwei, Av1ObuType::Frame));

  std::int64_t pos = 0;
  std::uint64_t wert = 0;
  // Eight bytes are the longest accepted form. Each contributes seven bits, 8 * 7 = 56, all set
  // here, and the last byte has its top bit clear to end the number.
  const Bytes acht = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_TRUE(Av1Obu::TryReadLeb128(acht, pos, wert));
  EXPECT_EQ(pos, 8);
  EXPECT_EQ(wert, (std::uint64_t{1} << 56) - 1);
  // The continuation bit promises another byte that does not exist. The read reports failure and
  // leaves pos where it was, so a caller can rely on the position after a false result.
  const Bytes offen = {0x80};
  pos = 0;
  EXPECT_FALSE(Av1Obu::TryReadLeb128(offen, pos, wert));
  EXPECT_EQ(pos, 0);
}

TEST(Av1Configuration, FassungenUndFelder) {
  // 0x81 is marker 1 and version 1. 0x4D splits into 010 and 01101, profile 2 and level 13. 0x6D
  // is 0 1 1 0 1 1 01: tier, high_bitdepth, twelve_bit, monochrome, both subsampling flags and the
  // chroma position. The configuration OBUs start after the fourth byte.
  const Bytes gut = {0x81, 0x4D, 0x6D, 0x00, 0x0A, 0x01};
  const Av1Configuration c = Av1Configuration::Parse(gut);
  EXPECT_EQ(c.Profile, 2);
  EXPECT_EQ(c.LevelIndex, 13);
  EXPECT_EQ(c.Tier, 0);
  EXPECT_EQ(c.BitDepth, 12);  // twelve_bit and high_bitdepth
  EXPECT_FALSE(c.Monochrome);
  EXPECT_EQ(c.SubsamplingX, 1);
  EXPECT_EQ(c.SubsamplingY, 1);
  EXPECT_EQ(c.ChromaSamplePosition, 1);
  ASSERT_TRUE(c.ConfigObus);
  EXPECT_EQ(*c.ConfigObus, (Bytes{0x0A, 0x01}));
  EXPECT_EQ(Av1Configuration::Parse(Bytes{0x81, 0, 0x20, 0}).BitDepth, 12);  // twelve_bit alone wins
  // A box of just the four fixed bytes is valid: ConfigObus is then present but empty, not absent.
  EXPECT_EQ(Av1Configuration::Parse(Bytes{0x81, 0, 0, 0}).ConfigObus->size(), 0u);
  // Equal fields over distinct OBU arrays are different records.
  EXPECT_NE(Av1Configuration::Parse(gut), Av1Configuration::Parse(gut));

  struct Fall {
    Bytes box;
    const char* meldung;
  };
  // Four bytes is the minimum, so three are too short. The first byte is checked as marker (top
  // bit) and version (low seven bits): 0x01 fails on the marker, 0x82 on the version.
  const std::vector<Fall> faelle = {
      {{0x81, 0, 0}, "UngueltigeDaten: AV1: die av1C-Box ist zu kurz."},
      {{0x01, 0, 0, 0}, "UngueltigeDaten: AV1: unbekannte av1C-Fassung (Marke 0, Version 1)."},
      {{0x82, 0, 0, 0}, "UngueltigeDaten: AV1: unbekannte av1C-Fassung (Marke 1, Version 2)."},
  };
  for (const Fall& f : faelle) EXPECT_EQ(MeldungVon([&] { Av1Configuration::Parse(f.box); }), f.meldung);
}

TEST(Av1SequenceHeader, ProfilUndKopfart) {
  // The profile is the top three bits, and 0x60 begins with 011, which is 3. The 0x10 below has
  // the valid profile 0, so parsing goes on until the single byte runs out.
  EXPECT_EQ(MeldungVon([] { Av1SequenceHeader::Parse(Bytes{0x60, 0, 0, 0}); }),
            "UngueltigeDaten: AV1: Profil 3 ist nicht vorgesehen.");
  EXPECT_EQ(MeldungVon([] { Av1SequenceHeader::Parse(Bytes{0x10}); }),
            "UngueltigeDaten: AV1: Lesen ueber das Ende des Bitstroms hinaus.");
  Av1SequenceHeader s;
  // The frame header parser depends on this flag of the sequence header: without the reduced still
  // picture form it raises an error instead of parsing.
  s.ReducedStillPictureHeader = false;
  const Bytes leer(8, 0);
  EXPECT_EQ(MeldungVon([&] { Av1FrameHeader::Parse(leer, 8, &s); }),
            "NichtUnterstuetzt: AV1: Nur der Einzelbild-Rahmenkopf (reduced_still_picture_header) ist umgesetzt; ein "
            "Bewegtbild braucht die Bezugsbild-Verwaltung, die hier fehlt.");
  // Only the start of the message is compared: rfind with position 0 returns 0 exactly when the
  // text begins with the given type name.
  EXPECT_EQ(MeldungVon([&] { Av1FrameHeader::Parse(leer, 8, nullptr); }).rfind("NullArgumentFehler", 0), 0u);
  struct Fall {
    bool mono;
    int x, y;
    const char* name;
  };
  // Monochrome takes precedence over the subsampling, since 1, 1 would otherwise be 4:2:0.
  // Vertical subsampling without horizontal has no name of its own and gives the fallback text.
  for (const Fall& f : std::vector<Fall>{{true, 1, 1, "monochrom"}, {false, 0, 0, "4:4:4"}, {false, 1, 0, "4:2:2"},
                                         {false, 1, 1, "4:2:0"}, {false, 0, 1, "unbekannt"}}) {
    Av1SequenceHeader k;
    k.Monochrome = f.mono;
    k.SubsamplingX = f.x;
    k.SubsamplingY = f.y;
    EXPECT_EQ(k.ChromaFormatName(), f.name);
  }
}

TEST(Av1TileGroup, KopfbyteUndLaengen) {
  struct Fall {
    const char* name;
    Bytes daten;
    // The grid in columns and rows, the bit width of tg_start and of tg_end, and the number of
    // bytes in each tile's length field.
    int spalten, zeilen, bits, groesse;
    std::vector<Av1TileData> erwartet;
  };
  // Lengths are stored minus one, and the last tile has no length field but takes the rest. With
  // 0x00, 0x01, 0xAA, 0xBB the header byte is followed by length 1 + 1 = 2 at offset 2, and the
  // second tile starts at 4. In 0b11111000 the flag is set and start and end are both 3, so only
  // the tile at row 1, column 1 is present. A single tile has no header byte at all. Bad lengths
  // give an empty list, not an error.
  const std::vector<Fall> faelle = {
      {"eine Kachel ohne Kopfbyte", {9, 9, 9}, 1, 1, 0, 0, {{0, 0, 0, 0, 3}}},
      {"Bit 7 frei: alle Kacheln, ein Byte Kopf", {0x00, 0x01, 0xAA, 0xBB, 0x00, 0xCC, 0xDD}, 2, 1, 1, 1,
       {{0, 0, 0, 2, 2}, {1, 0, 1, 4, 3}}},
      {"Laenge little-endian", {0x00, 0x01, 0x00, 1, 2, 3}, 2, 1, 1, 2, {{0, 0, 0, 3, 2}, {1, 0, 1, 5, 1}}},
      {"tg_start und tg_end", {0b11111000, 0xEE}, 2, 2, 2, 1, {{3, 1, 1, 1, 1}}},
      {"Laenge ueber das Ende", {0x00, 0x09, 1, 2}, 2, 1, 1, 1, {}},
      {"TileSizeBytes 0 stoppt", {0x00, 1, 2}, 2, 1, 1, 0, {}},
      {"keine Kacheln", {1}, 0, 1, 0, 0, {}},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Av1TileGroup::Split(f.daten, f.spalten, f.zeilen, f.bits, f.groesse), f.erwartet) << f.name;
  }
  EXPECT_EQ(MeldungVon([] { Av1TileGroup::Split(Bytes{1}, nullptr); }).rfind("NullArgumentFehler", 0), 0u);
}

// The trace's field name without its index, and the index (or -1).
std::pair<std::string, int> Zerlege(const std::string& name) {
  // "loop_filter_level[2]" becomes {"loop_filter_level", 2}; stoi stops at the closing bracket by
  // itself.
  const auto klammer = name.find('[');
  if (klammer == std::string::npos) return {name, -1};
  return {name.substr(0, klammer), std::stoi(name.substr(klammer + 1))};
}

// An index outside the list, including the -1 of an unindexed name, gives -999, so a list that was
// parsed too short shows up as a failed comparison instead of an out-of-range access.
std::int64_t Eintrag(const std::vector<std::int32_t>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : -999; }

using Wert = std::function<std::int64_t(int)>;

// Maps trace names to the parsed values, turned back into coded form: sizes are stored as real
// values but traced minus one, and the two bit depth flags are derived from BitDepth, so 10 gives
// 1 and 0. The lambdas hold references into s, which must outlive the map.
std::map<std::string, Wert> SequenzFelder(const Av1SequenceHeader& s) {
  return {
      {"seq_profile", [&](int) { return s.Profile; }},
      {"still_picture", [&](int) { return s.StillPicture; }},
      {"reduced_still_picture_header", [&](int) { return s.ReducedStillPictureHeader; }},
      {"frame_width_bits_minus_1", [&](int) { return s.FrameWidthBits - 1; }},
      {"frame_height_bits_minus_1", [&](int) { return s.FrameHeightBits - 1; }},
      {"max_frame_width_minus_1", [&](int) { return s.MaxFrameWidth - 1; }},
      {"max_frame_height_minus_1", [&](int) { return s.MaxFrameHeight - 1; }},
      {"use_128x128_superblock", [&](int) { return s.Use128x128Superblock; }},
      {"enable_filter_intra", [&](int) { return s.EnableFilterIntra; }},
      {"enable_intra_edge_filter", [&](int) { return s.EnableIntraEdgeFilter; }},
      {"enable_superres", [&](int) { return s.EnableSuperres; }},
      {"enable_cdef", [&](int) { return s.EnableCdef; }},
      {"enable_restoration", [&](int) { return s.EnableRestoration; }},
      {"enable_order_hint", [&](int) { return s.EnableOrderHint; }},
      {"film_grain_params_present", [&](int) { return s.FilmGrainParamsPresent; }},
      {"high_bitdepth", [&](int) { return s.BitDepth > 8; }},
      {"twelve_bit", [&](int) { return s.BitDepth == 12; }},
      {"mono_chrome", [&](int) { return s.Monochrome; }},
      {"color_primaries", [&](int) { return s.ColorPrimaries; }},
      {"transfer_characteristics", [&](int) { return s.TransferCharacteristics; }},
      {"matrix_coefficients", [&](int) { return s.MatrixCoefficients; }},
      {"color_range", [&](int) { return s.FullRangeColor; }},
      {"subsampling_x", [&](int) { return s.SubsamplingX; }},
      {"subsampling_y", [&](int) { return s.SubsamplingY; }},
      {"chroma_sample_position", [&](int) { return s.ChromaSamplePosition; }},
      {"separate_uv_delta_q", [&](int) { return s.SeparateUvDeltaQ; }},
  };
}

// Works like SequenzFelder, but indexed fields use the argument they are given. A secondary CDEF
// strength coded as 3 means 4 and is stored that way, so 4 is turned back into 3 before comparing.
// h must outlive the returned map.
std::map<std::string, Wert> RahmenFelder(const Av1FrameHeader& h) {
  const Av1FilmGrain& g = h.FilmGrain;
  return {
      {"disable_cdf_update", [&](int) { return h.DisableCdfUpdate; }},
      {"allow_screen_content_tools", [&](int) { return h.AllowScreenContentTools; }},
      {"allow_intrabc", [&](int) { return h.AllowIntrabc; }},
      {"render_width_minus_1", [&](int) { return h.RenderWidth - 1; }},
      {"render_height_minus_1", [&](int) { return h.RenderHeight - 1; }},
      {"tile_cols_log2", [&](int) { return h.TileColsLog2; }},
      {"tile_rows_log2", [&](int) { return h.TileRowsLog2; }},
      {"context_update_tile_id", [&](int) { return h.ContextUpdateTileId; }},
      {"tile_size_bytes_minus1", [&](int) { return h.TileSizeBytes - 1; }},
      {"base_q_idx", [&](int) { return h.BaseQIdx; }},
      {"using_qmatrix", [&](int) { return h.UsingQmatrix; }},
      {"qm_y", [&](int) { return h.QmY; }},
      {"qm_u", [&](int) { return h.QmU; }},
      {"qm_v", [&](int) { return h.QmV; }},
      {"segmentation_enabled", [&](int) { return h.Segmentation.Enabled; }},
      {"delta_q_present", [&](int) { return h.DeltaQPresent; }},
      {"delta_q_res", [&](int) { return h.DeltaQRes; }},
      {"delta_lf_present", [&](int) { return h.DeltaLfPresent; }},
      {"delta_lf_res", [&](int) { return h.DeltaLfRes; }},
      {"delta_lf_multi", [&](int) { return h.DeltaLfMulti; }},
      {"loop_filter_level", [&](int i) { return i >= 0 && i < 4 ? h.LoopFilterLevel[i] : -999; }},
      {"loop_filter_sharpness", [&](int) { return h.LoopFilterSharpness; }},
      {"loop_filter_delta_enabled", [&](int) { return h.LoopFilterDeltaEnabled; }},
      {"loop_filter_ref_deltas", [&](int i) { return i >= 0 && i < 8 ? h.LoopFilterRefDeltas[i] : -999; }},
      {"cdef_damping_minus_3", [&](int) { return h.CdefDamping - 3; }},
      {"cdef_bits", [&](int) { return h.CdefBits; }},
      {"cdef_y_pri_strength", [&](int i) { return Eintrag(h.CdefYPriStrength, i); }},
      {"cdef_y_sec_strength", [&](int i) { const auto v = Eintrag(h.CdefYSecStrength, i); return v == 4 ? 3 : v; }},
      {"cdef_uv_pri_strength", [&](int i) { return Eintrag(h.CdefUvPriStrength, i); }},
      {"cdef_uv_sec_strength", [&](int i) { const auto v = Eintrag(h.CdefUvSecStrength, i); return v == 4 ? 3 : v; }},
      {"lr_type", [&](int i) {
         if (i < 0 || i > 2) return std::int64_t{-999};
         // The trace holds the coded lr_type, the header the remapped restoration type. Searching
         // the remap table for the entry equal to the stored type recovers the coded k.
         for (int k = 0; k < 4; ++k) {
           if (Av1RemapLrType[k] == static_cast<int>(h.FrameRestorationType[i])) return std::int64_t{k};
         }
         return std::int64_t{-999};
       }},
      {"tx_mode", [&](int) { return h.TxMode; }},
      {"reduced_tx_set", [&](int) { return h.ReducedTxSet; }},
      {"apply_grain", [&](int) { return h.ApplyGrain; }},
      {"grain_seed", [&](int) { return g.GrainSeed; }},
      {"num_y_points", [&](int) { return static_cast<std::int64_t>(g.PointYValue.size()); }},
      {"point_y_value", [&](int i) { return Eintrag(g.PointYValue, i); }},
      {"point_y_scaling", [&](int i) { return Eintrag(g.PointYScaling, i); }},
      {"chroma_scaling_from_luma", [&](int) { return g.ChromaScalingFromLuma; }},
      {"num_cb_points", [&](int) { return static_cast<std::int64_t>(g.PointCbValue.size()); }},
      {"point_cb_value", [&](int i) { return Eintrag(g.PointCbValue, i); }},
      {"point_cb_scaling", [&](int i) { return Eintrag(g.PointCbScaling, i); }},
      {"num_cr_points", [&](int) { return static_cast<std::int64_t>(g.PointCrValue.size()); }},
      {"point_cr_value", [&](int i) { return Eintrag(g.PointCrValue, i); }},
      {"point_cr_scaling", [&](int i) { return Eintrag(g.PointCrScaling, i); }},
      {"grain_scaling_minus_8", [&](int) { return g.GrainScalingMinus8; }},
      {"ar_coeff_lag", [&](int) { return g.ArCoeffLag; }},
      {"ar_coeffs_y_plus_128", [&](int i) { return Eintrag(g.ArCoeffsYPlus128, i); }},
      {"ar_coeffs_cb_plus_128", [&](int i) { return Eintrag(g.ArCoeffsCbPlus128, i); }},
      {"ar_coeffs_cr_plus_128", [&](int i) { return Eintrag(g.ArCoeffsCrPlus128, i); }},
      {"ar_coeff_shift_minus_6", [&](int) { return g.ArCoeffShiftMinus6; }},
      {"grain_scale_shift", [&](int) { return g.GrainScaleShift; }},
      {"cb_mult", [&](int) { return g.CbMult; }},
      {"cb_luma_mult", [&](int) { return g.CbLumaMult; }},
      {"cb_offset", [&](int) { return g.CbOffset; }},
      {"cr_mult", [&](int) { return g.CrMult; }},
      {"cr_luma_mult", [&](int) { return g.CrLumaMult; }},
      {"cr_offset", [&](int) { return g.CrOffset; }},
      {"overlap_flag", [&](int) { return g.OverlapFlag; }},
      {"clip_to_restricted_range", [&](int) { return g.ClipToRestrictedRange; }},
  };
}

// Compares every traced field of the section that has a counterpart; returns how many.
int Vergleiche(const std::vector<testspur::Feld>& spur, const std::string& abschnitt,
               const std::map<std::string, Wert>& felder, const std::string& fall) {
  int verglichen = 0;
  for (const testspur::Feld& f : spur) {
    if (f.Abschnitt != abschnitt) continue;
    const auto [name, index] = Zerlege(f.Name);
    const auto it = felder.find(name);
    // Traced fields without an entry in the map are skipped without a failure and not counted.
    // Callers therefore check the returned count, since a wrong section name would otherwise
    // compare nothing and pass.
    if (it == felder.end()) continue;
    EXPECT_EQ(it->second(index), f.Wert) << fall << ": " << f.Name << " bei Bit " << f.Position;
    ++verglichen;
  }
  return verglichen;
}

// Names of the padding fields in the trace, which must not count towards the length of the frame
// header.
bool IstAusrichtung(const std::string& name) {
  return name == "trailing_one_bit" || name == "trailing_zero_bit" || name == "zero_bit";
}

TEST(Av1Orakel, KoepfeGleichDerSpurVonFfmpeg) {
  std::ifstream liste(std::string(OSTREL_AV1PROBEN) + "/faelle.txt");
  std::string fall;
  int faelle = 0;
  bool kornGesehen = false;
  // One sample name per line, each standing for a stream (.obu) and its trace (.spur). If the list
  // cannot be opened the loop does not run, and the minimum count after it makes the test fail.
  while (std::getline(liste, fall)) {
    ++faelle;
    const std::string basis = std::string(OSTREL_AV1PROBEN) + "/" + fall;
    const Bytes datei = testspur::Datei(basis + ".obu");
    const auto spur = testspur::Lies(basis + ".spur");
    const Av1Bytes alles(datei);
    const auto obus = Av1Obu::Enumerate(alles);
    const auto seqObu = Av1Obu::TryFind(alles, Av1ObuType::SequenceHeader);
    ASSERT_TRUE(seqObu) << fall;
    // The parser gets the payload alone, without the OBU header and size bytes. The result is
    // needed again below, because the frame header can only be read with its sequence header.
    const Av1SequenceHeader seq = Av1SequenceHeader::Parse(alles.subspan(seqObu->PayloadOffset, seqObu->PayloadLength));
    EXPECT_GT(Vergleiche(spur, "Sequence_Header", SequenzFelder(seq), fall), 15);

    // Points into obus, so that list must stay unchanged while rahmen is in use. The first unit
    // carrying a frame header is taken, whether or not tiles follow in the same unit.
    const Av1ObuInfo* rahmen = nullptr;
    for (const auto& o : obus) {
      if (o.Type == Av1ObuType::Frame || o.Type == Av1ObuType::FrameHeader) {
        rahmen = &o;
        break;
      }
    }
    ASSERT_NE(rahmen, nullptr) << fall;
    const Av1Bytes nutz = alles.subspan(rahmen->PayloadOffset, rahmen->PayloadLength);
    const Av1FrameHeader h = Av1FrameHeader::Parse(nutz, nutz.size(), &seq);
    EXPECT_GT(Vergleiche(spur, "Frame_Header", RahmenFelder(h), fall), 10);
    // Collected over all samples: a single one with grain applied is enough for the check at the
    // end.
    kornGesehen |= h.ApplyGrain;

    // The header's end: the end of its last field before the byte alignment.
    std::int64_t anfang = -1, ende = 0;
    // Trace positions need not start at 0 for the header, so the first field's position is
    // subtracted. If it starts at bit 100 and the last real field is 4 bits wide at 180, the
    // header has 84 bits. Fields without a counterpart in RahmenFelder count here too.
    for (const auto& f : spur) {
      if (f.Abschnitt != "Frame_Header") continue;
      if (anfang < 0) anfang = f.Position;
      if (!IstAusrichtung(f.Name)) ende = std::max(ende, f.Position + f.Breite);
    }
    EXPECT_EQ(h.HeaderBits, ende - anfang) << fall;

    // The tiles: one frame OBU, or a frame header followed by tile group OBUs.
    std::vector<Av1TileData> kacheln;
    if (rahmen->Type == Av1ObuType::Frame) {
      // Tile data begins at the next byte boundary after the header, so the bit count is rounded
      // up: 84 bits skip (84 + 7) / 8 = 11 bytes.
      kacheln = Av1TileGroup::Split(nutz.subspan((h.HeaderBits + 7) / 8), &h);
    } else {
      for (const auto& o : obus) {
        if (o.Type != Av1ObuType::TileGroup) continue;
        // Groups are appended in stream order. Offsets count from the start of each group's own
        // payload, so they are not comparable across groups and the checks below leave them out.
        const auto teil = Av1TileGroup::Split(alles.subspan(o.PayloadOffset, o.PayloadLength), &h);
        kacheln.insert(kacheln.end(), teil.begin(), teil.end());
      }
    }
    ASSERT_EQ(static_cast<int>(kacheln.size()), h.TileCols * h.TileRows) << fall;
    for (int i = 0; i < static_cast<int>(kacheln.size()); ++i) {
      // Consecutive indices show that no tile is missing, repeated or out of order across the
      // groups. Tiles run row by row: with two columns, index 3 lies in column 1.
      EXPECT_EQ(kacheln[i].Index, i) << fall;
      EXPECT_EQ(kacheln[i].Column, i % h.TileCols) << fall;
      EXPECT_GT(kacheln[i].Length, 0) << fall;
    }
  }
  // Guards against a missing or shortened sample list, with which the loop would have little or
  // nothing to check.
  EXPECT_GE(faelle, 7);
  EXPECT_TRUE(kornGesehen) << "kein Fall mit Filmkorn";
}

}  // namespace
}  // namespace ostrel::imaging
