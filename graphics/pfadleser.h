#pragma once
// Reads path data: SVG path syntax (M, L, H, V, C, S, Q, T, A, Z; lower case relative)
// with an optional fill-rule prefix "F0" or "F1". Strict: the first error ends the parse
// and its message names the position in UTF-16 units. One pass over the text; numbers are
// converted from slices of it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/pfad.h"
#include "graphics/pfadbauer.h"

namespace ostrel::graphics {

class Pfadleser {
 public:
  // Longest path data, in UTF-16 units.
  static constexpr std::size_t HoechstensZeichen = 1'000'000;

  // The geometry, or null with the error text ("…; Stelle n.").
  static EigeneGeometriePtr Lies(std::u16string_view text, std::string& fehler);

 private:
  explicit Pfadleser(std::u16string_view text) : text_(text) {}

  EigeneGeometriePtr Lauf();
  bool Befehl(char16_t befehl, bool relativ);
  bool Gruppe(char16_t befehl, bool relativ);
  void Bogen(double rx, double ry, double winkel, bool gross, bool positiv, Point ende);

  void Leerraum() noexcept;
  bool Zahl(double& wert);
  bool Umwandeln(std::size_t von, std::size_t bis, double& wert) const;
  void Trenner();
  bool Flagge(bool& wert);
  bool Paar(Point& p);
  bool BeginntZahl() const noexcept;
  bool AmEnde() const noexcept { return pos_ >= text_.size(); }
  void Fehler(std::string_view meldung, std::size_t stelle);

  std::u16string_view text_;
  std::size_t pos_ = 0;
  std::optional<std::string> fehler_;
  PathBuilder bauer_;
  Point aktuell_{}, start_{}, kontrolle_{};
  bool offen_ = false;
  bool warZ_ = false;
  char16_t vorher_ = u' ';
};

}  // namespace ostrel::graphics
