// Packet headers and bodies: tag trees, pass counts, Lblock, the code-block grid of each
// precinct, made when a packet first reaches the precinct.
#include <algorithm>
#include <bit>

#include "base/fehler.h"
#include "imaging/jpeg2000/jpeg2000_intern.h"

namespace ostrel::imaging {

// Reads the packets of a tile: which code-blocks of a precinct contribute, with how many passes
// and bytes, and where those bytes lie. DecodePacket drives it, drawing header bits through the
// bit reader, asking the tag trees about blocks not yet included, and then assigning the body
// bytes to the blocks. Tag trees, length parameters and pass totals persist in the precinct state
// from layer to layer, so packets have to be decoded in stream order, each starting at the
// position the previous one returned.
Jpeg2000TagTree::Jpeg2000TagTree(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0)
    throw BereichsFehler("width", std::nullopt, "Der Wert liegt ausserhalb des erlaubten Bereichs.");
  std::int32_t w = width, h = height;
  // Level 0 holds the leaves and the last level is the root. A 5 x 3 grid gives levels of 5 x 3, 3
  // x 2, 2 x 1 and 1 x 1.
  while (true) {
    Ebene e;
    e.w = w;
    e.h = h;
    ebenen_.push_back(std::move(e));
    if (w == 1 && h == 1) break;
    w = (w + 1) / 2;
    h = (h + 1) / 2;
  }
}

// Walks from the root to the leaf, where a 0 bit raises a node's lower bound by one and a 1 bit
// fixes it. The bounds stay, so a later call with a higher threshold resumes there: on a single
// node, threshold 1 with bit 0 returns 1, and a later threshold 3 with bits 0, 1 returns 2.
std::int32_t Jpeg2000TagTree::DecodeValue(std::int32_t x, std::int32_t y, std::int32_t threshold,
                                          const std::function<int()>& readBit, std::int32_t* entschieden) {
  if (!readBit) throw NullArgumentFehler("readBit");
  if (entschieden) *entschieden = -1;
  std::int32_t low = 0;
  for (std::size_t i = ebenen_.size(); i-- > 0;) {
    Ebene& e = ebenen_[i];
    // A level is made when a walk first reaches it: a tree decided at its root for a
    // whole band of blocks costs one node.
    if (e.unten.empty()) {
      e.unten.assign(static_cast<std::size_t>(e.w) * e.h, 0);
      e.bekannt.assign(static_cast<std::size_t>(e.w) * e.h, 0);
    }
    const std::size_t k = static_cast<std::size_t>(x >> i) + static_cast<std::size_t>(y >> i) * e.w;
    std::int32_t& unten = e.unten[k];
    // A node is at least as large as its parent, so its bound starts from the parent's and no bits
    // are spent on values already ruled out.
    if (unten < low) unten = low;
    while (!e.bekannt[k] && unten < threshold) {
      if (readBit())
        e.bekannt[k] = 1;
      else
        ++unten;
    }
    low = unten;
    if (entschieden && *entschieden < 0 && unten >= threshold) *entschieden = static_cast<std::int32_t>(i);
  }
  return low;
}

// Delivers bits from the highest down. The byte after an FF carries seven, its top bit being
// stuffing. Past the end of the data the bits are 0, which ends open loops and makes a missing
// packet look empty.
int Jpeg2000PacketBitReader::ReadBit() {
  if (rest_ == 0) {
    if (pos_ < static_cast<std::int64_t>(data_.size())) {
      byte_ = data_[static_cast<std::size_t>(pos_++)];
      rest_ = warFF_ ? 7 : 8;
      warFF_ = byte_ == 0xFF;
    } else {
      byte_ = 0;
      rest_ = 8;
      warFF_ = false;
    }
  }
  --rest_;
  return static_cast<int>((byte_ >> rest_) & 1u);
}

std::int32_t Jpeg2000PacketBitReader::ReadBits(int n) {
  std::int32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 1) | ReadBit();
  return v;
}

// A header ends on a byte boundary, so unread bits of the last byte are dropped.
std::int64_t Jpeg2000PacketBitReader::Ende() {
  rest_ = 0;
  if (warFF_) {
    ++pos_;
    warFF_ = false;
  }
  return pos_;
}

// Short codes stand for few passes: 0 is 1, 10 is 2, two more bits reach 3 to 5, five more 6 to
// 36, seven more 37 to 164. The bits 1111 00100 give 6 + 4 = 10.
std::int32_t Jpeg2000PacketHeader::DecodeNumPasses(Jpeg2000PacketBitReader& r) {
  if (!r.ReadBit()) return 1;
  if (!r.ReadBit()) return 2;
  const std::int32_t v2 = r.ReadBits(2);
  if (v2 < 3) return 3 + v2;
  const std::int32_t v5 = r.ReadBits(5);
  if (v5 < 31) return 6 + v5;
  return 37 + r.ReadBits(7);
}

