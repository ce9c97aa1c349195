/*
 * Keeps UTF-16 text in an array with a gap and carries out edits, selection changes, undo and redo
 * on it. An edit works out its range and how much fits, then Aendere records it through
 * Protokolliere and applies it through Tausche, which also serves undo, redo and unrecorded
 * replacement. Steps hold only numbers; their texts lie packed in ablage_ in step order. Steps
 * below position_ are done, those from it on can be redone. Recording must precede the change,
 * because it reads the text about to go.
 */
#include "ui/controls/text/text_puffer.h"

#include <algorithm>
#include <cstring>

#include "base/druckform.h"
#include "base/fehler.h"
#include "ui/controls/text/wortgrenzen.h"

namespace ostrel::ui {

namespace {

std::string_view NameVon(TextPuffer::Schrittart art) {
  switch (art) {
    case TextPuffer::Schrittart::Tippen: return "Tippen";
    case TextPuffer::Schrittart::Loeschen: return "Loeschen";
    case TextPuffer::Schrittart::Ersetzen: return "Ersetzen";
    case TextPuffer::Schrittart::Komposition: return "Komposition";
  }
  return "?";
}

void Nullen(char16_t* p, std::int32_t n) {
  if (n > 0) std::memset(static_cast<void*>(p), 0, static_cast<std::size_t>(n) * sizeof(char16_t));
}

// memmove, because moving the gap and shifting the store copy within one array, where source and
// target can overlap. With n = 0 the source may be null, as it is for deletions.
void Kopiere(char16_t* ziel, const char16_t* quelle, std::int32_t n) {
  if (n > 0) std::memmove(ziel, quelle, static_cast<std::size_t>(n) * sizeof(char16_t));
}

bool IstHoch(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IstTief(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Grows `feld` to hold `noetig` units: max(needed, 2 × old, 16); the old array is
// zeroed before it is released.
void Wachse(std::unique_ptr<char16_t[]>& feld, std::int32_t& kapazitaet, std::int32_t benutzt, std::int32_t noetig) {
  if (noetig <= kapazitaet) return;
  std::int64_t neu = std::max<std::int64_t>({noetig, 2LL * kapazitaet, 16});
  auto frisch = std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(neu));
  Kopiere(frisch.get(), feld.get(), benutzt);
  // The fresh array comes uninitialised, and Verschiebe counts on the gap's cells being zero
  // already.
  Nullen(frisch.get() + benutzt, static_cast<std::int32_t>(neu) - benutzt);
  if (feld) Nullen(feld.get(), kapazitaet);
  feld = std::move(frisch);
  kapazitaet = static_cast<std::int32_t>(neu);
}

void Pruefe(bool gut, const char* parameter) {
  if (!gut) throw BereichsFehler(parameter, std::nullopt, "Der Index liegt außerhalb des Textes.");
}

}  // namespace

std::string TextPuffer::Schritt::ToString() const {
  return Druckform("Schritt")
      .Feld("Stelle", Stelle)
      .Feld("AltAnfang", AltAnfang)
      .Feld("AltLaenge", AltLaenge)
      .Feld("NeuAnfang", NeuAnfang)
      .Feld("NeuLaenge", NeuLaenge)
      .Feld("AnkerVorher", AnkerVorher)
      .Feld("CaretVorher", CaretVorher)
      .Feld("Typ", std::string(NameVon(Typ)))
      .Feld("Rueckwaerts", Rueckwaerts)
      .Fertig();
}

TextPuffer::TextPuffer(std::u16string_view text) {
  std::int64_t n = static_cast<std::int64_t>(text.size());
  std::int32_t anfang = n > 15 ? static_cast<std::int32_t>(std::min<std::int64_t>(n, MaxText)) : 16;
  Wachse(text_, kapazitaet_, 0, anfang);
  SetzeText(text);
}

TextPuffer::~TextPuffer() {
  if (text_) Nullen(text_.get(), kapazitaet_);
  if (ablage_) Nullen(ablage_.get(), ablageKapazitaet_);
  if (kopie_) Nullen(kopie_.get(), kopieKapazitaet_);
}

std::int32_t TextPuffer::Ausgerichtet(std::int32_t i) const noexcept {
  i = std::clamp(i, 0, Laenge);
  if (i > 0 && i < Laenge && IstTief(Zeichen(i)) && IstHoch(Zeichen(i - 1))) return i - 1;
  return i;
}

// Moves only the units between the old and the new place, by the gap's size g. With 16 cells, 10
// units and the gap at 10 (g = 6), p = 7 copies units 7 to 9 to cells 13 to 15 and zeroes 7 to 9.
// Indices keep their meaning, but pointers into the array go stale.
void TextPuffer::Verschiebe(std::int32_t p) const noexcept {
  const std::int32_t g = kapazitaet_ - Laenge;
  char16_t* t = text_.get();
  if (p < luecke_ && g > 0) {
    // [p, luecke_) goes behind the gap.
    const std::int32_t n = luecke_ - p;
    Kopiere(t + p + g, t + p, n);
    // On a long move the units land partly on their old place, so at most g cells may be zeroed:
    // from 10 to 2, 8 units go to cells 8 to 15 and only 2 to 7 are cleared.
    Nullen(t + p, std::min(n, g));
  } else if (p > luecke_ && g > 0) {
    // [luecke_, p) comes before it.
    const std::int32_t n = p - luecke_;
    Kopiere(t + luecke_, t + luecke_ + g, n);
    // Cells of the new gap that belonged to the old one are still zero, so clearing starts at the
    // old gap's end, or at p if that is higher.
    const std::int32_t frei = std::max(p, luecke_ + g);
    Nullen(t + frei, p + g - frei);
  }
  luecke_ = p;
}

std::u16string_view TextPuffer::Bereich(std::int32_t von, std::int32_t bis) const noexcept {
  if (von < luecke_ && luecke_ < bis) Verschiebe(bis);
  // The gap no longer lies inside the range: a range before it keeps its index, one behind it is
  // shifted by the gap's size.
  const std::int32_t ort = von < luecke_ || bis <= luecke_ ? von : von + kapazitaet_ - Laenge;
  return {text_.get() + ort, static_cast<std::size_t>(bis - von)};
}

std::int32_t TextPuffer::Gekuerzt(std::u16string_view text, std::int32_t platz) noexcept {
  const int n = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(MaxText) + 2));
  std::int32_t summe = 0;
  while (summe < n) {
    int breite = std::max(1, Wortgrenzen::GraphemBreite(text.data(), n, summe));
    if (summe + breite > platz) break;
    summe += breite;
  }
  return summe;
}

