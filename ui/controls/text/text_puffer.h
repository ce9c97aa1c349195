#pragma once
// The edit buffer behind every editable text control: UTF-16 text, a selection as
// anchor and caret, an optional maximum length and an undo and redo history in which
// consecutive typing and consecutive deleting merge into one step.
//
// The text array keeps a gap where the last change was, so typing in a long text moves
// nothing but the gap when it is typed elsewhere. Hard limits: 16,777,216 code units of
// text, 10,000 history steps, 1,048,576 code units of history text. No index ever rests between the halves of a surrogate pair,
// and inserted text is never cut inside a grapheme cluster. Every code unit that
// leaves the used range of one of the arrays is zeroed at once, so edited text does
// not stay behind in memory the buffer no longer uses.
//
// A plain object used from its text box's UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ostrel::ui {

class TextPuffer {
 public:
  static constexpr std::int32_t MaxText = 16'777'216;
  static constexpr std::int32_t MaxSchritte = 10'000;
  static constexpr std::int32_t MaxProtokoll = 1'048'576;

  enum class Schrittart : std::uint8_t { Tippen = 0, Loeschen = 1, Ersetzen = 2, Komposition = 3 };

  // One recorded change. The store holds its removed text at AltAnfang, directly
  // followed by its inserted text at NeuAnfang.
  struct Schritt {
    std::int32_t Stelle = 0;
    std::int32_t AltAnfang = 0;
    std::int32_t AltLaenge = 0;
    std::int32_t NeuAnfang = 0;
    std::int32_t NeuLaenge = 0;
    std::int32_t AnkerVorher = 0;
    std::int32_t CaretVorher = 0;
    Schrittart Typ = Schrittart::Tippen;
    bool Rueckwaerts = false;
    bool operator==(const Schritt&) const = default;
    std::string ToString() const;
  };

  explicit TextPuffer(std::u16string_view text = {});
  ~TextPuffer();
  TextPuffer(const TextPuffer&) = delete;
  TextPuffer& operator=(const TextPuffer&) = delete;

  // The whole text in one piece: the gap edits leave at their place is closed first,
  // which moves the text behind it. Valid until the next change or Bereich.
  std::u16string_view get_Text() const noexcept {
    if (luecke_ != Laenge) Verschiebe(Laenge);
    return {text_.get(), static_cast<std::size_t>(Laenge)};
  }
  // The units [von, bis) in one piece (0 <= von <= bis <= Laenge); a gap inside is
  // moved to bis, which moves only the units between. Valid until the next change,
  // Bereich or get_Text.
  std::u16string_view Bereich(std::int32_t von, std::int32_t bis) const noexcept;
  // Unit i (0 <= i < Laenge).
  char16_t Zeichen(std::int32_t i) const noexcept { return text_[i < luecke_ ? i : i + kapazitaet_ - Laenge]; }
  std::u16string ToString() const { return std::u16string(get_Text()); }
  std::int32_t get_AuswahlAnfang() const noexcept { return Anker < Caret ? Anker : Caret; }
  std::int32_t get_AuswahlEnde() const noexcept { return Anker < Caret ? Caret : Anker; }
  bool get_HatAuswahl() const noexcept { return Anker != Caret; }

  std::int32_t get_RueckgaengigGrenze() const noexcept { return grenze_; }
  void set_RueckgaengigGrenze(std::int32_t n);
  std::int32_t get_Schritte() const noexcept { return anzahl_; }
  std::int32_t get_Position() const noexcept { return position_; }

  // Replaces the whole text (cut at MaxText without splitting a pair) and clears the
  // history; MaxLaenge is not applied.
  void SetzeText(std::u16string_view text);
  // Sets the selection, both ends aligned; answers the new caret.
  std::int32_t Waehle(std::int32_t anker, std::int32_t caret);
  // Replaces the selection within MaxLaenge, recorded as a step of `art`.
  bool Ersetze(std::u16string_view text, Schrittart art);
  // Replaces a range within MaxLaenge without recording; answers the units inserted.
  std::int32_t ErsetzeOhneProtokoll(std::int32_t anfang, std::int32_t ende, std::u16string_view text);
  bool LoescheRueckwaerts(bool wort);
  bool LoescheVorwaerts(bool wort);
  std::int32_t ZeilenAnfang(std::int32_t i) const noexcept;
  std::int32_t ZeilenEnde(std::int32_t i) const noexcept;
  bool Rueckgaengig();
  bool Wiederholen();

  // i clamped to 0..Laenge and moved off the second half of a pair.
  std::int32_t Ausgerichtet(std::int32_t i) const noexcept;
  // The largest sum of whole grapheme clusters from the start of `text` within `platz`.
  static std::int32_t Gekuerzt(std::u16string_view text, std::int32_t platz) noexcept;

  // What the text changes since the last VergissAenderungen left alike: Vorne units at
  // the start and Hinten at the end of the current text (both at least the length when
  // nothing changed). Who keeps something made from the text re-reads only between.
  struct Aenderungen {
    std::int32_t Vorne = 0, Hinten = 0;
  };
  Aenderungen get_Aenderungen() const noexcept { return {vorne_, hinten_}; }
  void VergissAenderungen() noexcept { vorne_ = hinten_ = MaxText; }

  // Read directly by the text box; MaxLaenge and Fortsetzbar are written by it too.
  std::int32_t Laenge = 0;
  std::int32_t Anker = 0;
  std::int32_t Caret = 0;
  std::int32_t MaxLaenge = 0;
  std::uint64_t Version = 0;
  bool Fortsetzbar = false;

  struct Innen;

 private:
  void Aendere(std::int32_t anfang, std::int32_t ende, const char16_t* text, std::int32_t n, Schrittart art,
               bool rueckwaerts);
  void Protokolliere(std::int32_t anfang, std::int32_t ende, const char16_t* text, std::int32_t n, Schrittart art,
                     bool rueckwaerts);
  void Haenge(const char16_t* text, std::int32_t n);
  void VerwerfeWiederholen();
  void EntferneAelteste(std::int32_t k);
  void LeereProtokoll();
  void Tausche(std::int32_t anfang, std::int32_t ende, const char16_t* text, std::int32_t n);
  // Moves the gap to unit p; the units it passes cross it and the cells they left are
  // zeroed, so the gap is always zero.
  void Verschiebe(std::int32_t p) const noexcept;
  void Reserviere(std::int32_t noetig);
  void WachseProtokoll(std::int32_t noetig);
  std::int32_t Platz() const noexcept;

  std::unique_ptr<char16_t[]> text_;
  std::int32_t kapazitaet_ = 0;
  // Where the gap of kapazitaet_ - Laenge units starts (Laenge: at the end, closed).
  mutable std::int32_t luecke_ = 0;
  std::unique_ptr<char16_t[]> ablage_;
  std::int32_t ablageKapazitaet_ = 0;
  std::int32_t benutzt_ = 0;
  std::unique_ptr<Schritt[]> schritte_;
  std::int32_t schrittKapazitaet_ = 0;
  std::int32_t anzahl_ = 0;
  std::int32_t position_ = 0;
  std::int32_t grenze_ = 100;
  std::unique_ptr<char16_t[]> kopie_;
  std::int32_t kopieKapazitaet_ = 0;
  std::int32_t vorne_ = 0, hinten_ = 0;
};

}  // namespace ostrel::ui