PrecinctState& TileComponentState::Precinct(std::int32_t r, std::int64_t index) {
  // Key and resolution share one number, so r has to stay below 64.
  auto& eintrag = Precincts[index * 64 + r];
  if (eintrag) return *eintrag;
  eintrag = std::make_unique<PrecinctState>();
  const TileGeometry& g = *Geometrie;
  const Jpeg2000Resolution& a = g.Resolutions[static_cast<std::size_t>(r)];
  // Turns the index within the tile into absolute grid coordinates. The resolution must have
  // precincts, since Quer is the divisor.
  const std::int64_t px = index % a.Quer + a.ErstesX, py = index / a.Quer + a.ErstesY;
  const std::int32_t erstes = r == 0 ? 0 : 3 * r - 2;
  const std::int32_t zahl = r == 0 ? 1 : 3;
  for (std::int32_t b = erstes; b < erstes + zahl; ++b) {
    const Jpeg2000Band& band = g.Bands[static_cast<std::size_t>(b)];
    // A band of resolution r >= 1 is half the resolution's size: its precincts too.
    const std::int32_t ppx = r == 0 ? a.PPx : a.PPx - 1, ppy = r == 0 ? a.PPy : a.PPy - 1;
    // A code-block cannot be larger than its precinct: with XcbLog 6 and ppx 5 the blocks are 32
    // wide.
    const std::int32_t xcb = std::min(g.XcbLog, ppx), ycb = std::min(g.YcbLog, ppy);
    Jpeg2000Rect p{std::max(px << ppx, band.Bereich.X0), std::max(py << ppy, band.Bereich.Y0),
                   std::min((px + 1) << ppx, band.Bereich.X1), std::min((py + 1) << ppy, band.Bereich.Y1)};
    PrecinctBand pb;
    pb.Band = b;
    pb.XcbLog = xcb;
    pb.YcbLog = ycb;
    pb.Bereich = p;
    if (!p.Leer()) {
      // Blocks align to multiples of their size in band coordinates, not to the precinct's corner.
      // For columns 100 to 256 and xcb = 6 the first index is 1 and Quer is 4 - 1 = 3;
      // BlockBereich then trims the first block to 100 to 128.
      pb.ErsterX = p.X0 >> xcb;
      pb.ErsterY = p.Y0 >> ycb;
      pb.Quer = static_cast<std::int32_t>(Jpeg2000Geometry::AufTeilen(p.X1, xcb) - pb.ErsterX);
      pb.Runter = static_cast<std::int32_t>(Jpeg2000Geometry::AufTeilen(p.Y1, ycb) - pb.ErsterY);
    }
    // The tree rejects a size of 0, so an empty band gets a single node. Its block count stays 0
    // and the node is not read.
    pb.Inclusion = Jpeg2000TagTree(std::max(pb.Quer, 1), std::max(pb.Runter, 1));
    pb.ZeroBitPlanes = Jpeg2000TagTree(std::max(pb.Quer, 1), std::max(pb.Runter, 1));
    eintrag->Bands.push_back(std::move(pb));
  }
  return *eintrag;
}

Jpeg2000Rect PrecinctBand::BlockBereich(std::int32_t k, std::int32_t j) const {
  const std::int64_t bx = (ErsterX + k) << XcbLog, by = (ErsterY + j) << YcbLog;
  return {std::max(bx, Bereich.X0), std::max(by, Bereich.Y0), std::min(bx + (std::int64_t(1) << XcbLog), Bereich.X1),
          std::min(by + (std::int64_t(1) << YcbLog), Bereich.Y1)};
}