// A MaxLaenge of zero or less sets no limit of its own, leaving MaxText.
std::int32_t TextPuffer::Platz() const noexcept { return (MaxLaenge <= 0 ? MaxText : MaxLaenge); }

void TextPuffer::Reserviere(std::int32_t noetig) {
  if (noetig <= kapazitaet_) return;
  // The new array takes the text in one piece.
  Verschiebe(Laenge);
  Wachse(text_, kapazitaet_, Laenge, noetig);
}

void TextPuffer::WachseProtokoll(std::int32_t noetig) { Wachse(ablage_, ablageKapazitaet_, benutzt_, noetig); }

// The source must not lie in text_: growing releases the old array and moving the gap shifts its
// units. Callers copy an overlapping source to kopie_ first; undo and redo read from ablage_,
// which stays untouched here.
void TextPuffer::Tausche(std::int32_t anfang, std::int32_t ende, const char16_t* text, std::int32_t n) {
  Pruefe(0 <= anfang && anfang <= ende && ende <= Laenge, "anfang");
  const std::int32_t neu = Laenge + n - (ende - anfang);
  Reserviere(neu);
  if (luecke_ == Laenge && n == 0) {
    // Deleting from a text read whole since (the word and grapheme rules read it so):
    // the rest moves up as before and the gap stays closed, instead of being opened
    // here at the cost of moving the rest as well.
    Kopiere(text_.get() + anfang, text_.get() + ende, Laenge - ende);
    Nullen(text_.get() + neu, Laenge - neu);
    vorne_ = std::min(vorne_, anfang);
    hinten_ = std::min(hinten_, Laenge - ende);
    Laenge = luecke_ = neu;
    ++Version;
    return;
  }
  // The gap moves to the change: what goes joins it, what comes fills its start.
  Verschiebe(ende);
  Nullen(text_.get() + anfang, ende - anfang);
  Kopiere(text_.get() + anfang, text, n);
  // The minimum holds over several edits: after changes at 9 and then at 5, at most 5 leading
  // units count as unchanged.
  vorne_ = std::min(vorne_, anfang);
  hinten_ = std::min(hinten_, Laenge - ende);
  Laenge = neu;
  luecke_ = anfang + n;
  ++Version;
}

