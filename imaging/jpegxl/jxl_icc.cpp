// The embedded ICC profile: an entropy-coded byte string that is then unpredicted
// (header from a template, tag table from tag commands, body from data commands).
#include <array>
#include <cstring>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_entropie_intern.h"
#include "imaging/jpegxl/jxl_kopf_intern.h"

namespace ostrel::imaging {
namespace {

[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten("JPEG XL: " + text); }

constexpr const char* kTags[17] = {"cprt", "wtpt", "bkpt", "rXYZ", "gXYZ", "bXYZ", "kXYZ", "rTRC", "gTRC",
                                   "bTRC", "kTRC", "chad", "desc", "chrm", "dmnd", "dmdd", "lumi"};
constexpr const char* kTypen[8] = {"XYZ ", "desc", "text", "mluc", "para", "curv", "sf32", "gbd "};

// Sorts the byte just before the current one into eight classes, 0 to 7. Together with Art2 it
// picks the entropy context in Read, so any change to a boundary shifts every later context and
// the stream no longer decodes.
int Art1(std::uint8_t b) {
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return 0;
  if ((b >= '0' && b <= '9') || b == '.' || b == ',') return 1;
  if (b == 0) return 2;
  if (b == 1) return 3;
  if (b < 16) return 4;
  if (b == 255) return 6;
  if (b > 240) return 5;
  return 7;
}

// Coarser than Art1, with classes 0 to 4 for the byte two places back. Zero, one and the other
// bytes below 16 share class 2 here, and 255 falls in with 241 to 254.
int Art2(std::uint8_t b) {
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return 0;
  if ((b >= '0' && b <= '9') || b == '.' || b == ',') return 1;
  if (b < 16) return 2;
  if (b > 240) return 3;
  return 4;
}

// Caps a number at 2^31 - 1. Values therefore fit the four bytes that Schreibe32 emits, and adding
// a few of them in 64 bits cannot wrap.
std::uint64_t Pruefe32(std::uint64_t v) {
  if (v > 0x7FFFFFFF) Kaputt("ein Wert im ICC-Strom ist zu gross.");
  return v;
}

// Rebuilds the profile from two regions of one span. c_ walks the commands up to ende_, d_ walks
// the data from ende_ to the end of the span, and aus_ grows as output while also serving as the
// history that later predictions read. The object is good for one run, because Los moves aus_ out.
class Entpacker {
 public:
  explicit Entpacker(std::span<const std::uint8_t> s) : s_(s) {}

  std::vector<std::uint8_t> Los() {
    std::size_t pos = 0;
    const std::uint64_t o = Pruefe32(VarInt(pos));
    // At least one byte must follow the output size, since the command length comes next. An empty
    // input ends here too: VarInt then returns 0 and leaves pos at 0.
    if (pos >= s_.size()) Kaputt("der ICC-Strom ist zu kurz.");
    const std::uint64_t k = Pruefe32(VarInt(pos));
    c_ = pos;
    if (k > s_.size() - c_) Kaputt("die ICC-Befehle reichen ueber das Ende hinaus.");
    ende_ = c_ + k;
    d_ = ende_;
    std::array<std::uint8_t, 128> vorlage{};
    // The predicted header opens with the announced size in big-endian order, so a size of 560
    // (0x230) gives the bytes 0, 0, 2, 48.
    for (int i = 0; i < 4; ++i) vorlage[i] = static_cast<std::uint8_t>(o >> (24 - 8 * i));
    vorlage[8] = 4;
    std::memcpy(&vorlage[12], "mntr", 4);
    std::memcpy(&vorlage[16], "RGB ", 4);
    std::memcpy(&vorlage[20], "XYZ ", 4);
    std::memcpy(&vorlage[36], "acsp", 4);
    vorlage[70] = 246; vorlage[71] = 214; vorlage[73] = 1; vorlage[78] = 211; vorlage[79] = 45;
    // Each header byte is a difference to the template, added modulo 256. The template is
    // completed on the way from bytes already decoded, so the patches must run before the byte at
    // i is produced. The loop ends early when the whole profile is shorter than 128 bytes.
    for (std::size_t i = 0; i < 128 && aus_.size() < o; ++i) {
      // Bytes 4 to 7 are known by now and become the prediction for bytes 80 to 83.
      if (i == 8) for (int j = 0; j < 4; ++j) vorlage[80 + j] = aus_[4 + j];
      // The letter decoded at 40 predicts the next three: A leads to APPL and M to MSFT. S is
      // ambiguous and has to wait for the second letter, which decides between SGI and SUNW at
      // index 42.
      if (i == 41) {
        if (aus_[40] == 'A') { vorlage[41] = 'P'; vorlage[42] = 'P'; vorlage[43] = 'L'; }
        if (aus_[40] == 'M') { vorlage[41] = 'S'; vorlage[42] = 'F'; vorlage[43] = 'T'; }
      }
      if (i == 42) {
        if (aus_[40] == 'S' && aus_[41] == 'G') { vorlage[42] = 'I'; vorlage[43] = ' '; }
        if (aus_[40] == 'S' && aus_[41] == 'U') { vorlage[42] = 'N'; vorlage[43] = 'W'; }
      }
      if (d_ >= s_.size()) Kaputt("der ICC-Strom liest ueber sein Ende hinaus.");
      aus_.push_back(static_cast<std::uint8_t>(s_[d_++] + vorlage[i]));
    }
    // A profile of at most 128 bytes has no tag table or body, so both regions must be used up at
    // this point.
    if (aus_.size() == o) {
      if (c_ != ende_ || d_ != s_.size()) Kaputt("der ICC-Strom ist nicht aufgebraucht.");
      return std::move(aus_);
    }
    Tags(o);
    Rumpf(o);
    // The two loops only notice excess output when they start another command, so the exact size
    // is settled here, along with the demand that no data byte is left over.
    if (d_ != s_.size() || aus_.size() != o) Kaputt("das ICC-Profil hat nicht die angekuendigte Groesse.");
    return std::move(aus_);
  }