// `tile` has to be the same data on every call for a tile, because blocks remember offsets into it
// from earlier packets.
std::int64_t DecodePacket(Bytes tile, std::int64_t pos, std::int32_t layer, std::int32_t resolution,
                          std::int64_t precinct, TileComponentState& state, bool sop, bool eph) {
  const std::int64_t n = static_cast<std::int64_t>(tile.size());
  if (sop && pos + 6 <= n && tile[pos] == 0xFF && tile[pos + 1] == 0x91) pos += 6;
  Jpeg2000PacketBitReader leser(tile, pos);
  struct Beitrag {
    BlockState* block;
    std::int64_t laenge;
  };
  // The header describes all blocks before the first body byte, so lengths are collected here in
  // header order. The block pointers stay valid as blocks are added, since map nodes do not move.
  std::vector<Beitrag> beitraege;
  if (leser.ReadBit()) {
    PrecinctState& prec = state.Precinct(resolution, precinct);
    const auto bit = [&leser] { return leser.ReadBit(); };
    for (PrecinctBand& pb : prec.Bands) {
      // Raster order over the blocks, but a stretch that the inclusion tree leaves out as
      // a whole (no bits read, none of it included before) is passed in one step, so a
      // packet costs what its bits and the included blocks hold, not the grid.
      const std::int64_t alle = static_cast<std::int64_t>(pb.Quer) * pb.Runter;
      // Runs alongside i and points at the first known block not before it.
      auto naechster = pb.Blocks.begin();
      for (std::int64_t i = 0; i < alle;) {
        const std::int32_t j = static_cast<std::int32_t>(i / pb.Quer), k = static_cast<std::int32_t>(i % pb.Quer);
        BlockState* gefunden = nullptr;
        if (naechster != pb.Blocks.end() && naechster->first == i) {
          gefunden = &naechster->second;
          ++naechster;
          if (!leser.ReadBit()) {
            ++i;
            continue;
          }
        } else {
          std::int32_t ebene = -1;
          // Asking with layer + 1 settles just whether the block is included by this layer; the
          // exact layer of a later one stays open.
          if (pb.Inclusion.DecodeValue(k, j, layer + 1, bit, &ebene) > layer) {
            std::int64_t weiter = i + 1;
            if (ebene > 0) {
              // With 10 columns, k = 4 and a node at level 2, the stretch ends at column 8. With 6
              // columns and level 3 the node spans the row, so from row 0 up to eight rows are
              // passed.
              const std::int64_t spalten = std::min<std::int64_t>(pb.Quer, ((k >> ebene) + 1) << ebene);
              weiter = j * std::int64_t{pb.Quer} + spalten;
              // The node spans every column from here: its further rows go with it.
              if ((k >> ebene) == 0 && spalten == pb.Quer)
                weiter = std::min<std::int64_t>(pb.Runter, ((j >> ebene) + 1) << ebene) * pb.Quer;
            }
            // Stopping at the next known block keeps the iterator from falling behind i.
            if (naechster != pb.Blocks.end()) weiter = std::min(weiter, naechster->first);
            i = weiter;
            continue;
          }
          gefunden = &pb.Blocks.emplace_hint(naechster, i, BlockState{})->second;
          gefunden->Bereich = pb.BlockBereich(k, j);
          gefunden->Included = true;
          // Counts the empty top bit-planes. The threshold is just a high bound, which also ends
          // the walk when the data has run out.
          const std::int32_t null = pb.ZeroBitPlanes.DecodeValue(k, j, 999, bit);
          gefunden->BitPlanes = state.Geometrie->MagnitudeBits[static_cast<std::size_t>(pb.Band)] - null;
        }
        ++i;
        BlockState& b = *gefunden;
          const std::int32_t passes = Jpeg2000PacketHeader::DecodeNumPasses(leser);
          while (leser.ReadBit()) ++b.Lblock;
          // The length field grows with the passes: Lblock 3 and 5 passes give 3 + 3 - 1 = 5 bits.
          // Increases of Lblock remain for the block's later packets.
          const int bits = b.Lblock + std::bit_width(static_cast<std::uint32_t>(passes)) - 1;
          // More than 31 length bits cannot describe bytes of this tile.
          if (bits > 31) throw BeschaedigteDaten("JPEG 2000: Code-Block-Daten reichen ueber das Tile hinaus.");
          b.Passes += passes;
          beitraege.push_back({&b, leser.ReadBits(bits)});
      }
    }
  }
  std::int64_t p = leser.Ende();
  if (eph && p + 2 <= n && tile[p] == 0xFF && tile[p + 1] == 0x92) p += 2;
  for (const Beitrag& t : beitraege) {
    if (t.laenge > n - p) throw BeschaedigteDaten("JPEG 2000: Code-Block-Daten reichen ueber das Tile hinaus.");
    BlockState& b = *t.block;
    if (t.laenge > 0) {
      if (!b.HatDaten()) {
        b.Anfang = p;
        b.Laenge = t.laenge;
      } else {
        // On the second contribution the first is copied out of the tile, so that both lie joined
        // in Data.
        if (b.Data.empty()) b.Data.assign(tile.begin() + b.Anfang, tile.begin() + b.Anfang + b.Laenge);
        b.Data.insert(b.Data.end(), tile.begin() + p, tile.begin() + p + t.laenge);
      }
    }
    p += t.laenge;
  }
  return p;
}

}  // namespace ostrel::imaging