void TextPuffer::SetzeText(std::u16string_view text) {
  Verschiebe(Laenge);
  std::int32_t n;
  if (text.size() > static_cast<std::size_t>(MaxText)) {
    // If the last unit kept would open a pair, its other half is cut off, so it goes too.
    n = IstHoch(text[MaxText - 1]) ? MaxText - 1 : MaxText;
  } else {
    n = static_cast<std::int32_t>(text.size());
  }
  if (n > kapazitaet_) {
    // The old text goes anyway: nothing of it needs copying.
    Laenge = 0;
    luecke_ = 0;
    Reserviere(n);
  }
  Kopiere(text_.get(), text.data(), n);
  if (n < Laenge) Nullen(text_.get() + n, Laenge - n);
  Laenge = n;
  luecke_ = n;
  Anker = Caret = 0;
  LeereProtokoll();
  vorne_ = hinten_ = 0;
  ++Version;
}

std::int32_t TextPuffer::Waehle(std::int32_t anker, std::int32_t caret) {
  Anker = Ausgerichtet(anker);
  Caret = Ausgerichtet(caret);
  // Typing after a caret move thus starts a step of its own, even when the caret returns to the
  // same place.
  Fortsetzbar = false;
  return Caret;
}

bool TextPuffer::Ersetze(std::u16string_view text, Schrittart art) {
  const std::int32_t s = get_AuswahlAnfang(), e = get_AuswahlEnde();
  // The selected units count as room, since they go: with MaxLaenge 10, 10 units and 3 selected, 3
  // fit. A text set longer than MaxLaenge can make this negative, hence the 0 below.
  const std::int64_t platz = static_cast<std::int64_t>(Platz()) + (e - s) - Laenge;
  std::int32_t laenge;
  if (static_cast<std::int64_t>(text.size()) > platz) {
    laenge = Gekuerzt(text, static_cast<std::int32_t>(std::max<std::int64_t>(0, platz)));
  } else {
    laenge = static_cast<std::int32_t>(text.size());
  }
  // With a selection the call goes on even if nothing can be inserted, and deletes it.
  if (laenge == 0 && s == e) return false;
  const char16_t* quelle = text.data();
  const bool ueberlappt = laenge > 0 && quelle < text_.get() + kapazitaet_ && text_.get() < quelle + laenge;
  if (ueberlappt) {
    Wachse(kopie_, kopieKapazitaet_, 0, laenge);
    Kopiere(kopie_.get(), quelle, laenge);
    // Recording and growing allocate and may throw; the copied text is cleared on that way out
    // too.
    try {
      Aendere(s, e, kopie_.get(), laenge, art, false);
    } catch (...) {
      Nullen(kopie_.get(), laenge);
      throw;
    }
    Nullen(kopie_.get(), laenge);
  } else {
    Aendere(s, e, quelle, laenge, art, false);
  }
  return true;
}

std::int32_t TextPuffer::ErsetzeOhneProtokoll(std::int32_t anfang, std::int32_t ende, std::u16string_view text) {
  const std::int32_t s = Ausgerichtet(anfang);
  const std::int32_t e = std::max(s, Ausgerichtet(ende));
  const std::int64_t platz = static_cast<std::int64_t>(Platz()) + (e - s) - Laenge;
  std::int32_t laenge = static_cast<std::int64_t>(text.size()) > platz
                            ? Gekuerzt(text, static_cast<std::int32_t>(std::max<std::int64_t>(0, platz)))
                            : static_cast<std::int32_t>(text.size());
  const char16_t* quelle = text.data();
  if (laenge > 0 && quelle < text_.get() + kapazitaet_ && text_.get() < quelle + laenge) {
    Wachse(kopie_, kopieKapazitaet_, 0, laenge);
    Kopiere(kopie_.get(), quelle, laenge);
    Tausche(s, e, kopie_.get(), laenge);
    Nullen(kopie_.get(), laenge);
  } else {
    Tausche(s, e, quelle, laenge);
  }
  Anker = Caret = s + laenge;
  Fortsetzbar = false;
  return laenge;
}

bool TextPuffer::LoescheRueckwaerts(bool wort) {
  if (get_HatAuswahl()) return Ersetze({}, Schrittart::Ersetzen);
  // The word and grapheme rules need one plain array, so get_Text closes the gap; Tausche then
  // takes its short path for deletions and leaves it closed.
  const char16_t* t = get_Text().data();
  const std::int32_t ziel = wort ? Wortgrenzen::VorigesWort(t, Laenge, Caret) : Wortgrenzen::VorigeGrenze(t, Laenge, Caret);
  if (ziel == Caret) return false;
  Aendere(ziel, Caret, nullptr, 0, Schrittart::Loeschen, true);
  return true;
}

