/*
 * Turns the bit stream into integers in two steps: a symbol is decoded with an rANS alias table or
 * a prefix code, then widened by raw bits as its cluster's hybrid-uint configuration says. The
 * code set is shared and constant, while the reader over it carries the rANS state and the LZ77
 * window from one call to the next. Values therefore have to be read in stream order, and the
 * end-state test means something only after the last one. With LZ77 on, a pending copy is served
 * before any new symbol is decoded.
 */
#pragma once
// Entropy decoding of JPEG XL: code sets (context map, hybrid-uint configurations,
// rANS alias tables or prefix codes, LZ77) and the symbol reader over one of them;
// the Lehmer-coded permutations read with it.

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/jpegxl/jxl_bitstrom_intern.h"

namespace ostrel::imaging {

struct JpegXlHybridUintConfig {
  std::int32_t SplitExponent = 0;
  std::int32_t MsbInToken = 0;
  std::int32_t LsbInToken = 0;
  // Tokens below this are the value itself: with SplitExponent 4 the tokens 0 to 15 stand for 0 to
  // 15.
  std::int32_t SplitToken() const noexcept { return 1 << SplitExponent; }
  bool operator==(const JpegXlHybridUintConfig&) const = default;
};

struct JpegXlLz77Params {
  bool Enabled = false;
  std::int32_t MinSymbol = 0x100000;
  std::int32_t MinLength = 0;
  std::int32_t DistanceCluster = 0;
  JpegXlHybridUintConfig LengthConfig;
};

// One bucket of an alias table, shared by two symbols: positions below Cutoff belong to the
// bucket's own symbol, the rest to RightSymbol.
struct JpegXlAliasEntry {
  std::uint16_t Cutoff = 0;
  std::uint16_t RightSymbol = 0;
  std::uint16_t OwnFrequency = 0;
  std::uint16_t RightOffset = 0;
  // Own frequency 100 and right frequency 28 are kept as 100 ^ 28 = 120; 100 ^ 120 gives the 28
  // back.
  std::uint16_t FrequencyXor = 0;
};

// In a root entry with Bits above 8, Value is the distance to a second-level table and not a
// symbol.
struct JpegXlHuffmanCode {
  std::uint8_t Bits = 0;
  std::uint16_t Value = 0;
};

class JpegXlPrefixCode {
 public:
  static JpegXlPrefixCode Read(JpegXlBitReader& r, std::int32_t size);
  // From explicit code lengths (0 = unused); false when they make no code.
  static bool BaueTabelle(const std::vector<std::uint8_t>& laengen, std::vector<JpegXlHuffmanCode>& tabelle);

  // The low 8 bits pick a root entry; a longer code goes on to a second table, whose entry counts
  // only the bits past the first 8. Root slot 5 with Bits 11 and Value 300 leads to entry 305 plus
  // the next 3 bits. Peeking takes nothing, so just the code's own length is consumed.
  std::uint32_t ReadSymbol(JpegXlBitReader& r) const {
    const std::uint32_t bits = r.PeekBits(15);
    const JpegXlHuffmanCode* e = &Table[bits & 0xFF];
    if (e->Bits > 8) {
      r.Consume(8);
      e = &Table[(bits & 0xFF) + e->Value + ((bits >> 8) & ((1u << (e->Bits - 8)) - 1))];
    }
    r.Consume(e->Bits);
    return e->Value;
  }

  std::vector<JpegXlHuffmanCode> Table;
};

class JpegXlAnsCode {
 public:
  JpegXlLz77Params Lz77;
  std::vector<std::uint8_t> ContextMap;
  std::vector<JpegXlHybridUintConfig> UintConfigs;
  bool UsePrefixCodes = false;
  std::int32_t LogAlphabetSize = 0;
  // The tables of all clusters lie back to back, so a cluster's part starts at cluster << log
  // alphabet size.
  std::vector<JpegXlAliasEntry> AliasTable;
  std::vector<JpegXlPrefixCode> PrefixCodes;
  std::vector<std::int32_t> SingleSymbol;
};

class JpegXlEntropy {
 public:
  JpegXlEntropy() = delete;
  static std::shared_ptr<const JpegXlAnsCode> ReadHistograms(JpegXlBitReader& r, std::int32_t kontexte,
                                                             bool lz77Verboten);
  static std::int32_t LiesKontextabbildung(JpegXlBitReader& r, std::vector<std::uint8_t>& karte);
  static void KehreVerschiebungNachVornUm(std::vector<std::uint8_t>& karte);
  static std::vector<std::int32_t> LiesHistogramm(JpegXlBitReader& r);
  static void BaueAliasTabelle(std::vector<std::int32_t> haeufigkeiten, std::int32_t logAlphabet,
                               std::vector<JpegXlAliasEntry>& tabelle, std::size_t erster);
  static JpegXlHybridUintConfig LiesUintKonfiguration(JpegXlBitReader& r, std::int32_t logAlphabet);
  static std::uint32_t LiesVarLenUint8(JpegXlBitReader& r);
  static std::uint32_t LiesVarLenUint16(JpegXlBitReader& r);
  static std::uint32_t LiesU32(JpegXlBitReader& r, JpegXlU32 c0, JpegXlU32 c1, JpegXlU32 c2, JpegXlU32 c3);
  static std::int32_t SpecialDistance(std::int32_t index, std::int32_t multiplikator);
};

class JpegXlAnsReader {
 public:
  static constexpr std::uint32_t kEndzustand = 0x130000;
  JpegXlAnsReader(std::shared_ptr<const JpegXlAnsCode> code, JpegXlBitReader& r, std::int32_t multiplikator);

