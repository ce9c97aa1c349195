#pragma once
// The culture data of the date controls: month and weekday names in four lengths, the
// date and time patterns, the texts for before and after noon, the first day of the
// week and the rule that numbers weeks. Every date control names, formats and numbers
// dates only through one of these, its own or the current one (Kalenderformat::Aktuell,
// which follows the language of the default texts).
//
// Patterns and the formatter: muster.h.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"

namespace ostrel::ui {

enum class Wochenzaehlung : std::uint8_t {
  Iso = 0,            // ISO 8601: weeks start on Monday, week 1 holds the first Thursday
  ErsterTag = 1,      // the week that holds 1 January is week 1
  ViertageWoche = 2,  // the first week with at least four days of the new year
  VolleWoche = 3,     // the first full week
};
std::string_view NameVon(Wochenzaehlung w);

class Kalendertexte {
 public:
  struct Sprachtexte {
    std::u16string Sprache;
    std::vector<std::u16string> Monate;
    std::vector<std::u16string> MonateKurz;
    std::vector<std::u16string> Wochentage;
    std::vector<std::u16string> WochentageKurz;
    std::vector<std::u16string> WochentageKnapp;
    std::vector<std::u16string> WochentageBuchstabe;
    std::u16string WocheKurz;

    bool operator==(const Sprachtexte&) const = default;
    std::string ToString() const;
  };

  // The set for "de", "fr" or "it" (exact, ordinal), the English one for anything else
  // (also absent and upper-case codes). The Austrian set is reached only through "de-AT".
  static const Sprachtexte& Fuer(std::optional<std::u16string_view> sprache);
  static const Sprachtexte& Deutsch();
  static const Sprachtexte& Oesterreichisch();
  static const Sprachtexte& Englisch();
  static const Sprachtexte& Franzoesisch();
  static const Sprachtexte& Italienisch();
};

class Kalenderformat {
 public:
  static constexpr std::size_t HoechsteNamenslaenge = 32;
  static constexpr std::size_t HoechsteMusterlaenge = 128;
  static constexpr std::size_t AnzahlVorlagen = 10;

  // Refuses, in this order (the first failing check wins, nothing is built): a name over
  // 32 characters; a language code not of two characters; a day outside the seven; an
  // unknown week rule; a name list of the wrong length or with an empty or over-long name
  // (lists in parameter order); an empty or over-long pattern (patterns in parameter
  // order); before/after-noon texts over 32 characters. The lists are copied.
  Kalenderformat(std::u16string_view name, std::u16string_view sprache, std::span<const std::u16string> monate,
                 std::span<const std::u16string> monateKurz, std::span<const std::u16string> wochentage,
                 std::span<const std::u16string> wochentageKurz, std::span<const std::u16string> wochentageKnapp,
                 std::span<const std::u16string> wochentageBuchstabe, DayOfWeek ersterWochentag,
                 Wochenzaehlung wochenzaehlung, std::u16string_view kurzesDatum, std::u16string_view langesDatum,
                 std::u16string_view monatJahr, std::u16string_view kurzeZeit, std::u16string_view langeZeit,
                 std::u16string_view vormittag, std::u16string_view nachmittag);

  std::span<const std::u16string> get_Monate() const { return monate_; }
  std::span<const std::u16string> get_MonateKurz() const { return monateKurz_; }
  std::span<const std::u16string> get_Wochentage() const { return wochentage_; }
  std::span<const std::u16string> get_WochentageKurz() const { return wochentageKurz_; }
  std::span<const std::u16string> get_WochentageKnapp() const { return wochentageKnapp_; }
  std::span<const std::u16string> get_WochentageBuchstabe() const { return wochentageBuchstabe_; }
  const std::u16string& get_Name() const { return name_; }
  const std::u16string& get_Sprache() const { return sprache_; }
  const std::u16string& get_KurzesDatum() const { return kurzesDatum_; }
  const std::u16string& get_LangesDatum() const { return langesDatum_; }
  const std::u16string& get_MonatJahr() const { return monatJahr_; }
  const std::u16string& get_KurzeZeit() const { return kurzeZeit_; }
  const std::u16string& get_LangeZeit() const { return langeZeit_; }
  const std::u16string& get_Vormittag() const { return vormittag_; }
  const std::u16string& get_Nachmittag() const { return nachmittag_; }
  char16_t get_Datumstrenner() const { return datumstrenner_; }
  DayOfWeek get_ErsterWochentag() const { return ersterWochentag_; }
  Wochenzaehlung get_Wochenzaehlung() const { return wochenzaehlung_; }
  bool get_Zwoelfstunden() const { return zwoelfstunden_; }
  // The short word for "week" of the name set of this format's language ("KW", "Wk").
  const std::u16string& get_WocheKurz() const;

