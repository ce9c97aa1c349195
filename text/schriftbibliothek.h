#pragma once
// The process-wide font registry: one SchriftEintrag per face of the font files found in
// the system font folders. It answers which face of a family fits a request (Finde, CSS
// matching, variable faces instanced at the request), which face stands in when the
// family is missing (Rueckfall), and which face draws a code point the chosen one cannot
// (FuerZeichen, colour faces first for emoji). Nothing a font file, folder or face
// contains makes an operation fail: problems become SchriftMeldung entries (at most 1000
// and one suppression note).
//
// Thread use: shared by every thread that lays out text. One re-entrant lock guards the
// entries, the messages and the search cache and is held for all of Finde (also while it
// reads and parses a file); reading and parsing during registration happen outside it.
// The chain cache is its own concurrent map, replaced on every registration.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "fonts/schriftdaten.h"
#include "text/schrift.h"
#include "text/schrift_eintrag.h"

namespace ostrel::text {

class AbgebildeteDatei;

class Schriftbibliothek : public std::enable_shared_from_this<Schriftbibliothek> {
 public:
  // The caps of the process-wide library.
  static constexpr std::int64_t StandardLesedeckel = 134'217'728;      // 128 MiB
  static constexpr std::int32_t StandardDateideckel = 10'000;
  static constexpr std::int32_t StandardSchriftdeckel = 20'000;
  static constexpr std::int64_t StandardAbbildschwelle = 8'388'608;    // 8 MiB
  static constexpr std::int64_t StandardAbbilddeckel = 1'073'741'824;  // 1 GiB
  static constexpr std::int64_t HoechsterAbbilddeckel = 2'147'483'647;
  static constexpr std::size_t HoechstensMeldungen = 1000;
  static constexpr std::string_view UnterdruecktMeldung = "Weitere Meldungen unterdrückt (Deckel 1000).";
  // Scan bounds per call.
  static constexpr std::int64_t HoechstensEintraegeJeSuche = 200'000;
  static constexpr std::int32_t HoechsteTiefe = 16;

  Schriftbibliothek(std::int64_t lesedeckel, std::int32_t dateideckel, std::int32_t schriftdeckel,
                    std::int64_t abbildschwelle, std::int64_t abbilddeckel);

  // The library of the text elements: made on first use with the standard caps, filled
  // by one scan of the system folders and attached to the project fonts.
  static const std::shared_ptr<Schriftbibliothek>& Prozessweit();

  // Faces registered from one file or collection in memory. Kind 0 project, 1 system;
  // behalten keeps the parsed faces (otherwise they are parsed again on first use).
  std::int32_t Registriere(const fonts::Schriftdaten& daten, const std::string& quelle, std::int32_t herkunft,
                           bool behalten);

  SchriftPtr Finde(std::string_view familie, std::int32_t gewicht, std::int32_t breite, bool kursiv);
  SchriftPtr Rueckfall(std::int32_t gewicht, std::int32_t breite, bool kursiv);
  // Never null; a null chosen face: NullArgumentFehler "gewaehlt".
  SchriftPtr FuerZeichen(std::int32_t codepoint, const SchriftPtr& gewaehlt);
  std::shared_ptr<const std::vector<SchriftPtr>> Kette(const SchriftPtr& schrift);
  std::vector<SchriftEintragPtr> Kandidaten(std::string_view familie, std::int32_t herkunft);
  SchriftPtr Lade(const SchriftEintragPtr& eintrag);
  bool EintraegeVoll();

  void Melde(const std::string& quelle, const std::string& text);
  std::vector<SchriftMeldung> get_Meldungen();
  std::vector<SchriftEintragPtr> get_Eintraege();
  const std::vector<std::string>& get_Ersatzkette() const noexcept { return ersatzkette_; }

  static std::vector<std::string> Standardersatzkette(std::int32_t art);
  static bool IstEmojiDarstellung(std::int32_t codepoint) noexcept;

  // ----- Scanning and reading (schriftbibliothek_dateien.cpp) -----
  std::int32_t DurchsucheSystemschriften();
  std::int32_t DurchsucheOrdner(const std::string& ordner, std::int32_t herkunft);
  std::int32_t HinzufuegenDatei(const std::string& pfad, std::int32_t herkunft);
  // The bytes of a font file, read or mapped; the owner is set when mapped (whoever keeps
  // the bytes keeps it). Problems become messages and give no value.
  std::optional<fonts::Schriftdaten> LeseDatei(const std::string& pfad, std::shared_ptr<AbgebildeteDatei>& besitzer);
  std::optional<fonts::Schriftdaten> LeseInhalt(const std::string& pfad, int handle, std::int64_t laenge,
                                                std::shared_ptr<AbgebildeteDatei>& besitzer);
  static bool IstSchriftdatei(std::string_view dateiname);
  static bool IstDateifehler(const std::exception& fehler) noexcept;
  // Folder scans read only what names each face (the table directories, head, hhea, maxp,
  // name, OS/2) and leave the rest, the character map above all, to the face's first load;
  // a file that does not read so cleanly takes the whole read. True: every file whole, as
  // the tests' reference.
  void set_GanzLesen(bool ganz) noexcept { ganzLesen_.store(ganz, std::memory_order_relaxed); }

  std::int64_t get_Lesedeckel() const noexcept { return lesedeckel_; }
  std::int64_t get_Abbildschwelle() const noexcept { return abbildschwelle_; }
  std::int64_t get_Abbilddeckel() const noexcept { return abbilddeckel_; }
  std::int32_t get_Dateideckel() const noexcept { return dateideckel_; }
  std::int32_t get_Schriftdeckel() const noexcept { return schriftdeckel_; }

 private:
  using Anfrage = std::tuple<std::int32_t, std::int32_t, bool>;
  struct Kettenspeicher {
    std::mutex sperre;
    std::map<Anfrage, std::shared_ptr<const std::vector<SchriftPtr>>> ketten;
  };

  void MeldeUnterSperre(const std::string& quelle, const std::string& text);
  // The per-face append of a registration; false (and the cap message) when the face cap is reached.
  bool Anhaengen(SchriftEintragPtr eintrag, const std::string& quelle);
  std::shared_ptr<Kettenspeicher> AktuelleKetten();
  static bool HatFarbglyphen(const Schrift& s);

  std::recursive_mutex sperre_;
  std::vector<SchriftEintragPtr> eintraege_;
  std::vector<SchriftMeldung> meldungen_;
  std::unordered_map<std::string, std::map<Anfrage, SchriftPtr>, OhneFallHash, OhneFallGleich> suchspeicher_;
  const std::vector<std::string> ersatzkette_;
  std::mutex kettenzeiger_;
  std::shared_ptr<Kettenspeicher> kettenspeicher_;
  const std::int64_t lesedeckel_;
  const std::int64_t abbildschwelle_;
  const std::int64_t abbilddeckel_;
  const std::int32_t dateideckel_;
  const std::int32_t schriftdeckel_;
  std::atomic<std::int32_t> dateizahl_{0};
  std::atomic<bool> ganzLesen_{false};
  bool unterdrueckt_ = false;
};

}  // namespace ostrel::text