  std::uint32_t ReadHybridUintClustered(std::int32_t cluster, JpegXlBitReader& r) {
    if (lz77_ && NumToCopy > 0) return AusDemFenster();
    const std::uint32_t token = LiesSymbol(cluster, r);
    // Tested before the hybrid step, because a token in this range announces a back reference and
    // no literal value.
    if (lz77_ && token >= static_cast<std::uint32_t>(code_->Lz77.MinSymbol)) return LiesRueckverweis(token, r);
    const std::uint32_t wert = LoeseHybridAuf(code_->UintConfigs[cluster], token, r);
    if (lz77_) Merke(wert);
    return wert;
  }
  std::uint32_t ReadHybridUint(std::int32_t kontext, JpegXlBitReader& r) {
    return ReadHybridUintClustered(code_->ContextMap[kontext], r);
  }
  bool IstEndzustand() const noexcept { return State == kEndzustand; }
  const JpegXlAnsCode& Code() const noexcept { return *code_; }

  std::uint32_t LiesSymbol(std::int32_t cluster, JpegXlBitReader& r) {
    if (code_->UsePrefixCodes) return code_->PrefixCodes[cluster].ReadSymbol(r);
    // The low 12 bits of the state are a position among 4096. With logBucket_ 4, x = 0x123 falls
    // in bucket 18 at position 3.
    const std::uint32_t x = State & 4095;
    const JpegXlAliasEntry& e = alias_[(static_cast<std::size_t>(cluster) << logAlphabet_) + (x >> logBucket_)];
    const std::uint32_t pos = x & bucketMask_;
    std::uint32_t symbol, frequenz, versatz;
    if (pos >= e.Cutoff) {
      symbol = e.RightSymbol;
      frequenz = e.OwnFrequency ^ e.FrequencyXor;
      versatz = e.RightOffset + pos;
    } else {
      symbol = x >> logBucket_;
      frequenz = e.OwnFrequency;
      versatz = pos;
    }
    // From State 0x130000 the upper part is 304. Frequency 100 and offset 5 give 30405, below
    // 65536, so 16 more bits are shifted in; frequency 2048 would give 622597 and read nothing.
    State = frequenz * (State >> 12) + versatz;
    if (State < (1u << 16)) State = (State << 16) | r.ReadLenient(16);
    return symbol;
  }
  static std::uint32_t LoeseHybridAuf(const JpegXlHybridUintConfig& c, std::uint32_t token, JpegXlBitReader& r) {
    const std::uint32_t split = static_cast<std::uint32_t>(c.SplitToken());
    if (token < split) return token;
    const std::uint32_t ml = static_cast<std::uint32_t>(c.MsbInToken + c.LsbInToken);
    // SplitExponent 4, MsbInToken 2, LsbInToken 0: token 18 has n = 4 - 2 + 0 = 2 and high = 6, so
    // it covers 24 to 27. The mask keeps n below 32.
    const std::uint32_t n = (static_cast<std::uint32_t>(c.SplitExponent) - ml + ((token - split) >> ml)) & 31;
    const std::uint64_t low = token & ((1u << c.LsbInToken) - 1);
    const std::uint64_t high = (1u << c.MsbInToken) | ((token >> c.LsbInToken) & ((1u << c.MsbInToken) - 1));
    const std::uint64_t v = (((high << n) | r.ReadLenient(static_cast<int>(n))) << c.LsbInToken) | low;
    return static_cast<std::uint32_t>(v);
  }

  std::uint32_t State = kEndzustand;
  std::int64_t NumDecoded = 0;
  std::int64_t CopyPosition = 0;
  std::int64_t NumToCopy = 0;

 private:
  static constexpr std::int64_t kFenster = 1 << 20;
  std::uint32_t LiesRueckverweis(std::uint32_t token, JpegXlBitReader& r);
  std::uint32_t AusDemFenster() {
    const std::uint64_t i = static_cast<std::uint64_t>(CopyPosition) & (kFenster - 1);
    const std::uint32_t wert = i < fenster_.size() ? fenster_[i] : 0u;
    ++CopyPosition;
    --NumToCopy;
    // The copied value goes back into the window, so a copy may overlap its own output: one that
    // starts at the last value repeats it.
    Merke(wert);
    return wert;
  }
  // The window grows with what is decoded; entries not yet written read 0.
  void Merke(std::uint32_t wert) {
    // The mask makes the window a ring and needs kFenster to be a power of two. Until it is full
    // the index equals the size and the vector grows; after that the oldest entry is overwritten.
    const std::uint64_t i = static_cast<std::uint64_t>(NumDecoded) & (kFenster - 1);
    if (i < fenster_.size()) fenster_[i] = wert;
    else fenster_.push_back(wert);
    ++NumDecoded;
  }

  std::shared_ptr<const JpegXlAnsCode> code_;
  const JpegXlAliasEntry* alias_ = nullptr;
  std::uint32_t logAlphabet_ = 0, logBucket_ = 0, bucketMask_ = 0;
  bool lz77_ = false;
  std::vector<std::uint32_t> fenster_;
  std::int32_t spezielle_[120] = {};
  std::int32_t anzahlSpezielle_ = 0;
};

class JpegXlPermutation {
 public:
  JpegXlPermutation() = delete;
  static std::vector<std::int32_t> Read(JpegXlAnsReader& ans, JpegXlBitReader& r, std::int32_t n, std::int32_t s);
  static std::int32_t Context(std::int64_t wert);
  static std::vector<std::int32_t> DecodeLehmer(const std::vector<std::int32_t>& code);
};

}  // namespace ostrel::imaging