 private:
  // Seven bits per byte, lowest group first, with the top bit meaning that more follow: 0x80 0x01
  // gives 128. Running out of input ends the number without an error, so callers check positions
  // themselves.
  std::uint64_t VarInt(std::size_t& pos) const {
    std::uint64_t v = 0;
    for (int i = 0; i < 10 && pos < s_.size(); ++i) {
      const std::uint8_t b = s_[pos++];
      if (i < 10) v |= static_cast<std::uint64_t>(b & 127) << (7 * i);
      if (b < 128) break;
    }
    return v;
  }
  std::uint64_t Befehlszahl() {
    if (c_ >= ende_) Kaputt("der ICC-Strom liest ueber sein Ende hinaus.");
    return Pruefe32(VarInt(c_));
  }
  std::span<const std::uint8_t> Daten(std::uint64_t m) {
    // d_ never passes the end of the span, so the subtraction cannot wrap, whereas d_ + m might
    // for a huge m.
    if (m > s_.size() - d_) Kaputt("der ICC-Strom liest ueber sein Ende hinaus.");
    auto t = s_.subspan(d_, m);
    d_ += m;
    return t;
  }
  void Schreibe32(std::uint64_t v) {
    for (int i = 0; i < 4; ++i) aus_.push_back(static_cast<std::uint8_t>(v >> (24 - 8 * i)));
  }
  void Wort(const char* w) { aus_.insert(aus_.end(), w, w + 4); }

  void Tags(std::uint64_t o) {
    if (c_ >= ende_) Kaputt("der ICC-Strom liest ueber sein Ende hinaus.");
    const std::uint64_t n = Pruefe32(VarInt(c_));
    // The count is stored plus one. Zero means there is no tag table at all, and not even a count
    // is written to the output; the commands then go straight to Rumpf.
    if (n == 0) return;
    Schreibe32(n - 1);
    // The first tag is predicted to begin right after header and table: with 10 tags that is 128 +
    // 120 = 248.
    std::uint64_t vorStart = 128 + 12 * (n - 1), vorGroesse = 0;
    while (c_ < ende_) {
      if (aus_.size() > o) Kaputt("das ICC-Profil wird zu gross.");
      const std::uint8_t befehl = s_[c_++];
      // The low six bits name the tag, bit 64 announces an explicit start and bit 128 an explicit
      // size. Command 200 is 128 + 64 + 8, so it carries both, and code 8 picks kTags[4], gXYZ.
      const int code = befehl & 63;
      if (code == 0) break;
      char tag[5] = {};
      if (code == 1) {
        auto t = Daten(4);
        std::memcpy(tag, t.data(), 4);
      } else if (code == 2) {
        std::memcpy(tag, "rTRC", 4);
      } else if (code == 3) {
        std::memcpy(tag, "rXYZ", 4);
      } else if (code <= 20) {
        std::memcpy(tag, kTags[code - 4], 4);
      } else {
        Kaputt("ein unbekannter ICC-Tag-Befehl.");
      }
      // Without an explicit size a tag inherits that of the one before, except for the listed XYZ
      // tags, which take 20: the length that body command 10 writes.
      std::uint64_t groesse = vorGroesse;
      static constexpr const char* kXyz[7] = {"rXYZ", "gXYZ", "bXYZ", "kXYZ", "wtpt", "bkpt", "lumi"};
      for (const char* x : kXyz) if (std::memcmp(tag, x, 4) == 0) groesse = 20;
      // The start must be read before the size, as both come from the same command stream. By
      // default a tag follows directly on the previous one.
      const std::uint64_t start = (befehl & 64) ? Befehlszahl() : vorStart + vorGroesse;
      if (befehl & 128) groesse = Befehlszahl();
      Pruefe32(start);
      Pruefe32(groesse);
      Wort(tag);
      Schreibe32(start);
      Schreibe32(groesse);
      // Code 2 writes three curve tags that share one piece of data.
      if (code == 2) {
        Wort("gTRC"); Schreibe32(start); Schreibe32(groesse);
        Wort("bTRC"); Schreibe32(start); Schreibe32(groesse);
      } else if (code == 3) {
        // Code 3 lays three values side by side: start 248 and size 20 give 248, 268 and 288.
        // Checking the last one covers the middle one as well.
        Pruefe32(start + 2 * groesse);
        Wort("gXYZ"); Schreibe32(start + groesse); Schreibe32(groesse);
        Wort("bXYZ"); Schreibe32(start + 2 * groesse); Schreibe32(groesse);
      }
      vorStart = start;
      vorGroesse = groesse;
    }
    // VarInt is bounded by the whole span, not by ende_, so a number can run on into the data
    // region. That shows up here as c_ beyond ende_.
    if (c_ > ende_) Kaputt("die ICC-Befehle reichen ueber das Ende hinaus.");
  }