  // The week number of the date under this format's rule; `ersterTag` is the first day
  // of the calling grid (used by the Gregorian rules when it is one of the seven days).
  // Never fails: where the rule would need a year outside the range, 1.
  std::int32_t Woche(const DateTime& datum, DayOfWeek ersterTag) const noexcept;
  // The column 0..6 of a seven-day row starting on `ersterTag` whose day decides the
  // row's week number.
  static std::int32_t ZeugenSpalte(Wochenzaehlung regel, DayOfWeek ersterTag) noexcept;

  // Writes the date with the pattern (its first 128 characters) into `ziel`: the number
  // of characters written, or -1 when the result did not fit. Allocates nothing.
  std::int32_t Formatiere(const DateTime& datum, std::u16string_view muster, std::span<char16_t> ziel,
                          bool ganzesJahr = false) const noexcept;
  template <std::size_t N>
  std::int32_t Formatiere(const DateTime& datum, std::u16string_view muster, char16_t (&ziel)[N],
                          bool ganzesJahr = false) const noexcept {
    return Formatiere(datum, muster, std::span<char16_t>(ziel, N), ganzesJahr);
  }
  // The same into a new text: "" for an empty pattern or a result over 4096 characters.
  std::u16string Formatiere(const DateTime& datum, std::u16string_view muster, bool ganzesJahr = false) const;

  // The ten ready-made formats: de-CH, de-DE, de-AT, fr-CH, fr-FR, it-CH, it-IT, en-CH,
  // en-GB, en-US.
  static const std::array<std::shared_ptr<const Kalenderformat>, AnzahlVorlagen>& Vorlagen();
  // "de" → de-CH, "fr" → fr-CH, "it" → it-CH, anything else (absent, "DE") → en-CH.
  static const std::shared_ptr<const Kalenderformat>& StandardFuer(std::optional<std::u16string_view> sprache);
  // The format of the default texts' current language; never null.
  static const std::shared_ptr<const Kalenderformat>& Aktuell();

  // Raised (on the thread that changed the language, outside every lock) after the
  // current format may have changed. There is no unsubscription: a handler without a
  // target lives as long as the process; one bound to a target object lives as long as
  // that object, held only weakly. Handlers run in order: target-less ones in the order
  // added, then each live target's in the order the targets first subscribed. A
  // handler's exception is reported and the next one runs.
  static void add_AktuellGeaendert(std::function<void()> handler);
  static void add_AktuellGeaendert(const std::shared_ptr<const void>& ziel, std::function<void()> handler);
  // What the default texts' language change calls; raises AktuellGeaendert.
  static void SpracheHatGewechselt();
  // Live targets subscribed at the moment (dead ones are dropped first).
  static std::size_t ZieleAngemeldet();

 private:
  std::u16string name_;
  std::u16string sprache_;
  std::vector<std::u16string> monate_;
  std::vector<std::u16string> monateKurz_;
  std::vector<std::u16string> wochentage_;
  std::vector<std::u16string> wochentageKurz_;
  std::vector<std::u16string> wochentageKnapp_;
  std::vector<std::u16string> wochentageBuchstabe_;
  std::u16string kurzesDatum_;
  std::u16string langesDatum_;
  std::u16string monatJahr_;
  std::u16string kurzeZeit_;
  std::u16string langeZeit_;
  std::u16string vormittag_;
  std::u16string nachmittag_;
  char16_t datumstrenner_ = u'.';
  DayOfWeek ersterWochentag_ = DayOfWeek::Monday;
  Wochenzaehlung wochenzaehlung_ = Wochenzaehlung::Iso;
  bool zwoelfstunden_ = false;
};

}  // namespace ostrel::ui
