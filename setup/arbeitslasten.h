#pragma once
// The workloads file "installer/arbeitslasten.json": named groups of plugins that the
// user picks as a whole. The reader is strict: one bad entry rejects the whole file.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/druckform.h"
#include "base/liste.h"

namespace ostrel::setup {

struct Arbeitslast {
  std::string Id;
  std::string Name;
  std::string Beschreibung;
  bool Vorgewaehlt = false;
  Liste<std::string> Plugins;

  bool operator==(const Arbeitslast&) const = default;
  std::string ToString() const {
    return Druckform("Arbeitslast")
        .Feld("Id", Id)
        .Feld("Name", Name)
        .Feld("Beschreibung", Beschreibung)
        .Feld("Vorgewaehlt", Vorgewaehlt)
        .Feld("Plugins", Plugins)
        .Fertig();
  }
};

// Either all workloads and no messages, or no workloads and at least one message.
struct ArbeitslastenErgebnis {
  Liste<Arbeitslast> Arbeitslasten;
  Liste<std::string> Fehler;

  bool operator==(const ArbeitslastenErgebnis&) const = default;
  std::string ToString() const {
    return Druckform("ArbeitslastenErgebnis").Feld("Arbeitslasten", Arbeitslasten).Feld("Fehler", Fehler).Fertig();
  }
};

class Arbeitslasten {
 public:
  static constexpr std::size_t HoechstensBytes = 65536;
  static constexpr std::size_t HoechstensTiefe = 8;
  static constexpr std::size_t HoechstensLasten = 32;
  static constexpr std::size_t HoechstensPlugins = 64;
  static constexpr std::size_t HoechstensIdLaenge = 40;
  static constexpr std::size_t HoechstensNamenslaenge = 60;
  static constexpr std::size_t HoechstensBeschreibung = 300;
  static constexpr std::size_t KuerzeAuf = 60;

  // The fixed workload, always chosen when the file has it.
  static constexpr std::string_view Grundausstattung = "grundausstattung";

  // Reads the file; every message begins with the path.
  static ArbeitslastenErgebnis LiesDatei(const std::string& pfad);
  // Reads the text of a workloads file; messages carry no path.
  static ArbeitslastenErgebnis Lies(std::string_view json);
  // The file's bytes already read (and checked) by the caller; messages begin with the
  // path as in LiesDatei.
  static ArbeitslastenErgebnis LiesInhalt(const std::string& pfad, std::string_view bytes);
};

}  // namespace ostrel::setup