  // Undoes a split into w byte planes by reading column by column. For 7 bytes and w = 2 the
  // height is 4, and the input indices run 0, 4, 1, 5, 2, 6, 3. A last plane that is short is
  // handled by jumping to the next column once j reaches n.
  static std::vector<std::uint8_t> Mische(std::span<const std::uint8_t> b, std::size_t w) {
    const std::size_t n = b.size();
    std::vector<std::uint8_t> aus(n);
    if (n == 0) return aus;
    const std::size_t h = (n + w - 1) / w;
    aus[0] = b[0];
    std::size_t j = 0, s = 0;
    for (std::size_t i = 1; i < n; ++i) {
      j += h;
      if (j >= n) j = ++s;
      aus[i] = b[j];
    }
    return aus;
  }

  std::uint64_t Lies32(std::size_t p) const {
    if (p + 4 > aus_.size()) return 0;
    return static_cast<std::uint64_t>(aus_[p]) << 24 | aus_[p + 1] << 16 | aus_[p + 2] << 8 | aus_[p + 3];
  }
  // Extrapolates from the three previous values, p1 being the newest: order 0 repeats, order 1
  // continues the line, order 2 the parabola. For 14, 12, 9 the results are 14, 16 and 15.
  static std::int64_t Vorhersage(std::int64_t p1, std::int64_t p2, std::int64_t p3, int ordnung) {
    if (ordnung == 0) return p1;
    if (ordnung == 1) return 2 * p1 - p2;
    return 3 * p1 - 3 * p2 + p3;
  }
  std::uint8_t LinearVorhersage(std::size_t start, std::size_t i, std::size_t schritt, int breite, int ordnung) const {
    if (breite == 1) {
      const std::size_t p = start + i;
      return static_cast<std::uint8_t>(Vorhersage(aus_.at(p - schritt), aus_.at(p - 2 * schritt),
                                                  aus_.at(p - 3 * schritt), ordnung));
    }
    if (breite == 2) {
      // All bytes of one element use the same base position, and the byte wanted is then cut out
      // of the big-endian prediction.
      const std::size_t p = start + (i & ~std::size_t{1});
      auto lies16 = [&](std::size_t q) {
        return static_cast<std::int64_t>(aus_.at(q) << 8 | aus_.at(q + 1));
      };
      const std::int64_t v = Vorhersage(lies16(p - schritt), lies16(p - 2 * schritt), lies16(p - 3 * schritt), ordnung);
      return static_cast<std::uint8_t>((i & 1) ? v : v >> 8);
    }
    const std::size_t p = start + (i & ~std::size_t{3});
    const std::int64_t v = Vorhersage(static_cast<std::int64_t>(Lies32(p - schritt)),
                                      static_cast<std::int64_t>(Lies32(p - 2 * schritt)),
                                      static_cast<std::int64_t>(Lies32(p - 3 * schritt)), ordnung);
    return static_cast<std::uint8_t>(v >> (8 * (3 - (i & 3))));
  }

