#pragma once
// The reading layer of the HEIF reader: flat box lists and the item structures inside
// `meta`, all by position on the file's bytes through one cursor whose running out is
// "HEIF-Box abgeschnitten.". Positions are 64-bit while they are checked; a box record
// keeps 32-bit positions, so no box may end past 2^31 - 1. The container step of
// `HeifDecoder::Parse` (`LiesContainer`) is here too, so that tests and the benchmark
// time and check it without pixels.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lesezeiger.h"
#include "imaging/heif_decoder.h"

namespace ostrel::imaging::heif_intern {

using Box = HeifDecoder::Box;
using BoxListe = std::vector<Box>;
using Zuordnung = std::map<std::uint32_t, std::vector<std::int32_t>>;

// A list holds at most this many boxes.
constexpr std::size_t HoechstensBoxen = 100'001;
inline constexpr std::string_view Abgeschnitten = "HEIF-Box abgeschnitten.";

struct Eigenschaften {
  BoxListe Liste;         // the children of ipco; index n names element n - 1
  Zuordnung Zuordnungen;  // item ID to its property indices, essential bit removed
};

struct Ausdehnung {
  bool Gefunden = false;
  std::int64_t Offset = 0;  // from the start of the file
  std::int64_t Laenge = 0;
};

struct Gitter {
  bool Gefunden = false;
  std::int32_t Zeilen = 0, Spalten = 0, Breite = 0, Hoehe = 0;
};

Lesezeiger Zeiger(Bytes daten);

BoxListe ReadBoxes(const Lesezeiger& z, std::int64_t start, std::int64_t ende);
const Box* Finde(const BoxListe& liste, std::string_view typ);
void RequireBytes(std::int64_t pos, std::int64_t n, std::int64_t ende);
std::uint64_t ReadSizedValue(const Lesezeiger& z, std::int64_t& pos, std::int32_t n, std::int64_t ende);

std::uint32_t ReadPrimaryItemId(const Lesezeiger& z, const BoxListe& meta);
std::map<std::uint32_t, std::string> ReadItemTypes(const Lesezeiger& z, const BoxListe& meta);
Eigenschaften ReadItemProperties(const Lesezeiger& z, const BoxListe& meta);
Zuordnung ReadAssociations(const Lesezeiger& z, const Box& ipma);

// The property lookup: the item's associated properties in order, then the first of the
// type anywhere. With `leerIstKeine` a found property without content counts as none.
const Box* SucheEigenschaft(std::uint32_t item, const Eigenschaften& e, std::string_view typ, bool leerIstKeine);
const Box* FindProperty(std::uint32_t item, const Eigenschaften& e, std::string_view typ);
std::pair<std::int32_t, std::int32_t> FindPrimarySize(const Lesezeiger& z, std::uint32_t item, const Eigenschaften& e);
std::pair<std::int32_t, std::int32_t> ReadIspe(const Lesezeiger& z, const Box& ispe);
std::optional<std::string> ReadAuxiliaryUrn(const Lesezeiger& z, std::uint32_t item, const Eigenschaften& e);

std::vector<std::uint32_t> ReadReferencesTo(const Lesezeiger& z, const BoxListe& meta, std::string_view typ,
                                            std::uint32_t ziel);
std::vector<std::uint32_t> ReadDerivedFrom(const Lesezeiger& z, const BoxListe& meta, std::uint32_t gitter);

std::map<std::uint32_t, std::int32_t> ReadItemLocations(const Lesezeiger& z, const Box& iloc);
Ausdehnung ReadPrimaryItemExtent(const Lesezeiger& z, const Box& iloc, std::uint32_t item);
Gitter ReadGridDescriptor(const Lesezeiger& z, const Box& iloc, std::uint32_t gitter);

// The container step of Parse: everything up to the branch on the primary item's type.
struct Container {
  BoxListe Meta;
  std::uint32_t Primaer = 0;
  std::map<std::uint32_t, std::string> Typen;
  Eigenschaften Eig;
  std::string Typ;
  std::int32_t Breite = 0, Hoehe = 0;
};
Container LiesContainer(const Lesezeiger& z);

}  // namespace ostrel::imaging::heif_intern
