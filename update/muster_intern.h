#pragma once
// The three name patterns of the update model. Each is a full match (nothing may
// follow the last character, not even a line feed) and is matched by hand in one pass
// without backtracking, so a match takes time linear in the text and can never run
// into a time-out.

#include <string>
#include <string_view>

namespace ostrel::update {

class Namensmuster {
 public:
  enum class Art { Produkt, Sha, Fassung };
  constexpr Namensmuster(Art art, std::string_view text) : art_(art), text_(text) {}

  bool Passt(std::string_view text) const;
  // The pattern in regular-expression notation, for messages and logs.
  std::string_view get_Text() const { return text_; }

 private:
  Art art_;
  std::string_view text_;
};

// "^[a-z0-9][a-z0-9-]{0,63}$": a product name.
const Namensmuster& ProduktMuster();
// "^[0-9a-f]{64}$": a SHA-256 value in lower-case hex.
const Namensmuster& ShaMuster();
// "^\d{1,9}\.\d{1,9}\.\d{1,9}\.\d{1,9}$", where \d is any Unicode decimal digit (Nd).
const Namensmuster& Muster();

}  // namespace ostrel::update