  void Rumpf(std::uint64_t o) {
    while (c_ < ende_) {
      if (aus_.size() > o) Kaputt("das ICC-Profil wird zu gross.");
      const std::uint8_t befehl = s_[c_++];
      if (befehl == 1) {
        auto t = Daten(Befehlszahl());
        aus_.insert(aus_.end(), t.begin(), t.end());
      } else if (befehl == 2 || befehl == 3) {
        auto t = Mische(Daten(Befehlszahl()), befehl == 2 ? 2 : 4);
        aus_.insert(aus_.end(), t.begin(), t.end());
      } else if (befehl == 4) {
        if (c_ + 2 > ende_) Kaputt("der ICC-Strom liest ueber sein Ende hinaus.");
        const std::uint8_t flags = s_[c_++];
        const int breite = (flags & 3) + 1;
        if (breite == 3) Kaputt("eine ungueltige ICC-Vorhersagebreite.");
        const int ordnung = (flags >> 2) & 3;
        if (ordnung == 3) Kaputt("eine ungueltige ICC-Vorhersageordnung.");
        std::uint64_t schritt = static_cast<std::uint64_t>(breite);
        if (flags & 16) schritt = Befehlszahl();
        // Three strides of history must exist before start; the test asks for four. With 128 bytes
        // written, 127 >> 2 allows a stride of up to 31. A stride of at least the width keeps the
        // history of an element clear of its own unfinished bytes.
        if (schritt < static_cast<std::uint64_t>(breite) || aus_.empty() || ((aus_.size() - 1) >> 2) < schritt)
          Kaputt("ein ungueltiger ICC-Vorhersageschritt.");
        auto roh = Daten(Befehlszahl());
        std::vector<std::uint8_t> t = breite == 1 ? std::vector<std::uint8_t>(roh.begin(), roh.end())
                                                  : Mische(roh, static_cast<std::size_t>(breite));
        const std::size_t start = aus_.size();
        // Bytes must be appended one at a time, because later predictions read the ones just
        // written.
        for (std::size_t i = 0; i < t.size(); ++i)
          aus_.push_back(static_cast<std::uint8_t>(t[i] + LinearVorhersage(start, i, schritt, breite, ordnung)));
      } else if (befehl == 10) {
        Wort("XYZ ");
        Schreibe32(0);
        auto t = Daten(12);
        aus_.insert(aus_.end(), t.begin(), t.end());
      } else if (befehl >= 16 && befehl <= 23) {
        Wort(kTypen[befehl - 16]);
        Schreibe32(0);
      } else {
        Kaputt("ein unbekannter ICC-Befehl.");
      }
    }
    if (c_ > ende_) Kaputt("die ICC-Befehle reichen ueber das Ende hinaus.");
  }

  std::span<const std::uint8_t> s_;
  std::size_t c_ = 0, ende_ = 0, d_ = 0;
  std::vector<std::uint8_t> aus_;
};

}  // namespace

std::vector<std::uint8_t> JpegXlIcc::Unpredict(std::span<const std::uint8_t> kodiert) {
  return Entpacker(kodiert).Los();
}

std::vector<std::uint8_t> JpegXlIcc::Read(JpegXlBitReader& r) {
  const std::uint64_t e = r.ReadU64();
  // The length comes from the stream and sizes the buffer below, so it is limited first, both
  // absolutely and against the input size.
  if (e > (1u << 28) || e > 8 * r.Daten().size()) Kaputt("das eingebettete ICC-Profil ist unbrauchbar gross.");
  auto code = JpegXlEntropy::ReadHistograms(r, 41, false);
  JpegXlAnsReader ans(code, r, 0);
  std::vector<std::uint8_t> b(e);
  for (std::uint64_t i = 0; i < e; ++i) {
    // The first 129 bytes share context 0, which also keeps i - 2 in range. After that the largest
    // value is 1 + 7 + 8 * 4 = 40, hence the 41 contexts requested above.
    const int kontext = i <= 128 ? 0 : 1 + Art1(b[i - 1]) + 8 * Art2(b[i - 2]);
    const std::uint32_t v = ans.ReadHybridUint(kontext, r);
    if (v >= 256) Kaputt("ein Byte des ICC-Profils liegt ausserhalb von 0 bis 255.");
    b[i] = static_cast<std::uint8_t>(v);
    if (r.UeberDemEnde()) Kaputt("der ICC-Strom ist zu kurz.");
  }
  if (!ans.IstEndzustand()) Kaputt("der Endzustand des ICC-Stroms stimmt nicht.");
  return Unpredict(b);
}

}  // namespace ostrel::imaging
