#pragma once
// The translation of accessibility snapshots into the vocabulary of the macOS
// accessibility protocol: roles and subroles, role descriptions, orientation numbers,
// table shapes, values, the action a press runs, screen rectangles, the notifications
// of an event, the elements to drop, line arithmetic over a node's text and the
// attributes of a text run. Pure functions that read a node and keep nothing; the
// macOS bridge turns their results into Objective-C objects. Built and tested on every
// platform.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "graphics/geometrie.h"
#include "ui/automation/barriere_stand.h"

namespace ostrel::ui {

enum class MacWertArt : std::uint8_t { Keiner = 0, Text = 1, Zahl = 2 };

struct MacWert {
  std::u16string Text;  // empty unless Art is Text
  double Zahl = 0;      // 0 unless Art is Zahl
  MacWertArt Art = MacWertArt::Keiner;
  friend bool operator==(const MacWert&, const MacWert&) = default;
};

// One notification to post: about node Id (0: the window's view), with the spoken
// text and its priority for announcements only.
struct MacMitteilung {
  std::string_view Name;
  std::optional<std::u16string> Text;
  std::int32_t Id = 0;
  std::int32_t Prioritaet = 0;
  friend bool operator==(const MacMitteilung&, const MacMitteilung&) = default;
};

// The attributes of one run of a node's value text.
struct MacLauf {
  std::u16string Schriftfamilie;
  double Schriftgroesse = 0;  // may be non-finite
  std::int32_t Schriftgewicht = 400;
  bool Kursiv = false;
  std::uint8_t Auszeichnung = 0;  // bit 0 underline, bit 1 strikethrough
  std::uint8_t Grundlinie = 0;    // 0 normal, 1 raised, any other lowered
  std::optional<graphics::Color> Vordergrund;
  std::optional<graphics::Color> Hintergrund;

  // The provider's run record (bold as weight 700).
  static MacLauf Von(const Textattribute& a);
};

using MacFarbe = std::array<double, 4>;  // red, green, blue, alpha in 0 … 1
using MacEinfacherWert = std::variant<std::u16string, std::int32_t, double, MacFarbe>;
using MacWoerterbuch = std::vector<std::pair<std::string, MacEinfacherWert>>;
using MacAttributwert = std::variant<std::u16string, std::int32_t, double, MacFarbe, MacWoerterbuch>;
using MacAttribute = std::vector<std::pair<std::string, MacAttributwert>>;

// The line holding a character index: (line start, line end), or nothing.
using MacZeilensuche = std::function<std::optional<std::pair<std::int64_t, std::int64_t>>(std::int64_t)>;

struct MacBarriereUebersetzung {
  static constexpr std::int32_t HoechstensKinder = 10'000;
  static constexpr std::int64_t HoechstensZeilen = 100'000;

  // (role, subrole); the subrole is empty when there is none.
  static std::pair<std::string_view, std::string_view> Rolle(const BarriereKnoten& k) noexcept;
  // A description of this system's own, or nothing (the system's default applies).
  static std::optional<std::u16string> Rollenbeschreibung(const BarriereKnoten& k);
  // 0 none, 1 vertical, 2 horizontal.
  static std::int32_t Ausrichtung(const BarriereKnoten& k) noexcept;
  static void Zeilen(const BarriereStand& s, const BarriereKnoten& k, std::vector<std::int32_t>& ids);
  static void Koepfe(const BarriereStand& s, const BarriereKnoten& k, std::vector<std::int32_t>& ids);
  static std::pair<std::int32_t, std::int32_t> Tabellenmasse(const BarriereKnoten& k) noexcept;
  static std::optional<std::pair<std::int64_t, std::int64_t>> Zeilenbereich(const BarriereKnoten& k) noexcept;
  static std::optional<std::pair<std::int64_t, std::int64_t>> Spaltenbereich(const BarriereKnoten& k) noexcept;
  static MacWert Wert(const BarriereKnoten& k);
  static std::pair<double, double> Grenzen(const BarriereKnoten& k) noexcept;
  static std::optional<BarriereAktion> Druecken(const BarriereKnoten& k) noexcept;
  static graphics::Rect Bildschirm(double x, double y, double breite, double hoehe, double inhaltLinks,
                                   double inhaltUnten, double clientHoehe) noexcept;
  static graphics::Point Ansicht(double bildschirmX, double bildschirmY, double inhaltLinks, double inhaltUnten,
                                 double clientHoehe) noexcept;
  static void Mitteilungen(const BarriereStand& s, const BarriereEreignis& e, std::vector<MacMitteilung>& aus);
  static void Auszuraeumen(std::span<const std::int32_t> ids, const BarriereStand& s, std::vector<std::int32_t>& aus);
  static std::int64_t Naechste(std::u16string_view text, std::int64_t index, const MacZeilensuche& suche);
  static std::int64_t ZeileFuer(std::u16string_view text, std::int64_t index, const MacZeilensuche& suche);
  static std::optional<std::pair<std::int64_t, std::int64_t>> ZeilenBereich(std::u16string_view text,
                                                                           std::int64_t zeile,
                                                                           const MacZeilensuche& suche);
  static MacAttribute Textattribute(const MacLauf& lauf);
};

}  // namespace ostrel::ui
