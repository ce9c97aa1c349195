#pragma once
// One registered face of the font library and one message of it.

#include <cstdint>
#include <memory>
#include <string>

#include "base/druckform.h"
#include "text/schrift.h"

namespace ostrel::text {

// The face's identity as registered. Schrift and Defekt change only under the library's
// lock (first load, failed load).
class SchriftEintrag {
 public:
  // Herkunft: 0 project font, 1 system font.
  SchriftEintrag(const SchriftPtr& schrift, std::int32_t herkunft, std::string quelle, std::int32_t index,
                 bool behalten);
  // An entry of a face's identity alone (matching over faces not parsed here).
  SchriftEintrag(std::string familie, std::string stil, std::string quelle, std::int32_t gewicht, std::int32_t breite,
                 bool kursiv, std::int32_t herkunft, std::int32_t index);

  const std::string& get_Familie() const noexcept { return familie_; }
  const std::string& get_Stil() const noexcept { return stil_; }
  const std::string& get_Quelle() const noexcept { return quelle_; }
  std::int32_t get_Gewicht() const noexcept { return gewicht_; }
  std::int32_t get_Breite() const noexcept { return breite_; }
  std::int32_t get_Herkunft() const noexcept { return herkunft_; }
  std::int32_t get_Index() const noexcept { return index_; }
  bool get_Kursiv() const noexcept { return kursiv_; }

  SchriftPtr Schrift;
  bool Defekt = false;

 private:
  std::string familie_;
  std::string stil_;
  std::string quelle_;
  std::int32_t gewicht_;
  std::int32_t breite_;
  std::int32_t herkunft_;
  std::int32_t index_;
  bool kursiv_;
};

using SchriftEintragPtr = std::shared_ptr<SchriftEintrag>;

struct SchriftMeldung {
  std::string Quelle;
  std::string Text;

  bool operator==(const SchriftMeldung&) const = default;
  std::string ToString() const {
    return Druckform("SchriftMeldung").Feld("Quelle", Quelle).Feld("Text", Text).Fertig();
  }
};

}  // namespace ostrel::text
