#pragma once
// A key/value store for small per-user settings: keys are short ASCII names, values
// texts of at most 65,536 UTF-16 units. DateiMerkspeicher keeps one UTF-8 file per key
// ("<key>.txt", no byte-order mark) in one folder, by default
// <application data>/Ostrel/<application>/Merkspeicher.
//
// Reading never fails on the file system: whatever cannot be read as a value of the
// allowed size (no file, a folder, a FIFO or device, a file too large, an I/O error)
// reads as absent, at once and without reading more than a valid value can take.
// Writing goes through the crash-safe writer, so a reader or a crash sees the old or
// the new value whole; file-system errors of writing reach the caller. A write also
// clears the temporaries that killed writers left ("<key>.txt.<id>.neu"), never one of
// a writer still at work. A value that begins with U+FEFF is written behind a
// byte-order mark, since reading skips one leading mark as the file's own.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::ui {

class IMerkspeicher {
 public:
  virtual ~IMerkspeicher() = default;
  virtual std::optional<std::u16string> Lies(std::u16string_view schluessel) = 0;
  // Absent `wert` removes the key.
  virtual void Schreibe(std::u16string_view schluessel, std::optional<std::u16string_view> wert) = 0;
};

class Merkspeicher {
 public:
  static constexpr std::size_t HoechsteSchluessellaenge = 64;
  static constexpr std::size_t HoechsteWertlaenge = 65'536;  // UTF-16 units
  static constexpr const char* WertZuLang = "Ein gemerkter Wert hat höchstens 65536 Zeichen.";

  static bool IstSchluessel(std::u16string_view schluessel) noexcept;
  // ArgumentFehler ("schluessel") "„{schluessel}“ ist kein Merkschlüssel (1 bis 64
  // Zeichen aus A–Z, 0–9, . _ -)."
  static void PruefeSchluessel(std::u16string_view schluessel);
  // ArgumentFehler ("wert") WertZuLang for a text above HoechsteWertlaenge units.
  static void PruefeWert(std::optional<std::u16string_view> wert);
};

class DateiMerkspeicher final : public IMerkspeicher {
 public:
  // A valid value takes at most 3 bytes per UTF-16 unit plus a byte-order mark; a larger
  // file is refused by its size before anything is read.
  static constexpr std::size_t HoechsteDateilaenge = 3 * Merkspeicher::HoechsteWertlaenge + 3;

  // The folder is created by the first write, not here.
  explicit DateiMerkspeicher(std::string ordner);
  // <application data>/Ostrel/<anwendung>/Merkspeicher; the name follows the key rule.
  static std::unique_ptr<DateiMerkspeicher> FuerAnwendung(std::u16string_view anwendung);

  const std::string& get_Ordner() const noexcept { return ordner_; }
  std::string Pfad(std::u16string_view schluessel) const;

  std::optional<std::u16string> Lies(std::u16string_view schluessel) override;
  void Schreibe(std::u16string_view schluessel, std::optional<std::u16string_view> wert) override;

  // The value of a key file's bytes: a leading byte-order mark is skipped, damaged UTF-8
  // reads as U+FFFD, and a text above HoechsteWertlaenge units is absent.
  static std::optional<std::u16string> Entschluessele(std::string_view bytes);

 private:
  std::string ordner_;
};

}  // namespace ostrel::ui
