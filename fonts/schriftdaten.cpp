/*
 * Implements the shared window over font bytes: each window holds a reference to its source, and
 * Bytes() cuts the range out anew on every call.
 */
#include "fonts/schriftdaten.h"

#include "base/fehler.h"

namespace ostrel::fonts {

namespace {

// Never marks itself disposed, so windows over it stay readable.
class Puffer final : public Bytequelle {
 public:
  explicit Puffer(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::span<const std::uint8_t> Bytes() const noexcept override { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

// quelle_ is declared before laenge_, so the length comes from the member already filled, not from
// the moved-from parameter.
Schriftdaten::Schriftdaten(std::shared_ptr<const Bytequelle> quelle)
    : quelle_(std::move(quelle)), laenge_(quelle_ ? quelle_->Bytes().size() : 0) {
  if (!quelle_) throw NullArgumentFehler("quelle");
}

Schriftdaten::Schriftdaten(std::shared_ptr<const Bytequelle> quelle, std::size_t start, std::size_t laenge)
    : quelle_(std::move(quelle)), start_(start), laenge_(laenge) {
  if (!quelle_) throw NullArgumentFehler("quelle");
  const std::size_t gesamt = quelle_->Bytes().size();
  // Subtracting avoids the overflow that start + laenge could have. An empty window at the very
  // end is allowed.
  if (start > gesamt || laenge > gesamt - start)
    throw BereichsFehler("laenge", std::to_string(laenge), "Das Fenster liegt ausserhalb der Schriftdaten.");
}

Schriftdaten Schriftdaten::Uebernimm(std::vector<std::uint8_t> bytes) {
  return Schriftdaten(std::make_shared<const Puffer>(std::move(bytes)));
}

Schriftdaten Schriftdaten::Kopiere(std::span<const std::uint8_t> bytes) {
  return Uebernimm(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::span<const std::uint8_t> Schriftdaten::Bytes() const {
  // A default-constructed window has no source and yields no bytes.
  if (!quelle_) return {};
  if (quelle_->IstEntsorgt()) throw ObjektEntsorgt(quelle_->Name());
  return quelle_->Bytes().subspan(start_, laenge_);
}

}  // namespace ostrel::fonts