bool TextPuffer::LoescheVorwaerts(bool wort) {
  if (get_HatAuswahl()) return Ersetze({}, Schrittart::Ersetzen);
  const char16_t* t = get_Text().data();
  const std::int32_t ziel =
      wort ? Wortgrenzen::NaechstesWort(t, Laenge, Caret) : Wortgrenzen::NaechsteGrenze(t, Laenge, Caret);
  if (ziel == Caret) return false;
  Aendere(Caret, ziel, nullptr, 0, Schrittart::Loeschen, false);
  return true;
}

std::int32_t TextPuffer::ZeilenAnfang(std::int32_t i) const noexcept {
  i = std::clamp(i, 0, Laenge);
  for (std::int32_t j = i; j > 0; --j) {
    if (Zeichen(j - 1) == u'\r' || Zeichen(j - 1) == u'\n') return j;
  }
  return 0;
}

std::int32_t TextPuffer::ZeilenEnde(std::int32_t i) const noexcept {
  i = std::clamp(i, 0, Laenge);
  for (std::int32_t j = i; j < Laenge; ++j) {
    if (Zeichen(j) == u'\r' || Zeichen(j) == u'\n') return j;
  }
  return Laenge;
}

void TextPuffer::Aendere(std::int32_t anfang, std::int32_t ende, const char16_t* text, std::int32_t n, Schrittart art,
                         bool rueckwaerts) {
  // With a limit of 0 only the text changes. Anker and Caret are set last, because the step stores
  // their old values.
  if (grenze_ > 0) Protokolliere(anfang, ende, text, n, art, rueckwaerts);
  Tausche(anfang, ende, text, n);
  Anker = Caret = anfang + n;
}

void TextPuffer::Haenge(const char16_t* text, std::int32_t n) {
  WachseProtokoll(benutzt_ + n);
  Kopiere(ablage_.get() + benutzt_, text, n);
  benutzt_ += n;
}

void TextPuffer::VerwerfeWiederholen() {
  if (position_ >= anzahl_) return;
  const std::int32_t ende = position_ == 0 ? 0 : schritte_[position_ - 1].NeuAnfang + schritte_[position_ - 1].NeuLaenge;
  Nullen(ablage_.get() + ende, benutzt_ - ende);
  benutzt_ = ende;
  anzahl_ = position_;
}

void TextPuffer::Protokolliere(std::int32_t anfang, std::int32_t ende, const char16_t* text, std::int32_t n,
                               Schrittart art, bool rueckwaerts) {
  const std::int32_t r = ende - anfang;
  // Must come first: the merging below relies on the last step's text being the last thing in the
  // store.
  VerwerfeWiederholen();
  if (Fortsetzbar && anzahl_ > 0 && schritte_[anzahl_ - 1].Typ == art) {
    Schritt& l = schritte_[anzahl_ - 1];
    if (art == Schrittart::Tippen && r == 0) {
      // Typing merges only directly behind the step's own text: 2 units at 5 are continued at 7.
      // The step keeps its first AnkerVorher and CaretVorher, so undo returns to the selection
      // before the run.
      if (anfang == l.Stelle + l.NeuLaenge && benutzt_ + n <= MaxProtokoll) {
        Haenge(text, n);
        l.NeuLaenge += n;
        return;
      }
    } else if (art == Schrittart::Loeschen && n == 0 && l.NeuLaenge == 0 && l.Rueckwaerts == rueckwaerts &&
               benutzt_ + r <= MaxProtokoll) {
      bool verschmolzen = false;
      // Backspacing "c" and then "b" from "abc" takes Stelle from 2 to 1 and turns the stored "c"
      // into "bc", so one undo restores both in text order.
      if (rueckwaerts && ende == l.Stelle) {
        // L's removed text is the last thing in the store: open a gap of r before it.
        WachseProtokoll(benutzt_ + r);
        Kopiere(ablage_.get() + l.AltAnfang + r, ablage_.get() + l.AltAnfang, l.AltLaenge);
        Kopiere(ablage_.get() + l.AltAnfang, Bereich(anfang, ende).data(), r);
        benutzt_ += r;
        l.Stelle = anfang;
        verschmolzen = true;
      } else if (!rueckwaerts && anfang == l.Stelle) {
        Haenge(Bereich(anfang, ende).data(), r);
        verschmolzen = true;
      }
      if (verschmolzen) {
        l.AltLaenge += r;
        l.NeuAnfang = l.AltAnfang + l.AltLaenge;
        return;
      }
    }
  }
  // Too large even for an empty store. The change goes unrecorded, and the older steps' positions
  // would no longer fit the text, so they go as well.
  if (static_cast<std::int64_t>(r) + n > MaxProtokoll) {
    LeereProtokoll();
    return;
  }
  // Makes room for one more step: at 100 of 100 the oldest goes. The loop drops further ones until
  // the store fits: with 1,000,000 units used, the oldest step ending at 60,000 and 100,000 to
  // come, dropping one is enough (1,040,000).
  std::int32_t k = std::clamp(anzahl_ - grenze_ + 1, 0, anzahl_);
  auto endeVon = [&](std::int32_t i) { return i < 0 ? 0 : schritte_[i].NeuAnfang + schritte_[i].NeuLaenge; };
  while (k < anzahl_ && static_cast<std::int64_t>(benutzt_) - endeVon(k - 1) + r + n > MaxProtokoll) ++k;
  EntferneAelteste(k);
  if (anzahl_ == schrittKapazitaet_) {
    const std::int32_t neu = std::max(8, 2 * schrittKapazitaet_);
    auto frisch = std::make_unique<Schritt[]>(static_cast<std::size_t>(neu));
    std::copy(schritte_.get(), schritte_.get() + anzahl_, frisch.get());
    schritte_ = std::move(frisch);
    schrittKapazitaet_ = neu;
  }
  Schritt s;
  s.Stelle = anfang;
  s.AltAnfang = benutzt_;
  s.AltLaenge = r;
  Haenge(Bereich(anfang, ende).data(), r);
  s.NeuAnfang = benutzt_;
  s.NeuLaenge = n;
  Haenge(text, n);
  s.AnkerVorher = Anker;
  s.CaretVorher = Caret;
  s.Typ = art;
  s.Rueckwaerts = rueckwaerts;
  schritte_[anzahl_++] = s;
  position_ = anzahl_;
  // Only typing and deleting leave a step open; Ersetzen and Komposition stand alone.
  Fortsetzbar = art == Schrittart::Tippen || art == Schrittart::Loeschen;
}

