#pragma once
// Conditions of plugin contributions ("wenn", "freigabe"): a small Boolean language over
// context keys and constants. The manifest reader only checks that a condition parses
// and keeps its text; the tree exists so that the check is a real parse.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ostrel::extensions {

class WennAusdruck {
 public:
  // Limits; each bounds the recursion and the work of one parse.
  static constexpr std::size_t HoechstensZeichen = 512;  // UTF-16 units
  static constexpr int HoechstensStufen = 16;           // every "!" and "(" opens one

  struct Knoten {
    virtual ~Knoten() = default;
  };
  using KnotenZeiger = std::shared_ptr<const Knoten>;

  struct Fest : Knoten {
    std::variant<std::string, bool, std::int32_t, double> Wert;
  };
  struct Schluessel : Knoten {
    std::string Name;
  };
  struct Nicht : Knoten {
    KnotenZeiger Operand;
  };
  struct Und : Knoten {
    KnotenZeiger Links, Rechts;
  };
  struct Oder : Knoten {
    KnotenZeiger Links, Rechts;
  };
  struct Vergleich : Knoten {
    KnotenZeiger Links, Rechts;
    bool Gleich = true;  // "==" true, "!=" false
  };

  class Leser;

  KnotenZeiger Wurzel;
  std::string Text;

  std::string ToString() const { return Text; }

  // True with the expression when the text is a valid condition; false with the first
  // error as a German text otherwise. Never throws for bad input.
  static bool TryLies(std::string_view text, std::optional<WennAusdruck>& ausdruck,
                      std::optional<std::string>& fehler);
};

// The parser state of one text. Positions are byte offsets into the UTF-8 text;
// messages turn them into 1-based UTF-16 positions.
class WennAusdruck::Leser {
 public:
  explicit Leser(std::string_view text) : text_(text) {}

  KnotenZeiger Oder(int stufe);
  KnotenZeiger Und(int stufe);
  KnotenZeiger Nicht(int stufe);
  KnotenZeiger Vergleich(int stufe);
  KnotenZeiger Wert(int stufe);

  void Leer();
  bool Nimm(std::string_view token);
  bool get_AmEnde();

  std::size_t Position() const { return pos_; }
  // 1-based UTF-16 position of a byte offset, as messages count.
  std::size_t Stelle(std::size_t byte) const;
  const std::optional<std::string>& Fehler() const { return fehler_; }
  // Keeps only the first error.
  void Melde(std::string text);

 private:
  bool Erlaube(int stufe);

  std::string_view text_;
  std::size_t pos_ = 0;
  std::optional<std::string> fehler_;
};

}  // namespace ostrel::extensions
