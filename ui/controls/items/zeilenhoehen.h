#pragma once
// The row-height store of the virtualizing stack panel: for `Anzahl` rows of which
// few were ever measured, the height of a row, its top (and so the total height) and
// the row at a position. Most rows have the base height `Grundhoehe`; only rows that
// measured otherwise are kept, with their deviation, summed through prefix sums that
// are extended lazily; rows never measured are estimated from the average deviation
// of the measured ones. Positions are capped at 1e15. When 1,000,000 deviations or
// 4096 measured ranges are reached, the store forgets everything and starts over with
// the row at hand.

#include <cstdint>
#include <utility>
#include <vector>

namespace ostrel::ui {

class Zeilenhoehen {
 public:
  static constexpr std::int32_t HoechsteAbweichungen = 1'000'000;
  static constexpr std::int32_t HoechsteBereiche = 4096;
  static constexpr double HoechsteLage = 1e15;

  Zeilenhoehen();

  std::int32_t get_Anzahl() const noexcept { return anzahl_; }
  void set_Anzahl(std::int32_t wert);
  double get_Grundhoehe() const noexcept { return grund_; }
  void set_Grundhoehe(double wert);
  double get_Schaetzung() const noexcept;

  void Leere();
  void Setze(std::int32_t zeile, double hoehe);
  double Hoehe(std::int32_t zeile) const;
  double Oben(std::int32_t zeile);
  std::int32_t IndexBei(double y);

  // What tests look at.
  const std::vector<std::int32_t>& get_Abweichungszeilen() const noexcept { return zeilen_; }
  const std::vector<std::pair<std::int32_t, std::int32_t>>& get_GemesseneBereiche() const noexcept {
    return bereiche_;
  }
  std::int64_t get_GemesseneZeilen() const noexcept { return gemessen_; }
  double get_Abweichungssumme() const noexcept { return summe_; }

 private:
  std::int32_t BereichBei(std::int32_t zeile) const;
  std::int64_t GemesseneVor(std::int32_t zeile) const;
  void Gemessen(std::int32_t zeile);
  double SummeVor(std::int32_t k);
  void Verwerfe(std::int32_t k);

  std::int32_t anzahl_ = 0;
  double grund_ = 1;
  std::vector<std::int32_t> zeilen_;
  std::vector<double> abweichungen_;
  double summe_ = 0;
  std::vector<double> praefix_{0.0};
  std::int32_t gueltig_ = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> bereiche_;
  std::int64_t gemessen_ = 0;
};

}  // namespace ostrel::ui
