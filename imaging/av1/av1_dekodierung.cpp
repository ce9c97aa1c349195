// The decode of one item: OBU walk, both headers, the refusals, the tiles and the
// frame. Unsupported tools come back as the reason text; damaged bytes are raised.
#include <algorithm>
#include <exception>
#include <string>

#include "base/fehler.h"
#include "imaging/av1/av1_rekonstruktor.h"
#include "imaging/jpeg/bildgrenze.h"

namespace ostrel::imaging {

std::optional<std::string> Av1FrameReconstructor::Unsupported(const Av1SequenceHeader& s, const Av1FrameHeader& h) {
  if (!h.FrameIsIntra) return "AV1: nur Einzelbilder (Intra-Rahmen) werden rekonstruiert.";
  if (h.UsingQmatrix)
    return "AV1: der Rahmen benutzt Quantisierungsmatrizen (using_qmatrix) — die normative Tabelle Quantizer_Matrix "
           "ist hier nicht hinterlegt; ohne sie waere jeder Koeffizient falsch zurueckgerechnet.";
  if (h.DeltaQPresent)
    return "AV1: der Rahmen traegt eine blockweise Quantisierungsabweichung (delta_q_present) — die Fortschreibung "
           "ist hier nicht umgesetzt.";
  if (h.DeltaLfPresent)
    return "AV1: der Rahmen traegt eine blockweise Filterpegel-Abweichung (delta_lf_present) — sie ist hier nicht "
           "umgesetzt.";
  if (h.Segmentation.Enabled) return "AV1: Segmentierung wird nicht ausgewertet.";
  if (h.AllowIntrabc) return "AV1: Intra-Block-Copy wird nicht ausgewertet.";
  if (h.AllowScreenContentTools) return "AV1: die Bildschirminhalt-Werkzeuge (Palette) werden nicht ausgewertet.";
  if (h.UpscaledWidth != h.FrameWidth) return "AV1: Ueberabtastung (use_superres) wird nicht ausgewertet.";
  if (s.BitDepth != 8 && s.BitDepth != 10 && s.BitDepth != 12)
    return "AV1: 8, 10 oder 12 Bit je Komponente (hier " + std::to_string(s.BitDepth) + ").";
  return std::nullopt;
}

namespace {

std::optional<Av1DecodedFrame> Lauf(Av1Bytes bytes, std::string& grund,
                                    const Av1FrameReconstructor::TileObserver& observer) {
  // 1. The walk: sequence headers until the first frame; its tile groups after it.
  std::optional<Av1SequenceHeader> sequenz;
  std::vector<std::uint8_t> nutzlast;
  bool rahmen = false, nurKopf = false;
  std::vector<Av1ObuInfo> kachelgruppen;
  const std::vector<Av1ObuInfo> obus = Av1Obu::Enumerate(bytes);
  for (const Av1ObuInfo& obu : obus) {
    const Av1Bytes inhalt = bytes.subspan(static_cast<std::size_t>(obu.PayloadOffset),
                                          static_cast<std::size_t>(obu.PayloadLength));
    if (!rahmen) {
      if (obu.Type == Av1ObuType::SequenceHeader) {
        try {
          sequenz = Av1SequenceHeader::Parse(inhalt);
        } catch (const UngueltigeDaten&) {
          // A header no encoder writes is damage, not a tool left out here; the reader's
          // own message stays the nested cause.
          std::throw_with_nested(BeschaedigteDaten("AV1: der Sequenzkopf ist unbrauchbar."));
        }
      } else if (obu.Type == Av1ObuType::FrameHeader || obu.Type == Av1ObuType::Frame) {
        rahmen = true;
        nurKopf = obu.Type == Av1ObuType::FrameHeader;
        nutzlast.assign(inhalt.begin(), inhalt.end());
        if (!nurKopf) break;
      }
    } else if (obu.Type == Av1ObuType::TileGroup) {
      kachelgruppen.push_back(obu);
    } else if (obu.Type == Av1ObuType::FrameHeader || obu.Type == Av1ObuType::Frame ||
               obu.Type == Av1ObuType::SequenceHeader || obu.Type == Av1ObuType::TemporalDelimiter) {
      break;
    }
  }
  // 2. A walk that stopped at an OBU it could not delimit, before both were found, ends
  // in damaged bytes: the missing header or frame may lie behind them.
  if (!sequenz || !rahmen) {
    const std::int64_t ende =
        obus.empty() ? 0 : std::int64_t{obus.back().PayloadOffset} + obus.back().PayloadLength;
    if (obus.size() < Av1Obu::HoechstensObus && ende < static_cast<std::int64_t>(bytes.size()))
      throw BeschaedigteDaten("AV1: der OBU-Kopf bei Byte " + std::to_string(ende) + " ist unlesbar.");
  }
  if (!sequenz && !rahmen) {
    grund = "AV1: der Strom enthaelt keinen Sequenzkopf und keinen Rahmen.";
    return std::nullopt;
  }
  if (!sequenz || !rahmen) {
    grund = !sequenz ? "AV1: der Strom enthaelt keinen Sequenzkopf vor dem Rahmen."
                     : "AV1: der Strom enthaelt einen Sequenzkopf, aber keinen Rahmen.";
    return std::nullopt;
  }
  // 3. and 4.
  const Av1FrameHeader kopf = Av1FrameHeader::Parse(nutzlast, static_cast<std::int64_t>(nutzlast.size()), &*sequenz);
  if (auto nein = Av1FrameReconstructor::Unsupported(*sequenz, kopf)) {
    grund = *nein;
    return std::nullopt;
  }
  if (UeberBildpunktgrenze(kopf.UpscaledWidth, kopf.FrameHeight))
    throw GrenzeUeberschritten::Bildpunkte("AV1", kopf.UpscaledWidth, kopf.FrameHeight, Bildpunktgrenze());
  // 6. before anything is allocated.
  const std::int64_t kopfBytes = (std::int64_t{kopf.HeaderBits} + 7) / 8;
  if (kopfBytes < 0 || kopfBytes > static_cast<std::int64_t>(nutzlast.size())) {
    grund = "AV1: der Rahmenkopf endet ausserhalb der Bytes.";
    return std::nullopt;
  }
  // 7. The tiles, each with the bytes it is read from. A frame header of its own takes
  // the tile groups that follow it, in stream order, up to the frame's last tile.
  struct Stueck {
    Av1Bytes Daten;
    std::vector<Av1TileData> Kacheln;
  };
  std::vector<Stueck> stuecke;
  const std::int64_t alle = std::int64_t{kopf.TileCols} * kopf.TileRows;
  if (!nurKopf) {
    const Av1Bytes rest = Av1Bytes(nutzlast).subspan(static_cast<std::size_t>(kopfBytes));
    stuecke.push_back({rest, Av1TileGroup::Split(rest, &kopf)});
  } else {
    for (const Av1ObuInfo& obu : kachelgruppen) {
      const Av1Bytes inhalt = bytes.subspan(static_cast<std::size_t>(obu.PayloadOffset),
                                            static_cast<std::size_t>(obu.PayloadLength));
      Stueck s{inhalt, Av1TileGroup::Split(inhalt, &kopf)};
      const bool letzte = !s.Kacheln.empty() && s.Kacheln.back().Index == alle - 1;
      stuecke.push_back(std::move(s));
      if (letzte) break;
    }
  }
  const bool keine = std::all_of(stuecke.begin(), stuecke.end(), [](const Stueck& s) { return s.Kacheln.empty(); });
  if (keine) {
    grund = "AV1: die Kachelgruppe liess sich nicht zerlegen.";
    return std::nullopt;
  }
  // 5. The maps at once, the planes as the tiles reach their rows: a few bytes of
  // tile data claiming a large frame run out in its first superblocks (an observer
  // looks at whole planes).
  Av1FrameReconstructor r(*sequenz, kopf, !observer);
  // 8.
  for (const Stueck& s : stuecke)
    for (const Av1TileData& t : s.Kacheln) {
      const std::vector<std::uint8_t> kachel(s.Daten.begin() + t.Offset, s.Daten.begin() + t.Offset + t.Length);
      Av1SymbolDecoder decoder(kachel, kopf.DisableCdfUpdate);
      r.DecodeTile(decoder, t);
      if (observer) observer(t, decoder, r);
    }
  // 9. and 10.
  r.BackRows(r.MiRows);
  r.ApplyPostFilters();
  Av1DecodedFrame f;
  f.Width = kopf.FrameWidth;
  f.Height = kopf.FrameHeight;
  f.BitDepth = sequenz->BitDepth;
  f.Planes = r.Planes;
  f.SubsamplingX = r.SubsamplingX;
  f.SubsamplingY = r.SubsamplingY;
  f.MatrixCoefficients = sequenz->MatrixCoefficients;
  f.Monochrome = sequenz->Monochrome;
  f.FullRangeColor = sequenz->FullRangeColor;
  return f;
}

}  // namespace

std::optional<Av1DecodedFrame> Av1FrameReconstructor::Run(Av1Bytes bytes, std::string& grund,
                                                          const TileObserver& observer) {
  grund.clear();
  try {
    return Lauf(bytes, grund, observer);
  } catch (const Beschaedigung&) {
    // Damaged bytes are an error of their own, apart from the tools not supported here.
    throw;
  } catch (const UngueltigeDaten& e) {
    grund = e.what();
  } catch (const NichtUnterstuetzt& e) {
    grund = e.what();
  }
  return std::nullopt;
}

}  // namespace ostrel::imaging