void TextPuffer::EntferneAelteste(std::int32_t k) {
  k = std::min(k, anzahl_);
  if (k <= 0) return;
  // The steps' texts lie back to back from 0, so the kept part begins where step k - 1 ends, and
  // each remaining offset drops by that much.
  const std::int32_t schnitt = schritte_[k - 1].NeuAnfang + schritte_[k - 1].NeuLaenge;
  Kopiere(ablage_.get(), ablage_.get() + schnitt, benutzt_ - schnitt);
  Nullen(ablage_.get() + (benutzt_ - schnitt), schnitt);
  benutzt_ -= schnitt;
  std::copy(schritte_.get() + k, schritte_.get() + anzahl_, schritte_.get());
  anzahl_ -= k;
  position_ = std::max(0, position_ - k);
  for (std::int32_t i = 0; i < anzahl_; ++i) {
    schritte_[i].AltAnfang -= schnitt;
    schritte_[i].NeuAnfang -= schnitt;
  }
  Fortsetzbar = false;
}

void TextPuffer::LeereProtokoll() {
  if (ablage_) Nullen(ablage_.get(), ablageKapazitaet_);
  benutzt_ = 0;
  anzahl_ = 0;
  position_ = 0;
  Fortsetzbar = false;
}

void TextPuffer::set_RueckgaengigGrenze(std::int32_t n) {
  grenze_ = std::clamp(n, 0, MaxSchritte);
  if (grenze_ < anzahl_) {
    // Redo steps go first, so the latest done ones survive: a limit of 2 with 5 steps and
    // position_ 3 drops the two redo steps, then the oldest.
    VerwerfeWiederholen();
    EntferneAelteste(anzahl_ - grenze_);
  }
}

bool TextPuffer::Rueckgaengig() {
  if (position_ == 0) return false;
  const Schritt s = schritte_[--position_];
  // A step that put 2 units in place of 3 at 4 swaps [4, 6) back for those 3. Its text stays in
  // the store for Wiederholen.
  Tausche(s.Stelle, s.Stelle + s.NeuLaenge, ablage_.get() + s.AltAnfang, s.AltLaenge);
  Anker = s.AnkerVorher;
  Caret = s.CaretVorher;
  Fortsetzbar = false;
  return true;
}

bool TextPuffer::Wiederholen() {
  if (position_ == anzahl_) return false;
  const Schritt s = schritte_[position_++];
  Tausche(s.Stelle, s.Stelle + s.AltLaenge, ablage_.get() + s.NeuAnfang, s.NeuLaenge);
  Anker = Caret = s.Stelle + s.NeuLaenge;
  Fortsetzbar = false;
  return true;
}

}  // namespace ostrel::ui
